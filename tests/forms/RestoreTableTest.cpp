// A restore brings back the window exactly as it was before the kill: for each table mode and each stage
// of the race, built through the window as a user builds it, the working state goes through the recovery
// file's bytes into a fresh main window, restored as the program's start restores it (the work, then the
// window shown), and every control of the two windows shows the same, enabled or not.
#include "core/recovery/Recovery.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowState.h"

#include <filesystem>
#include <functional>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Each entry of the stage table drives a fresh main window through one user path by way of the
// fixture's helpers: registering two runners, confirming a winner and one finisher, or opening
// list making. The loop then snapshots that window's controls, sends its working state through the
// recovery encoder and decoder, restores the decoded state into a second window, and compares the
// two snapshots and states. The second test encodes a state whose race card is not yet written. It
// restores that state in a new window and checks that CHANGE there writes the same bytes that the
// first window wrote.
class RestoreTableTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Set after the base SetUp so the program directory points at the temporary folder; the
        // second test reads the race card that CHANGE writes from dir.file("みなと特別"), so the
        // written file must land there.
        platform.programDir = QString::fromStdString(dir.path());
    }

    // Two runners of a race card, each with its marks chosen in the lists.
    void registerTwo()
    {
        fillHorse(QStringLiteral("アルファ"), 1);
        click("registerButton");
        fillHorse(QStringLiteral("ベータ"), 2, QStringLiteral("○▲△－ "));
        click("registerButton");
    }
    void winnerAndFinisher()
    {
        // The winner is confirmed first, then a second horse is filled with a margin and points
        // and confirmed, leaving a results stage that holds finishers beyond the winner.
        confirmWinner(QStringLiteral("アルファ"), 1);
        fillHorse(QStringLiteral("ベータ"), 2);
        type(ui().combo("marginCombo"), QStringLiteral("クビ"));
        type(ui().edit("pointsEdit"), QStringLiteral("6"));
        click("confirmButton");
    }
    void listMaking()
    {
        click("listMakingButton");
    }

    TempDir dir;
};

// The name labels the stage in SCOPED_TRACE and in the failure message. The build step runs
// against whatever window the fixture holds when it is called.
struct Stage {
    const char* name;
    std::function<void()> build;
};

}  // namespace

