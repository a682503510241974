// What core/files asks of the file system in the same words on every system: locks that exclude each
// other until let go, a new file named only where no file is, and what a path names.
#include "core/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace harmona;
using namespace harmona::testing_support;

TEST(FileLock, HoldsUntilLetGoAndTakesOnlyANewFileWhenAsked)
{
    TempDir dir;
    const std::string path = dir.file("鍵.lock");
    FileLock first = FileLock::take(path, true);
    ASSERT_TRUE(first.held()) << first.errorNumber();
    const FileLock again = FileLock::take(path, true);
    EXPECT_FALSE(again.held());
    EXPECT_EQ(again.errorNumber(), EEXIST);
    const FileLock second = FileLock::take(path, false);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.errorNumber(), EWOULDBLOCK);
    EXPECT_TRUE(std::filesystem::exists(fsPath(path)));  // a lock that failed leaves the file to its holder

    FileLock moved = std::move(first);
    EXPECT_FALSE(FileLock::take(path, false).held());  // still held, by the object it moved to
    moved.release();
    EXPECT_TRUE(FileLock::take(path, false).held());
    EXPECT_EQ(FileLock::take(dir.file("no-folder/a.lock"), true).errorNumber(), ENOENT);
}

TEST(FileSystem, NamesANewFileOnlyWhereThereIsNone)
{
    TempDir dir;
    const std::string draft = dir.file("下書き"), taken = dir.file("予想成績.sqlite"), free = dir.file("空き");
    TempDir::write(draft, "new");
    TempDir::write(taken, "theirs");
    EXPECT_EQ(nameNewFile(draft, taken), EEXIST);
    EXPECT_EQ(TempDir::read(taken), "theirs");
    EXPECT_EQ(TempDir::read(draft), "new");
    EXPECT_EQ(nameNewFile(draft, free), 0);
    EXPECT_EQ(TempDir::read(free), "new");
    EXPECT_FALSE(std::filesystem::exists(fsPath(draft)));
}

TEST(FileSystem, TellsWhatAPathNames)
{
    TempDir dir;
    TempDir::write(dir.file("表"), "x");
    std::filesystem::create_directory(fsPath(dir.file("フォルダ")));
    struct Case {
        std::string path;
        PathKind kind;
    };
    const Case cases[] = {
        {dir.file("表"), PathKind::file},
        {dir.file("フォルダ"), PathKind::folder},
        {dir.file("ない"), PathKind::missing},
        {dir.file("ない/表"), PathKind::missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookAtPath(c.path).kind, c.kind) << c.path;
    EXPECT_EQ(lookAtPath(dir.file("ない")).errorNumber, ENOENT);
}
