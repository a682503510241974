// The race history through the windows: a race day recorded by CHANGE and shown on the scoreboard, the
// scoreboard's names, order, removal and ways out, the import of past races, and a history file that
// cannot be used.
#include "core/history/History.h"
#include "forms/RaceHistory.h"
#include "forms/ScoreboardWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <filesystem>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class HistoryWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform.programDir = QString::fromStdString(dir.path());
    }

    void trigger(const char* action) const { window->findChild<QAction*>(QLatin1String(action))->trigger(); }

    // A race day as a user has it: the race card with each runner's five marks, CHANGE; 表組全消去; the
    // results in the order given (the first the winner), CHANGE.
    void raceDay(const QString& race, const QList<std::pair<QString, QString>>& card, const QStringList& order)
    {
        enterRaceCard(race);
        int record = 1;
        for (const auto& [name, marks] : card) {
            fillHorse(name, record++, marks);
            click("registerButton");
        }
        click("writeTableButton");
        ASSERT_EQ(lastMessage(), QStringLiteral("保存しました"));
        platform.answerMessage(MessageAnswer::Yes);
        click("resetButton");
        enterResults(race);
        for (int i = 0; i < order.size(); ++i) {
            if (i == 0) {
                confirmWinner(order[i], 1);
            } else {
                fillHorse(order[i], i + 1);
                ui().combo("marginCombo")->setCurrentIndex(2);  // クビ
                click("confirmButton");
            }
        }
        click("writeTableButton");
    }

    ScoreboardWindow* scoreboard() const { return window->findChild<ScoreboardWindow*>(); }
    ControlsOf board() const { return ControlsOf(*scoreboard()); }
    QTableView* view(std::string_view role) const { return board().get<QTableView>(role); }

    static QStringList rowTexts(const QTableView* view, int row)
    {
        QStringList texts;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            texts << view->model()->index(row, c).data().toString();
        return texts;
    }
    static QStringList headings(const QTableView* view)
    {
        QStringList texts;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            texts << view->model()->headerData(c, Qt::Horizontal).toString();
        return texts;
    }

    std::string historyPath() const { return dir.file(std::string(HistoryFileName)); }

    TempDir dir;
};

}  // namespace

TEST_F(HistoryWindowTest, ARaceDayIsRecordedByChangeAndShownOnTheScoreboard)
{
    raceDay(QStringLiteral("みなと特別"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ")});
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));  // recorded without a word
    ASSERT_TRUE(std::filesystem::exists(historyPath()));

    trigger("scoreboardAction");
    ASSERT_NE(scoreboard(), nullptr);
    EXPECT_TRUE(scoreboard()->isVisible());
    const QTableView* scores = view("scoreboardView");
    EXPECT_EQ(headings(scores), QStringList({"予想", "印", "頭数", "1着", "2着", "3着", "着外", "勝率", "連対率", "複勝率", "単勝回収率", "複勝回収率"}));
    EXPECT_EQ(rowTexts(scores, 0), QStringList({"予想1", "◎", "1", "1", "0", "0", "0", "100.0%", "100.0%", "100.0%", "350.0%", ""}));
    EXPECT_EQ(rowTexts(scores, 1), QStringList({"予想1", "○", "1", "0", "1", "0", "0", "0.0%", "100.0%", "100.0%", "0.0%", ""}));
    EXPECT_EQ(rowTexts(scores, 4), QStringList({"予想2", "◎", "1", "0", "1", "0", "0", "0.0%", "100.0%", "100.0%", "0.0%", ""}));
    EXPECT_EQ(board().label("raceCountLabel")->text(), QStringLiteral("1 レース"));

    const QTableView* races = view("raceListView");
    ASSERT_EQ(races->model()->rowCount(), 1);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(rowTexts(races, 0), QStringList({today, "みなと特別", "2頭", "アオイ", "アオイ（1着）", "ベニ（2着）", "", "", ""}));

    // Written again the same day after a correction, the race is replaced, and the open scoreboard follows.
    click("writeTableButton");
    EXPECT_EQ(races->model()->rowCount(), 1);
}

