/*
 * Drives the runner list window through the main window fixture: each test opens it from the
 * list-making button, reads a CP932 list file written into a temporary folder through a scripted
 * open dialog, and checks the boxes, the in-memory runner list and the messages the platform
 * object records. Answers to file dialogs and questions are queued on the platform before the
 * click that raises them, so every helper sets its answer first. The fixture's file gives each
 * runner distinct, numbered values, so a column read from the wrong place or a runner off by one
 * shows in the expectations. The tests cover unfit files, the two-encoding question,
 * Shift_JIS-only typing, paging, copying into the horse editor, closing keys and window stacking.
 */
#include "tests/support/TempDir.h"
#include "core/text/Cp932.h"
#include "tests/support/DataFiles.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SystemFiles.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/runners/RunnerSearchDialog.h"
#include "forms/runners/RunnerListWindow.h"
#include "platform/Dialogs.h"

#include <QGroupBox>
#include <QLayout>
#include <QMessageBox>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Runner r is named "馬r" (runner 12 and 20 share a name), with its sex-age, weight, jockey and
// note in their columns and the other columns marked so that shifts show.
std::string runnerFileText()
{
    // Builds one cell for runner r and 1-based column c; runner 7, for example, gives 馬7, 備考7,
    // weight 447, 牝４ (odd r) and 騎手7.
    const auto cell = [](int r, int c) -> std::string {
        // Runner 20 repeats runner 12's name, so the list holds a duplicate name among otherwise
        // unique ones.
        const std::string name = r == 20 ? "馬12" : "馬" + std::to_string(r);
        // Column 1 is the name, 2 the note, 4 the weight (440 + r), 9 the sex-age and 11 the
        // jockey; the cN fillers mark every other column by its number.
        const std::string cols[13] = {name, "備考" + std::to_string(r), "c3", std::to_string(440 + r), "c5", "c6",
                                      "c7", "c8", r % 2 ? "牝４" : "牡５", "c10", "騎手" + std::to_string(r),
                                      "c12", "c13"};
        // Columns are counted from 1, so column 13 gives "c13", the last entry.
        return cols[c - 1];
    };
    // The owner and the two header strings come back through the window: the owner box shows
    // あおやま牧場 and header3 reads ヘッダ3 after a read.
    return runnerListText("あおやま牧場", "ヘッダ2", "ヘッダ3", cell);
}

class RunnerListWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The list is stored CP932-encoded, as the window reads it, under the name readList opens
        // by default.
        TempDir::write(dir.file("list.rq"), *toCp932(runnerFileText()));
        // Pointing the program folder at the temporary folder makes it the open dialog's starting
        // folder.
        platform.programDir = QString::fromStdString(dir.path());
    }

    // Opens the window through the main window's button, which creates it on first use and shows
    // it again later.
    RunnerListWindow* openRunnerList()
    {
        click("listMakingButton");
        return window->runnerListWindow();
    }
    void readList(const char* name = "list.rq") { readListAt(dir.file(name)); }
    void readListAt(const std::string& path)
    {
        // The answer must be queued before the click, since the open button asks the platform for
        // a path at once.
        platform.answerOpen(QString::fromStdString(path));
        click(runnerUi().button("openButton"));
    }

    TempDir dir;
};

}  // namespace

