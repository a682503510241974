// A screen reader presses a window's close button, EXIT or キャンセル past a modal box that the window's own
// act opened: the window stays until the box is answered (the act runs on beneath the box), and closes
// as asked afterwards.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QPointer>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class BoxUpTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform.programDir = QString::fromStdString(dir.path());
    }
    TempDir dir;
};

}  // namespace

TEST_F(BoxUpTest, TheMainWindowNeitherEndsNorAsksWhileABoxIsUp)
{
    struct Case {
        const char* what;
        std::function<void(MainWindow&)> leave;
    };
    const Case cases[] = {
        {"EXIT pressed", [](MainWindow& w) { pressAsScreenReader(ControlsOf(w).button("exitButton")); }},
        {"ファイル → 終了", [](MainWindow& w) { w.findChild<QAction*>(QStringLiteral("quitAction"))->trigger(); }},
        {"the window closed", [](MainWindow& w) { EXPECT_FALSE(w.close()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.whileNextBoxIsUp([&] { c.leave(*window); });
        platform.answerSave(std::nullopt);
        window->findChild<QAction*>(QStringLiteral("saveAction"))->trigger();  // the save dialog: a box
        EXPECT_FALSE(platform.quitCalled);
        EXPECT_EQ(platform.messages.size(), 0u) << "no leaving question beneath the box";
        EXPECT_TRUE(window->isVisible());
    }
    // Answered, the box no longer holds anything back.
    platform.answerMessage(MessageAnswer::Yes);
    pressAsScreenReader(ui().button("exitButton"));
    EXPECT_TRUE(platform.quitCalled);
}

TEST_F(BoxUpTest, TheSearchAndTheRunnerListStayWhileTheirBoxIsUp)
{
    // The horse search: キャンセル unloads it for good, but not beneath its own message.
    click("searchButton");
    QPointer<NameSearchDialog> search = window->horseSearchDialog();
    ASSERT_TRUE(search);
    ControlsOf(*search).combo("nameCombo")->setEditText(QString());
    platform.whileNextBoxIsUp([&] { pressAsScreenReader(ControlsOf(*search).button("cancelButton")); });
    click(ControlsOf(*search).button("searchButton"));
    ASSERT_EQ(lastMessage(), QStringLiteral("馬名を入力して下さい！"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(search) << "unloaded beneath its message";
    EXPECT_TRUE(search->isVisible());
    pressAsScreenReader(ControlsOf(*search).button("cancelButton"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search) << "unloaded once the message was answered";

    // The runner list: 閉じる hides it, not beneath its message.
    click("listMakingButton");
    QWidget* list = window->runnerListWindow();
    ASSERT_TRUE(list && list->isVisible());
    platform.whileNextBoxIsUp([&] { pressAsScreenReader(runnerUi().button("closeButton")); });
    click(runnerUi().button("addButton"));
    ASSERT_EQ(lastMessage(), QStringLiteral("ファイルを読み込んで下さい！"));
    EXPECT_TRUE(list->isVisible());
    pressAsScreenReader(runnerUi().button("closeButton"));
    EXPECT_FALSE(list->isVisible());
}