TEST_F(HistoryWindowTest, ResultsWithoutTheirRaceCardAreNotRecordedAndOpenNothing)
{
    enterResults(QStringLiteral("みなと特別"));
    confirmWinner(QStringLiteral("アオイ"), 1);
    click("writeTableButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    EXPECT_FALSE(std::filesystem::exists(historyPath()));
}

TEST_F(HistoryWindowTest, ARaceThatCannotBeRecordedSaysWhy)
{
    // The results made without 表組全消去 after the race card: the race card's rows are in the results.
    enterRaceCard(QStringLiteral("みなと特別"));
    fillHorse(QStringLiteral("アオイ"), 1, QStringLiteral("◎○▲△ "));  // the fifth predictor gave none
    click("registerButton");
    click("writeTableButton");
    enterResults(QStringLiteral("みなと特別"));
    click("writeTableButton");
    EXPECT_EQ(platform.messages.back().text,
              QStringLiteral("「みなと特別」を成績に記録できませんでした。\n結果表：出走表の行が混じっています（表組全消去をせずに作った表です）"
                             "\n\n結果表は書き出してあります。成績に記録するには、問題が解消した後で、もう一度 CHANGE で結果表を書き出して下さい。"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    EXPECT_EQ(platform.messages[platform.messages.size() - 2].text, QStringLiteral("保存しました"));

    // Made again as it should be, it is recorded, with no mark of the fifth predictor.
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    confirmWinner(QStringLiteral("アオイ"), 1);
    click("writeTableButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    const auto race = History::open(historyPath())->races({})->front();
    EXPECT_EQ(race.choices[0].horse, "アオイ");
    EXPECT_EQ(race.choices[4].horse, "");
}

TEST_F(HistoryWindowTest, NamesOrderRemovalAndTheWaysOutOfTheScoreboard)
{
    raceDay(QStringLiteral("すみれ賞"), {{QStringLiteral("ミドリ"), QStringLiteral("◎◎○▲－")}, {QStringLiteral("モモ"), QStringLiteral("○▲◎◎－")}},
            {QStringLiteral("モモ"), QStringLiteral("ミドリ")});
    trigger("scoreboardAction");
    ASSERT_NE(scoreboard(), nullptr);

    // A predictor's name shows in place of 予想1 and is there the next time the history is opened.
    QLineEdit* name = board().edit("predictorNameEdits", 0);
    type(name, QStringLiteral("本紙"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0).first(), QStringLiteral("本紙"));
    EXPECT_EQ(headings(view("raceListView"))[4], QStringLiteral("本紙の◎"));
    EXPECT_EQ(History::open(historyPath())->predictorNames()->at(0), "本紙");

    // Sorted by the win return, highest first: ○ of predictor 1 and ◎ of predictor 3 and 4 won at 3.5.
    QComboBox* sort = board().combo("sortCombo");
    sort->setCurrentText(QStringLiteral("単勝回収率の高い順"));
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0)[10], QStringLiteral("350.0%"));
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0).mid(0, 2), QStringList({"本紙", "○"}));
    // A click on a heading sorts by it, highest first, and 並べ替え follows; a second click turns the
    // order round, which 並べ替え names while it lasts.
    QHeaderView* heading = view("scoreboardView")->horizontalHeader();
    const auto clickHeading = [heading](int column) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2, heading->height() / 2));
    };
    clickHeading(2);
    EXPECT_EQ(sort->currentText(), QStringLiteral("頭数の多い順"));
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0).mid(1, 2), QStringList({"－", "2"}));  // 予想5 gave － to both
    const int items = sort->count();
    clickHeading(2);
    EXPECT_EQ(sort->currentText(), QStringLiteral("頭数の少ない順"));
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0)[2], QStringLiteral("0"));
    clickHeading(0);
    EXPECT_EQ(sort->currentText(), QStringLiteral("予想と印の順"));
    EXPECT_EQ(sort->count(), items);
    sort->setCurrentText(QStringLiteral("単勝回収率の高い順"));

    // The scoreboard leaves the program as the race tables do, in the order shown.
    click(board().button("copyButton"));
    EXPECT_TRUE(platform.clipboardText.startsWith(QStringLiteral("予想成績　全期間　1 レース")));
    EXPECT_TRUE(platform.clipboardText.contains(QStringLiteral("\n本紙\t○\t1\t1\t0\t0\t0\t100.0%\t100.0%\t100.0%\t350.0%\t\n")));
    EXPECT_TRUE(platform.clipboardHtml.startsWith(QStringLiteral("<table")));
    platform.answerSave(QString::fromStdString(dir.file("成績.png")));
    click(board().button("pictureButton"));
    EXPECT_EQ(platform.saveDialogs.back().initialName, QStringLiteral("予想成績.png"));
    EXPECT_EQ(TempDir::read(dir.file("成績.png")).substr(1, 3), "PNG");
    platform.answerSave(QString::fromStdString(dir.file("成績.html")));
    click(board().button("pageButton"));
    EXPECT_EQ(platform.saveDialogs.back().initialName, QStringLiteral("予想成績.html"));
    EXPECT_NE(TempDir::read(dir.file("成績.html")).find("<title>予想成績</title>"), std::string::npos);

    // A race is removed only when the user says so.
    QTableView* races = view("raceListView");
    races->setFocus();
    races->setCurrentIndex(races->model()->index(0, 0));
    platform.answerMessage(MessageAnswer::No);
    QTest::keyClick(races, Qt::Key_Delete);
    EXPECT_TRUE(platform.messages.back().text.contains(QStringLiteral("「すみれ賞」を成績から削除しますか？")));
    EXPECT_EQ(races->model()->rowCount(), 1);
    platform.answerMessage(MessageAnswer::Yes);
    click(board().button("removeRaceButton"));
    EXPECT_EQ(races->model()->rowCount(), 0);
    EXPECT_EQ(board().label("raceCountLabel")->text(), QStringLiteral("0 レース"));
    EXPECT_TRUE(History::open(historyPath())->races({})->empty());
}

