// What the Windows save does beside what every save does: a read-only file refused, the replaced file's
// attributes kept, a file another program holds open left whole, temporary files that killed saves left
// removed, paths past MAX_PATH; and the private folder of the unsaved work.
#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

std::wstring wide(const std::string& path)
{
    return fsPath(path).wstring();
}

DWORD attributesOf(const std::string& path)
{
    return GetFileAttributesW(wide(path).c_str());
}

}  // namespace

// Replacing needs only the folder's permission: a read-only file is refused, as Explorer refuses it.
TEST(AtomicWriteOnWindows, RefusesAReadOnlyFileAndLeavesIt)
{
    TempDir dir;
    const auto path = dir.file("出走表.csv");
    TempDir::write(path, "old");
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const auto error = writeFileAtomically(path, "new");
    ASSERT_FALSE(error.has_value());
    EXPECT_EQ(error.error().errorNumber, EACCES);
    EXPECT_TRUE(error.error().oldFileKept);
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_EQ(dir.entryCount(), 1u);
    SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The new file takes the old one's place with what Windows keeps beside the bytes: its attributes.
TEST(AtomicWriteOnWindows, KeepsTheReplacedFilesAttributes)
{
    TempDir dir;
    const auto path = dir.file("馬の表.csv");
    TempDir::write(path, "old");
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_TRUE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(dir.entryCount(), 1u);
}

// A file that another program holds open without letting others replace it (as spreadsheets hold what
// they show) is left whole, and the save says so; nothing is left beside it.
TEST(AtomicWriteOnWindows, LeavesAFileAnotherProgramHoldsOpen)
{
    TempDir dir;
    const auto path = dir.file("開いている表.csv");
    TempDir::write(path, "old");
    HANDLE held = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto error = writeFileAtomically(path, "new");
    CloseHandle(held);
    ASSERT_FALSE(error.has_value());
    EXPECT_EQ(error.error().errorNumber, EBUSY);
    EXPECT_TRUE(error.error().oldFileKept);
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_EQ(dir.entryCount(), 1u);
    EXPECT_TRUE(writeFileAtomically(path, "new"));  // once it is let go
    EXPECT_EQ(TempDir::read(path), "new");
}

// A temporary file of the program's shape is removed once it is minutes old and no save holds it open;
// one that a save holds or that was made a moment ago stays, and so does everything else.
TEST(AtomicWriteOnWindows, RemovesOnlyTheTemporaryFilesThatSavesLeftBehind)
{
    TempDir dir;
    const std::string stale = temporaryFileName(99999, 7), held = temporaryFileName(99998, 8),
                      fresh = temporaryFileName(99999, 9);
    for (const auto& name : {stale, held, fresh, std::string(".harmona-12x.tmp"), std::string("notes.tmp")})
        TempDir::write(dir.file(name), "left");
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& name : {stale, held, std::string(".harmona-12x.tmp"), std::string("notes.tmp")})
        std::filesystem::last_write_time(fsPath(dir.file(name)), hourAgo);
    // As a save holds its temporary file: others may read it, none may remove it.
    HANDLE holder = CreateFileW(wide(dir.file(held)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    EXPECT_TRUE(writeFileAtomically(dir.file("t.csv"), "x"));
    EXPECT_FALSE(std::filesystem::exists(fsPath(dir.file(stale))));
    EXPECT_TRUE(std::filesystem::exists(fsPath(dir.file(held))));
    EXPECT_TRUE(std::filesystem::exists(fsPath(dir.file(fresh))));
    EXPECT_EQ(dir.entryCount(), 5u);
    CloseHandle(holder);
}

// A path longer than the 260 characters of MAX_PATH is saved to and read from all the same.
TEST(AtomicWriteOnWindows, SavesPastMaxPath)
{
    TempDir dir;
    std::string folder = dir.path();
    for (int i = 0; i < 6; ++i) {
        folder += "/" + std::string(40, 'a' + i) + "フォルダ";
        std::filesystem::create_directory(fsPath(folder));
    }
    const std::string path = folder + "/" + std::string(60, 'z') + "結果.html";
    ASSERT_GT(fsPath(path).wstring().size(), size_t(MAX_PATH));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    ASSERT_TRUE(writeFileAtomically(path, "newer"));
    const auto read = readSmallFile(path, 100);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->bytes, "newer");
}

// The folder of the unsaved work is made for the user alone: full control for the user and the system,
// nothing handed down from the folder above.
TEST(PrivateFolderOnWindows, IsMadeForTheUserAlone)
{
    TempDir dir;
    const std::string folder = dir.file("AppData/harmona");
    ASSERT_TRUE(makePrivateFolder(folder));
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(wide(folder).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    &acl, nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    ASSERT_NE(acl, nullptr);
    std::set<std::wstring> granted;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(acl, i, reinterpret_cast<void**>(&ace)));
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_FALSE(ace->Header.AceFlags & INHERITED_ACE);
        LPWSTR sid = nullptr;
        ASSERT_TRUE(ConvertSidToStringSidW(&ace->SidStart, &sid));
        granted.insert(sid);
        LocalFree(sid);
    }
    LocalFree(descriptor);

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    std::vector<unsigned char> user(256);
    DWORD size = DWORD(user.size());
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    LPWSTR me = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &me));
    EXPECT_EQ(granted, (std::set<std::wstring>{me, L"S-1-5-18"}));  // the user and the system
    LocalFree(me);

    EXPECT_TRUE(makePrivateFolder(folder));  // the folder it made is the user's own the next time
    TempDir::write(dir.file("a file"), "");
    EXPECT_EQ(makePrivateFolder(dir.file("a file")).error().errorNumber, ENOTDIR);
}
