// What the file code does the same way on every system, over what FileIO.cpp or FileIOWindows.cpp and
// FileSystem.cpp or FileSystemWindows.cpp give.
#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace harmona {

std::filesystem::path fsPath(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Path(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_handle(std::exchange(other.m_handle, NoHandle)), m_error(other.m_error)
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, NoHandle);
        m_error = other.m_error;
    }
    return *this;
}

int makeFolder(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::create_directory(fsPath(path), ec))
        return 0;
    if (ec)
        return ec.default_error_condition().value();  // as errno numbers it, on Windows too
    return EEXIST;
}

std::string temporaryFileName(long pid, unsigned counter)
{
    return ".harmona-" + std::to_string(pid) + "-" + std::to_string(counter) + ".tmp";
}

bool isTemporaryFileName(std::string_view name)
{
    static constexpr std::string_view prefix = ".harmona-";
    long pid = 0;
    unsigned long counter = 0;
    char end = 0;
    const std::string rest(name.substr(std::min(name.size(), prefix.size())));
    return name.starts_with(prefix) && std::sscanf(rest.c_str(), "%ld-%lu.tm%c", &pid, &counter, &end) == 3 &&
           end == 'p' && temporaryFileName(pid, static_cast<unsigned>(counter)) == name;
}

Expected<FileContent, int> readSmallFile(const std::string& path, size_t limit)
{
    errno = 0;
    FileSource source(path);
    if (!source.isOpen())
        return failure(errno != 0 ? int(errno) : EINVAL);  // no error number: there, but not a regular file
    std::uint64_t size = 0;
    FileContent content;
    if (!source.sizeAndTime(size, content.modified))
        return failure(int(errno));
    // One byte past the limit tells a file that is too big from one that is just that long.
    content.bytes.resize(static_cast<size_t>(std::min<std::uint64_t>(limit + 1, size + 1)));
    size_t got = 0;
    for (;;) {
        if (got == content.bytes.size()) {
            if (got > limit)
                return failure(EFBIG);
            content.bytes.resize(std::min(limit + 1, got * 2 + 4096));
        }
        const auto n = source.read(content.bytes.data() + got, content.bytes.size() - got);
        if (!n)
            return failure(int(errno));
        if (*n == 0)
            break;
        got += *n;
    }
    content.bytes.resize(got);
    return content;
}

}  // namespace harmona
