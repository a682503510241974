/*
 * Tests the name-search dialogs that the horse table and the runner list open, through the
 * main-window fixture and its fake platform. SetUp types four names into chosen records and
 * returns to record 1, so every search starts from a known cursor. The helpers open the horse
 * search from the main window and search by setting the combo's edit text and clicking 検索. They
 * unload a dialog with キャンセル and read the combo's history. The tests check exact matching, the
 * first of two equal names, how history grows, and how the dialog is reused or replaced, including
 * the different Escape behaviour of the two dialogs.
 */
#include "tests/support/TempDir.h"
#include "core/text/Cp932.h"
#include "tests/support/MainWindowFixture.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/runners/RunnerSearchDialog.h"
#include "forms/runners/RunnerListWindow.h"

#include <QCoreApplication>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class NameSearchTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // ハルモナ is typed into both record 12 and record 40, so a search must stop at the first, 12.
        // Record 80 is the last, so finding スエ shows the counter's upper bound, " 80/ 80".
        for (auto [record, name] : {std::pair{12, "ハルモナ"}, {40, "ハルモナ"}, {80, "スエ"}, {3, "ミツ"}}) {
            recordScrollBar()->setValue(record);
            type(ui().edit("horseNameEdit"), QString::fromUtf8(name));
        }
        // Back to record 1: the failed searches below must leave the cursor there.
        recordScrollBar()->setValue(1);
    }

    // The window keeps the dialog; clicking 検索 again shows the same object, which the test keeps
    // using through its pointer.
    NameSearchDialog* openHorseSearch()
    {
        click("searchButton");
        return window->horseSearchDialog();
    }
    void search(NameSearchDialog* d, const QString& name)
    {
        ControlsOf(*d).combo("nameCombo")->setEditText(name);
        click(ControlsOf(*d).button("searchButton"));
    }
    // Flushing posted DeferredDelete events lets a dialog released with deferred deletion be
    // destroyed now, so the window's pointer to it reads null when checked.
    static void unload(NameSearchDialog* d)
    {
        click(ControlsOf(*d).button("cancelButton"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList history(NameSearchDialog* d)
    {
        QStringList out;
        for (int i = 0; i < ControlsOf(*d).combo("nameCombo")->count(); ++i)
            out << ControlsOf(*d).combo("nameCombo")->itemText(i);
        return out;
    }
};

}  // namespace

// Checks the dialog's look, the empty-name and no-match messages, finding the first exact match,
// and how the history records searches.
TEST_F(NameSearchTest, HorseSearchFindsTheFirstExactName)
{
    NameSearchDialog* d = openHorseSearch();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("検索 - ハルモナ"));
    EXPECT_EQ(d->size(), QSize(272, 99));
    EXPECT_EQ(ControlsOf(*d).caption("nameCaption")->text(), QStringLiteral("検索馬名"));
    EXPECT_TRUE(ControlsOf(*d).button("searchButton")->isDefault());

    search(d, QString());
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("馬名を入力して下さい！"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("ハルモナ"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    // A trailing space, half-width katakana and an absent name all miss, so matching is exact,
    // with no trimming or width folding. The dialog stays open after each miss.
    for (const char* miss : {"ハルモナ ", "ﾊﾙﾓﾅ", "いない"}) {
        search(d, QString::fromUtf8(miss));
        EXPECT_EQ(platform.messages.back().text, QStringLiteral("該当する馬名がありません！"));
        EXPECT_EQ(platform.messages.back().title, QStringLiteral("検索結果"));
        EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
        EXPECT_TRUE(d->isVisible());
    }
    // Empty and failed searches add nothing to the history.
    EXPECT_TRUE(history(d).isEmpty());
    EXPECT_EQ(window->horseCursor(), 1);

    search(d, QStringLiteral("ハルモナ"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(window->horseCursor(), 12);
    EXPECT_EQ(recordScrollBar()->value(), 12);
    // The counter right-aligns both numbers to width 3, as in " 12/ 80".
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 12/ 80"));
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハルモナ"));

    click("searchButton");  // shown again with its text and history
    EXPECT_EQ(ControlsOf(*d).combo("nameCombo")->currentText(), QStringLiteral("ハルモナ"));
    // Searching ハルモナ while on record 12 finds 12 again rather than moving on to 40.
    click(ControlsOf(*d).button("searchButton"));
    EXPECT_EQ(window->horseCursor(), 12);
    click("searchButton");
    ControlsOf(*d).combo("nameCombo")->setEditText(QStringLiteral("スエ"));
    QTest::keyClick(ControlsOf(*d).combo("nameCombo")->lineEdit(), Qt::Key_Return);  // Enter presses 検索
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 80/ 80"));
    EXPECT_FALSE(d->isVisible());
    click("searchButton");
    search(d, QStringLiteral("ハルモナ"));
    // The history keeps every successful search, duplicates included, oldest first: the searches
    // at 251, 260, 264 and 268.
    EXPECT_EQ(history(d), QStringList({"ハルモナ", "ハルモナ", "スエ", "ハルモナ"}));
}

// Record 3 is changed, the race card is entered and "All --" is ticked before the table is
// snapshotted, so the test can show that searching for the shown record moves nothing and changes
// nothing.
TEST_F(NameSearchTest, FindingTheRecordShownChangesNothing)
{
    recordScrollBar()->setValue(3);
    type(ui().edit("sexAgeEdit"), QStringLiteral("牝４"));
    type(ui().combo("burdenWeightCombo"), QStringLiteral("60"));
    enterRaceCard();
    click(ui().check("allDashesCheck"));
    const HorseTable before = window->horseTable();

    NameSearchDialog* d = openHorseSearch();
    search(d, QStringLiteral("ミツ"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(window->horseTable(), before);
    EXPECT_TRUE(ui().check("allDashesCheck")->isChecked());  // the scroll bar did not move
    EXPECT_EQ(ui().combo("burdenWeightCombo")->currentText(), QStringLiteral("60"));

    // Moving there from elsewhere unticks "All --" and keeps the weight as stored.
    recordScrollBar()->setValue(12);
    click(ui().check("allDashesCheck"));
    click("searchButton");
    search(d, QStringLiteral("ミツ"));
    // Searching from record 12 moves the cursor to record 3, and that move leaves "All --"
    // unticked.
    EXPECT_FALSE(ui().check("allDashesCheck")->isChecked());
    EXPECT_EQ(ui().combo("burdenWeightCombo")->currentText(), QStringLiteral("60"));
    EXPECT_EQ(window->horseTable().record(3), before.record(3));
}

// In the horse search, Escape leaves the dialog open and only キャンセル unloads it. The new dialog
// that follows starts with empty text and an empty history, so the history does not outlive the
// dialog.
TEST_F(NameSearchTest, CancelUnloadsAndEscapeDoesNothingInTheHorseSearch)
{
    NameSearchDialog* d = openHorseSearch();
    search(d, QStringLiteral("スエ"));
    click("searchButton");
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    unload(d);
    EXPECT_EQ(window->horseSearchDialog(), nullptr);
    NameSearchDialog* again = openHorseSearch();
    EXPECT_TRUE(ControlsOf(*again).combo("nameCombo")->currentText().isEmpty());
    EXPECT_TRUE(history(again).isEmpty());
}

TEST_F(NameSearchTest, RunnerSearchShowsTheRunnerAndReopensItsWindow)
{
    TempDir dir;
    // The list starts with a header line, followed by 30 runners of 13 quoted fields each, with
    // the name 「走r」 first and CRLF line ends. The file is written in CP932.
    std::string list = "\"o\",\"h2\",\"h3\"\r\n";
    for (int r = 1; r <= 30; ++r) {
        list += "\"走" + std::to_string(r) + "\"";
        for (int c = 2; c <= 13; ++c)
            list += ",\"\"";
        list += "\r\n";
    }
    TempDir::write(dir.file("list.rq"), *toCp932(list));
    click("listMakingButton");
    RunnerListWindow* runnerWindow = window->runnerListWindow();
    // The fake platform's open dialog answers with this file before 開く is clicked.
    platform.answerOpen(QString::fromStdString(dir.file("list.rq")));
    click(runnerUi().button("openButton"));
    runnerUi().scrollBar("runnerScrollBar")->setValue(5);
    type(runnerUi().edit("horseNameEdit"), QStringLiteral("直した名"));

    click(runnerUi().button("searchButton"));
    NameSearchDialog* d = runnerWindow->runnerSearchDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ControlsOf(*d).caption("nameCaption")->text(), QStringLiteral("検索する馬名"));
    EXPECT_EQ(d->size(), QSize(263, 80));
    // Runner 5 was renamed in the editor, so its old name 走5 no longer matches.
    search(d, QStringLiteral("走5"));
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("該当する馬名がありません！"));
    click(runnerUi().button("closeButton"));  // the runner list window closes; the search stays
    ASSERT_FALSE(runnerWindow->isVisible());
    // Finding the edited name shows the closed runner-list window again, on runner 5.
    search(d, QStringLiteral("直した名"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(runnerWindow->isVisible());
    EXPECT_EQ(runnerUi().label("runnerCounter")->text(), QStringLiteral(" 5/ 30"));
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("直した名"));

    runnerUi().scrollBar("runnerScrollBar")->setValue(1);
    click(runnerUi().button("searchButton"));
    search(d, QStringLiteral("走30"));
    EXPECT_EQ(runnerWindow->runnerCursor(), 30);
    EXPECT_EQ(runnerUi().scrollBar("runnerScrollBar")->value(), 30);
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("走30"));

    click(runnerUi().button("searchButton"));
    // Unlike the horse search, Escape here presses キャンセル. The dialog is gone once deferred deletes
    // are flushed, so the window's pointer reads null.
    QTest::keyClick(d, Qt::Key_Escape);  // presses キャンセル here
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runnerWindow->runnerSearchDialog(), nullptr);
}
