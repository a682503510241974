/*
 * Tests of the main window's three table modes (race card, results and list making) as a user
 * drives them: each test enters a mode through the fixture's helpers, types into widgets found by
 * object name, clicks buttons, and then checks the banner, the frame's caption, which widgets are
 * shown or enabled, the messages the fake platform recorded, and the exact bytes of the table file
 * written. The fixture points the program's folder at a scratch folder, so every file the window
 * writes can be read back by its name. A question the window will ask must be answered through
 * platform.answerMessage or answerInput before the click that asks it. Mode changes come before
 * registering or confirming, because the checks a press runs depend on the mode.
 */
#include "forms/CoreText.h"
#include "tests/support/DataFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/MainWindowFixture.h"

#include <QGroupBox>

#include <filesystem>
#include <functional>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// The shared main-window fixture plus a scratch folder that stands in as the program's folder for
// one test.
class RaceTablesWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Set after the base SetUp, before any mode is entered; the first test checks that a mode
        // entered afterwards takes this folder as its table folder.
        platform.programDir = QString::fromStdString(dir.path());
    }

    // Raw bytes of a file the window wrote, so Shift_JIS text, CRLF line ends and escaping can be
    // compared exactly.
    std::string written(const char* name) const { return TempDir::read(dir.file(name)); }

    // A separate folder for each test, so entryCount sees only the files this test made.
    TempDir dir;
};

// QWidget::isVisible is false while the widget or any of its parents is hidden, so this checks
// what the user can actually see.
bool shown(QWidget* w) { return w->isVisible(); }

}  // namespace

TEST_F(RaceTablesWindowTest, ModesSetBannerCaptionAndControls)
{
    enterRaceCard(QStringLiteral("レースA"));
    // Entering a mode asks for the race name in an input box titled with the program's title; the
    // fake records each prompt as an event starting with "input:".
    EXPECT_EQ(window->tableFolder(), platform.programDir);
    EXPECT_EQ(platform.inputTitles.back(), AppTitle);
    EXPECT_EQ(platform.events.filter(QStringLiteral("input:")).back(),
              QStringLiteral("input:レース名（ファイル名）を入力してください。"));
    EXPECT_EQ(window->tableMode(), TableMode::raceCard);
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA"));
    EXPECT_EQ(ui().get<CaptionFrame>("editorFrame")->caption(), QStringLiteral("出走表作成"));
    EXPECT_TRUE(shown(ui().check("allDashesCheck")));
    EXPECT_TRUE(ui().button("registerButton")->isEnabled());
    EXPECT_TRUE(ui().button("writeTableButton")->isEnabled());

    // A horse name is left in the editor so that the switch to results happens with unsaved input
    // in it.
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    enterResults(QStringLiteral("レースA"));
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA結果"));
    EXPECT_EQ(ui().get<CaptionFrame>("editorFrame")->caption(), QStringLiteral("結果表作成"));
    // Results mode shows the margin, time, 3F and points fields and the 確定 button, and hides the
    // marks, the condition and 登録.
    for (QWidget* w : std::initializer_list<QWidget*>{ui().combo("marginCombo"), ui().caption("marginCaption"), ui().edit("timeEdit"), ui().edit("finalThreeFEdit"),
                                                      ui().edit("pointsEdit"), ui().caption("timeCaption"), ui().caption("finalThreeFCaption"), ui().caption("pointsCaption"),
                                                      ui().button("confirmButton")})
        EXPECT_TRUE(shown(w));
    for (QWidget* w : std::initializer_list<QWidget*>{ui().check("allDashesCheck"), markList(0), markLabel(0), ui().caption("fieldCaptions", 8),
                                                      ui().combo("conditionCombo"), ui().caption("fieldCaptions", 7), ui().button("registerButton")})
        EXPECT_FALSE(shown(w));
    // The margin stays disabled until a winner has been confirmed; ResultsWinnerThenFinishers
    // shows it enabled after that.
    EXPECT_FALSE(ui().combo("marginCombo")->isEnabled());
    EXPECT_TRUE(ui().button("confirmButton")->isEnabled());
    // Saving the list belongs to list making: disabled here, enabled once the list-making button
    // is pressed.
    EXPECT_FALSE(ui().button("saveButton")->isEnabled());

    // From results to list making: the margin box stays in sight, disabled; odds disabled.
    click("listMakingButton");
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("出走馬リスト作成(.csv)"));
    EXPECT_EQ(ui().get<CaptionFrame>("editorFrame")->caption(), QStringLiteral("リスト作成"));
    EXPECT_TRUE(shown(ui().combo("marginCombo")));
    EXPECT_TRUE(shown(ui().caption("marginCaption")));
    EXPECT_FALSE(ui().combo("marginCombo")->isEnabled());
    EXPECT_FALSE(shown(ui().combo("conditionCombo")));
    EXPECT_FALSE(ui().edit("winOddsEdit")->isEnabled());
    EXPECT_TRUE(shown(ui().button("registerButton")));
    EXPECT_FALSE(ui().button("registerButton")->isEnabled());
    EXPECT_FALSE(ui().button("writeTableButton")->isEnabled());
    EXPECT_TRUE(ui().button("saveButton")->isEnabled());
    EXPECT_FALSE(shown(ui().edit("pointsEdit")));

    // From the race card to list making: the condition stays in sight, disabled.
    enterRaceCard(QStringLiteral("レースB"));
    EXPECT_TRUE(ui().edit("winOddsEdit")->isEnabled());
    click("listMakingButton");
    EXPECT_TRUE(shown(ui().combo("conditionCombo")));
    // Index 7 of fieldCaptions is shown and hidden together with the condition combo.
    EXPECT_TRUE(shown(ui().caption("fieldCaptions", 7)));
    EXPECT_FALSE(ui().combo("conditionCombo")->isEnabled());
    EXPECT_FALSE(shown(ui().combo("marginCombo")));
}

