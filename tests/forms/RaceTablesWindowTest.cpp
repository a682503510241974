#include "TempDir.h"
#include "MainWindowFixture.h"

#include <QGroupBox>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class RaceTablesWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform.programDir = QString::fromStdString(dir.path());
    }


    // Fills the editor's record with a complete horse; marks are chosen where the lists are shown.
    void fillHorse(const QString& name, int record)
    {
        window->VScroll2->setValue(record);
        type(window->Text16, name);
        type(window->Text17, QStringLiteral("やまだ"));
        type(window->Text18, QStringLiteral("牡５"));
        type(window->Text19, QStringLiteral("480"));
        type(window->Text20, QStringLiteral("3.5"));
        type(window->Combo1, QStringLiteral("佐藤"));
        type(window->Combo2, QStringLiteral("絶好"));
        if (window->List2->isVisible())
            for (QListWidget* list : {window->List2, window->List3, window->List4, window->List5, window->List6})
                choose(list, QStringLiteral("◎"));
    }

    // A winner with every field, both times and points, confirmed with 確定.
    void confirmWinner(const QString& name, int record)
    {
        fillHorse(name, record);
        type(window->Text1, QStringLiteral("1.12.3"));
        type(window->Text2, QStringLiteral("35.1"));
        type(window->Text3, QStringLiteral("10"));
        click(window->Command15);
    }

    std::string written(const char* name) const { return TempDir::read(dir.file(name)); }

    TempDir dir;
};

bool shown(QWidget* w) { return w->isVisible(); }

}  // namespace

TEST_F(RaceTablesWindowTest, ModesSetBannerCaptionAndControls)
{
    enterRaceCard(QStringLiteral("レースA"));
    EXPECT_EQ(platform.cwd, platform.programDir);
    EXPECT_EQ(platform.inputTitles.back(), AppTitle);
    EXPECT_EQ(platform.events.filter(QStringLiteral("input:")).back(),
              QStringLiteral("input:レース名（ファイル名）を入力してください。"));
    EXPECT_EQ(window->tableMode(), frmUj::TableMode::RaceCard);
    EXPECT_EQ(window->Label16->text(), QStringLiteral("レースA"));
    EXPECT_EQ(window->Frame2->caption(), QStringLiteral("出走表作成"));
    EXPECT_TRUE(shown(window->Check1));
    EXPECT_TRUE(window->Command8->isEnabled());
    EXPECT_TRUE(window->Command9->isEnabled());

    type(window->Text16, QStringLiteral("ハルモナ"));
    enterResults(QStringLiteral("レースA"));
    EXPECT_EQ(window->Label16->text(), QStringLiteral("レースA結果"));
    EXPECT_EQ(window->Frame2->caption(), QStringLiteral("結果表作成"));
    for (QWidget* w : std::initializer_list<QWidget*>{window->Combo4, window->Label1, window->Text1, window->Text2,
                                                      window->Text3, window->Label20, window->Label3, window->Label21,
                                                      window->Command15})
        EXPECT_TRUE(shown(w));
    for (QWidget* w : std::initializer_list<QWidget*>{window->Check1, window->List2, window->Label9, window->Label6[8],
                                                      window->Combo2, window->Label6[7], window->Command8})
        EXPECT_FALSE(shown(w));
    EXPECT_FALSE(window->Combo4->isEnabled());
    EXPECT_TRUE(window->Command15->isEnabled());
    EXPECT_FALSE(window->Command1->isEnabled());

    // From results to list making: the margin box stays in sight, disabled; odds disabled.
    click(window->Command14);
    EXPECT_EQ(window->Label16->text(), QStringLiteral("出走馬リスト作成(.csv)"));
    EXPECT_EQ(window->Frame2->caption(), QStringLiteral("リスト作成"));
    EXPECT_TRUE(shown(window->Combo4));
    EXPECT_TRUE(shown(window->Label1));
    EXPECT_FALSE(window->Combo4->isEnabled());
    EXPECT_FALSE(shown(window->Combo2));
    EXPECT_FALSE(window->Text20->isEnabled());
    EXPECT_TRUE(shown(window->Command8));
    EXPECT_FALSE(window->Command8->isEnabled());
    EXPECT_FALSE(window->Command9->isEnabled());
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_FALSE(shown(window->Text3));

    // From the race card to list making: the condition stays in sight, disabled.
    enterRaceCard(QStringLiteral("レースB"));
    EXPECT_TRUE(window->Text20->isEnabled());
    click(window->Command14);
    EXPECT_TRUE(shown(window->Combo2));
    EXPECT_TRUE(shown(window->Label6[7]));
    EXPECT_FALSE(window->Combo2->isEnabled());
    EXPECT_FALSE(shown(window->Combo4));
}

