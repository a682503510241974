#pragma once
// Reading files safely and writing them atomically: the new content goes to a temporary file in the
// same folder, which is renamed over the target only when every byte is on disk, so a failed write, a
// kill or a power cut leaves the old file exactly as it was.
#include "core/Expected.h"
#include "core/files/FieldReader.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace harmona {

// The system calls the writer goes through. Tests put a failing one in their place. Paths are UTF-8;
// failures set errno and return -1, as POSIX calls do.
class FileOps {
public:
    virtual ~FileOps() = default;
    // The steps of every save, on every system. On Windows `open` makes a file through the wide API and
    // gives a C runtime descriptor of it, `fsync` is FlushFileBuffers, and `rename` puts the new file in
    // the old one's place (ReplaceFileW, which keeps the old file's attributes and access list, or
    // MoveFileExW where there is no old file).
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
#ifndef _WIN32
    // What a POSIX save also carries over from the file it replaces, and how it finds it.
    virtual int stat(const char* path, struct stat* st);
    virtual int lstat(const char* path, struct stat* st);
    virtual ssize_t readlink(const char* path, char* buffer, size_t size);
    virtual int access(const char* path, int mode);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fstat(int fd, struct stat* st);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int flock(int fd, int operation);
    virtual int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    virtual ssize_t listxattr(const char* path, char* names, size_t size);
    virtual ssize_t getxattr(const char* path, const char* name, void* value, size_t size);
    virtual ssize_t fgetxattr(int fd, const char* name, void* value, size_t size);
    virtual int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
#endif
};

FileOps& systemFileOps();

// A write that did not happen: which file, the system's error number, and whether a file of that name
// was there before and is still as it was. A file with other names (hard links) is not replaced unless
// the caller says so: `otherLinks` then counts them and the error number is 0.
struct FileError {
    std::string path;  // the file as the user named it
    int errorNumber = 0;
    bool oldFileKept = false;
    unsigned otherLinks = 0;
};

// What a replacement could not carry over from the file it replaced; the write itself succeeded.
struct WriteReport {
    bool ownerNotKept = false;       // its owner or group
    bool aclNotKept = false;         // its access control list
    bool attributesNotKept = false;  // its other extended attributes
    bool complete() const { return !ownerNotKept && !aclNotKept && !attributesNotKept; }
};

struct WriteOptions {
    // Replace a file that has other names too: the new content goes under this name only, and the other
    // names keep the old content. Without it such a file is refused before anything is written.
    bool splitHardLinks = false;
};

// Writes `bytes` to `path` atomically. A symbolic link is followed (its target made if it is missing).
// A file without any write permission (on Windows, a read-only file) is refused, for root too. The
// replacement keeps the old file's permissions, and its owner, group, access control list and extended
// attributes as far as the writer may set them (the report says what it could not); on Windows its
// attributes and access list. The temporary file has no name while it is written where the file system
// allows, so a killed save leaves nothing; named ones that earlier saves left behind are removed once no
// writer holds them.
Expected<WriteReport, FileError> writeFileAtomically(const std::string& path, std::string_view bytes,
                                                     FileOps& ops = systemFileOps(), WriteOptions options = {});

// The same for a file of the program's own that is for the user alone: the new file has exactly the
// permissions `mode` whatever the umask (on Windows, the access list of its private folder), and a
// symbolic link at the path is replaced itself, never written through. Nothing of an old file is kept or
// asked about (its permissions, owner, attributes, other names).
Expected<void, FileError> writePrivateFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                                                     FileOps& ops = systemFileOps());

// The bytes of a file, given out as a reader asks for them. Only a regular file is opened: a FIFO, a
// device or a socket would block or never end, so it is refused before it is opened.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The file's size in bytes and when it was last changed.
    bool sizeAndTime(std::uint64_t& size, std::time_t& modified) const;
    std::optional<size_t> read(char* buffer, size_t size) override;

private:
    int m_fd = -1;
};

// A small file read whole, and when it was last changed.
struct FileContent {
    std::string bytes;
    time_t modified = 0;
};
// Fails with the system's error number; EFBIG when the file holds more than `limit` bytes (then no more
// than that is read), EINVAL when it is not a regular file.
Expected<FileContent, int> readSmallFile(const std::string& path, size_t limit);

// A whole file of the program's read as readWhole() reads bytes; fails when `path` is not a regular file
// that can be read.
template <typename T, typename FieldPlaces>
Expected<T, ReadError> loadWhole(const std::string& path, FieldPlaces fieldPlaces, std::span<const size_t> recordSizes,
                                 TextEncoding encoding = TextEncoding::undecided)
{
    FileSource source(path);
    if (!source.isOpen())
        return failure(ReadError{ReadProblem::notAFile, 0, 0, 0, 0, {}, {}, {}});
    return readWhole<T>(source, fieldPlaces, recordSizes, encoding);
}

// The name a temporary file of this process takes, when it takes one: a file of this shape that no save
// holds locked and that is older than a few minutes is what a killed save left behind.
std::string temporaryFileName(long pid, unsigned counter);
// True when `name` is one that temporaryFileName() gives.
bool isTemporaryFileName(std::string_view name);

}  // namespace harmona