TEST_F(RaceTablesWindowTest, RefusalsAndEmptyRaceNames)
{
    enterRaceCard(QStringLiteral("レースA"));
    // Pressing the button of the mode already active only says so, with the title 確認！, and leaves
    // the banner alone.
    click("raceCardButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("既に出走表作成モードです"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA"));

    const int beeps = platform.beeps;
    // An empty results name beeps once and ends the attempt under the program's title; the race
    // card stays the mode and keeps its banner.
    enterResults(QString());
    EXPECT_EQ(platform.beeps, beeps + 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("結果表作成を終了します"));
    EXPECT_EQ(platform.messages.back().title, AppTitle);
    EXPECT_EQ(window->tableMode(), TableMode::raceCard);
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA"));

    enterResults(QStringLiteral("レースA"));
    click("resultsButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("既に結果表作成モードです"));
    // A cancelled input box counts as an empty name, and the recorded events show that the beep
    // comes before the message.
    platform.answerInput(std::nullopt);  // Cancel counts as empty
    click("raceCardButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("出走表作成を終了します"));
    EXPECT_EQ(platform.events.mid(platform.events.size() - 2),
              QStringList({"beep", "message:出走表作成を終了します"}));
    EXPECT_EQ(window->tableMode(), TableMode::results);
}

// Without the program's folder a table mode has nowhere to write: it says why and nothing changes.
TEST_F(RaceTablesWindowTest, AProgramFolderThatCannotBeMadeKeepsTheMode)
{
    enterRaceCard(QStringLiteral("レースA"));
    const QString folder = window->tableFolder();
    // The folder is given with forward slashes, and the expected message goes through
    // QDir::toNativeSeparators, so on Windows the path is shown with backslashes.
    platform.programDir = QStringLiteral("/x/ハルモナ");
    // The fake reports EACCES, which the message renders as having no permission to write; it is
    // shown with the Stop icon.
    platform.programDirFailure = EACCES;
    click("resultsButton");
    EXPECT_EQ(lastMessage(), QDir::toNativeSeparators(QStringLiteral("フォルダ「/x/ハルモナ」を作れませんでした。\n書き込む権限がありません。")));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    EXPECT_EQ(window->tableMode(), TableMode::raceCard);
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA"));
    EXPECT_EQ(window->tableFolder(), folder);
}

TEST_F(RaceTablesWindowTest, RunnerCountButtons)
{
    // The fifth mark chosen before any mode is entered shows up as mark5 of row 1.
    choose(markList(4), QStringLiteral("○"));
    ASSERT_EQ(field(1, HorseField::mark5), "○");
    slotName(14)->setText(QStringLiteral("隠れる馬"));
    // Twelve runners clears and hides the fifth mark and hides slots 12 to 17, but text typed into
    // a hidden slot is kept.
    click("twelveRunnersButton");  // 98: twelve runners
    EXPECT_EQ(field(1, HorseField::mark5), "");
    EXPECT_FALSE(shown(markList(4)));
    EXPECT_FALSE(shown(markLabel(4)));
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(shown(slotName(i)), i < 12) << i;
        EXPECT_EQ(shown(ui().caption("slotNumberLabels", i)), i < 12) << i;
    }
    EXPECT_EQ(slotName(14)->text(), QStringLiteral("隠れる馬"));

    // Entering a mode brings the fifth mark back but leaves the slot count at twelve.
    enterRaceCard(QStringLiteral("レースA"));  // the mode shows the fifth mark again, not the slots
    EXPECT_TRUE(shown(markList(4)));
    EXPECT_FALSE(shown(slotName(12)));

    click("sixteenRunnersButton");  // ps: sixteen
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(shown(slotName(i)), i < 16) << i;
    enterResults(QStringLiteral("レースA"));
    // In results mode every mark is hidden, so eighteen runners shows all the slots while the
    // fifth mark stays hidden.
    click("eighteenRunnersButton");  // SS: eighteen, the fifth mark stays hidden with the others
    for (int i = 0; i < 18; ++i)
        EXPECT_TRUE(shown(slotName(i))) << i;
    EXPECT_FALSE(shown(markList(4)));
    EXPECT_FALSE(shown(markLabel(4)));
}

