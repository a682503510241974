// Reading files safely and writing them atomically through POSIX (the Linux build).
#include "core/files/FileIO.h"
#include "core/files/TemporaryFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
int FileOps::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileOps::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileOps::flock(int fd, int operation) { return ::flock(fd, operation); }
int FileOps::linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    return ::linkat(fromFolder, from, toFolder, to, flags);
}
ssize_t FileOps::listxattr(const char* path, char* names, size_t size) { return ::listxattr(path, names, size); }
ssize_t FileOps::getxattr(const char* path, const char* name, void* value, size_t size)
{
    return ::getxattr(path, name, value, size);
}
ssize_t FileOps::fgetxattr(int fd, const char* name, void* value, size_t size) { return ::fgetxattr(fd, name, value, size); }
int FileOps::fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    return ::fsetxattr(fd, name, value, size, flags);
}

FileOps& systemFileOps()
{
    static FileOps ops;
    return ops;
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

// How old a named temporary file must be before it counts as left behind: a save holds its lock while
// it writes, and renames the file a moment after; nothing takes minutes.
constexpr std::time_t StaleAfterSeconds = 10 * 60;

// True when the entry is a temporary file that a save left behind when it was killed: the program's own
// name shape, a regular file of this user's, not touched for minutes, and locked by no writer (tried
// without waiting). Neither a process number nor this machine's process list decides it, so a program
// in another sandbox or on another machine sharing the folder keeps its file.
bool isStaleTemporary(const fs::directory_entry& entry, FileOps& ops)
{
    if (!isTemporaryFileName(entry.path().filename().string()))
        return false;
    struct stat st {};
    if (ops.lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        std::time(nullptr) - st.st_mtime < StaleAfterSeconds)
        return false;
    const int fd = ops.open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool unheld = ops.flock(fd, LOCK_EX | LOCK_NB) == 0;
    ops.close(fd);  // a read-only descriptor: closing it loses nothing
    return unheld;
}

void removeStaleTemporaries(const std::string& folder, FileOps& ops)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isStaleTemporary(*it, ops))
            ops.unlink(it->path().c_str());  // one that went in the meantime is no matter
    }
}

// The names of a file's extended attributes (its access control list among them); empty when it has none
// or the file system keeps none.
std::vector<std::string> attributeNames(const std::string& path, FileOps& ops)
{
    std::vector<std::string> names;
    std::string list(256, '\0');
    for (;;) {
        const ssize_t n = ops.listxattr(path.c_str(), list.data(), list.size());
        if (n >= 0) {
            list.resize(static_cast<size_t>(n));
            break;
        }
        if (errno != ERANGE)
            return names;
        list.resize(list.size() * 4);
    }
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        names.emplace_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

std::optional<std::string> attributeValue(const std::string& path, const std::string& name, FileOps& ops)
{
    std::string value(256, '\0');
    for (;;) {
        const ssize_t n = ops.getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<size_t>(n));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
        value.resize(value.size() * 4);
    }
}

