#pragma once
// Reading whole files and writing them atomically: the new content goes to a temporary file in the
// same folder, which is renamed over the target only when every byte is on disk, so a failed write
// leaves the old file exactly as it was.
#include <optional>
#include <string>
#include <string_view>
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
};

FileOps& systemFileOps();

struct FileError {
    std::string path;    // the file as the user named it
    std::string reason;  // in Japanese, for the message box
};

// Writes `bytes` to `path` atomically. nullopt on success.
std::optional<FileError> writeFileAtomically(const std::string& path, std::string_view bytes,
                                             FileOps& ops = systemFileOps());

// The whole content of a file; an error when it cannot be opened or read.
struct ReadResult {
    std::optional<std::string> bytes;
    std::optional<FileError> error;
};
ReadResult readWholeFile(const std::string& path);

// A Japanese description of a system error number.
std::string describeFileError(int errorNumber);

}  // namespace harmona