TEST_F(RunnerListWindowTest, FirstOpeningShowsAnEmptyListAboveAllWindows)
{
    // Nothing has been read yet, so the window shows an empty runner.
    RunnerListWindow* runnerWindow = openRunnerList();
    ASSERT_NE(runnerWindow, nullptr);
    EXPECT_TRUE(runnerWindow->isVisible());
    // The platform records the request to keep the window above all others as this event.
    EXPECT_TRUE(platform.events.contains(QStringLiteral("topmost:1")));
    EXPECT_EQ(runnerWindow->windowTitle(), QStringLiteral("出走馬リスト作成"));
    EXPECT_EQ(runnerWindow->size(), QSize(342, 97));
    EXPECT_EQ(runnerUi().get<CaptionFrame>("runnerFrame")->caption(), QStringLiteral("Select"));
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->geometry(), QRect(40, 16, 127, 18));
    EXPECT_EQ(runnerUi().button("closeButton")->geometry(), QRect(280, 64, 47, 17));
    EXPECT_TRUE(runnerUi().button("closeButton")->isDefault());
    EXPECT_TRUE(runnerUi().edit("horseNameEdit")->text().isEmpty());
    // The counter already reads one of thirty before any file is read.
    EXPECT_EQ(runnerUi().label("runnerCounter")->text(), QStringLiteral(" 1/ 30"));
    EXPECT_TRUE(runnerUi().button("addButton")->isEnabled());
    EXPECT_FALSE(runnerWindow->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(runnerWindow->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(RunnerListWindowTest, ReadingAListShowsTheRunnerAtTheScrollBar)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    // The scroll bar is set before reading, so the read shows runner 7 rather than runner 1.
    runnerUi().scrollBar("runnerScrollBar")->setValue(7);
    type(runnerUi().edit("ownerNameEdit"), QStringLiteral("手入力の馬主"));
    // Typing the owner marks the list as changed, so reading asks first; Yes lets the read go on.
    platform.answerMessage(MessageAnswer::Yes);  // the typed owner is a change
    readList();

    ASSERT_EQ(platform.openDialogs.size(), 1u);
    const FileDialogSettings& s = platform.openDialogs[0];
    EXPECT_EQ(s.owner, window.get());
    EXPECT_EQ(s.title, QStringLiteral("★Karvona★ - ハルモナ"));
    EXPECT_EQ(fileTypes(s), QStringList({"rq形式 (.rq) *.rq", "テキスト形式 (.txt) *.txt", "すべての形式 (*.*) *.*"}));
    EXPECT_EQ(s.initialFolder, platform.programDir);
    EXPECT_TRUE(s.defaultSuffix.isEmpty());

    // The one message is the question about changes; clearing it lets the cancelled open below be
    // checked for silence.
    ASSERT_EQ(platform.messages.size(), 1u);
    platform.messages.clear();
    EXPECT_EQ(runnerUi().label("runnerCounter")->text(), QStringLiteral(" 7/ 30"));
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("馬7"));
    EXPECT_EQ(runnerUi().edit("sexAgeEdit")->text(), QStringLiteral("牝４"));
    // Runner 7's weight is 440 + 7.
    EXPECT_EQ(runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit")->toPlainText(), QStringLiteral("447"));
    EXPECT_EQ(runnerWindow->runnerList().record(7).column(RunnerRecord::jockey), "騎手7");
    EXPECT_EQ(runnerWindow->runnerList().record(7).column(13), "c13");
    EXPECT_EQ(runnerUi().edit("ownerNameEdit")->text(), QStringLiteral("あおやま牧場"));
    EXPECT_EQ(runnerWindow->runnerList().header3, "ヘッダ3");
    // Reading a list also moves the main window's table folder to the folder the list came from.
    EXPECT_EQ(window->tableFolder(), QString::fromStdString(dir.path()));

    // A cancelled open dialog returns no path; the window then reads nothing and says nothing.
    platform.answerOpen(std::nullopt);
    click(runnerUi().button("openButton"));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(RunnerListWindowTest, AnUnfitListChangesNothingAndKeepsRunning)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    readList();
    const RunnerList before = runnerWindow->runnerList();
    const std::string text = runnerFileText();
    TempDir::write(dir.file("cut.rq"), *toCp932(text.substr(0, text.find("馬15"))));
    TempDir::write(dir.file("short.rq"), *toCp932(text.substr(0, text.find("\"馬15"))));
    TempDir::write(dir.file("empty.rq"), "");
    std::string nul = *toCp932(text);
    // Inserts one NUL byte at offset 1, inside the owner's name.
    nul.replace(1, 0, std::string("\0", 1));  // in the owner's name
    TempDir::write(dir.file("nul.rq"), nul);
    // A cut file names the first line it cuts or leaves out.
    const std::pair<std::string, QString> cases[] = {
        {dir.file("cut.rq"), QStringLiteral("\nファイルの終わりが欠けています（16 行目が途中で切れています）。")},
        {dir.file("short.rq"), QStringLiteral("\nファイルの終わりが欠けています（16 行目以降がありません。31 行あるはずです）。")},
        {dir.file("empty.rq"), QStringLiteral("\nファイルが空です。")},
        {dir.file("missing.rq"), {}},
        {dir.file("nul.rq"), {}},
        {specialFile(dir, "pipe.rq"), {}},  // opening it to read would block
    };
    // Every unfit file gives the same opening sentence, the program's title and no change to the
    // list or the shown runner.
    for (const auto& [name, reason] : cases) {
        readListAt(name);
        EXPECT_EQ(lastMessage(), QStringLiteral("指定したファイルは不適合です。") + reason) << name;
        EXPECT_EQ(platform.messages.back().title, AppTitle);
        EXPECT_EQ(runnerWindow->runnerList(), before) << name;
        EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("馬1"));
    }
    // An unfit file is reported, and the program does not quit.
    EXPECT_FALSE(platform.quitCalled);
}

