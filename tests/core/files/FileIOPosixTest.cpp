// What the POSIX save does beside what every save does: permissions, owner, access lists and extended
// attributes kept, links followed, the folder synced, no named temporary file while it writes, and a kill
// at any moment survived.
#include "tests/support/FailingFileOps.h"
#include "core/files/FileIO.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/file.h>
#include <sys/xattr.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

using namespace harmona;
using namespace harmona::testing_support;

TEST(AtomicWrite, ReplacesTheFileAndKeepsItsPermissions)
{
    TempDir dir;
    const auto path = dir.file("table.csv");
    TempDir::write(path, "old");
    ::chmod(path.c_str(), 0640);
    EXPECT_TRUE(writeFileAtomically(path, "new content"));
    EXPECT_EQ(TempDir::read(path), "new content");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.entryCount(), 1u);
}

TEST(AtomicWrite, WritesThroughASymbolicLink)
{
    TempDir dir;
    TempDir::write(dir.file("real.csv"), "old");
    std::filesystem::create_symlink(dir.file("real.csv"), dir.file("link.csv"));
    EXPECT_TRUE(writeFileAtomically(dir.file("link.csv"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
    EXPECT_EQ(TempDir::read(dir.file("real.csv")), "new");
}


namespace {

// Answers "no" when asked whether a file may be written, as the system does for a write-protected file
// to an ordinary user (root may write anything, so this cannot be shown with a real file as root).
class WriteProtectedOps : public FileOps {
public:
    int access(const char*, int) override
    {
        errno = EACCES;
        return -1;
    }
};

// Records what was opened and synced, to see the folder synced after the rename.
class RecordingOps : public FileOps {
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        const int fd = FileOps::open(path, flags, mode);
        if ((flags & O_TMPFILE) == O_DIRECTORY)  // the folder itself, not a file made in it
            folderFd = fd;
        return fd;
    }
    int rename(const char* from, const char* to) override
    {
        steps.push_back("rename");
        return FileOps::rename(from, to);
    }
    int fsync(int fd) override
    {
        steps.push_back(fd == folderFd ? "fsync folder" : "fsync file");
        return FileOps::fsync(fd);
    }
    int folderFd = -2;
    std::vector<std::string> steps;
};

}  // namespace

TEST(AtomicWrite, RefusesAWriteProtectedFileAndLeavesIt)
{
    TempDir dir;
    const auto path = dir.file("table.csv");
    TempDir::write(path, "old");
    ::chmod(path.c_str(), 0444);
    WriteProtectedOps seam;
    for (FileOps* ops : {static_cast<FileOps*>(&seam), &systemFileOps()}) {  // root too
        const auto error = writeFileAtomically(path, "new", *ops);
        ASSERT_FALSE(error.has_value());
        EXPECT_EQ(error.error().errorNumber, EACCES);
        EXPECT_TRUE(error.error().oldFileKept);
        EXPECT_EQ(TempDir::read(path), "old");
        EXPECT_EQ(dir.entryCount(), 1u);
    }
}

namespace {

// An access control list as the kernel keeps it: the owner may read and write, user 1234 may read, the
// group and the mask read, others nothing.
std::string sampleAcl()
{
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, 1234}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    std::string acl(4, '\0');
    const uint32_t version = 2;
    std::memcpy(acl.data(), &version, 4);
    for (const Entry& e : entries)
        acl.append(reinterpret_cast<const char*>(&e), sizeof e);
    return acl;
}

std::optional<std::string> attribute(const std::string& path, const char* name)
{
    std::string value(1024, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0)
        return std::nullopt;
    value.resize(static_cast<size_t>(n));
    return value;
}

}  // namespace

// The replacement keeps what the old file had beside its bytes: its owner and group (for root, who may
// give them), its access control list and its extended attributes; and says what it could not keep.
TEST(AtomicWrite, KeepsOwnerAccessListAndAttributes)
{
    TempDir dir;
    const auto path = dir.file("table.csv");
    TempDir::write(path, "old");
    ::chmod(path.c_str(), 0640);
    const std::string acl = sampleAcl();
    ASSERT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0) << std::strerror(errno);
    ASSERT_EQ(::setxattr(path.c_str(), "user.harmona.note", "kept", 4, 0), 0) << std::strerror(errno);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 2345), 0);
    }

    const auto written = writeFileAtomically(path, "new");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->complete());
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(path, "user.harmona.note"), std::optional<std::string>("kept"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }

    // A writer that may not give the owner or the attributes writes all the same, and says so.
    class Refusing : public FileOps {
    public:
        int fchown(int, uid_t, gid_t) override { return errno = EPERM, -1; }
        int fsetxattr(int, const char*, const void*, size_t, int) override { return errno = EPERM, -1; }
    } refusing;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 2345), 0);
    }
    const auto partly = writeFileAtomically(path, "newer", refusing);
    ASSERT_TRUE(partly.has_value());
    EXPECT_EQ(partly->ownerNotKept, root);
    EXPECT_TRUE(partly->aclNotKept);
    EXPECT_TRUE(partly->attributesNotKept);
    EXPECT_EQ(TempDir::read(path), "newer");
}