TEST_F(RestoreTableTest, EveryModeAndStageComesBackAsItWas)
{
    // Stages only describe actions; none of them runs until the loop has made a fresh window for
    // it, so the order of entries does not matter.
    const Stage stages[] = {
        {"idle", [] {}},
        {"idle, a horse in the editor", [this] { fillHorse(QStringLiteral("アルファ"), 3); }},
        {"idle, twelve runners", [this] { click("twelveRunnersButton"); }},
        {"idle, sixteen runners, a name typed into a slot",
         [this] {
             click("sixteenRunnersButton");
             type(slotName(4), QStringLiteral("手入力"));
         }},
        {"race card, no runner", [this] { enterRaceCard(); }},
        {"race card, runners",
         [this] {
             enterRaceCard();
             registerTwo();
         }},
        {"race card, runners, twelve",
         [this] {
             enterRaceCard();
             registerTwo();
             click("twelveRunnersButton");
         }},
        {"race card, runners, sixteen after twelve",
         [this] {
             enterRaceCard();
             registerTwo();
             click("twelveRunnersButton");
             click("sixteenRunnersButton");
         }},
        {"race card, All -- ticked",
         [this] {
             enterRaceCard();
             registerTwo();
             click(ui().check("allDashesCheck"));
         }},
        {"race card, written by CHANGE",
         [this] {
             enterRaceCard();
             registerTwo();
             click("writeTableButton");
         }},
        {"race card, after list making",
         [this] {
             listMaking();
             enterRaceCard();
         }},
        {"race card, after results with the winner in",
         [this] {
             enterResults();
             confirmWinner(QStringLiteral("アルファ"), 1);
             enterRaceCard(QStringLiteral("次"));
         }},
        {"race card, after twelve runners in results",
         [this] {
             enterResults();
             click("twelveRunnersButton");
             enterRaceCard();
         }},
        {"results, no runner", [this] { enterResults(); }},
        {"results, no runner, after a race card",
         [this] {
             enterRaceCard();
             registerTwo();
             enterResults();
         }},
        {"results, times typed, winner awaited",
         [this] {
             enterResults();
             type(ui().edit("timeEdit"), QStringLiteral("1.12.3"));
             type(ui().edit("finalThreeFEdit"), QStringLiteral("35.1"));
             type(ui().combo("marginCombo"), QStringLiteral("ハナ"));
         }},
        {"results, winner in",
         [this] {
             enterResults();
             confirmWinner(QStringLiteral("アルファ"), 1);
         }},
        {"results, finishers in",
         [this] {
             enterResults();
             winnerAndFinisher();
         }},
        {"results, finishers in, twelve",
         [this] {
             enterResults();
             winnerAndFinisher();
             click("twelveRunnersButton");
         }},
        {"results, winner in, eighteen after sixteen",
         [this] {
             enterResults();
             confirmWinner(QStringLiteral("アルファ"), 1);
             click("sixteenRunnersButton");
             click("eighteenRunnersButton");
         }},
        {"results, reset after the finishers",
         [this] {
             enterResults();
             winnerAndFinisher();
             platform.answerMessage(MessageAnswer::Yes);
             click("resetButton");
         }},
        {"results, after list making after a race card",
         [this] {
             enterRaceCard();
             listMaking();
             enterResults();
         }},
        {"list making, from idle", [this] { listMaking(); }},
        {"list making, twice from idle, runner list closed",
         [this] {
             listMaking();
             click(runnerUi().button("closeButton"));
             listMaking();
         }},
        {"list making, after a race card with runners",
         [this] {
             enterRaceCard();
             registerTwo();
             listMaking();
         }},
        {"list making, after results with finishers",
         [this] {
             enterResults();
             winnerAndFinisher();
             listMaking();
         }},
        {"list making, twice after results, twelve runners",
         [this] {
             enterResults();
             listMaking();
             click("twelveRunnersButton");
             listMaking();
         }},
        {"list making, after results then race card refused",
         [this] {
             enterResults();
             listMaking();
             enterRaceCard(QString());  // an empty name: nothing changes but the beep and the message
         }},
        {"race card, a horse found by the search, another record's marks chosen",
         [this] {
             fillHorse(QStringLiteral("アルファ"), 1);
             enterRaceCard();
             recordScrollBar()->setValue(5);
             type(ui().edit("horseNameEdit"), QStringLiteral("ゴバン"));
             recordScrollBar()->setValue(9);
             click("searchButton");
             auto* search = window->horseSearchDialog();
             ASSERT_NE(search, nullptr);
             type(ControlsOf(*search).combo("nameCombo"), QStringLiteral("アルファ"));
             click(ControlsOf(*search).button("searchButton"));
             search->hide();
             choose(markList(1), QStringLiteral("▲"));
             markList(3)->setFocus();  // the first mark current, none chosen
         }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        // Dropping the previous window first means no stage inherits controls, messages or race
        // state from the one before it.
        TearDown();
        // Built with only the fake platform and no recovery session, so encoding below is the only
        // path the state takes to the second window.
        window = std::make_unique<MainWindow>(platform);
        window->showAtStart();
        // Messages raised while showing the window are cleared so the stage starts with an empty
        // log.
        platform.messages.clear();
        stage.build();

        // The snapshot is taken before encoding, so anything the encoder changes in the live
        // window would also show up in the comparison.
        const QStringList before = windowState(*window);
        // Going through the encoded bytes rather than copying the struct means that a field the
        // encoder drops or the decoder misreads makes this stage fail.
        const auto bytes = encodeRecovery(window->workingState());
        ASSERT_TRUE(bytes);
        const auto read = decodeRecovery(*bytes);
        ASSERT_TRUE(read);

        // As the program's start: the window made, the work restored, then the window shown.
        FakePlatform starting;
        MainWindow restored(starting);
        // Restoring before showAtStart follows the program's start order; showing first would
        // exercise a different path, one in which the window is already laid out when the work
        // arrives.
        restored.restoreWorkingState(*read);
        restored.showAtStart();
        const QStringList after = windowState(restored);
        // An empty difference string means every control matched; on failure the text lists what
        // differs, with the stage name added.
        EXPECT_EQ(stateDifferences(before, after), QString()) << stage.name;
        EXPECT_EQ(restored.workingState(), window->workingState());
        // A correct restore must not raise any message, not even the ones that the stage itself
        // may have produced in the first window.
        EXPECT_TRUE(starting.messages.empty());
    }
}

// The bug this mends: a race card with a runner, killed and brought back, is written by CHANGE at once,
// byte for byte as it would have been before the kill.
TEST_F(RestoreTableTest, ARecoveredRaceCardIsWrittenAtOnce)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    fillHorse(QStringLiteral("アルファ"), 1);
    click("registerButton");
    // Encoded before CHANGE is clicked, so the recovered state still carries a registered runner
    // and a race that is not yet written.
    const auto bytes = encodeRecovery(window->workingState());
    ASSERT_TRUE(bytes);
    click("writeTableButton");
    // The bytes of the first write are kept and the file is then removed, so the later comparison
    // proves that the restored window wrote the file again itself.
    const std::string before = TempDir::read(dir.file("みなと特別"));
    std::filesystem::remove(fsPath(dir.file("みなと特別")));

    FakePlatform starting;
    // The same program directory makes the restored window write to the same path that was just
    // read and cleared.
    starting.programDir = platform.programDir;
    MainWindow restored(starting);
    restored.restoreWorkingState(*decodeRecovery(*bytes));
    restored.showAtStart();
    const ControlsOf shown(restored);
    EXPECT_TRUE(shown.button("registerButton")->isEnabled());
    EXPECT_TRUE(shown.button("writeTableButton")->isEnabled());
    // The click goes straight to the restored window's button through QTest, because this window
    // is not the one held by the fixture.
    QTest::mouseClick(shown.button("writeTableButton"), Qt::LeftButton);
    // Exactly one message is expected: the save notice. Any warning or question before it would
    // push the count above one.
    ASSERT_EQ(starting.messages.size(), 1u);
    EXPECT_EQ(starting.messages[0].text, QStringLiteral("保存しました"));
    EXPECT_EQ(TempDir::read(dir.file("みなと特別")), before);
}