// From an empty editor, each press of 登録 or 確定 names the first thing missing, in the order of the
// checks, and the next step fills it in; nothing is registered until the last.
TEST_F(RaceTablesWindowTest, EachRefusalNamesWhatIsMissingInOrder)
{
    // A message the press must show, paired with the fill that removes that refusal so the next
    // press reaches the next check.
    struct Step {
        const char* message;
        std::function<void()> fill;
    };
    // Returns a closure and fills nothing yet; it keeps the literal pointers, which is enough
    // because string literals live for the whole program.
    auto typeInto = [this](const char* role, const char* text) {
        return [this, role, text] { type(ui().edit(role), QString::fromUtf8(text)); };
    };
    auto typeIntoCombo = [this](const char* role, const char* text) {
        return [this, role, text] { type(ui().combo(role), QString::fromUtf8(text)); };
    };
    // The sex-age rule fills the burden weight; it is emptied again so that its own check is reached.
    auto sexAgeWithoutWeight = [this] {
        type(ui().edit("sexAgeEdit"), QStringLiteral("牡５"));
        type(ui().combo("burdenWeightCombo"), QString());
    };
    // A race card is refused until marks 0 to 3 are chosen; here four marks are enough to
    // register.
    auto chooseMark = [this](int m) { return [this, m] { choose(markList(m), QStringLiteral("◎")); }; };

    enterRaceCard(QStringLiteral("レースA"));
    const Step entry[] = {
        {"馬名を入力して下さい！", typeInto("horseNameEdit", "アルファ")},
        {"馬主名を入力して下さい！", typeInto("ownerNameEdit", "やまだ")},
        {"性齢を入力して下さい！", sexAgeWithoutWeight},
        {"馬体重を入力して下さい！", typeInto("horseWeightEdit", "480")},
        {"オッズを入力して下さい！", typeInto("winOddsEdit", "3.5")},
        {"騎手を入力して下さい！", typeIntoCombo("jockeyCombo", "佐藤")},
        {"馬の調子を入力して下さい！", typeIntoCombo("conditionCombo", "絶好")},
        {"斤量を入力して下さい！", typeIntoCombo("burdenWeightCombo", "57")},
        {"印で入力されていないところがあります", chooseMark(0)},
        {"印で入力されていないところがあります", chooseMark(1)},
        {"印で入力されていないところがあります", chooseMark(2)},
        {"印で入力されていないところがあります", chooseMark(3)},
    };
    // Each press must be refused with the expected message under 確認！ and leave slot 0 empty before
    // the step fills its field.
    for (const Step& step : entry) {
        click("registerButton");
        EXPECT_EQ(lastMessage(), QString::fromUtf8(step.message));
        EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
        EXPECT_TRUE(slotName(0)->text().isEmpty()) << step.message;
        step.fill();
    }
    // Emptied first, so that an empty list after the last press proves that the press raised no
    // message at all.
    platform.messages.clear();
    click("registerButton");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(slotName(0)->text(), QStringLiteral("アルファ"));

    // 確定 takes a horse name to press at all.
    click("clearButton");
    enterResults(QStringLiteral("レースA"));
    type(ui().edit("horseNameEdit"), QStringLiteral("ベータ"));
    // The winner's checks come in another order: time and 3F first, points before burden weight
    // and jockey, and no condition at all.
    const Step winner[] = {
        {"タイムを入力して下さい！", typeInto("timeEdit", "1.12.3")},
        {"３Ｆタイムを入力して下さい！", typeInto("finalThreeFEdit", "35.1")},
        {"馬主名を入力して下さい！", typeInto("ownerNameEdit", "やまだ")},
        {"性齢を入力して下さい！", sexAgeWithoutWeight},
        {"馬体重を入力して下さい！", typeInto("horseWeightEdit", "480")},
        {"オッズを入力して下さい！", typeInto("winOddsEdit", "3.5")},
        {"獲得ポイントを入力して下さい！", typeInto("pointsEdit", "10")},
        {"斤量を入力して下さい！", typeIntoCombo("burdenWeightCombo", "57")},
        {"騎手を入力して下さい！", typeIntoCombo("jockeyCombo", "佐藤")},
    };
    for (const Step& step : winner) {
        click("confirmButton");
        EXPECT_EQ(lastMessage(), QString::fromUtf8(step.message));
        step.fill();
    }
    platform.messages.clear();
    click("confirmButton");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(slotName(1)->text(), QStringLiteral("ベータ"));  // slot 1 still holds the race card's horse
}

