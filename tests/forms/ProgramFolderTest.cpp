// The program's own folder on a real desktop: the documents folder followed by ハルモナ, made on first
// need; a reason when it cannot be made.
#include "tests/support/TempDir.h"
#include "forms/Messages.h"
#include "platform/QtPlatform.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Points the desktop's folders into a scratch home for one test.
class ScratchHome {
public:
    explicit ScratchHome(const std::string& home) : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QByteArray::fromStdString(home));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/.config"));
    }
    ~ScratchHome()
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

private:
    QByteArray m_oldHome, m_oldConfig;
};

}  // namespace

TEST(ProgramFolder, IsMadeInTheDocumentsFolderOrSaysWhyNot)
{
    TempDir home;
    ScratchHome scratch(home.path());
    QtPlatform platform;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QString::fromStdString(home.path())));

    const auto made = platform.programDirectory();
    ASSERT_TRUE(made);
    const QString folder = *made;
    EXPECT_EQ(folder, documents + QStringLiteral("/ハルモナ"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.toStdString()));

    std::filesystem::remove(folder.toStdString());
    TempDir::write(folder.toStdString(), "a file in the way");
    const auto blocked = platform.programDirectory();
    ASSERT_FALSE(blocked);
    EXPECT_EQ(programFolderMessage(blocked.error()),
              QStringLiteral("フォルダ「%1」を作れませんでした。\n「%1」はフォルダではなくファイルです。").arg(folder));

    // A documents folder that is a file says so, rather than that a folder is missing.
    std::filesystem::remove(folder.toStdString());
    std::filesystem::remove(documents.toStdString());
    TempDir::write(documents.toStdString(), "a file where the documents folder should be");
    const auto noDocuments = platform.programDirectory();
    ASSERT_FALSE(noDocuments);
    EXPECT_EQ(noDocuments.error().why, FolderError::Why::fileInTheWay);
    EXPECT_EQ(noDocuments.error().fileInTheWay, documents);
}

// Without a home folder nothing is made, least of all a documents folder at the root of the file system.
TEST(ProgramFolder, IsNotMadeWithoutAHomeFolder)
{
    TempDir scratch;
    for (const std::string& home : {std::string(), std::string("/"), scratch.file("missing")}) {
        ScratchHome without(home);
        QtPlatform platform;
        const auto made = platform.programDirectory();
        ASSERT_FALSE(made) << home;
        EXPECT_EQ(made.error().why, FolderError::Why::noHome) << home;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.file("missing")));
}
