/*
 * Tests writeFileAtomically, which puts new content under a path by writing a temporary file
 * beside it and renaming it into place, and FileSource, which opens regular files only. A FileOps
 * seam lets a test fail a chosen system call, deny access or record the calls made. Every failure
 * is expected to leave the old content and no temporary file, and to return a FileError holding
 * the path, the errno and whether an old file was kept. Symbolic links are followed to their
 * target, non-regular targets are refused, and temporary files of ended processes are cleaned
 * away.
 */
#include "tests/support/FailingFileOps.h"
#include "core/FileIO.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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
    // A single entry means the temporary file was renamed away, not left beside the result.
    EXPECT_EQ(dir.entryCount(), 1u);
}

TEST(AtomicWrite, EveryFailingStepLeavesTheOldFileAndNoTemporaryFile)
{
    using Step = FailingFileOps::Step;
    const std::string content(450, 'x');  // five writes of 100 bytes or less
    std::vector<FailingFileOps> faults = {FailingFileOps(Step::Open), FailingFileOps(Step::Fsync),
                                          FailingFileOps(Step::Close), FailingFileOps(Step::Rename)};
    // One fault for each of the five write calls, the last of which carries the final 50 bytes.
    for (int n = 1; n <= 5; ++n)
        faults.emplace_back(Step::Write, n);

    for (auto& ops : faults) {
        TempDir dir;
        const auto path = dir.file("table.csv");
        TempDir::write(path, "old content");
        const auto error = writeFileAtomically(path, content, ops);
        // error() is read only once the call is known to have failed.
        ASSERT_FALSE(error.has_value());
        EXPECT_EQ(error.error().path, path);
        // Whichever step fails, its own errno must reach the caller.
        EXPECT_EQ(error.error().errorNumber, ENOSPC);
        EXPECT_EQ(TempDir::read(path), "old content");
        EXPECT_EQ(dir.entryCount(), 1u);
    }
}

TEST(AtomicWrite, ReportsAMissingFolderAndAFolderInTheWay)
{
    TempDir dir;
    // The folder in the path does not exist, so nothing can be created there and ENOENT is
    // reported.
    auto missing = writeFileAtomically(dir.file("no-such-folder/table.csv"), "x");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().errorNumber, ENOENT);

    std::filesystem::create_directory(dir.file("race"));
    // A folder standing at the target path must be reported as EISDIR.
    auto folder = writeFileAtomically(dir.file("race"), "x");
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().errorNumber, EISDIR);
}

TEST(AtomicWrite, WritesThroughASymbolicLink)
{
    TempDir dir;
    TempDir::write(dir.file("real.csv"), "old");
    std::filesystem::create_symlink(dir.file("real.csv"), dir.file("link.csv"));
    EXPECT_TRUE(writeFileAtomically(dir.file("link.csv"), "new"));
    // Renaming over the link's own path would swap the link for a plain file; the link must stay
    // and its target take the content.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
    EXPECT_EQ(TempDir::read(dir.file("real.csv")), "new");
}


namespace {

// Answers "no" when asked whether a file may be written, as the system does for a write-protected file
// to an ordinary user (root may write anything, so this cannot be shown with a real file as root).
class WriteProtectedOps : public FileOps {
public:
    // Only access is overridden; every other call keeps the base FileOps behaviour.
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
        // The folder is the descriptor opened with O_DIRECTORY; remembering it lets fsync tell a
        // folder sync from a file sync.
        if ((flags & O_DIRECTORY) != 0)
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
    // open returns -1 or a non-negative descriptor, so -2 matches nothing and no fsync counts as
    // the folder's before a folder is opened.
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
    // The same expectations run against the seam and the real system, so the seam's answer has to
    // agree with what the system does.
    for (FileOps* ops : {static_cast<FileOps*>(&seam), &systemFileOps()}) {
        if (ops == &systemFileOps() && ::geteuid() == 0)
            continue;  // root may write a write-protected file
        const auto error = writeFileAtomically(path, "new", *ops);
        ASSERT_FALSE(error.has_value());
        EXPECT_EQ(error.error().errorNumber, EACCES);
        EXPECT_TRUE(error.error().oldFileKept);
        EXPECT_EQ(TempDir::read(path), "old");
        EXPECT_EQ(dir.entryCount(), 1u);
    }
}

TEST(AtomicWrite, FollowsLinksEvenToAMissingTargetAndReportsLoops)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("races"));
    std::filesystem::create_directory(dir.file("other"));
    // A relative link target is resolved from the link's folder: races/../other/missing.csv, which
    // is created although it did not exist.
    std::filesystem::create_symlink("../other/missing.csv", dir.file("races/d.csv"));
    EXPECT_TRUE(writeFileAtomically(dir.file("races/d.csv"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("races/d.csv")));
    EXPECT_EQ(TempDir::read(dir.file("other/missing.csv")), "new");

    std::filesystem::create_symlink("b.csv", dir.file("a.csv"));
    std::filesystem::create_symlink("a.csv", dir.file("b.csv"));
    // a.csv and b.csv point at each other, so resolution never ends; ELOOP is reported and the
    // link is left as it was.
    const auto loop = writeFileAtomically(dir.file("a.csv"), "x");
    ASSERT_FALSE(loop.has_value());
    EXPECT_EQ(loop.error().errorNumber, ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("a.csv")));

    std::filesystem::create_symlink("nowhere/x.csv", dir.file("c.csv"));
    const auto noFolder = writeFileAtomically(dir.file("c.csv"), "x");
    ASSERT_FALSE(noFolder.has_value());
    EXPECT_EQ(noFolder.error().errorNumber, ENOENT);
    // The target's folder is missing, so there was no old file to keep.
    EXPECT_FALSE(noFolder.error().oldFileKept);
}