// A list that reads both as Shift_JIS and as UTF-8, differently, is read as the user says, after being
// shown where and how the two differ: Shift_JIS first and the default.
TEST_F(RunnerListWindowTest, AListThatReadsTwoWaysIsReadAsTheUserSays)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    // Its only characters beyond ASCII are the seventh runner's name.
    const auto cell = [](int r, int c) { return r == 7 && c == 1 ? std::string("谺掀") : "r" + std::to_string(r); };
    TempDir::write(dir.file("two.rq"), *toCp932(runnerListText("owner", "h2", "h3", cell)));
    // No takes the UTF-8 reading and Yes the Shift_JIS one, which the question offers as its
    // default.
    for (const auto& [answer, name] : {std::pair{MessageAnswer::No, "欝v"}, std::pair{MessageAnswer::Yes, "谺掀"}}) {
        // Each read is checked on its own question, so earlier messages are cleared first.
        platform.messages.clear();
        platform.answerMessage(answer);
        readList("two.rq");
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("出走馬 7 の「馬名」:\n　Shift_JIS なら「谺掀」\n　UTF-8 なら「欝v」")))
            << platform.messages[0].text.toStdString();
        EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoDefaultYes);
        EXPECT_EQ(runnerWindow->runnerList().record(7).column(RunnerRecord::horseName), name);
    }
}

// The runner boxes hold what a file would give back, the multi-line weight box as well: a character
// Shift_JIS reads back as another goes in as the look-alike it keeps, one it cannot hold is refused.
TEST_F(RunnerListWindowTest, BoxesHoldOnlyWhatAFileGivesBack)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    readList();
    // The wave dash goes in as the fullwidth tilde Shift_JIS gives back, and the emoji, which it
    // cannot hold, is dropped.
    type(runnerUi().edit("horseNameEdit"), QStringLiteral("ハルカ〜😀"));
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("ハルカ～"));
    // The edit reaches the runner list as it is typed, with no separate commit.
    EXPECT_EQ(runnerWindow->runnerList().record(1).column(1), "ハルカ～");

    const int beeps = platform.beeps;
    // Focusing and selecting all lets the typed text replace the weight 441.
    runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit")->setFocus();
    runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit")->selectAll();
    // The minus sign becomes the fullwidth hyphen-minus; the character outside Shift_JIS is
    // refused.
    typeText(runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit"), QStringLiteral("4−8𠀋0"));
    EXPECT_EQ(runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit")->toPlainText(), QStringLiteral("4－80"));
    EXPECT_EQ(runnerWindow->runnerList().record(1).column(4), "4－80");
    // Exactly one beep: only the refused character sounds one, the replaced minus sign does not.
    EXPECT_EQ(platform.beeps, beeps + 1);
}

TEST_F(RunnerListWindowTest, EditsSurvivePagingAndTheOwnerBoxIsPlain)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    readList();
    runnerUi().scrollBar("runnerScrollBar")->setValue(5);
    type(runnerUi().edit("horseNameEdit"), QStringLiteral("直した名"));
    type(runnerUi().edit("ownerNameEdit"), QStringLiteral("べつの馬主"));
    // The owner box keeps its text across runners, since the owner belongs to the whole list, not
    // to one runner.
    runnerUi().scrollBar("runnerScrollBar")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("馬6"));
    EXPECT_EQ(runnerUi().edit("ownerNameEdit")->text(), QStringLiteral("べつの馬主"));
    // Paging back shows the edited name, which was stored in runner 5 when it was typed.
    runnerUi().scrollBar("runnerScrollBar")->setValue(5);
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("直した名"));
    EXPECT_EQ(runnerWindow->runnerList().record(5).column(1), "直した名");

    // Stepping below runner 1 stays at 1, and stepping past 30 stays at 30.
    runnerUi().scrollBar("runnerScrollBar")->setValue(1);
    runnerUi().scrollBar("runnerScrollBar")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(runnerUi().label("runnerCounter")->text(), QStringLiteral(" 1/ 30"));
    runnerUi().scrollBar("runnerScrollBar")->setValue(30);
    runnerUi().scrollBar("runnerScrollBar")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(runnerUi().label("runnerCounter")->text(), QStringLiteral(" 30/ 30"));
}