TEST_F(RaceTablesWindowTest, RaceCardFromRegistrationToFile)
{
    enterRaceCard(QStringLiteral("レースA"));
    fillHorse(QStringLiteral("アルファ"), 1);
    click("registerButton");
    EXPECT_EQ(slotName(0)->text(), QStringLiteral("アルファ"));
    // Registering the same horse twice is refused.
    click("registerButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("すでに登録済みです！"));

    fillHorse(QStringLiteral("ベータ"), 2);
    choose(markList(2), QStringLiteral("◎"));
    markLabel(2)->setText(QString());  // as a file with an empty mark3 would show it
    click("registerButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("印で入力されていないところがあります"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    choose(markList(2), QStringLiteral("▲"));
    // Rows are written from registered horses, not from slot text: the name typed by hand gets no
    // row, and ベータ lands after it, in slot index 2, written as row 3.
    slotName(1)->setText(QStringLiteral("手入力"));  // a name typed by hand into slot 2
    click("registerButton");
    EXPECT_EQ(slotName(2)->text(), QStringLiteral("ベータ"));

    click("writeTableButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    // The race card's file carries the bare race name with no extension; the results file appends
    // 結果.
    const std::string file = written("レースA");
    // Shift_JIS throughout: ア and ベ, never the UTF-8 bytes.
    EXPECT_NE(file.find("<TR>\r\n<TH>1<TD>\x83\x41\x83\x8b\x83\x74\x83\x40<TD>\x81\x9d\x81\x9d\x81\x9d\x81\x9d\x81\x9d"),
              std::string::npos);
    EXPECT_NE(file.find("<TR>\r\n<TH>3<TD>\x83\x78\x81\x5b\x83\x5e<TD>\x81\x9d\x81\x9d\x81\xa3\x81\x9d\x81\x9d"),
              std::string::npos);
    EXPECT_EQ(file.find("<TH>2<TD>"), std::string::npos);  // the hand-typed name has no row
    // The last ten bytes: the closing tag and CRLF, the line end used throughout the file.
    EXPECT_EQ(file.substr(file.size() - 10), "</TABLE>\r\n");

    // Emptying slot 0 removes row 1 from the next write, even though the horse was registered.
    slotName(0)->setText(QString());  // deleting a name drops its row
    click("writeTableButton");
    EXPECT_EQ(written("レースA").find("<TH>1<TD>"), std::string::npos);
}

TEST_F(RaceTablesWindowTest, ResultsWinnerThenFinishers)
{
    enterResults(QStringLiteral("レースA"));
    fillHorse(QStringLiteral("アルファ"), 1);
    click("confirmButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("タイムを入力して下さい！"));
    type(ui().edit("timeEdit"), QStringLiteral("1.12.3"));
    click("confirmButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("３Ｆタイムを入力して下さい！"));
    type(ui().edit("finalThreeFEdit"), QStringLiteral("35.1"));
    click("confirmButton");
    // fillHorse leaves the points empty, so points is the last field the winner asks for.
    EXPECT_EQ(lastMessage(), QStringLiteral("獲得ポイントを入力して下さい！"));
    EXPECT_FALSE(ui().combo("marginCombo")->isEnabled());
    type(ui().edit("pointsEdit"), QStringLiteral("10"));
    const size_t before = platform.messages.size();
    click("confirmButton");
    EXPECT_EQ(platform.messages.size(), before);
    EXPECT_EQ(slotName(0)->text(), QStringLiteral("アルファ"));
    EXPECT_TRUE(ui().combo("marginCombo")->isEnabled());
    // A confirmed winner readies the editor for finishers: points reset to 0, and the margin
    // enabled but emptied.
    EXPECT_EQ(ui().edit("pointsEdit")->text(), QStringLiteral("0"));
    EXPECT_TRUE(ui().combo("marginCombo")->currentText().isEmpty());

    click("confirmButton");  // now a finisher: the same horse again
    EXPECT_EQ(lastMessage(), QStringLiteral("すでに登録済みです！"));
    fillHorse(QStringLiteral("ベータ"), 2);
    click("confirmButton");
    // From the second horse on, a margin is required.
    EXPECT_EQ(lastMessage(), QStringLiteral("着差を入力して下さい！"));
    ui().combo("marginCombo")->setCurrentIndex(2);  // クビ
    click("confirmButton");
    EXPECT_EQ(slotName(1)->text(), QStringLiteral("ベータ"));

    click("writeTableButton");
    const std::string file = written("レースA結果");
    // 19 bytes: the 17-character table tag, with two spaces before border, plus CRLF.
    EXPECT_EQ(file.substr(0, 19), "<TABLE  border=2>\r\n");
    EXPECT_NE(file.find("<TR><TD>3F 35.1</TR>\r\n"), std::string::npos);
    EXPECT_NE(file.find("<TD align=center>1.12.3\r\n<TD>\x82\xe2\x82\xdc\x82\xbe<TD align=center>10</TR>"),
              std::string::npos);
    EXPECT_NE(file.find("<TD align=center>\x83\x4e\x83\x72\r\n"), std::string::npos);  // クビ
}

// The margin box is emptied for each finisher and by 表組全消去; the arrow keys must then start at the top
// of the list, not step on from the margin chosen before (which wrote the wrong margins).
TEST_F(RaceTablesWindowTest, TheMarginListStartsAtTheTopOnceEmptied)
{
    enterResults(QStringLiteral("レースA"));
    confirmWinner(QStringLiteral("アルファ"), 1);
    QComboBox* margin = ui().combo("marginCombo");
    // Focuses the box, presses Down n times and returns where it stopped; from an emptied box 3
    // presses reach クビ, the third item.
    const auto downTimes = [margin](int n) {
        margin->setFocus();
        for (int i = 0; i < n; ++i)
            QTest::keyClick(margin, Qt::Key_Down);
        return margin->currentText();
    };
    fillHorse(QStringLiteral("ベータ"), 2);
    ASSERT_EQ(downTimes(3), QStringLiteral("クビ"));
    click("confirmButton");
    ASSERT_EQ(slotName(1)->text(), QStringLiteral("ベータ"));
    // After the confirm empties the box, one press gives ハナ, the first item, rather than the one
    // after クビ.
    EXPECT_EQ(downTimes(1), QStringLiteral("ハナ"));

    // 表組全消去 asks first; the answer must be queued before the click.
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    confirmWinner(QStringLiteral("アルファ"), 1);
    EXPECT_EQ(downTimes(1), QStringLiteral("ハナ"));
}

TEST_F(RaceTablesWindowTest, FullSlotsStillReadyTheNextFinisher)
{
    // Every slot is filled by hand before results mode, so the confirmed winner finds no free
    // slot.
    for (int i = 0; i < 18; ++i)
        slotName(i)->setText(QStringLiteral("馬%1").arg(i + 1));
    enterResults(QStringLiteral("レースA"));
    confirmWinner(QStringLiteral("アルファ"), 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("これ以上出走していません！"));
    // Even though the winner went nowhere, the editor still moves on to finishers: margin enabled,
    // points back to 0.
    EXPECT_TRUE(ui().combo("marginCombo")->isEnabled());
    EXPECT_EQ(ui().edit("pointsEdit")->text(), QStringLiteral("0"));
    click("writeTableButton");
    // No row 1 is written, because the winner was never placed.
    EXPECT_EQ(written("レースA結果").find("<TH>1<TD>"), std::string::npos);
}

TEST_F(RaceTablesWindowTest, ResetAsksThenEmptiesSlotsAndTimes)
{
    enterResults(QStringLiteral("レースA"));
    confirmWinner(QStringLiteral("アルファ"), 1);
    ASSERT_TRUE(ui().combo("marginCombo")->isEnabled());

    // With No nothing changes; the question comes after a beep, with Yes as the default button and
    // the question icon.
    platform.answerMessage(MessageAnswer::No);
    click("resetButton");
    EXPECT_EQ(platform.events.mid(platform.events.size() - 2), QStringList({"beep", "message:表組を初期化しますか？"}));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認 - ハルモナ"));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultYes);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Question);
    EXPECT_EQ(slotName(0)->text(), QStringLiteral("アルファ"));

    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    for (QLineEdit* slot : slotNames())
        EXPECT_TRUE(slot->text().isEmpty());
    // raceSlots rows are numbered from 1 to 18, not from 0.
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(window->raceSlots().row(n), "");
    EXPECT_TRUE(ui().edit("timeEdit")->text().isEmpty());
    EXPECT_TRUE(ui().edit("finalThreeFEdit")->text().isEmpty());
    EXPECT_EQ(ui().edit("pointsEdit")->text(), QStringLiteral("0"));
    // After the reset the margin is disabled again, because the next 確定 is a winner's; the banner
    // keeps the results name.
    EXPECT_FALSE(ui().combo("marginCombo")->isEnabled());
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA結果"));
}

// The first 確定 of a results table is its winner's: again after 表組全消去, and again when the results
// mode is entered anew.
TEST_F(RaceTablesWindowTest, TheWinnerComesFirstAfterAResetAndInANewResultsTable)
{
    enterResults(QStringLiteral("レースA"));
    confirmWinner(QStringLiteral("アルファ"), 1);
    fillHorse(QStringLiteral("ベータ"), 2);
    click("confirmButton");
    // The box asks for a margin, which proves this press was a finisher's.
    ASSERT_EQ(lastMessage(), QStringLiteral("着差を入力して下さい！"));  // a finisher now

    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    click("confirmButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("タイムを入力して下さい！"));

    confirmWinner(QStringLiteral("ガンマ"), 3);
    enterRaceCard(QStringLiteral("レースB"));
    // Re-entering results for a new race starts again at the winner.
    enterResults(QStringLiteral("レースB"));
    fillHorse(QStringLiteral("デルタ"), 4);
    click("confirmButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("タイムを入力して下さい！"));
}

TEST_F(RaceTablesWindowTest, TableFileRefusesNamesThatAreNotBareFileNames)
{
    // A name holding a path is refused when the file is written, not when it is entered; the mode
    // is kept.
    enterRaceCard(QStringLiteral("../escape"));
    click("writeTableButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("ファイル名に使えません")));
    EXPECT_NE(lastMessage(), QStringLiteral("保存しました"));
    EXPECT_EQ(window->tableMode(), TableMode::raceCard);

    // The results file of "." is ".結果", a fine name; the race card's "." and ".." are folders.
    enterResults(QStringLiteral("レースB"));
    // Results are re-entered before each race card, because entering the race card mode while
    // already in it is refused and would not change the name.
    for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")}) {
        enterRaceCard(dots);
        click("writeTableButton");
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("「.」や「..」だけの名前"))) << dots.toStdString();
        EXPECT_FALSE(lastMessage().contains(QStringLiteral("「/」"))) << dots.toStdString();
        enterResults(QStringLiteral("レースB"));
    }
    // None of the refused names left a file behind.
    EXPECT_EQ(dir.entryCount(), 0u);

    // The input box takes the race name under the boxes' rule: what Shift_JIS cannot hold never goes in.
    const int beeps = platform.beeps;
    enterRaceCard(QStringLiteral("絵文字😀𠀋〜"));
    // Two beeps, one for each character Shift_JIS cannot hold; both are dropped, and 〜 comes back
    // as ～.
    EXPECT_EQ(platform.beeps, beeps + 2);
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("絵文字～"));

    enterResults(QStringLiteral("レースA"));
    std::filesystem::create_directory(fsPath(dir.file("gone")));  // a table folder that vanishes
    platform.answerOpen(QString::fromStdString(dir.file("gone/horses.csv")));
    // The failed open points into the folder that is about to vanish; the write that follows goes
    // there and reports that it could not save.
    click("openButton");
    ASSERT_EQ(lastMessage(), QStringLiteral("指定したファイルは不適合です。"));
    std::filesystem::remove(fsPath(dir.file("gone")));
    click("writeTableButton");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("保存できませんでした")));
}

namespace {

// The first row, from the top, where the frame's picture differs from the window's ground, at x.
int topLineRow(QWidget* frame, int x)
{
    // Renders the frame as it would be drawn and walks down column x until a pixel differs from
    // the window's ground; -1 if no row differs.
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
    // 20 pixels in from the right edge, away from the caption, so the line's row can be compared
    // with and without a caption.
    const int x = ui().get<CaptionFrame>("editorFrame")->width() - 20;
    const int without = topLineRow(ui().get<CaptionFrame>("editorFrame"), x);
    ASSERT_GE(without, 0);
    enterRaceCard(QStringLiteral("レースA"));
    EXPECT_EQ(topLineRow(ui().get<CaptionFrame>("editorFrame"), x), without);
    EXPECT_EQ(ui().get<CaptionFrame>("editorFrame")->caption(), QStringLiteral("出走表作成"));
    // At x = 12 the caption's first letter must reach within two rows of the bare line, which
    // shows that the caption sits on the line and not below it.
    EXPECT_LT(topLineRow(ui().get<CaptionFrame>("editorFrame"), 12), without + 2);  // the caption's first letter reaches the line
}

// CHANGE replaces an earlier table file of its name without a word, but any other file only when the
// user says so: the race "horses.csv" must not turn the horse table beside it into HTML.
TEST_F(RaceTablesWindowTest, TheTableFileReplacesOnlyATableFileWithoutAsking)
{
    // A CSV file already has the name that the race card's file will take.
    TempDir::write(dir.file("horses.csv"), "\"馬\",\"主\"\r\n");
    enterRaceCard(QStringLiteral("horses.csv"));
    platform.answerMessage(MessageAnswer::No);
    click("writeTableButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("フォルダ「%1」に「horses.csv」という名前のファイルがあります。表のファイルではありません。\n"
                                            "置き換えると、そのファイルの中身は失われます。置き換えますか？")
                                 .arg(shownPath(dir.path())));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultNo);
    // With No the CSV is untouched and no other file appears beside it.
    EXPECT_EQ(TempDir::read(dir.file("horses.csv")), "\"馬\",\"主\"\r\n");
    EXPECT_EQ(dir.entryCount(), 1u);

    platform.answerMessage(MessageAnswer::Yes);
    click("writeTableButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    // The same 19-byte opening as a results file: the CSV has been replaced by a table.
    EXPECT_EQ(written("horses.csv").substr(0, 19), "<TABLE  border=2>\r\n");

    const size_t shown = platform.messages.size();
    click("writeTableButton");  // a table file now: replaced without a question
    // Exactly one new message, 保存しました, so no question was asked this time.
    EXPECT_EQ(platform.messages.size(), shown + 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
}

// The race name names a file: the box takes no control character, so no name runs across two lines.
TEST_F(RaceTablesWindowTest, TheRaceNameTakesNoControlCharacters)
{
    const int beeps = platform.beeps;
    // Newline and tab are each refused with a beep, which gives two beeps, and the name is kept
    // without them.
    enterRaceCard(QStringLiteral("レース\nA\t名"));
    EXPECT_EQ(platform.beeps, beeps + 2);
    EXPECT_EQ(ui().label("tableNameBanner")->text(), QStringLiteral("レースA名"));
}

// Names from a runner list go into the published table as text, never as markup.
TEST_F(RaceTablesWindowTest, TextFromARunnerListNeverBecomesMarkup)
{
    // A list of 13-field rows: the first carries a <b> tag in its first field, the second a script
    // tag as the horse name followed by 12 empty fields, and 29 empty rows follow.
    std::string list = "\"<b>牧場</b>\",\"h2\",\"h3\"\r\n\"<script>alert(1)</script>\"" + repeat(",\"\"", 12) + "\r\n";
    list += repeat("\"\"" + repeat(",\"\"", 12) + "\r\n", 29);
    TempDir::write(dir.file("list.rq"), list);
    click("listMakingButton");
    platform.answerOpen(QString::fromStdString(dir.file("list.rq")));
    platform.answerMessage(MessageAnswer::No);  // its few UTF-8 kanji read as Shift_JIS too: UTF-8, says the user
    click(runnerUi().button("openButton"));
    click(runnerUi().button("addButton"));
    // An ampersand in the race name must be written as &amp; in the table's title row.
    enterRaceCard(QStringLiteral("R&D"));
    type(ui().edit("sexAgeEdit"), QStringLiteral("牡５"));
    type(ui().edit("horseWeightEdit"), QStringLiteral("480"));
    type(ui().edit("winOddsEdit"), QStringLiteral("3.5"));
    type(ui().combo("jockeyCombo"), QStringLiteral("佐藤"));
    type(ui().combo("conditionCombo"), QStringLiteral("絶好"));
    for (int m = 0; m < 4; ++m)
        choose(markList(m), QStringLiteral("◎"));
    click("registerButton");
    // The list's text reaches the slot as it is; only the written file escapes it.
    ASSERT_EQ(slotName(0)->text(), QStringLiteral("<script>alert(1)</script>"));
    click("writeTableButton");
    const std::string file = written("R&D");
    EXPECT_NE(file.find("<TH colspan=10>R&amp;D</TR>"), std::string::npos) << file;
    EXPECT_NE(file.find("<TD>&lt;script&gt;alert(1)&lt;/script&gt;<TD>"), std::string::npos) << file;
    EXPECT_NE(file.find("<TD>&lt;b&gt;\x96\x71\x8f\xea&lt;/b&gt;</TR>"), std::string::npos) << file;
    // No raw script tag survives anywhere in the file.
    EXPECT_EQ(file.find("<script>"), std::string::npos);
}
