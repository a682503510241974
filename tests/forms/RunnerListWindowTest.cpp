#include "TempDir.h"
#include "Cp932.h"
#include "DataFiles.h"
#include "MainWindowFixture.h"
#include "NameSearch.h"
#include "frmDr.h"
#include "Dialogs.h"

#include <QGroupBox>
#include <QLayout>
#include <QMessageBox>

#include <sys/stat.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Runner r is named "馬r" (runner 12 and 20 share a name), with its sex-age, weight, jockey and
// note in their columns and the other columns marked so that shifts show.
std::string runnerFileText()
{
    const auto cell = [](int r, int c) -> std::string {
        const std::string name = r == 20 ? "馬12" : "馬" + std::to_string(r);
        const std::string cols[13] = {name, "備考" + std::to_string(r), "c3", std::to_string(440 + r), "c5", "c6",
                                      "c7", "c8", r % 2 ? "牝４" : "牡５", "c10", "騎手" + std::to_string(r),
                                      "c12", "c13"};
        return cols[c - 1];
    };
    return runnerListText("あおやま牧場", "ヘッダ2", "ヘッダ3", cell);
}

class RunnerListWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        TempDir::write(dir.file("list.rq"), *toCp932(runnerFileText()));
        platform.programDir = QString::fromStdString(dir.path());
    }

    frmDr* openRunnerList()
    {
        click(window->Command14);
        return window->runnerListWindow();
    }
    void readList(frmDr* dr, const char* name = "list.rq")
    {
        platform.answerOpen(QString::fromStdString(dir.file(name)));
        click(dr->Command19);
    }

    TempDir dir;
};

}  // namespace

