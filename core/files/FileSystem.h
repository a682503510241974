#pragma once
// What the program asks of the file system beyond writing a file atomically, in the same words on every
// system: paths are UTF-8 (the Windows build turns them into UTF-16 for the wide API, never into the ANSI
// code page), failures are error numbers (errno's, which the windows put into words). FileSystem.cpp
// speaks POSIX, FileSystemWindows.cpp Windows; nothing else in core/ does.
#include "core/Expected.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace harmona {

// A path for std::filesystem from the program's UTF-8, and back: the only way core/ hands paths to it,
// since on Windows its plain strings are in the ANSI code page, which cannot name a folder ハルモナ.
std::filesystem::path fsPath(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);

// What a path names, following links.
enum class PathKind {
    missing,       // nothing, or a folder on the way is missing
    file,          // a regular file
    folder,
    other,         // a device, a FIFO, a socket
    danglingLink,  // a link to nothing: the name is taken, but the file meant is elsewhere
    unreadable,    // it could not be looked at (`errorNumber`)
};
struct PathLook {
    PathKind kind = PathKind::missing;
    int errorNumber = 0;  // the system's, when it is missing or unreadable
};
PathLook lookAtPath(const std::string& path);

// Gives the finished file `from` the name `to`, but only when nothing has that name yet, in one step that
// a program doing the same at the same moment cannot come between. 0, EEXIST when `to` was there (then
// `from` stays as it was), or the error number. `from` is gone afterwards in every case but a failure.
int nameNewFile(const std::string& from, const std::string& to);

// Gives a file another name, replacing a file of that name: 0 or the error number.
int renameFile(const std::string& from, const std::string& to);
// Removes a file: 0 or the error number (ENOENT when it was not there).
int removeFile(const std::string& path);
// Makes a folder (its parent must be there): 0, EEXIST when a folder or file of the name is there already,
// or the error number.
int makeFolder(const std::string& path);

// This process's number, for names no other running copy takes.
long processId();

// The local calendar time of a moment.
std::tm localTime(std::time_t moment);

// A file held locked for as long as this object lives: the system lets go of it however the process ends,
// so a lock file nobody holds was left by a copy that ended. A link at the path is never followed.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the lock file at `path` for the user alone (made when missing, or, with `mustBeNew`, only a
    // new one) and locks it without waiting. A lock that is not held: EEXIST when `mustBeNew` found one,
    // EWOULDBLOCK when another process holds it, or the error number (`errorNumber`).
    static FileLock take(const std::string& path, bool mustBeNew);

    bool held() const { return m_handle != NoHandle; }
    int errorNumber() const { return m_error; }
    // Lets go of it (the file stays).
    void release();

private:
    static constexpr long long NoHandle = -1;
    long long m_handle = NoHandle;  // a descriptor, or a Windows handle
    int m_error = 0;
};

// Why a folder cannot be the user's private one.
struct PrivateFolderError {
    bool notOwn = false;  // it belongs to another user
    int errorNumber = 0;  // else: the folder could not be made, opened or made private
};
// Makes `folder` (and the folders above it) when missing, for the user alone; an existing one that others
// may enter is made private, and one that is not the user's own is refused. It is looked at as it is
// opened (through a link, should it be one), so what is checked is the folder that is used.
Expected<void, PrivateFolderError> makePrivateFolder(const std::string& folder);

}  // namespace harmona
