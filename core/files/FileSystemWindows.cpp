// The file system through the wide Windows API (the Windows build).
#include "core/files/FileSystem.h"
#include "core/files/FileName.h"
#include "core/files/Win32.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <aclapi.h>
#include <sddl.h>

namespace harmona {
namespace win32 {

std::wstring widePath(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
    for (wchar_t& c : wide) {
        if (c == L'/')
            c = L'\\';
    }
    // A path past MAX_PATH is taken only in the form that names it exactly, which must be whole: no "." or
    // "..", no "/" (hence the full path first).
    const bool absolute = wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\';
    const bool network = wide.size() > 2 && wide[0] == L'\\' && wide[1] == L'\\' && wide[2] != L'?' && wide[2] != L'.';
    if (wide.size() >= MAX_PATH - 12 && (absolute || network)) {
        std::wstring full(32768, L'\0');
        const DWORD got = GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (got > 0 && got < full.size()) {
            full.resize(got);
            wide = network ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
        }
    }
    return wide;
}

std::string utf8Of(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

int errnoFrom(DWORD error)
{
    switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_INVALID_ACCESS: return EACCES;
    // Another program holds the file open (an editor, a spreadsheet, a virus scanner).
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EIO;  // a failing disk or network, or what Windows alone knows
    }
}

int lastError()
{
    const int err = errnoFrom(GetLastError());
    errno = err;
    return err;
}

std::time_t timeOf(const FILETIME& time)
{
    // 100-nanosecond steps since 1601.
    const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    constexpr ULONGLONG From1601To1970 = 116444736000000000ull;
    return ticks < From1601To1970 ? 0 : std::time_t((ticks - From1601To1970) / 10000000ull);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    // "C:\" and "\" stay the root itself.
    if (slash == 0 || (slash == 2 && path[1] == ':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

}  // namespace win32

using namespace win32;

const FileNameRules SystemFileNameRules = FileNameRules::windows;

PathLook lookAtPath(const std::string& path)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {PathKind::missing, ENOENT};
        return {PathKind::unreadable, errnoFrom(error)};
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link or a junction: what it leads to is what counts.
        HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                return {PathKind::danglingLink, ENOENT};
            return {PathKind::unreadable, errnoFrom(error)};
        }
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        if (!known)
            return {PathKind::unreadable, lastError()};
        return {info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::folder : PathKind::file, 0};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {PathKind::folder, 0};
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return {PathKind::other, 0};
    return {PathKind::file, 0};
}

int nameNewFile(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return lastError();
    return 0;
}

int renameFile(const std::string& from, const std::string& to)
{
    if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return lastError();
    return 0;
}

int removeFile(const std::string& path)
{
    return DeleteFileW(widePath(path).c_str()) ? 0 : lastError();
}

long processId()
{
    return long(GetCurrentProcessId());
}

std::tm localTime(std::time_t moment)
{
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

FileLock FileLock::take(const std::string& path, bool mustBeNew)
{
    FileLock lock;
    const std::wstring wide = widePath(path);
    // Others may open it, and remove it once they hold its lock: only the lock keeps it. A link at the path
    // is opened as itself and refused, never followed.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, mustBeNew ? CREATE_NEW : OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        lock.m_error = lastError();
        return lock;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    OVERLAPPED at{};
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        lock.m_error = info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ? ELOOP : lastError();
        CloseHandle(h);
        return lock;
    }
    // One byte past the end: a lock that keeps nobody from reading the (empty) file.
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        lock.m_error = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : errnoFrom(error);
        CloseHandle(h);
        if (mustBeNew)
            DeleteFileW(wide.c_str());
        return lock;
    }
    lock.m_handle = reinterpret_cast<long long>(h);
    return lock;
}

void FileLock::release()
{
    if (m_handle != NoHandle)
        CloseHandle(reinterpret_cast<HANDLE>(std::exchange(m_handle, NoHandle)));
}

namespace {

// The security identifier of the user this process runs as, as text ("S-1-5-21-…").
std::wstring currentUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::wstring sid;
    LPWSTR text = nullptr;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

// The folder's owner, as text; empty when the system keeps none.
std::wstring ownerOf(HANDLE folder)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring sid;
    if (GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) == ERROR_SUCCESS) {
        LPWSTR text = nullptr;
        if (owner && ConvertSidToStringSidW(owner, &text)) {
            sid = text;
            LocalFree(text);
        }
        LocalFree(descriptor);
    }
    return sid;
}

}  // namespace

Expected<void, PrivateFolderError> makePrivateFolder(const std::string& folder)
{
    std::error_code ec;
    if (const std::filesystem::path parent = fsPath(folder).parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (ec)
        return failure(PrivateFolderError{false, ec.value()});
    const std::wstring wide = widePath(folder);
    const std::wstring user = currentUser();
    // A new folder is for the user alone, whatever the folder above it lets others do: full control for
    // the user and the system, nothing handed down from above.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + user + L")(A;OICI;FA;;;SY)";
    if (!user.empty())
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &security.lpSecurityDescriptor,
                                                             nullptr);
    const bool made = CreateDirectoryW(wide.c_str(), security.lpSecurityDescriptor ? &security : nullptr);
    const DWORD madeError = GetLastError();
    LocalFree(security.lpSecurityDescriptor);
    if (!made && madeError != ERROR_ALREADY_EXISTS)
        return failure(PrivateFolderError{false, errnoFrom(madeError)});
    // Opened as a folder, through a link should the name be one, and looked at through what was opened.
    HANDLE h = CreateFileW(wide.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failure(PrivateFolderError{false, lastError()});
    BY_HANDLE_FILE_INFORMATION info{};
    PrivateFolderError error;
    if (!GetFileInformationByHandle(h, &info))
        error.errorNumber = lastError();
    else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        error.errorNumber = ENOTDIR;  // a file of that name
    else if (const std::wstring owner = ownerOf(h); !owner.empty() && !user.empty() && owner != user &&
                                                    owner != L"S-1-5-32-544")
        error.notOwn = true;  // another user's (a folder an administrator's program made is the user's too)
    CloseHandle(h);
    if (error.notOwn || error.errorNumber != 0)
        return failure(error);
    return {};
}

}  // namespace harmona