TEST(AtomicWrite, SyncsTheFileBeforeAndTheFolderAfterTheRename)
{
    TempDir dir;
    RecordingOps ops;
    EXPECT_TRUE(writeFileAtomically(dir.file("t.csv"), "x", ops));
    // Syncing the file before the rename keeps the new name from pointing at unwritten data;
    // syncing the folder afterwards makes the rename itself durable.
    EXPECT_EQ(ops.steps, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
}

TEST(AtomicWrite, SavesUnderTheLongestNameTheFileSystemTakes)
{
    TempDir dir;
    std::string name;
    // 85 three-byte characters make 255 bytes, a common limit for one name, so a temporary name
    // made by adding to this one would not fit.
    for (int i = 0; i < 85; ++i)
        name += "あ";  // 255 bytes
    EXPECT_TRUE(writeFileAtomically(dir.file(name), "x"));
    EXPECT_EQ(TempDir::read(dir.file(name)), "x");
}

TEST(AtomicWrite, RemovesOnlyTheTemporaryFilesOfEndedSaves)
{
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a process number that no longer runs
    const std::string stale = temporaryFileName(child, 7);
    // The test's parent process is still running, so a file named after it belongs to a save that
    // may be under way and must stay.
    const std::string live = temporaryFileName(::getppid(), 7);
    // The last two names do not follow the temporary-name form, so they are left alone.
    for (const auto& name : {stale, live, std::string(".harmona-12x.tmp"), std::string("notes.tmp")})
        TempDir::write(dir.file(name), "left");
    EXPECT_TRUE(writeFileAtomically(dir.file("t.csv"), "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file(stale)));
    EXPECT_TRUE(std::filesystem::exists(dir.file(live)));
    // The stale file is gone: live, the two others and t.csv make 4.
    EXPECT_EQ(dir.entryCount(), 4u);
}

TEST(AtomicWrite, SaysTheOldFileIsKeptOnlyWhenThereWasOne)
{
    using Step = FailingFileOps::Step;
    TempDir dir;
    FailingFileOps ops(Step::Write);
    // No file stood at new.csv, so the failed write kept nothing.
    const auto fresh = writeFileAtomically(dir.file("new.csv"), "x", ops);
    ASSERT_FALSE(fresh.has_value());
    EXPECT_FALSE(fresh.error().oldFileKept);
    TempDir::write(dir.file("old.csv"), "old");
    // Sets the write fault again for the second save.
    ops.failAt(Step::Write);
    const auto replacing = writeFileAtomically(dir.file("old.csv"), "x", ops);
    ASSERT_FALSE(replacing.has_value());
    EXPECT_TRUE(replacing.error().oldFileKept);
}

TEST(AtomicWrite, NeverReplacesAFifoOrADevice)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    const auto error = writeFileAtomically(dir.file("pipe"), "x");
    ASSERT_FALSE(error.has_value());
    // The FIFO must still be a FIFO and no temporary file may remain; a rename over it would have
    // put a regular file there.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
    EXPECT_EQ(dir.entryCount(), 1u);
}

// Only a regular file is opened for reading; anything else is refused at once, without blocking.
TEST(FileSource, OpensOnlyRegularFiles)
{
    TempDir dir;
    TempDir::write(dir.file("a"), std::string("a\0b", 3));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);  // nobody writes to it: opening would block
    struct Case {
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {dir.file("a"), true}, {dir.file("missing"), false}, {dir.path(), false},
        {dir.file("pipe"), false}, {"/dev/zero", false}, {"/dev/null", false},
    };
    for (const auto& c : cases) {
        FileSource source(c.path);
        EXPECT_EQ(source.isOpen(), c.opens) << c.path;
    }
    FileSource source(dir.file("a"));
    char buffer[8];
    // Three bytes, the NUL among them, come back, so the count comes from the read and not from
    // string length.
    EXPECT_EQ(source.read(buffer, sizeof buffer), std::optional<size_t>(3));
    // At end of file the read gives 0, not an empty optional.
    EXPECT_EQ(source.read(buffer, sizeof buffer), std::optional<size_t>(0));
}
