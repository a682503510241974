// Reading files and writing them atomically through the wide Windows API (the Windows build): the new
// content goes to a temporary file in the same folder, is flushed to the disk, and only then takes the
// old file's place in one step (ReplaceFileW, which keeps the old file's attributes and access list, or
// MoveFileExW where there was none), so a failed write or a power cut leaves the old file whole.
#include "core/files/FileIO.h"
#include "core/files/TemporaryFile.h"
#include "core/files/FileSystem.h"
#include "core/files/Win32.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <utility>

namespace harmona {

using namespace win32;

namespace {

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

int failed()
{
    lastError();
    return -1;
}

}  // namespace

int FileOps::open(const char* path, int flags, mode_t)
{
    const int access = flags & (O_WRONLY | O_RDWR);
    const DWORD rights = access == O_WRONLY ? GENERIC_WRITE : access == O_RDWR ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD creation = OPEN_EXISTING;
    if (flags & O_CREAT)
        creation = flags & O_EXCL ? CREATE_NEW : flags & O_TRUNC ? CREATE_ALWAYS : OPEN_ALWAYS;
    else if (flags & O_TRUNC)
        creation = TRUNCATE_EXISTING;
    // Others may read the file while it is open, but neither remove nor rename it: a save under way keeps
    // its temporary file from another copy's clean-up.
    HANDLE h = CreateFileW(widePath(path).c_str(), rights, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return failed();
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | access);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

ssize_t FileOps::write(int fd, const void* data, size_t size)
{
    DWORD written = 0;
    if (!WriteFile(handleOf(fd), data, DWORD(std::min<size_t>(size, INT_MAX)), &written, nullptr))
        return failed();
    return ssize_t(written);
}

int FileOps::fsync(int fd)
{
    return FlushFileBuffers(handleOf(fd)) ? 0 : failed();
}

int FileOps::close(int fd)
{
    return _close(fd);
}

int FileOps::rename(const char* from, const char* to)
{
    const std::wstring source = widePath(from), target = widePath(to);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A file another program holds open without letting it be replaced is refused before anything is
        // tried: a replacement that fails half-way may leave a file of its own beside it.
        HANDLE old = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (old == INVALID_HANDLE_VALUE)
            return failed();
        CloseHandle(old);
        if (ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            // The attributes a user gives a file stay, as ReplaceFileW keeps them on Windows (Wine's does not).
            const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
            if (const DWORD now = GetFileAttributesW(target.c_str()); now != INVALID_FILE_ATTRIBUTES && (now & kept) != kept)
                SetFileAttributesW(target.c_str(), now | kept);
            return 0;
        }
        // The old file was moved out of the way and the new one could not take its name: it takes it now.
        // Any other failure left both files as they were.
        if (GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
            return failed();
    }
    // No file there (or a link there, which is replaced itself).
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : failed();
}

int FileOps::unlink(const char* path)
{
    return DeleteFileW(widePath(path).c_str()) ? 0 : failed();
}

FileOps& systemFileOps()
{
    static FileOps ops;
    return ops;
}

namespace {

// How old a named temporary file must be before it counts as left behind: a save holds it open while it
// writes, and renames it a moment after; nothing takes minutes.
constexpr std::time_t StaleAfterSeconds = 10 * 60;

// Removes the temporary files that saves killed while writing left in `folder`: the program's own name
// shape, minutes old, and removable, which a file that a save still holds open is not.
void removeStaleTemporaries(const std::string& folder, FileOps& ops)
{
    std::error_code ec;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    for (std::filesystem::directory_iterator it(fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Path(it->path().filename());
        if (!isTemporaryFileName(name))
            continue;
        const std::string path = folder + "/" + name;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            timeOf(now) - timeOf(data.ftLastWriteTime) < StaleAfterSeconds)
            continue;
        (void)ops.unlink(path.c_str());  // one held or gone in the meantime is no matter
    }
}

// The file a write really replaces: a link or junction is followed to its end, so the link stays a link.
// One that leads nowhere is replaced itself.
std::string resolveTarget(const std::string& path)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    std::wstring final(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= final.size())
        return path;
    final.resize(n);
    if (final.starts_with(L"\\\\?\\UNC\\"))
        final = L"\\\\" + final.substr(8);
    else if (final.starts_with(L"\\\\?\\"))
        final = final.substr(4);
    return utf8Of(final);
}

// The number of names the file has (hard links); 1 when it cannot be told.
unsigned linkCount(const std::string& path)
{
    HANDLE h = CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known ? std::max<unsigned>(info.nNumberOfLinks, 1) : 1;
}

// A temporary file being written beside the target, under a name of the program's own.
class Temporary : public TemporaryFile {
public:
    using TemporaryFile::TemporaryFile;

    // 0, or the error number.
    int create()
    {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = m_folder + "/" + temporaryFileName(processId(), counter++);
            m_fd = m_ops.open(m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (m_fd >= 0)
                return 0;
            m_name.clear();
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }
};

Expected<WriteReport, FileError> writeAtomically(const std::string& path, std::string_view bytes, FileOps& ops,
                                                 WriteOptions options, bool isPrivate)
{
    bool oldFileKept = false;
    auto fail = [&](int err) { return failure(FileError{path, err, oldFileKept, 0}); };

    // A private file is never written through a link: the link itself is replaced.
    const std::string target = isPrivate ? path : resolveTarget(path);
    WIN32_FILE_ATTRIBUTE_DATA existing{};
    if (GetFileAttributesExW(widePath(target).c_str(), GetFileExInfoStandard, &existing)) {
        oldFileKept = true;
        if (existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return fail(EISDIR);
        if (existing.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            return fail(EINVAL);  // a device is never replaced by a file
        if (!isPrivate) {
            // Replacing would need only the folder's permission: a read-only file is refused as Explorer
            // and every editor refuse it.
            if (existing.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                return fail(EACCES);
            if (const unsigned links = linkCount(target); links > 1 && !options.splitHardLinks)
                return failure(FileError{path, 0, true, links - 1});
        }
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        return fail(errnoFrom(error));
    }

    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder, ops);

    Temporary temp(folder, ops);
    if (const int err = temp.create(); err != 0)
        return fail(err);
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = ops.write(temp.fd(), bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        written += static_cast<size_t>(n);
    }
    if (ops.fsync(temp.fd()) != 0)
        return fail(errno);
    if (const int err = temp.close(); err != 0)
        return fail(err);
    if (const int err = temp.renameTo(target); err != 0)
        return fail(err);
    return WriteReport{};
}

}  // namespace

Expected<WriteReport, FileError> writeFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops,
                                                     WriteOptions options)
{
    return writeAtomically(path, bytes, ops, options, false);
}

Expected<void, FileError> writePrivateFileAtomically(const std::string& path, std::string_view bytes, mode_t,
                                                     FileOps& ops)
{
    // The file takes the access list of the folder it is made in, which makePrivateFolder() made the user's
    // alone.
    if (auto written = writeAtomically(path, bytes, ops, {}, true); !written)
        return failure(written.error());
    return {};
}

FileSource::FileSource(const std::string& path)
{
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        lastError();
        return;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return;
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        lastError();
        return;
    }
    // Only a file on a disk: a console, a printer port or a pipe would block or never end.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return;
    }
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (m_fd < 0)
        CloseHandle(h);
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        _close(m_fd);
}

bool FileSource::sizeAndTime(std::uint64_t& size, std::time_t& modified) const
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (m_fd < 0 || !GetFileInformationByHandle(handleOf(m_fd), &info)) {
        lastError();
        return false;
    }
    size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    modified = timeOf(info.ftLastWriteTime);
    return true;
}

std::optional<size_t> FileSource::read(char* buffer, size_t size)
{
    DWORD got = 0;
    if (m_fd < 0 || !ReadFile(handleOf(m_fd), buffer, DWORD(std::min<size_t>(size, INT_MAX)), &got, nullptr)) {
        lastError();
        return std::nullopt;
    }
    return size_t(got);
}

}  // namespace harmona