// Gives the new file what the old one had beyond its bytes: owner and group, permissions, access control
// list and extended attributes. Only the permissions must be kept (false when they could not be); the
// rest is kept as far as this process may, and the report says what was not.
bool carryOver(int fd, const std::string& old, const struct stat& was, WriteReport& report, FileOps& ops)
{
    struct stat now {};
    if (ops.fstat(fd, &now) == 0 && (now.st_uid != was.st_uid || now.st_gid != was.st_gid) &&
        ops.fchown(fd, was.st_uid, was.st_gid) != 0) {
        report.ownerNotKept = true;
        // Someone else's file: its group at least, which a member of it may give (the report stands).
        if (now.st_gid != was.st_gid)
            (void)ops.fchown(fd, static_cast<uid_t>(-1), was.st_gid);
    }
    // After the owner: changing the owner clears the set-user and set-group bits.
    if (ops.fchmod(fd, was.st_mode & 07777) != 0)
        return false;
    for (const std::string& name : attributeNames(old, ops)) {
        const auto value = attributeValue(old, name, ops);
        std::string current(value ? value->size() + 1 : 1, '\0');
        const ssize_t n = ops.fgetxattr(fd, name.c_str(), current.data(), current.size());
        if (value && n >= 0 && static_cast<size_t>(n) == value->size() && current.compare(0, value->size(), *value) == 0)
            continue;  // the new file has it already (a security label the system gives every file)
        if (!value || ops.fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0) {
            if (name.rfind("system.posix_acl", 0) == 0)
                report.aclNotKept = true;
            else
                report.attributesNotKept = true;
        }
    }
    return true;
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

namespace {

// A temporary file being written in `folder`: unnamed where the file system allows (it cannot outlive its
// writer), else under a name of the program's own, locked while it is written.
class Temporary : public TemporaryFile {
public:
    using TemporaryFile::TemporaryFile;

    // 0, or the error number. `unnamed` tries a file without a name first. The file is made with
    // `mode`, less what the umask takes.
    int create(bool unnamed, mode_t mode)
    {
        if (unnamed) {
            m_fd = m_ops.open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (m_fd >= 0)
                return 0;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return errno;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = nextName();
            m_fd = m_ops.open(m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                // Held until the file is closed, so no other copy of the program takes it for left behind.
                // Where the file system has no locks, its age alone keeps it.
                (void)m_ops.flock(m_fd, LOCK_EX | LOCK_NB);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // Gives an unnamed file its name beside the target, the step before the rename: 0, or the error number.
    int name()
    {
        if (isNamed())
            return 0;
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = nextName();
            if (m_ops.linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = candidate;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

private:
    std::string nextName()
    {
        static std::atomic<unsigned> counter{0};
        return m_folder + "/" + temporaryFileName(::getpid(), counter++);
    }
};

}  // namespace

namespace {

// A write as writeFileAtomically() does it, or, given `privateMode`, as writePrivateFileAtomically() does.
Expected<WriteReport, FileError> writeAtomically(const std::string& path, std::string_view bytes, FileOps& ops,
                                                 WriteOptions options, std::optional<mode_t> privateMode)
{
    bool oldFileKept = false;
    auto fail = [&](int err) { return failure(FileError{path, err, oldFileKept, 0}); };

    const bool isPrivate = privateMode.has_value();
    const auto resolved = isPrivate ? std::optional(path) : resolveTarget(path, ops);
    if (!resolved)
        return fail(errno);
    const std::string& target = *resolved;

    struct stat existing {};
    const bool targetExists = (isPrivate ? ops.lstat(target.c_str(), &existing) : ops.stat(target.c_str(), &existing)) == 0;
    oldFileKept = targetExists;
    if (targetExists && isPrivate) {
        // A link, or a file of any permissions and names, is replaced; only what no file may replace is not.
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
            return fail(EINVAL);
    } else if (targetExists) {
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(existing.st_mode))
            return fail(EINVAL);  // a device, a FIFO or a socket is never replaced by a file
        // The rename would replace a write-protected file, since only the folder's permission counts for
        // it; and a file nobody may write is refused for root as well.
        if ((existing.st_mode & 0222) == 0)
            return fail(EACCES);
        if (ops.access(target.c_str(), W_OK) != 0)
            return fail(errno);
        if (existing.st_nlink > 1 && !options.splitHardLinks)
            return failure(FileError{path, 0, true, static_cast<unsigned>(existing.st_nlink - 1)});
    }

    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder, ops);

    // An unnamed file first; should the system not let it be named in the end (no /proc), once more with
    // a named one.
    int err = 0;
    for (bool unnamed : {true, false}) {
        Temporary temp(folder, ops);
        if ((err = temp.create(unnamed, isPrivate ? *privateMode : 0666)) != 0)
            return fail(err);
        WriteReport report;
        // A private file has its permissions whatever the umask took from them, before any byte is in it.
        if (isPrivate && ops.fchmod(temp.fd(), *privateMode) != 0)
            return fail(errno);
        if (targetExists && !isPrivate && !carryOver(temp.fd(), target, existing, report, ops))
            return fail(errno);
        for (size_t written = 0; written < bytes.size();) {
            const ssize_t n = ops.write(temp.fd(), bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : EIO);
            written += static_cast<size_t>(n);
        }
        if (ops.fsync(temp.fd()) != 0)
            return fail(errno);
        if ((err = temp.name()) != 0) {
            if (unnamed && !temp.isNamed())
                continue;
            return fail(err);
        }
        if ((err = temp.close()) != 0)
            return fail(err);
        if ((err = temp.renameTo(target)) != 0)
            return fail(err);
        // The new file is in place now; only its durability can still fail.
        oldFileKept = false;
        if ((err = syncFolder(folder, ops)) != 0)
            return fail(err);
        return report;
    }
    return fail(err);
}

}  // namespace

Expected<WriteReport, FileError> writeFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops,
                                                     WriteOptions options)
{
    return writeAtomically(path, bytes, ops, options, std::nullopt);
}

Expected<void, FileError> writePrivateFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                                                     FileOps& ops)
{
    if (auto written = writeAtomically(path, bytes, ops, {}, mode); !written)
        return failure(written.error());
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

bool FileSource::sizeAndTime(std::uint64_t& size, std::time_t& modified) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    modified = st.st_mtime;
    return true;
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
