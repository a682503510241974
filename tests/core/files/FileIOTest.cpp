// Atomic saves on every system: a failure at any step leaves the old file whole, and what a save
// refuses it refuses before writing anything. FileIOPosixTest.cpp and FileIOWindowsTest.cpp hold what
// each system's own save does beside.
#include "tests/support/FailingFileOps.h"
#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

using namespace harmona;
using namespace harmona::testing_support;

TEST(AtomicWrite, EveryFailingStepLeavesTheOldFileAndNoTemporaryFile)
{
    using Step = FailingFileOps::Step;
    const std::string content(450, 'x');  // five writes of 100 bytes or less
    std::vector<FailingFileOps> faults = {FailingFileOps(Step::Open), FailingFileOps(Step::Fsync),
                                          FailingFileOps(Step::Close), FailingFileOps(Step::Rename)};
    for (int n = 1; n <= 5; ++n)
        faults.emplace_back(Step::Write, n);

    for (auto& ops : faults) {
        TempDir dir;
        const auto path = dir.file("table.csv");
        TempDir::write(path, "old content");
        const auto error = writeFileAtomically(path, content, ops);
        ASSERT_FALSE(error.has_value());
        EXPECT_EQ(error.error().path, path);
        EXPECT_EQ(error.error().errorNumber, ENOSPC);
        EXPECT_EQ(TempDir::read(path), "old content");
        EXPECT_EQ(dir.entryCount(), 1u);
    }
}

TEST(AtomicWrite, ReportsAMissingFolderAndAFolderInTheWay)
{
    TempDir dir;
    auto missing = writeFileAtomically(dir.file("no-such-folder/table.csv"), "x");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().errorNumber, ENOENT);

    std::filesystem::create_directory(fsPath(dir.file("race")));
    auto folder = writeFileAtomically(dir.file("race"), "x");
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().errorNumber, EISDIR);
}

// A file with other names is replaced only when the caller says so; then this name gets the new content
// and the others keep the old.
TEST(AtomicWrite, AsksBeforeSplittingHardLinks)
{
    TempDir dir;
    TempDir::write(dir.file("a.csv"), "old");
    std::filesystem::create_hard_link(fsPath(dir.file("a.csv")), fsPath(dir.file("b.csv")));
    const auto refused = writeFileAtomically(dir.file("a.csv"), "new");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().otherLinks, 1u);
    EXPECT_EQ(refused.error().errorNumber, 0);
    EXPECT_EQ(TempDir::read(dir.file("a.csv")), "old");

    EXPECT_TRUE(writeFileAtomically(dir.file("a.csv"), "new", systemFileOps(), {.splitHardLinks = true}));
    EXPECT_EQ(TempDir::read(dir.file("a.csv")), "new");
    EXPECT_EQ(TempDir::read(dir.file("b.csv")), "old");
    EXPECT_EQ(dir.entryCount(), 2u);
}

TEST(AtomicWrite, SavesUnderTheLongestNameTheFileSystemTakes)
{
    TempDir dir;
    std::string name;
    for (int i = 0; i < 85; ++i)
        name += "あ";  // 255 bytes
    EXPECT_TRUE(writeFileAtomically(dir.file(name), "x"));
    EXPECT_EQ(TempDir::read(dir.file(name)), "x");
}

TEST(AtomicWrite, SaysTheOldFileIsKeptOnlyWhenThereWasOne)
{
    using Step = FailingFileOps::Step;
    TempDir dir;
    FailingFileOps ops(Step::Write);
    const auto fresh = writeFileAtomically(dir.file("new.csv"), "x", ops);
    ASSERT_FALSE(fresh.has_value());
    EXPECT_FALSE(fresh.error().oldFileKept);
    TempDir::write(dir.file("old.csv"), "old");
    ops.failAt(Step::Write);
    const auto replacing = writeFileAtomically(dir.file("old.csv"), "x", ops);
    ASSERT_FALSE(replacing.has_value());
    EXPECT_TRUE(replacing.error().oldFileKept);
}

// Only a regular file is opened for reading; anything else (a folder, a FIFO, a device) is refused at once,
// without blocking.
TEST(FileSource, OpensOnlyRegularFiles)
{
    TempDir dir;
    TempDir::write(dir.file("a"), std::string("a\0b", 3));
    std::vector<std::pair<std::string, bool>> cases = {{dir.file("a"), true}, {dir.file("missing"), false}, {dir.path(), false}};
    for (const std::string& path : notRegularFiles(dir))
        cases.emplace_back(path, false);
    for (const auto& [path, opens] : cases) {
        FileSource source(path);
        EXPECT_EQ(source.isOpen(), opens) << path;
    }
    FileSource source(dir.file("a"));
    char buffer[8];
    EXPECT_EQ(source.read(buffer, sizeof buffer), std::optional<size_t>(3));
    EXPECT_EQ(source.read(buffer, sizeof buffer), std::optional<size_t>(0));
}