TEST_F(RaceTablesWindowTest, RefusalsAndEmptyRaceNames)
{
    enterRaceCard(QStringLiteral("レースA"));
    click(window->Command3);
    EXPECT_EQ(lastMessage(), QStringLiteral("既に出走表作成モードです"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    EXPECT_EQ(window->Label16->text(), QStringLiteral("レースA"));

    const int beeps = platform.beeps;
    enterResults(QString());
    EXPECT_EQ(platform.beeps, beeps + 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("結果表作成を終了します"));
    EXPECT_EQ(platform.messages.back().title, AppTitle);
    EXPECT_EQ(window->tableMode(), frmUj::TableMode::RaceCard);
    EXPECT_EQ(window->Label16->text(), QStringLiteral("レースA"));

    enterResults(QStringLiteral("レースA"));
    click(window->Command13);
    EXPECT_EQ(lastMessage(), QStringLiteral("既に結果表作成モードです"));
    platform.answerInput(std::nullopt);  // Cancel counts as empty
    click(window->Command3);
    EXPECT_EQ(lastMessage(), QStringLiteral("出走表作成を終了します"));
    EXPECT_EQ(platform.events.mid(platform.events.size() - 2),
              QStringList({"beep", "message:出走表作成を終了します"}));
    EXPECT_EQ(window->tableMode(), frmUj::TableMode::Results);
}

// Without the program's folder a table mode has nowhere to write: it says why and nothing changes.
TEST_F(RaceTablesWindowTest, AProgramFolderThatCannotBeMadeKeepsTheMode)
{
    enterRaceCard(QStringLiteral("レースA"));
    const QString cwd = platform.cwd;
    platform.programDirFailure = QStringLiteral("フォルダ「/x/ハルモナ」を作れませんでした。\n書き込む権限がありません。");
    click(window->Command13);
    EXPECT_EQ(lastMessage(), platform.programDirFailure);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    EXPECT_EQ(window->tableMode(), frmUj::TableMode::RaceCard);
    EXPECT_EQ(window->Label16->text(), QStringLiteral("レースA"));
    EXPECT_EQ(platform.cwd, cwd);
}

TEST_F(RaceTablesWindowTest, RunnerCountButtons)
{
    choose(window->List6, QStringLiteral("○"));
    ASSERT_EQ(field(1, HorseField::mark5), "○");
    window->Text22[14]->setText(QStringLiteral("隠れる馬"));
    click(window->Command6);  // 98: twelve runners
    EXPECT_EQ(field(1, HorseField::mark5), "");
    EXPECT_FALSE(shown(window->List6));
    EXPECT_FALSE(shown(window->Label14));
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(shown(window->Text22[i]), i < 12) << i;
        EXPECT_EQ(shown(window->Label8[i]), i < 12) << i;
    }
    EXPECT_EQ(window->Text22[14]->text(), QStringLiteral("隠れる馬"));

    enterRaceCard(QStringLiteral("レースA"));  // the mode shows the fifth mark again, not the slots
    EXPECT_TRUE(shown(window->List6));
    EXPECT_FALSE(shown(window->Text22[12]));

    click(window->Command5);  // ps: sixteen
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(shown(window->Text22[i]), i < 16) << i;
    enterResults(QStringLiteral("レースA"));
    click(window->Command12);  // SS: eighteen, the fifth mark stays hidden with the others
    for (int i = 0; i < 18; ++i)
        EXPECT_TRUE(shown(window->Text22[i])) << i;
    EXPECT_FALSE(shown(window->List6));
    EXPECT_FALSE(shown(window->Label14));
}

TEST_F(RaceTablesWindowTest, RaceCardFromRegistrationToFile)
{
    enterRaceCard(QStringLiteral("レースA"));
    fillHorse(QStringLiteral("アルファ"), 1);
    click(window->Command8);
    EXPECT_EQ(window->Text22[0]->text(), QStringLiteral("アルファ"));
    click(window->Command8);
    EXPECT_EQ(lastMessage(), QStringLiteral("すでに登録済みです！"));

    fillHorse(QStringLiteral("ベータ"), 2);
    choose(window->List4, QStringLiteral("◎"));
    window->Label11->setText(QString());  // as a file with an empty mark3 would show it
    click(window->Command8);
    EXPECT_EQ(lastMessage(), QStringLiteral("印で入力されていないところがあります"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    choose(window->List4, QStringLiteral("▲"));
    window->Text22[1]->setText(QStringLiteral("手入力"));  // a name typed by hand into slot 2
    click(window->Command8);
    EXPECT_EQ(window->Text22[2]->text(), QStringLiteral("ベータ"));

    click(window->Command9);
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    const std::string file = written("レースA");
    // Shift_JIS throughout: ア and ベ, never the UTF-8 bytes.
    EXPECT_NE(file.find("<TR>\r\n<TH>1<TD>\x83\x41\x83\x8b\x83\x74\x83\x40<TD>\x81\x9d\x81\x9d\x81\x9d\x81\x9d\x81\x9d"),
              std::string::npos);
    EXPECT_NE(file.find("<TR>\r\n<TH>3<TD>\x83\x78\x81\x5b\x83\x5e<TD>\x81\x9d\x81\x9d\x81\xa3\x81\x9d\x81\x9d"),
              std::string::npos);
    EXPECT_EQ(file.find("<TH>2<TD>"), std::string::npos);  // the hand-typed name has no row
    EXPECT_EQ(file.substr(file.size() - 10), "</TABLE>\r\n");

    window->Text22[0]->setText(QString());  // deleting a name drops its row
    click(window->Command9);
    EXPECT_EQ(written("レースA").find("<TH>1<TD>"), std::string::npos);
}

TEST_F(RaceTablesWindowTest, ResultsWinnerThenFinishers)
{
    enterResults(QStringLiteral("レースA"));
    fillHorse(QStringLiteral("アルファ"), 1);
    click(window->Command15);
    EXPECT_EQ(lastMessage(), QStringLiteral("タイムを入力して下さい！"));
    type(window->Text1, QStringLiteral("1.12.3"));
    click(window->Command15);
    EXPECT_EQ(lastMessage(), QStringLiteral("３Ｆタイムを入力して下さい！"));
    type(window->Text2, QStringLiteral("35.1"));
    click(window->Command15);
    EXPECT_EQ(lastMessage(), QStringLiteral("獲得ポイントを入力して下さい！"));
    EXPECT_FALSE(window->Combo4->isEnabled());
    type(window->Text3, QStringLiteral("10"));
    const size_t before = platform.messages.size();
    click(window->Command15);
    EXPECT_EQ(platform.messages.size(), before);
    EXPECT_EQ(window->Text22[0]->text(), QStringLiteral("アルファ"));
    EXPECT_TRUE(window->Combo4->isEnabled());
    EXPECT_EQ(window->Text3->text(), QStringLiteral("0"));
    EXPECT_TRUE(window->Combo4->currentText().isEmpty());

    click(window->Command15);  // now a finisher: the same horse again
    EXPECT_EQ(lastMessage(), QStringLiteral("すでに登録済みです！"));
    fillHorse(QStringLiteral("ベータ"), 2);
    click(window->Command15);
    EXPECT_EQ(lastMessage(), QStringLiteral("着差を入力して下さい！"));
    window->Combo4->setCurrentIndex(2);  // クビ
    click(window->Command15);
    EXPECT_EQ(window->Text22[1]->text(), QStringLiteral("ベータ"));

    click(window->Command9);
    const std::string file = written("レースA結果");
    EXPECT_EQ(file.substr(0, 19), "<TABLE  border=2>\r\n");
    EXPECT_NE(file.find("<TR><TD>3F 35.1</TR>\r\n"), std::string::npos);
    EXPECT_NE(file.find("<TD align=center>1.12.3\r\n<TD>\x82\xe2\x82\xdc\x82\xbe<TD align=center>10</TR>"),
              std::string::npos);
    EXPECT_NE(file.find("<TD align=center>\x83\x4e\x83\x72\r\n"), std::string::npos);  // クビ
}

TEST_F(RaceTablesWindowTest, FullSlotsStillReadyTheNextFinisher)
{
    for (int i = 0; i < 18; ++i)
        window->Text22[i]->setText(QStringLiteral("馬%1").arg(i + 1));
    enterResults(QStringLiteral("レースA"));
    confirmWinner(QStringLiteral("アルファ"), 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("これ以上出走していません！"));
    EXPECT_TRUE(window->Combo4->isEnabled());
    EXPECT_EQ(window->Text3->text(), QStringLiteral("0"));
    click(window->Command9);
    EXPECT_EQ(written("レースA結果").find("<TH>1<TD>"), std::string::npos);
}

TEST_F(RaceTablesWindowTest, ResetAsksThenEmptiesSlotsAndTimes)
{
    enterResults(QStringLiteral("レースA"));
    confirmWinner(QStringLiteral("アルファ"), 1);
    ASSERT_TRUE(window->Combo4->isEnabled());

    platform.answerMessage(MessageAnswer::No);
    click(window->Command11);
    EXPECT_EQ(platform.events.mid(platform.events.size() - 2), QStringList({"beep", "message:表組を初期化しますか？"}));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認 - ハルモナ"));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultYes);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Question);
    EXPECT_EQ(window->Text22[0]->text(), QStringLiteral("アルファ"));

    platform.answerMessage(MessageAnswer::Yes);
    click(window->Command11);
    for (QLineEdit* slot : window->Text22)
        EXPECT_TRUE(slot->text().isEmpty());
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(window->raceSlots().row(n), "");
    EXPECT_TRUE(window->Text1->text().isEmpty());
    EXPECT_TRUE(window->Text2->text().isEmpty());
    EXPECT_EQ(window->Text3->text(), QStringLiteral("0"));
    EXPECT_FALSE(window->Combo4->isEnabled());
    EXPECT_EQ(window->Label16->text(), QStringLiteral("レースA結果"));
}

TEST_F(RaceTablesWindowTest, TableFileRefusesNamesThatAreNotBareFileNames)
{
    enterRaceCard(QStringLiteral("../escape"));
    click(window->Command9);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("ファイル名に使えません")));
    EXPECT_NE(lastMessage(), QStringLiteral("保存しました"));
    EXPECT_EQ(window->tableMode(), frmUj::TableMode::RaceCard);

    // The results file of "." is ".結果", a fine name; the race card's "." and ".." are folders.
    enterResults(QStringLiteral("レースB"));
    for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")}) {
        enterRaceCard(dots);
        click(window->Command9);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("「.」や「..」だけの名前"))) << dots.toStdString();
        EXPECT_FALSE(lastMessage().contains(QStringLiteral("「/」"))) << dots.toStdString();
        enterResults(QStringLiteral("レースB"));
    }
    EXPECT_EQ(dir.entryCount(), 0u);

    // The input box takes the race name under the boxes' rule: what Shift_JIS cannot hold never goes in.
    const int beeps = platform.beeps;
    enterRaceCard(QStringLiteral("絵文字😀𠀋〜"));
    EXPECT_EQ(platform.beeps, beeps + 2);
    EXPECT_EQ(window->Label16->text(), QStringLiteral("絵文字～"));

    enterResults(QStringLiteral("レースA"));
    platform.cwd = QString::fromStdString(dir.file("gone"));  // a working folder that has vanished
    click(window->Command9);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("保存できませんでした")));
}

namespace {

// The first row, from the top, where the frame's picture differs from the window's ground, at x.
int topLineRow(QWidget* frame, int x)
{
    const QImage image = frame->grab().toImage();
    const QColor ground = frame->palette().color(QPalette::Window);
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) != ground)
            return y;
    }
    return -1;
}

}  // namespace

// A mode's caption sits on the frame's top line, which stays where it is without one.
TEST_F(RaceTablesWindowTest, TheModeCaptionSitsOnTheFrameLine)
{
    const int x = window->Frame2->width() - 20;
    const int without = topLineRow(window->Frame2, x);
    ASSERT_GE(without, 0);
    enterRaceCard(QStringLiteral("レースA"));
    EXPECT_EQ(topLineRow(window->Frame2, x), without);
    EXPECT_EQ(window->Frame2->caption(), QStringLiteral("出走表作成"));
    EXPECT_LT(topLineRow(window->Frame2, 12), without + 2);  // the caption's first letter reaches the line
}