TEST_F(HistoryWindowTest, PastRacesAreImportedFromTheProgramsFolder)
{
    for (const FixtureRace& race : fixtureRaces()) {
        if (race.day.starts_with("2025"))
            continue;  // one みなと特別 in a folder
        TempDir::write(dir.file(race.name), raceCardBytes(race.name, race.card));
        TempDir::write(dir.file(race.name + "結果"), resultsBytes(race.name, race.results));
    }
    TempDir::write(dir.file("ひとり"), raceCardBytes("ひとり", {{"アオイ", ""}}));
    trigger("importAction");
    EXPECT_EQ(lastMessage(), QStringLiteral("2 レースを成績に記録しました。\n\n次の 1 件は取り込みませんでした。\n・ひとり　結果表がありません"));
    trigger("scoreboardAction");
    EXPECT_EQ(view("raceListView")->model()->rowCount(), 2);
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0), QStringList({"予想1", "◎", "2", "1", "1", "0", "0", "50.0%", "100.0%", "100.0%", "390.0%", ""}));

    // Again, after one race was removed: nothing counted twice, the removed race not brought back.
    QTableView* races = view("raceListView");
    races->setCurrentIndex(races->model()->index(0, 0));
    platform.answerMessage(MessageAnswer::Yes);
    click(board().button("removeRaceButton"));
    trigger("importAction");
    EXPECT_EQ(lastMessage(), QStringLiteral("0 レースを成績に記録しました。\n1 レースは記録済みで、変わりはありません。\n"
                                            "1 レースは成績から削除したレースのため、記録していません。\n\n"
                                            "次の 1 件は取り込みませんでした。\n・ひとり　結果表がありません"));
    EXPECT_EQ(races->model()->rowCount(), 1);
}

