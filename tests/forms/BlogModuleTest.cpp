// The program keeps the blog's windows in a module of their own, loaded when one is first opened: a start
// loads no Qt Network, the module is found beside the program and its windows open; with no module the
// user is told why and nothing opens. This test program is linked as the program is, without the blog.
#include "forms/blog/BlogWindows.h"
#include "platform/ScriptedPlatform.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <link.h>

using namespace harmona;

namespace {

bool networkLoaded()
{
    return dl_iterate_phdr([](dl_phdr_info* info, size_t, void*) { return std::strstr(info->dlpi_name, "libQt6Network") ? 1 : 0; },
                           nullptr) != 0;
}

bool moduleBesideUs()
{
    return QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/" HARMONA_BLOG_MODULE_NAME));
}

QDialog* accountsDialogOf(QWidget& owner)
{
    for (QDialog* dialog : owner.findChildren<QDialog*>())
        if (dialog->objectName() == QStringLiteral("blogAccountsDialog"))
            return dialog;
    return nullptr;
}

TEST(BlogModule, TheWindowsComeFromTheModuleAtTheirFirstUse)
{
    if (!moduleBesideUs())
        GTEST_SKIP() << "run without the module beside it";
    EXPECT_FALSE(networkLoaded());
    ScriptedPlatform platform;
    QWidget owner;
    const BlogWindows* blog = blogWindows(platform, &owner);
    ASSERT_NE(blog, nullptr) << (platform.messages.empty() ? std::string() : platform.messages.front().text.toStdString());
    EXPECT_TRUE(networkLoaded());
    EXPECT_EQ(blogWindows(platform, &owner), blog);

    blog->showAccounts(platform, &owner);
    QDialog* accounts = accountsDialogOf(owner);
    ASSERT_NE(accounts, nullptr);
    EXPECT_TRUE(accounts->isVisible());
    EXPECT_TRUE(platform.messages.empty());
    accounts->reject();
}

TEST(BlogModule, WithoutTheModuleTheUserIsToldAndNothingOpens)
{
    if (moduleBesideUs())
        GTEST_SKIP() << "run with the module beside it";
    ScriptedPlatform platform;
    QWidget owner;
    EXPECT_EQ(blogWindows(platform, &owner), nullptr);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.startsWith(QStringLiteral("ブログに投稿する部分（")));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral(HARMONA_BLOG_MODULE_NAME)));
    EXPECT_EQ(accountsDialogOf(owner), nullptr);
    EXPECT_FALSE(networkLoaded());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The accounts are read from a settings folder of the test's own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