TEST_F(RunnerListWindowTest, AddCopiesTheRunnerIntoTheEditorAfterItsQuestions)
{
    openRunnerList();
    // With no list read the button only asks for a file.
    click(runnerUi().button("addButton"));
    EXPECT_EQ(lastMessage(), QStringLiteral("ファイルを読み込んで下さい！"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::None);

    readList();
    // Runner 3 is odd, so its sex-age is 牝４ and its weight 443.
    runnerUi().scrollBar("runnerScrollBar")->setValue(3);  // 馬3, 牝４
    platform.messages.clear();
    // An empty editor takes the runner with no question.
    click(runnerUi().button("addButton"));  // the editor is empty: no question
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(field(1, HorseField::horseName), "馬3");
    EXPECT_EQ(field(1, HorseField::ownerName), "あおやま牧場");
    EXPECT_EQ(field(1, HorseField::sexAge), "牝４");
    // The burden weight comes from the sex-age rule: 牝４ gives 53 here, and 牡５ gives 57 below.
    EXPECT_EQ(field(1, HorseField::burdenWeight), "53");  // the sex-age rule ran, as for typing
    EXPECT_EQ(field(1, HorseField::horseWeight), "443");
    EXPECT_EQ(field(1, HorseField::jockey), "騎手3");
    EXPECT_EQ(field(1, HorseField::note), "備考3");
    EXPECT_TRUE(ui().button("confirmButton")->isEnabled());

    // The same horse: No leaves everything, Yes copies again.
    type(ui().edit("horseWeightEdit"), QStringLiteral("500"));
    // Adding the same horse name again asks whether to overwrite it; No leaves the typed weight of
    // 500.
    platform.answerMessage(MessageAnswer::No);
    click(runnerUi().button("addButton"));
    EXPECT_EQ(lastMessage(), QStringLiteral("登録済みです！上書きしますか？"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("ハルモナ"));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Question);
    EXPECT_EQ(field(1, HorseField::horseWeight), "500");
    platform.answerMessage(MessageAnswer::Yes);
    click(runnerUi().button("addButton"));
    EXPECT_EQ(field(1, HorseField::horseWeight), "443");

    // Another horse: odds, condition and marks stay; the weight follows the new sex-age. (List
    // making disables and hides those controls, so the record gets them as a load would.)
    ui().edit("winOddsEdit")->setText(QStringLiteral("9.9"));
    // The condition combo is set through its edit text, as a load would set it.
    ui().combo("conditionCombo")->setEditText(QStringLiteral("絶好"));
    markLabel(0)->setText(QStringLiteral("◎"));
    runnerUi().scrollBar("runnerScrollBar")->setValue(4);  // 馬4, 牡５
    // A different horse asks a shorter question, without the already-registered part; No keeps 馬3.
    platform.answerMessage(MessageAnswer::No);
    click(runnerUi().button("addButton"));
    EXPECT_EQ(lastMessage(), QStringLiteral("上書きしますか？"));
    EXPECT_EQ(field(1, HorseField::horseName), "馬3");
    platform.answerMessage(MessageAnswer::Yes);
    click(runnerUi().button("addButton"));
    EXPECT_EQ(field(1, HorseField::horseName), "馬4");
    // The new horse is 牡５, so the burden weight becomes 57 while odds, condition and mark stay.
    EXPECT_EQ(field(1, HorseField::burdenWeight), "57");
    EXPECT_EQ(field(1, HorseField::winOdds), "9.9");
    EXPECT_EQ(field(1, HorseField::condition), "絶好");
    EXPECT_EQ(field(1, HorseField::mark1), "◎");
}

TEST_F(RunnerListWindowTest, EnterClosesFromOneLineBoxesButNotFromTheWeightBox)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    readList();
    runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit")->setFocus();
    // Return in the multi-line weight box is a line break, so the window stays open.
    QTest::keyClick(runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit"), Qt::Key_Return);
    EXPECT_TRUE(runnerWindow->isVisible());
    // Escape does not close the window either.
    QTest::keyClick(runnerWindow, Qt::Key_Escape);
    EXPECT_TRUE(runnerWindow->isVisible());
    // Each one-line box in turn: reopen, activate and focus it, then Return must close the window.
    for (QLineEdit* box : {runnerUi().edit("horseNameEdit"), runnerUi().edit("ownerNameEdit"), runnerUi().edit("sexAgeEdit")}) {
        click("listMakingButton");
        ASSERT_TRUE(runnerWindow->isVisible());
        QApplication::setActiveWindow(runnerWindow);
        runnerUi().button("addButton")->setFocus();  // a button that had the focus before does not keep Enter
        ASSERT_TRUE(runnerUi().button("addButton")->hasFocus());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(runnerWindow->isVisible());
    }
}

TEST_F(RunnerListWindowTest, TableModesCloseItAndReopeningRefillsIt)
{
    RunnerListWindow* runnerWindow = openRunnerList();
    readList();
    runnerUi().scrollBar("runnerScrollBar")->setValue(9);
    // The race card asks for a race name; the queued input answers it.
    platform.answerInput(QStringLiteral("レースA"));
    click("raceCardButton");
    // Switching to a table mode hides the list window but keeps its runner cursor at 9.
    EXPECT_FALSE(runnerWindow->isVisible());
    EXPECT_EQ(runnerWindow->runnerCursor(), 9);

    // This owner is typed while the window is hidden and is replaced when it reopens.
    type(runnerUi().edit("ownerNameEdit"), QStringLiteral("消える"));
    click("listMakingButton");
    EXPECT_TRUE(runnerWindow->isVisible());
    EXPECT_EQ(window->runnerListWindow(), runnerWindow);  // created once
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("馬9"));
    EXPECT_EQ(runnerUi().label("runnerCounter")->text(), QStringLiteral(" 9/ 30"));
    // Reopening refills the boxes from the list, so the typed owner is gone and runner 9 shows
    // again.
    EXPECT_EQ(runnerUi().edit("ownerNameEdit")->text(), QStringLiteral("あおやま牧場"));
}