TEST_F(HistoryWindowTest, AHistoryFileThatCannotBeUsedIsReportedAndLeftAsItIs)
{
    TempDir::write(historyPath(), "メモ\n");
    trigger("scoreboardAction");
    EXPECT_EQ(scoreboard(), nullptr);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("このプログラムの成績の記録ファイルではないため、使えません。\nファイルには手を付けていません。")));
    EXPECT_EQ(TempDir::read(historyPath()), "メモ\n");

    // A race day all the same: the results are written, and the message says the race is not recorded
    // and how to record it later.
    raceDay(QStringLiteral("みなと特別"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}}, {QStringLiteral("アオイ")});
    EXPECT_EQ(platform.messages[platform.messages.size() - 2].text, QStringLiteral("保存しました"));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("「みなと特別」を成績に記録できませんでした。\n「")));
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("結果表は書き出してあります。成績に記録するには、問題が解消した後で、もう一度 CHANGE で結果表を書き出して下さい。")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("みなと特別結果")));
    EXPECT_EQ(TempDir::read(historyPath()), "メモ\n");
}

TEST_F(HistoryWindowTest, TheScoreboardIsWorkedByKeyboardAlone)
{
    trigger("scoreboardAction");
    ASSERT_NE(scoreboard(), nullptr);
    scoreboard()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scoreboard()));
    board().combo("periodCombo")->setFocus();
    // Tab visits every control that takes input once, in reading order.
    QStringList visited;
    for (int i = 0; i < 17; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, QStringList({"periodCombo", "raceNameFilterEdit", "predictorNameEdit1", "predictorNameEdit2",
                                    "predictorNameEdit3", "predictorNameEdit4", "predictorNameEdit5", "sortCombo",
                                    "figureTabs", "scoreboardView", "copyButton", "pictureButton", "pageButton",
                                    "blogButton", "raceListView", "periodCombo", "raceNameFilterEdit"}));
    // The tab bar's arrows choose the page, whose table or chart Tab goes to next.
    auto* tabs = board().get<QTabBar>("figureTabs");
    for (const char* page : {"ticketsView", "returnChart"}) {
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        QTest::keyClick(tabs, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(page));
    }
    // The dates take part once a range is chosen.
    board().combo("periodCombo")->setCurrentIndex(3);
    EXPECT_TRUE(board().get<QWidget>("fromDateEdit")->isEnabled());
    QTest::keyClick(scoreboard(), Qt::Key_Escape);
    EXPECT_FALSE(scoreboard()->isVisible());
}

// The date boxes show the days the period covers, and a range given backwards counts the same races.
TEST_F(HistoryWindowTest, TheDateBoxesShowThePeriodsDays)
{
    {
        auto history = History::open(historyPath());
        ASSERT_TRUE(history);
        for (const FixtureRace& fixture : fixtureRaces()) {
            auto race = readRacePair(raceCardBytes(fixture.name, fixture.card), resultsBytes(fixture.name, fixture.results));
            ASSERT_TRUE(race);
            race->day = fixture.day;  // 2026-04-05, 2026-05-10, 2025-04-06
            ASSERT_TRUE(history->record(*race));
        }
    }
    RaceHistory history(platform, nullptr);
    ASSERT_TRUE(history.open());
    ScoreboardWindow board(platform, systemFileOps(), history, nullptr, [] { return QDate(2026, 6, 20); });
    const ControlsOf controls(board);
    auto* period = controls.combo("periodCombo");
    auto* from = controls.get<QDateEdit>("fromDateEdit");
    auto* to = controls.get<QDateEdit>("toDateEdit");
    const auto shown = [&] { return from->date().toString(Qt::ISODate) + "～" + to->date().toString(Qt::ISODate); };
    const struct {
        int period;
        QString days;
        QString races;
    } cases[] = {
        {0, "2025-04-06～2026-05-10", "3 レース"},
        {1, "2026-01-01～2026-12-31", "2 レース"},
        {2, "2026-03-20～2026-06-20", "2 レース"},
    };
    for (const auto& c : cases) {
        period->setCurrentIndex(c.period);
        EXPECT_EQ(shown(), c.days) << c.period;
        EXPECT_FALSE(from->isEnabled());
        EXPECT_EQ(controls.label("raceCountLabel")->text(), c.races) << c.period;
    }
    period->setCurrentIndex(3);  // a range starts from the days shown
    EXPECT_EQ(shown(), "2026-03-20～2026-06-20");
    from->setDate(QDate(2026, 5, 1));
    to->setDate(QDate(2025, 1, 1));
    EXPECT_EQ(controls.label("raceCountLabel")->text(), QStringLiteral("2 レース"));
    EXPECT_EQ(shown(), "2026-05-01～2025-01-01");  // as typed: the user's own boxes are not changed
}