TEST(AtomicWrite, FollowsLinksEvenToAMissingTargetAndReportsLoops)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("races"));
    std::filesystem::create_directory(dir.file("other"));
    std::filesystem::create_symlink("../other/missing.csv", dir.file("races/d.csv"));
    EXPECT_TRUE(writeFileAtomically(dir.file("races/d.csv"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("races/d.csv")));
    EXPECT_EQ(TempDir::read(dir.file("other/missing.csv")), "new");

    std::filesystem::create_symlink("b.csv", dir.file("a.csv"));
    std::filesystem::create_symlink("a.csv", dir.file("b.csv"));
    const auto loop = writeFileAtomically(dir.file("a.csv"), "x");
    ASSERT_FALSE(loop.has_value());
    EXPECT_EQ(loop.error().errorNumber, ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("a.csv")));

    std::filesystem::create_symlink("nowhere/x.csv", dir.file("c.csv"));
    const auto noFolder = writeFileAtomically(dir.file("c.csv"), "x");
    ASSERT_FALSE(noFolder.has_value());
    EXPECT_EQ(noFolder.error().errorNumber, ENOENT);
    EXPECT_FALSE(noFolder.error().oldFileKept);
}

TEST(AtomicWrite, SyncsTheFileBeforeAndTheFolderAfterTheRename)
{
    TempDir dir;
    RecordingOps ops;
    EXPECT_TRUE(writeFileAtomically(dir.file("t.csv"), "x", ops));
    EXPECT_EQ(ops.steps, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
}

// A temporary file of the program's shape is removed once nobody holds it and it is minutes old; one
// that a save holds locked (in another sandbox or on another machine, whatever its process number) or
// that was made a moment ago stays, and so does everything else.
TEST(AtomicWrite, RemovesOnlyTheTemporaryFilesThatSavesLeftBehind)
{
    TempDir dir;
    const std::string stale = temporaryFileName(99999, 7), held = temporaryFileName(::getpid(), 8),
                      fresh = temporaryFileName(99999, 9);
    for (const auto& name : {stale, held, fresh, std::string(".harmona-12x.tmp"), std::string("notes.tmp")})
        TempDir::write(dir.file(name), "left");
    const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const auto& name : {stale, held, std::string(".harmona-12x.tmp"), std::string("notes.tmp")})
        ASSERT_EQ(::utimes(dir.file(name).c_str(), hourAgo), 0);
    const int holder = ::open(dir.file(held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    EXPECT_TRUE(writeFileAtomically(dir.file("t.csv"), "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file(stale)));
    EXPECT_TRUE(std::filesystem::exists(dir.file(held)));
    EXPECT_TRUE(std::filesystem::exists(dir.file(fresh)));
    EXPECT_EQ(dir.entryCount(), 5u);
    ::close(holder);
}

// While the new content is written, the folder holds no file of it under any name, so a save that is
// killed leaves nothing behind.
TEST(AtomicWrite, WritesWithoutANamedTemporaryFile)
{
    class Watching : public FileOps {
    public:
        explicit Watching(std::string folder) : m_folder(std::move(folder)) {}
        ssize_t write(int fd, const void* data, size_t size) override
        {
            for (const auto& entry : std::filesystem::directory_iterator(m_folder))
                seen.push_back(entry.path().filename().string());
            return FileOps::write(fd, data, size);
        }
        std::vector<std::string> seen;

    private:
        std::string m_folder;
    };
    TempDir dir;
    Watching ops(dir.path());
    TempDir::write(dir.file("t.csv"), "old");
    EXPECT_TRUE(writeFileAtomically(dir.file("t.csv"), "new", ops));
    EXPECT_EQ(ops.seen, std::vector<std::string>{"t.csv"});
    EXPECT_EQ(TempDir::read(dir.file("t.csv")), "new");
}

// A save killed at any moment leaves the old file or the new one, whole; and beside it at most a
// temporary file of the program's own name, from a kill between its naming and its rename.
TEST(AtomicWrite, AKillAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("t.csv");
    const std::string before(300000, 'o'), after(300000, 'n');
    auto saveInAChild = [&] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(writeFileAtomically(path, after).has_value() ? 0 : 1);
        return child;
    };
    // The kills fall anywhere from before the save begins to well after it ends, however long a save
    // takes on this machine (or under a sanitizer).
    TempDir::write(path, before);
    const auto t0 = std::chrono::steady_clock::now();
    ::waitpid(saveInAChild(), nullptr, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    ASSERT_EQ(TempDir::read(path), after);
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<long> delay(0, 2 * took.count());
    int replaced = 0;
    for (int round = 0; round < 60; ++round) {
        TempDir::write(path, before);
        const pid_t child = saveInAChild();
        ASSERT_GE(child, 0);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = TempDir::read(path);
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": " << now.size() << " bytes";
        replaced += now == after;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "t.csv" || name.rfind(".harmona-", 0) == 0) << name;
        }
    }
    EXPECT_GT(replaced, 0);  // the kills did not all come too early to tell
}

TEST(AtomicWrite, NeverReplacesAFifoOrADevice)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    const auto error = writeFileAtomically(dir.file("pipe"), "x");
    ASSERT_FALSE(error.has_value());
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
    EXPECT_EQ(dir.entryCount(), 1u);
}
