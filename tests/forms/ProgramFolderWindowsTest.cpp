// Where the Windows program keeps its files: the tables in ドキュメント\ハルモナ (the Documents folder as
// Windows names it, whatever the language of its Explorer), the unsaved work in %LOCALAPPDATA%\harmona.
#include "platform/QtPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace harmona;

TEST(ProgramFolderOnWindows, IsMadeInTheDocumentsFolderAndTheWorkIsKeptInLocalAppData)
{
    QtPlatform platform;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());
    const auto made = platform.programDirectory();
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, documents + QStringLiteral("/ハルモナ"));
    EXPECT_TRUE(QFileInfo(*made).isDir());
    EXPECT_EQ(stateFolder(), QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + QStringLiteral("/harmona"));
    EXPECT_EQ(homeFolder(), QDir::fromNativeSeparators(qEnvironmentVariable("USERPROFILE")));
}
