#pragma once
// Files as only the system's own calls make them, for the tests that run on every system.
#include "core/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace harmona::testing_support {

// Gives a file the time it was last changed.
inline void setModified(const std::string& path, std::time_t when)
{
    using namespace std::chrono;
    std::filesystem::last_write_time(fsPath(path), file_clock::from_sys(system_clock::from_time_t(when)));
}

// Something with a file's name that is no regular file and that opening to read would block on or never
// end: a FIFO nobody writes to, made in `dir` as `name`; on Windows, which has none, the NUL device.
inline std::string specialFile(const TempDir& dir, const std::string& name)
{
#ifdef _WIN32
    (void)dir;
    (void)name;
    return "NUL";
#else
    const std::string path = dir.file(name);
    ::mkfifo(path.c_str(), 0644);
    return path;
#endif
}

// Things with files' names that are no regular files: a FIFO made in `dir` and devices that give nothing
// or bytes without end (on Windows, NUL and the console).
inline std::vector<std::string> notRegularFiles(const TempDir& dir)
{
#ifdef _WIN32
    (void)dir;
    return {"NUL", "CON"};
#else
    return {specialFile(dir, "pipe"), "/dev/zero", "/dev/null"};
#endif
}

}  // namespace harmona::testing_support