// While the runner list window stands above all others, the program's boxes and the search dialogs
// stand there too, so none of them opens hidden under it.
TEST_F(RunnerListWindowTest, NothingOpensHiddenUnderIt)
{
    // Before the list window is open, a message box is left without the stay-on-top flag.
    QMessageBox before;
    keepAboveTopmostWindows(&before);
    EXPECT_FALSE(before.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    RunnerListWindow* runnerWindow = openRunnerList();
    ASSERT_TRUE(runnerWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QMessageBox box;
    keepAboveTopmostWindows(&box);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The main window's search dialog and the runner window's own search dialog both take the flag
    // while the list window is up.
    click("searchButton");
    ASSERT_NE(window->horseSearchDialog(), nullptr);
    EXPECT_TRUE(window->horseSearchDialog()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    click(runnerUi().button("searchButton"));
    ASSERT_NE(runnerWindow->runnerSearchDialog(), nullptr);
    EXPECT_TRUE(runnerWindow->runnerSearchDialog()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A message box with a short text is still wide enough for its title.
TEST(MessageBoxLook, IsAsWideAsItsTitle)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("★Karvona★ -　ハルモナ"));
    box.setText(QStringLiteral("保存しました"));
    box.setStandardButtons(QMessageBox::Ok);
    // The box is widened for its title, and the layout is activated so the size hint reflects it.
    makeRoomForTitle(&box);
    box.layout()->activate();
    EXPECT_GE(box.sizeHint().width(), widthForTitle(&box));
}

// Reading a list over one that holds the user's changes asks first; No keeps them.
TEST_F(RunnerListWindowTest, ReadingOverChangesAsksFirst)
{
    RunnerListWindow* list = openRunnerList();
    // Reading a list with nothing changed raises no question and leaves no changes held.
    readList();  // nothing changed yet: no question
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(list->holdsChanges());

    type(runnerUi().edit("horseNameEdit"), QStringLiteral("直した名"));
    EXPECT_TRUE(list->holdsChanges());
    const RunnerList edited = list->runnerList();
    // No keeps both the edited list and the shown edit.
    platform.answerMessage(MessageAnswer::No);
    readList();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("保存されていない変更があります。\nこのファイルを読み込むと、出走馬リストの変更は失われます。読み込みますか？"));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(list->runnerList(), edited);
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("直した名"));

    // Yes reads the file over the edit, and the freshly read list holds no changes.
    platform.answerMessage(MessageAnswer::Yes);
    readList();
    EXPECT_EQ(runnerUi().edit("horseNameEdit")->text(), QStringLiteral("馬1"));
    EXPECT_FALSE(list->holdsChanges());
}