TEST_F(RunnerListWindowTest, FirstOpeningShowsAnEmptyListAboveAllWindows)
{
    frmDr* dr = openRunnerList();
    ASSERT_NE(dr, nullptr);
    EXPECT_TRUE(dr->isVisible());
    EXPECT_TRUE(platform.events.contains(QStringLiteral("topmost:1")));
    EXPECT_EQ(dr->windowTitle(), QStringLiteral("出走馬リスト作成"));
    EXPECT_EQ(dr->size(), QSize(342, 97));
    EXPECT_EQ(dr->Frame1->caption(), QStringLiteral("Select"));
    EXPECT_EQ(dr->Text4->geometry(), QRect(40, 16, 127, 18));
    EXPECT_EQ(dr->Command1->geometry(), QRect(280, 64, 47, 17));
    EXPECT_TRUE(dr->Command1->isDefault());
    EXPECT_TRUE(dr->Text4->text().isEmpty());
    EXPECT_EQ(dr->Label12->text(), QStringLiteral(" 1/ 30"));
    EXPECT_TRUE(dr->Command3->isEnabled());
    EXPECT_FALSE(dr->Text14->isVisible());
    EXPECT_FALSE(dr->Label2->isVisible());
    EXPECT_FALSE(dr->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dr->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(RunnerListWindowTest, ReadingAListShowsTheRunnerAtTheScrollBar)
{
    frmDr* dr = openRunnerList();
    dr->VScroll1->setValue(7);
    type(dr->Text1, QStringLiteral("手入力の馬主"));
    readList(dr);

    ASSERT_EQ(platform.openDialogs.size(), 1u);
    const FileDialogSettings& s = platform.openDialogs[0];
    EXPECT_EQ(s.owner, window.get());
    EXPECT_EQ(s.title, QStringLiteral("★Karvona★ - ハルモナ"));
    EXPECT_EQ(fileTypes(s), QStringList({"rq形式 (.rq) *.rq", "テキスト形式 (.txt) *.txt", "すべての形式 (*.*) *.*"}));
    EXPECT_EQ(s.initialFolder, platform.programDir);
    EXPECT_TRUE(s.defaultSuffix.isEmpty());

    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(dr->Label12->text(), QStringLiteral(" 7/ 30"));
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("馬7"));
    EXPECT_EQ(dr->Text12->text(), QStringLiteral("牝４"));
    EXPECT_EQ(dr->Text7->toPlainText(), QStringLiteral("447"));
    EXPECT_EQ(dr->Text14->text(), QStringLiteral("騎手7"));
    EXPECT_EQ(dr->Label1->text(), QStringLiteral("c13"));
    EXPECT_EQ(dr->Text1->text(), QStringLiteral("あおやま牧場"));
    EXPECT_EQ(dr->Text3->text(), QStringLiteral("ヘッダ3"));
    EXPECT_EQ(dr->Label2->text(), QString::fromStdString(dir.file("list.rq")));

    platform.answerOpen(std::nullopt);
    click(dr->Command19);
    EXPECT_EQ(dr->Label2->text(), QStringLiteral("キャンセルしました"));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(RunnerListWindowTest, AnUnfitListChangesNothingAndKeepsRunning)
{
    frmDr* dr = openRunnerList();
    readList(dr);
    const RunnerList before = dr->runnerList();
    std::string shortList = runnerFileText();
    shortList.resize(shortList.size() / 2);
    TempDir::write(dir.file("short.rq"), *toCp932(shortList));
    TempDir::write(dir.file("empty.rq"), "");
    TempDir::write(dir.file("nul.rq"), std::string("\"A\0B\",", 6) + *toCp932(runnerFileText()));
    ASSERT_EQ(::mkfifo(dir.file("pipe.rq").c_str(), 0644), 0);  // opening it to read would block
    for (const char* name : {"short.rq", "empty.rq", "missing.rq", "nul.rq", "pipe.rq"}) {
        readList(dr, name);
        EXPECT_EQ(lastMessage(), QStringLiteral("指定したファイルは不適合です。")) << name;
        EXPECT_EQ(platform.messages.back().title, AppTitle);
        EXPECT_EQ(dr->runnerList(), before) << name;
        EXPECT_EQ(dr->Text4->text(), QStringLiteral("馬1"));
    }
    EXPECT_FALSE(platform.quitCalled);
}

// The runner boxes hold what a file would give back, the multi-line weight box as well: a character
// Shift_JIS reads back as another goes in as the look-alike it keeps, one it cannot hold is refused.
TEST_F(RunnerListWindowTest, BoxesHoldOnlyWhatAFileGivesBack)
{
    frmDr* dr = openRunnerList();
    readList(dr);
    type(dr->Text4, QStringLiteral("ハルカ〜😀"));
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("ハルカ～"));
    EXPECT_EQ(dr->runnerList().record(1).column(1), "ハルカ～");
    EXPECT_EQ(dr->Text4->maxLength(), static_cast<int>(MaxFieldCharacters));

    const int beeps = platform.beeps;
    dr->Text7->setFocus();
    dr->Text7->selectAll();
    typeText(dr->Text7, QStringLiteral("4−8𠀋0"));
    EXPECT_EQ(dr->Text7->toPlainText(), QStringLiteral("4－80"));
    EXPECT_EQ(dr->runnerList().record(1).column(4), "4－80");
    EXPECT_EQ(platform.beeps, beeps + 1);
}

TEST_F(RunnerListWindowTest, EditsSurvivePagingAndTheOwnerBoxIsPlain)
{
    frmDr* dr = openRunnerList();
    readList(dr);
    dr->VScroll1->setValue(5);
    type(dr->Text4, QStringLiteral("直した名"));
    type(dr->Text1, QStringLiteral("べつの馬主"));
    dr->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("馬6"));
    EXPECT_EQ(dr->Text1->text(), QStringLiteral("べつの馬主"));
    dr->VScroll1->setValue(5);
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("直した名"));
    EXPECT_EQ(dr->runnerList().record(5).column(1), "直した名");

    dr->VScroll1->setValue(1);
    dr->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(dr->Label12->text(), QStringLiteral(" 1/ 30"));
    dr->VScroll1->setValue(30);
    dr->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dr->Label12->text(), QStringLiteral(" 30/ 30"));
}

