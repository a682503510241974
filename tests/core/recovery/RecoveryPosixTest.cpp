// The recovery files of the POSIX build kept from other users: private whatever the umask, another
// user's folder refused, and never written through a link.
#include "core/recovery/Recovery.h"
#include "core/recovery/RecoverySession.h"
#include "tests/support/TempDir.h"
#include "tests/core/recovery/SampleState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The umask for one test, put back afterwards.
class Umask {
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

}  // namespace

// What is typed is for the user alone, whatever the umask: a state folder that others may enter is made
// private, and the recovery file and its lock are the user's only, an older recovery file's permissions
// replaced with them.
TEST(RecoverySession, KeepsTheWorkFromOtherUsers)
{
    const Umask everyoneMay(0);
    TempDir dir;
    const auto made = RecoverySession::open(dir.file("state/harmona"));
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(modeOf((*made)->folder()), 0700u);
    const std::string folder = dir.file("harmona");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    auto session = RecoverySession::open(folder);
    ASSERT_TRUE(session.has_value());
    RecoverySession& s = **session;
    EXPECT_EQ(modeOf(folder), 0700u);
    TempDir::write(s.recoveryPath(), "older");
    ASSERT_EQ(::chmod(s.recoveryPath().c_str(), 0644), 0);
    s.write(sampleState());
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(modeOf(s.recoveryPath()), 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(modeOf(entry.path()), 0600u) << entry.path();  // the lock file too
}

// A folder that is not the user's own, or a link to one, is not used: another user could read the work
// there, or put something in it to be offered back.
TEST(RecoverySession, RefusesAnotherUsersFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    TempDir dir;
    const std::string theirs = dir.file("theirs");
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0777), 0);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    const std::string linked = dir.file("linked");
    std::filesystem::create_directory_symlink(theirs, linked);
    for (const std::string& folder : {theirs, linked}) {
        const auto session = RecoverySession::open(folder);
        ASSERT_FALSE(session.has_value()) << folder;
        EXPECT_EQ(session.error().why, StateFolderError::Why::notOwn) << folder;
    }
    EXPECT_TRUE(std::filesystem::is_empty(theirs));
    EXPECT_EQ(modeOf(theirs), 0777u);  // not the program's to change

    // A link to a folder of the user's own is followed.
    const std::string mine = dir.file("mine"), toMine = dir.file("to-mine");
    ASSERT_EQ(::mkdir(mine.c_str(), 0755), 0);
    std::filesystem::create_directory_symlink(mine, toMine);
    EXPECT_TRUE(RecoverySession::open(toMine).has_value());
    EXPECT_EQ(modeOf(mine), 0700u);
}

// A link at the recovery file's place is replaced by the file, never written through; one among the files
// left behind is not offered, nor read through.
TEST(RecoverySession, NeverWritesThroughALink)
{
    TempDir dir;
    const std::string folder = dir.file("harmona");
    auto session = std::move(*RecoverySession::open(folder));
    const std::string notes = dir.file("notes.txt");
    TempDir::write(notes, "my notes\n");
    std::filesystem::create_symlink(notes, session->recoveryPath());
    session->write(sampleState());
    ASSERT_TRUE(session->flush());
    EXPECT_EQ(TempDir::read(notes), "my notes\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(session->recoveryPath())));
    EXPECT_EQ(*loadRecovery(session->recoveryPath()), sampleState());

    std::filesystem::create_symlink(notes, folder + "/0123456789abcdef.recovery");
    EXPECT_EQ(session->takeLeftBehind(), nullptr);
    EXPECT_EQ(TempDir::read(notes), "my notes\n");
}
