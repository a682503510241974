#pragma once
// Reading files safely and writing them atomically: the new content goes to a temporary file in the
// same folder, which is renamed over the target only when every byte is on disk, so a failed write
// leaves the old file exactly as it was.
#include "core/Expected.h"
#include "core/FieldReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace harmona {

// The system calls the writer goes through. Tests put a failing one in their place.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int stat(const char* path, struct stat* st);
    virtual int lstat(const char* path, struct stat* st);
    virtual ssize_t readlink(const char* path, char* buffer, size_t size);
    virtual int access(const char* path, int mode);
    virtual int fchmod(int fd, mode_t mode);
};

FileOps& systemFileOps();

// A write that failed: which file, the system's error number, and whether a file of that name was there
// before and is still as it was.
struct FileError {
    std::string path;  // the file as the user named it
    int errorNumber = 0;
    bool oldFileKept = false;
};

// Writes `bytes` to `path` atomically. A symbolic link is followed (its target made
// if it is missing), and the replacement keeps the old file's permissions. Temporary files that an
// earlier run of the program left behind in that folder when it was killed are removed.
Expected<void, FileError> writeFileAtomically(const std::string& path, std::string_view bytes,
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
    std::optional<size_t> read(char* buffer, size_t size) override;

private:
    int m_fd = -1;
};

// A whole file of the program's read as readWhole() reads bytes; fails when `path` is not a regular file
// that can be read.
template <typename T, typename FieldPlaces>
Expected<T, ReadError> loadWhole(const std::string& path, FieldPlaces fieldPlaces, std::span<const size_t> recordSizes)
{
    FileSource source(path);
    if (!source.isOpen())
        return failure(ReadError{ReadProblem::notAFile, 0, 0, 0, 0, {}});
    return readWhole<T>(source, fieldPlaces, recordSizes);
}

// The name the temporary files of this process take; a file of this shape whose process is gone is
// what a killed save left behind.
std::string temporaryFileName(long pid, unsigned counter);

}  // namespace harmona