TEST_F(RunnerListWindowTest, AddCopiesTheRunnerIntoTheEditorAfterItsQuestions)
{
    frmDr* dr = openRunnerList();
    click(dr->Command3);
    EXPECT_EQ(lastMessage(), QStringLiteral("ファイルを読み込んで下さい！"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::None);

    readList(dr);
    dr->VScroll1->setValue(3);  // 馬3, 牝４
    platform.messages.clear();
    click(dr->Command3);  // the editor is empty: no question
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(field(1, HorseField::horseName), "馬3");
    EXPECT_EQ(field(1, HorseField::ownerName), "あおやま牧場");
    EXPECT_EQ(field(1, HorseField::sexAge), "牝４");
    EXPECT_EQ(field(1, HorseField::burdenWeight), "53");  // the sex-age rule ran, as for typing
    EXPECT_EQ(field(1, HorseField::horseWeight), "443");
    EXPECT_EQ(field(1, HorseField::jockey), "騎手3");
    EXPECT_EQ(field(1, HorseField::note), "備考3");
    EXPECT_TRUE(window->Command15->isEnabled());

    // The same horse: No leaves everything, Yes copies again.
    type(window->Text19, QStringLiteral("500"));
    platform.answerMessage(MessageAnswer::No);
    click(dr->Command3);
    EXPECT_EQ(lastMessage(), QStringLiteral("登録済みです！上書きしますか？"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("ハルモナ"));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Question);
    EXPECT_EQ(field(1, HorseField::horseWeight), "500");
    platform.answerMessage(MessageAnswer::Yes);
    click(dr->Command3);
    EXPECT_EQ(field(1, HorseField::horseWeight), "443");

    // Another horse: odds, condition and marks stay; the weight follows the new sex-age. (List
    // making disables and hides those controls, so the record gets them as a load would.)
    window->Text20->setText(QStringLiteral("9.9"));
    window->Combo2->setEditText(QStringLiteral("絶好"));
    window->Label9->setText(QStringLiteral("◎"));
    dr->VScroll1->setValue(4);  // 馬4, 牡５
    platform.answerMessage(MessageAnswer::No);
    click(dr->Command3);
    EXPECT_EQ(lastMessage(), QStringLiteral("上書きしますか？"));
    EXPECT_EQ(field(1, HorseField::horseName), "馬3");
    platform.answerMessage(MessageAnswer::Yes);
    click(dr->Command3);
    EXPECT_EQ(field(1, HorseField::horseName), "馬4");
    EXPECT_EQ(field(1, HorseField::burdenWeight), "57");
    EXPECT_EQ(field(1, HorseField::winOdds), "9.9");
    EXPECT_EQ(field(1, HorseField::condition), "絶好");
    EXPECT_EQ(field(1, HorseField::mark1), "◎");
}

TEST_F(RunnerListWindowTest, EnterClosesFromOneLineBoxesButNotFromTheWeightBox)
{
    frmDr* dr = openRunnerList();
    readList(dr);
    dr->Text7->setFocus();
    QTest::keyClick(dr->Text7, Qt::Key_Return);
    EXPECT_TRUE(dr->isVisible());
    QTest::keyClick(dr, Qt::Key_Escape);
    EXPECT_TRUE(dr->isVisible());
    for (QLineEdit* box : {dr->Text4, dr->Text1, dr->Text12}) {
        click(window->Command14);
        ASSERT_TRUE(dr->isVisible());
        QApplication::setActiveWindow(dr);
        dr->Command3->setFocus();  // a button that had the focus before does not keep Enter
        ASSERT_TRUE(dr->Command3->hasFocus());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(dr->isVisible());
    }
}

TEST_F(RunnerListWindowTest, TableModesCloseItAndReopeningRefillsIt)
{
    frmDr* dr = openRunnerList();
    readList(dr);
    dr->VScroll1->setValue(9);
    platform.answerInput(QStringLiteral("レースA"));
    click(window->Command3);
    EXPECT_FALSE(dr->isVisible());
    EXPECT_EQ(dr->runnerCursor(), 9);

    type(dr->Text1, QStringLiteral("消える"));
    click(window->Command14);
    EXPECT_TRUE(dr->isVisible());
    EXPECT_EQ(window->runnerListWindow(), dr);  // created once
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("馬9"));
    EXPECT_EQ(dr->Label12->text(), QStringLiteral(" 9/ 30"));
    EXPECT_EQ(dr->Text1->text(), QStringLiteral("あおやま牧場"));
}

// While the runner list window stands above all others, the program's boxes and the search dialogs
// stand there too, so none of them opens hidden under it.
TEST_F(RunnerListWindowTest, NothingOpensHiddenUnderIt)
{
    QMessageBox before;
    keepAboveTopmostWindows(&before);
    EXPECT_FALSE(before.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    frmDr* dr = openRunnerList();
    ASSERT_TRUE(dr->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QMessageBox box;
    keepAboveTopmostWindows(&box);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    click(window->Command10);
    ASSERT_NE(window->searchDialog(), nullptr);
    EXPECT_TRUE(window->searchDialog()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    click(dr->Command16);
    ASSERT_NE(dr->searchDialog(), nullptr);
    EXPECT_TRUE(dr->searchDialog()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A message box with a short text is still wide enough for its title.
TEST(MessageBoxLook, IsAsWideAsItsTitle)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("★Karvona★ -　ハルモナ"));
    box.setText(QStringLiteral("保存しました"));
    box.setStandardButtons(QMessageBox::Ok);
    makeRoomForTitle(&box);
    box.layout()->activate();
    EXPECT_GE(box.sizeHint().width(), widthForTitle(&box));
}
