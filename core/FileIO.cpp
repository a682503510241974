#include "core/FileIO.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace harmona {

int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::unlink(const char* path) { return ::unlink(path); }
int FileOps::stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileOps::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
ssize_t FileOps::readlink(const char* path, char* buffer, size_t size) { return ::readlink(path, buffer, size); }
int FileOps::access(const char* path, int mode) { return ::access(path, mode); }
int FileOps::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

FileOps& systemFileOps()
{
    static FileOps ops;
    return ops;
}

std::string temporaryFileName(long pid, unsigned counter)
{
    return ".harmona-" + std::to_string(pid) + "-" + std::to_string(counter) + ".tmp";
}

namespace {

namespace fs = std::filesystem;

constexpr int MaxLinkHops = 40;  // as the kernel counts them

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write really replaces: symbolic links are followed to the end, even to a target that does
// not exist yet (it is then made), so the links stay links. nullopt with errno set when they loop.
std::optional<std::string> resolveTarget(std::string path, FileOps& ops)
{
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat st {};
        if (ops.lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(4096, '\0');
        const ssize_t n = ops.readlink(path.c_str(), link.data(), link.size());
        if (n < 0)
            return std::nullopt;
        link.resize(static_cast<size_t>(n));
        path = !link.empty() && link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    errno = ELOOP;
    return std::nullopt;
}

// True when `name` is the temporary file of a save whose process has ended: the program's own name
// shape, a regular file of this user's, and no process of that number running.
bool isStaleTemporary(const fs::directory_entry& entry, FileOps& ops)
{
    const std::string name = entry.path().filename().string();
    static const std::string prefix = ".harmona-";
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    long pid = 0;
    unsigned long counter = 0;
    char end = 0;
    if (std::sscanf(name.c_str() + prefix.size(), "%ld-%lu.tm%c", &pid, &counter, &end) != 3 || end != 'p' ||
        temporaryFileName(pid, static_cast<unsigned>(counter)) != name)
        return false;
    if (pid <= 0 || pid == ::getpid())
        return false;
    struct stat st {};
    if (ops.lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void removeStaleTemporaries(const std::string& folder, FileOps& ops)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isStaleTemporary(*it, ops))
            ops.unlink(it->path().c_str());
    }
}

// Makes the rename itself durable: without it a power cut can bring the old directory entry back.
int syncFolder(const std::string& folder, FileOps& ops)
{
    const int fd = ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int err = 0;
    if (ops.fsync(fd) != 0 && errno != EINVAL && errno != EROFS)  // some file systems cannot sync a folder
        err = errno;
    ops.close(fd);
    return err;
}

}  // namespace

Expected<void, FileError> writeFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops)
{
    bool oldFileKept = false;
    auto fail = [&](int err) { return failure(FileError{path, err, oldFileKept}); };

    const auto resolved = resolveTarget(path, ops);
    if (!resolved)
        return fail(errno);
    const std::string& target = *resolved;

    struct stat existing {};
    const bool targetExists = ops.stat(target.c_str(), &existing) == 0;
    oldFileKept = targetExists;
    if (targetExists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (targetExists && !S_ISREG(existing.st_mode))
        return fail(EINVAL);  // a device, a FIFO or a socket is never replaced by a file
    // The rename would replace a write-protected file, since only the folder's permission counts for it.
    if (targetExists && ops.access(target.c_str(), W_OK) != 0)
        return fail(errno);

    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder, ops);

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/" + temporaryFileName(::getpid(), counter++);
        fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);

    auto abandon = [&](int err) {
        ops.close(fd);
        ops.unlink(temp.c_str());
        return fail(err);
    };

    if (targetExists && ops.fchmod(fd, existing.st_mode & 07777) != 0)  // the replacement keeps the old permissions
        return abandon(errno);

    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ops.write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        if (n == 0)
            return abandon(EIO);
        written += static_cast<size_t>(n);
    }
    if (ops.fsync(fd) != 0)
        return abandon(errno);
    if (ops.close(fd) != 0) {
        const int err = errno;
        ops.unlink(temp.c_str());
        return fail(err);
    }
    if (ops.rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ops.unlink(temp.c_str());
        return fail(err);
    }
    // The new file is in place now; only its durability can still fail.
    oldFileKept = false;
    if (const int err = syncFolder(folder, ops))
        return fail(err);
    return {};
}

FileSource::FileSource(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Non-blocking, so that a file swapped for a FIFO after the look above still cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FileSource::~FileSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<size_t> FileSource::read(char* buffer, size_t size)
{
    if (m_fd < 0)
        return std::nullopt;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            return std::nullopt;
    }
}

}  // namespace harmona
