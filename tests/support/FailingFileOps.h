#pragma once
// File operations that fail at a chosen step, to show that no failure loses the old file.
#include "core/files/FileIO.h"

#include <atomic>
#include <cerrno>

namespace harmona::testing_support {

class FailingFileOps : public FileOps {
public:
    enum class Step { None, Open, Write, Fsync, Close, Rename };

    // Fails the given step; for writes, the nth write call (1-based).
    FailingFileOps(Step step, int nthWrite = 1, int err = ENOSPC) : m_step(step), m_nth(nthWrite), m_err(err) {}

    int open(const char* path, int flags, mode_t mode) override
    {
        if (m_step == Step::Open)
            return fail(-1);
        return FileOps::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        ++writes;
        if (m_step == Step::Write && writes == m_nth)
            return fail(-1);
        // Small pieces, so that there is more than one write to fail.
        return FileOps::write(fd, data, size > 100 ? 100 : size);
    }
    int fsync(int fd) override { return m_step == Step::Fsync ? fail(-1) : FileOps::fsync(fd); }
    int close(int fd) override
    {
        const int r = FileOps::close(fd);
        return m_step == Step::Close ? fail(-1) : r;
    }
    int rename(const char* from, const char* to) override
    {
        return m_step == Step::Rename ? fail(-1) : FileOps::rename(from, to);
    }

    // Fails another step from now on, counting writes afresh.
    void failAt(Step step, int nthWrite = 1)
    {
        m_step = step;
        m_nth = nthWrite;
        writes = 0;
    }

    int writes = 0;

private:
    int fail(int r)
    {
        errno = m_err;
        return r;
    }
    Step m_step;
    int m_nth;
    int m_err;
};

// A disk that fills up and is cleared again while the program runs: every write fails while it is full.
class FillingDisk : public FileOps {
public:
    std::atomic<bool> full{false};

    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        return FileOps::write(fd, data, size);
    }
};

}  // namespace harmona::testing_support
