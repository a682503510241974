#include "FailingFileOps.h"
#include "FileIO.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace harmona;
using namespace harmona::testing_support;

TEST(AtomicWrite, ReplacesTheFileAndKeepsItsPermissions)
{
    TempDir dir;
    const auto path = dir.file("table.csv");
    TempDir::write(path, "old");
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(writeFileAtomically(path, "new content"), std::nullopt);
    EXPECT_EQ(TempDir::read(path), "new content");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.entryCount(), 1u);
}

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
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path, path);
        EXPECT_EQ(error->reason, "ディスクの空き容量が足りません。");
        EXPECT_EQ(TempDir::read(path), "old content");
        EXPECT_EQ(dir.entryCount(), 1u);
    }
}

TEST(AtomicWrite, ReportsAMissingFolderAndAFolderInTheWay)
{
    TempDir dir;
    auto missing = writeFileAtomically(dir.file("no-such-folder/table.csv"), "x");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->reason, "フォルダが見つかりません。");

    std::filesystem::create_directory(dir.file("race"));
    auto folder = writeFileAtomically(dir.file("race"), "x");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->reason, "同じ名前のフォルダがあります。");
}

TEST(AtomicWrite, WritesThroughASymbolicLink)
{
    TempDir dir;
    TempDir::write(dir.file("real.csv"), "old");
    std::filesystem::create_symlink(dir.file("real.csv"), dir.file("link.csv"));
    EXPECT_EQ(writeFileAtomically(dir.file("link.csv"), "new"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.csv")));
    EXPECT_EQ(TempDir::read(dir.file("real.csv")), "new");
}

TEST(ReadWholeFile, ReadsBytesOrReportsAMissingFile)
{
    TempDir dir;
    TempDir::write(dir.file("a"), std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(dir.file("a")).bytes, std::optional<std::string>(std::string("a\0b", 3)));
    EXPECT_FALSE(readWholeFile(dir.file("missing")).bytes.has_value());
    EXPECT_FALSE(readWholeFile(dir.path()).bytes.has_value());
}