// The scoreboard follows the history whoever changes it: shown, at once; hidden, when it is shown again.
TEST_F(HistoryWindowTest, TheScoreboardFollowsTheHistoryShownOrHidden)
{
    trigger("scoreboardAction");
    ASSERT_NE(scoreboard(), nullptr);
    const QTableView* races = view("raceListView");
    EXPECT_EQ(races->model()->rowCount(), 0);

    raceDay(QStringLiteral("みなと特別"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}}, {QStringLiteral("アオイ")});
    EXPECT_EQ(races->model()->rowCount(), 1);
    EXPECT_EQ(board().label("raceCountLabel")->text(), QStringLiteral("1 レース"));

    QTest::keyClick(scoreboard(), Qt::Key_Escape);
    ASSERT_FALSE(scoreboard()->isVisible());
    const FixtureRace past = fixtureRaces()[2];
    TempDir::write(dir.file("昔のレース"), raceCardBytes("昔のレース", past.card));
    TempDir::write(dir.file("昔のレース結果"), resultsBytes("昔のレース", past.results));
    trigger("importAction");
    ASSERT_TRUE(lastMessage().startsWith(QStringLiteral("1 レースを成績に記録しました。")));
    trigger("scoreboardAction");
    EXPECT_EQ(races->model()->rowCount(), 2);
    EXPECT_EQ(board().label("raceCountLabel")->text(), QStringLiteral("2 レース"));
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0).mid(0, 4), QStringList({"予想1", "◎", "2", "2"}));
}

// A long list reads its rows a block at a time as they are shown: each row is the race the history lists
// there, on either side of a block's edge, with a name filter too.
TEST_F(HistoryWindowTest, ALongRaceListShowsEveryRaceInItsPlace)
{
    {
        auto history = History::open(historyPath());
        ASSERT_TRUE(history);
        const FixtureRace fixture = fixtureRaces()[0];
        auto race = readRacePair(raceCardBytes(fixture.name, fixture.card), resultsBytes(fixture.name, fixture.results));
        ASSERT_TRUE(race);
        auto batch = history->batch();
        for (int i = 0; i < 450; ++i) {
            race->name = "レース" + std::to_string(i % 150);
            race->day = std::to_string(2000 + i / 336) + "-" + (i / 28 % 12 < 9 ? "0" : "") + std::to_string(i / 28 % 12 + 1) +
                        "-" + (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1);
            race->runners[0].winPayout = 100 + i;
            ASSERT_TRUE(history->record(*race));
        }
        ASSERT_TRUE(batch->commit());
    }
    trigger("scoreboardAction");
    ASSERT_NE(scoreboard(), nullptr);
    auto history = History::open(historyPath());
    for (const QString& name : {QString(), QStringLiteral("レース1")}) {
        SCOPED_TRACE(name.toStdString());
        QLineEdit* filter = board().edit("raceNameFilterEdit");
        filter->setText(name);
        QTest::keyClick(filter, Qt::Key_Return);
        const auto listed = history->races({"", "", name.toStdString()});
        const QTableView* races = view("raceListView");
        ASSERT_EQ(races->model()->rowCount(), int(listed->size()));
        for (int row : {0, 1, 199, 200, 201, 399, 400, int(listed->size()) - 1}) {
            if (row >= int(listed->size()))
                continue;
            const RaceSummary& race = (*listed)[size_t(row)];
            EXPECT_EQ(rowTexts(races, row).mid(0, 2),
                      QStringList({QString::fromStdString(race.day).replace('-', '/'), QString::fromStdString(race.name)}))
                << row;
        }
    }
}
