// Nothing typed is lost: the main window keeps a recovery file while anything is unsaved, and a start
// after a kill brings the work back exactly, or sets the file aside.
#include "core/recovery/RecoverySession.h"
#include "forms/main/RecoveryOffer.h"
#include "forms/Messages.h"
#include "forms/CoreText.h"
#include "tests/support/FailingFileOps.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>

#include <filesystem>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class RecoveryWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        platform.programDir = QString::fromStdString(dir.path());
        session = std::move(*RecoverySession::open(dir.file("state"), disk));
        window = std::make_unique<MainWindow>(platform, systemFileOps(), session.get());
        window->showAtStart();
    }
    void TearDown() override
    {
        window.reset();  // before the session it writes to
        MainWindowTest::TearDown();
    }

    // What this copy's recovery file holds once the window has handed over its last change.
    std::optional<WorkingState> kept()
    {
        EXPECT_TRUE(session->flush());
        const auto state = loadRecovery(session->recoveryPath());
        return state ? std::optional<WorkingState>(*state) : std::nullopt;
    }

    // A race card of two runners and the first record's fields, as a user builds them.
    void buildSomeWork()
    {
        type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
        type(ui().edit("ownerNameEdit"), QStringLiteral("やまだ"));
        type(ui().edit("sexAgeEdit"), QStringLiteral("牝４"));
        type(ui().edit("horseWeightEdit"), QStringLiteral("480"));
        type(ui().edit("winOddsEdit"), QStringLiteral("3.5"));
        type(ui().combo("jockeyCombo"), QStringLiteral("佐藤"));
        type(ui().combo("conditionCombo"), QStringLiteral("絶好"));
        for (int m = 0; m < 5; ++m)
            choose(markList(m), QStringLiteral("○"));
        enterRaceCard(QStringLiteral("みなと特別"));
        click("registerButton");
        slotName(3)->setText(QStringLiteral("手入力"));
        click("twelveRunnersButton");
        recordScrollBar()->setValue(7);
        type(ui().edit("horseNameEdit"), QStringLiteral("ナナバン"));
        click(ui().check("allDashesCheck"));
    }

    TempDir dir;
    FillingDisk disk;  // the recovery file's disk
    std::unique_ptr<RecoverySession> session;
};

}  // namespace

// The file follows the work within about a second, lives exactly as long as something is unsaved, and a
// proper end takes it away.
TEST_F(RecoveryWindowTest, KeepsTheFileExactlyWhileAnythingIsUnsaved)
{
    EXPECT_FALSE(kept());
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    QTest::qWait(1300);  // no save, no question: the second passes
    const auto first = kept();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->table.record(1)[HorseField::horseName], "ハルモナ");

    platform.answerSave(QString::fromStdString(dir.file("horses.csv")));
    click("saveButton");
    window->keepRecoveryNow();
    EXPECT_FALSE(kept());  // saved: nothing to keep

    enterRaceCard(QStringLiteral("レースA"));
    window->keepRecoveryNow();
    ASSERT_TRUE(kept());  // a race being built is unsaved until CHANGE writes it
    EXPECT_EQ(kept()->race.raceCardFileName, "レースA");
    click("writeTableButton");
    window->keepRecoveryNow();
    EXPECT_FALSE(kept());

    type(ui().edit("horseNameEdit"), QStringLiteral("ベツ"));
    window->keepRecoveryNow();
    ASSERT_TRUE(kept());
    platform.answerMessage(MessageAnswer::Yes);
    click("exitButton");  // leaving by the program's own question: nothing asked next time
    EXPECT_TRUE(std::filesystem::is_empty(fsPath(dir.file("state"))));
}

// The state brought back is the state that was on screen: the table, the record shown, the race, its
// slots and boxes, and the layout of the window; and it is marked as not saved.
TEST_F(RecoveryWindowTest, BringsBackExactlyWhatWasOnScreen)
{
    buildSomeWork();
    const WorkingState state = window->workingState();
    ASSERT_EQ(state.race.raceSlots.name(1), "ハルモナ");

    FakePlatform other;
    MainWindow restored(other);
    restored.showAtStart();
    restored.restoreWorkingState(state);
    EXPECT_EQ(restored.workingState(), state);
    EXPECT_TRUE(restored.hasUnsavedChanges());
    EXPECT_TRUE(restored.hasUnwrittenRace());
    const ControlsOf shown(restored);
    EXPECT_EQ(shown.edit("horseNameEdit")->text(), QStringLiteral("ナナバン"));
    EXPECT_EQ(shown.label("recordCounter")->text(), QStringLiteral(" 7/ 80"));
    EXPECT_EQ(shown.label("tableNameBanner")->text(), QStringLiteral("みなと特別"));
    EXPECT_EQ(shown.get<CaptionFrame>("editorFrame")->caption(), QStringLiteral("出走表作成"));
    EXPECT_EQ(shown.edit("slotNameEdits", 3)->text(), QStringLiteral("手入力"));
    EXPECT_FALSE(shown.edit("slotNameEdits", 12)->isVisible());
    EXPECT_FALSE(shown.list("markLists", 4)->isVisible());
    EXPECT_TRUE(shown.check("allDashesCheck")->isChecked());
    EXPECT_EQ(shown.label("markLabels", 0)->text(), QStringLiteral("－"));
    EXPECT_TRUE(shown.button("registerButton")->isEnabled());
    EXPECT_TRUE(other.messages.empty());
}

