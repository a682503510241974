#pragma once
// A temporary file being written beside its target, as every system's file code keeps it once it is
// open: closed, then renamed onto the target, or discarded with whatever is left of it. How it is made
// (FileIO.cpp, FileIOWindows.cpp) is each system's own.
#include "core/files/FileIO.h"

#include <cerrno>
#include <string>
#include <utility>

namespace harmona {

class TemporaryFile {
public:
    TemporaryFile(std::string folder, FileOps& ops) : m_folder(std::move(folder)), m_ops(ops) {}
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    bool isNamed() const { return !m_name.empty(); }

    // Closes the file: 0, or the error number (the file is then discarded).
    int close()
    {
        if (m_ops.close(std::exchange(m_fd, -1)) == 0)
            return 0;
        const int err = errno;
        discard();
        return err;
    }

    // The file is the target now: nothing to discard. 0, or the error number (the file is discarded).
    int renameTo(const std::string& target)
    {
        if (m_ops.rename(m_name.c_str(), target.c_str()) != 0) {
            const int err = errno;
            discard();
            return err;
        }
        m_name.clear();
        return 0;
    }

    // Closes and removes what is left of a write that failed. What a failed cleanup leaves, a later save
    // removes.
    void discard()
    {
        if (m_fd >= 0)
            (void)m_ops.close(std::exchange(m_fd, -1));
        if (!m_name.empty())
            (void)m_ops.unlink(std::exchange(m_name, {}).c_str());
    }

protected:
    std::string m_folder;
    FileOps& m_ops;
    int m_fd = -1;
    std::string m_name;
};

}  // namespace harmona
