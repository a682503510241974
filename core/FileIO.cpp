#include "FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace harmona {

int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::unlink(const char* path) { return ::unlink(path); }

FileOps& systemFileOps()
{
    static FileOps ops;
    return ops;
}

std::string describeFileError(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM: return "書き込む権限がありません。";
    case EROFS: return "読み取り専用の場所です。";
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が足りません。";
    case ENOENT:
    case ENOTDIR: return "フォルダが見つかりません。";
    case EISDIR: return "同じ名前のフォルダがあります。";
    case ENAMETOOLONG: return "ファイル名が長すぎます。";
    case EIO: return "ディスクの読み書きに失敗しました。";
    default: return std::string("ファイルを書き込めませんでした（") + std::strerror(errorNumber) + "）。";
    }
}

namespace {

namespace fs = std::filesystem;

// The file a write really replaces: a symbolic link is followed, so the link itself stays.
std::string resolveTarget(const std::string& path)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        auto target = fs::canonical(path, ec);
        if (!ec)
            return target.string();
    }
    return path;
}

std::string temporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const fs::path p(target);
    std::ostringstream name;
    name << '.' << p.filename().string() << ".tmp" << ::getpid() << '_' << counter++;
    return (p.parent_path() / name.str()).string();
}

}  // namespace

std::optional<FileError> writeFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops)
{
    const std::string target = resolveTarget(path);
    auto failure = [&](int err) { return FileError{path, describeFileError(err)}; };

    struct stat existing {};
    const bool targetExists = ::stat(target.c_str(), &existing) == 0;
    if (targetExists && S_ISDIR(existing.st_mode))
        return failure(EISDIR);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(target);
        fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);

    auto abandon = [&](int err) {
        ops.close(fd);
        ops.unlink(temp.c_str());
        return failure(err);
    };

    if (targetExists)
        ::fchmod(fd, existing.st_mode & 07777);  // the replacement keeps the old file's permissions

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
        return failure(err);
    }
    if (ops.rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ops.unlink(temp.c_str());
        return failure(err);
    }
    return std::nullopt;
}

ReadResult readWholeFile(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return {std::nullopt, FileError{path, describeFileError(EISDIR)}};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, FileError{path, describeFileError(errno ? errno : ENOENT)}};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return {std::nullopt, FileError{path, describeFileError(EIO)}};
    return {content.str(), std::nullopt};
}

}  // namespace harmona