// At the start, work a killed copy left is offered first: Yes brings it back and this copy keeps it from
// then on; No sets the file aside and says where; a file that cannot be trusted is reported and set
// aside, never trusted.
TEST_F(RecoveryWindowTest, TheNextStartOffersWhatAKilledCopyLeft)
{
    buildSomeWork();
    const WorkingState left = window->workingState();
    window->keepRecoveryNow();
    ASSERT_TRUE(session->flush());
    const std::string leftPath = session->recoveryPath();
    window.reset();
    session.reset();  // as a kill ends it: its file stays, its lock goes

    auto next = std::move(*RecoverySession::open(dir.file("state")));
    FakePlatform starting;
    auto againWindow = std::make_unique<MainWindow>(starting, systemFileOps(), next.get());
    MainWindow& again = *againWindow;
    starting.answerMessage(MessageAnswer::Yes);
    offerLeftBehindWork(starting, *next, [&again](const WorkingState& state) { again.restoreWorkingState(state); });
    ASSERT_EQ(starting.messages.size(), 1u);
    EXPECT_TRUE(starting.messages[0].text.startsWith(QStringLiteral("ハルモナは前回、保存されていない作業を残したまま終わりました。")));
    EXPECT_TRUE(starting.messages[0].text.contains(QStringLiteral("（まだ保存していない表）")));
    EXPECT_EQ(starting.messages[0].buttons, MessageButtons::YesNoDefaultYes);
    EXPECT_EQ(again.workingState(), left);
    EXPECT_FALSE(std::filesystem::exists(fsPath(leftPath)));
    EXPECT_EQ(*loadRecovery(next->recoveryPath()), left);  // kept by this copy now

    // Killed again; this time the work is declined, then a damaged file is met.
    againWindow.reset();
    next.reset();
    auto third = std::move(*RecoverySession::open(dir.file("state")));
    TempDir::write(dir.file("state/0123456789abcdef.recovery"), "\"harmona-recovery\",\"1\",\"cut");
    FakePlatform declining;
    MainWindow fresh(declining, systemFileOps(), third.get());
    declining.answerMessage(MessageAnswer::No);
    offerLeftBehindWork(declining, *third, [&fresh](const WorkingState& state) { fresh.restoreWorkingState(state); });
    ASSERT_EQ(declining.messages.size(), 3u);
    std::vector<QString> texts;
    for (const auto& m : declining.messages)
        texts.push_back(m.text);
    const auto declined = std::find_if(texts.begin(), texts.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("前回の作業は元に戻しませんでした。"));
    });
    const auto damaged = std::find_if(texts.begin(), texts.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("前回の作業の復元ファイルは使えません（壊れています）。"));
    });
    ASSERT_NE(declined, texts.end());
    ASSERT_NE(damaged, texts.end());
    const QString asidePath = declined->section(QLatin1Char('\n'), -1);
    EXPECT_EQ(*loadRecovery(asidePath.toStdString()), left);  // still there, to be put back by hand
    EXPECT_EQ(fresh.workingState().table, HorseTable{});
    EXPECT_EQ(third->takeLeftBehind(), nullptr);
}

// A recovery file that cannot be written (a full disk) is said once, in plain words, however much is typed
// after it; the writing goes on, and the user is told when the work is kept again.
TEST_F(RecoveryWindowTest, SaysOnceWhenTheWorkIsNotKeptAndWhenItIsAgain)
{
    auto typeAndKeep = [&](const QString& name) {
        type(ui().edit("horseNameEdit"), name);
        window->keepRecoveryNow();
        session->flush();
        QCoreApplication::processEvents();  // the writing thread's word reaches the window
    };
    disk.full = true;
    for (const QString& name : {QStringLiteral("ハ"), QStringLiteral("ハル"), QStringLiteral("ハルモ")})
        typeAndKeep(name);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("作業を守る復元ファイルを書けなくなりました（フォルダ「%1」: ディスクの空き容量が足りません。）。\n"
                             "今、異常終了すると、保存していない作業は失われます。\n"
                             "書けるようになるまで書き直しを続け、書けたらお知らせします。")
                  .arg(shownPath(session->folder())));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);

    disk.full = false;
    typeAndKeep(QStringLiteral("ハルモナ"));
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text,
              QStringLiteral("作業を守る復元ファイルを、また書けるようになりました。\n保存していない作業は、また守られています。"));
    ASSERT_TRUE(kept());
    EXPECT_EQ(kept()->table.record(1)[HorseField::horseName], "ハルモナ");
    typeAndKeep(QStringLiteral("ハルモナ２"));
    EXPECT_EQ(platform.messages.size(), 2u);
}
