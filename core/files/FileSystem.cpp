// The file system through POSIX (the Linux build).
#include "core/files/FileSystem.h"
#include "core/files/FileName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace harmona {

const FileNameRules SystemFileNameRules = FileNameRules::posix;

PathLook lookAtPath(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT)
            return {PathKind::unreadable, err};
        const bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        return {link ? PathKind::danglingLink : PathKind::missing, err};
    }
    if (S_ISREG(st.st_mode))
        return {PathKind::file, 0};
    return {S_ISDIR(st.st_mode) ? PathKind::folder : PathKind::other, 0};
}

int nameNewFile(const std::string& from, const std::string& to)
{
    // A hard link fails when the name is taken, where a rename would replace what is there.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

int renameFile(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

long processId()
{
    return static_cast<long>(::getpid());
}

std::tm localTime(std::time_t moment)
{
    std::tm local{};
    ::localtime_r(&moment, &local);
    return local;
}

FileLock FileLock::take(const std::string& path, bool mustBeNew)
{
    FileLock lock;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (mustBeNew ? O_EXCL : 0), 0600);
    if (fd < 0) {
        lock.m_error = errno;
        return lock;
    }
    // A new one is the user's alone whatever the umask took from its permissions.
    if ((mustBeNew && ::fchmod(fd, 0600) != 0) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lock.m_error = errno;
        ::close(fd);
        if (mustBeNew)
            ::unlink(path.c_str());
        return lock;
    }
    lock.m_handle = fd;
    return lock;
}

void FileLock::release()
{
    if (m_handle != NoHandle)
        ::close(static_cast<int>(std::exchange(m_handle, NoHandle)));
}

Expected<void, PrivateFolderError> makePrivateFolder(const std::string& folder)
{
    std::error_code ec;
    if (const std::filesystem::path parent = fsPath(folder).parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (ec)
        return failure(PrivateFolderError{false, ec.value()});
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return failure(PrivateFolderError{false, errno});
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failure(PrivateFolderError{false, errno});  // ENOTDIR: a file of that name
    struct stat st {};
    PrivateFolderError error;
    if (::fstat(fd, &st) != 0)
        error.errorNumber = errno;
    else if (st.st_uid != ::geteuid())
        error.notOwn = true;  // another user could read what is typed, or change what is offered back
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        error.errorNumber = errno;  // made by hand, or by another program, for others to enter too
    ::close(fd);
    if (error.notOwn || error.errorNumber != 0)
        return failure(error);
    return {};
}

}  // namespace harmona
