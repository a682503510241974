// The race history through the windows: a race day recorded by CHANGE and shown on the scoreboard, the
// scoreboard's names, order, removal and ways out, the import of past races, and a history file that
// cannot be used.
#include "core/history/History.h"
#include "forms/history/PayoutsWindow.h"
#include "forms/history/RaceHistory.h"
#include "forms/history/ScoreboardWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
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
    // results in the order given (the first the winner), each behind the one above by クビ or by the
    // margin given (同着 for a dead heat), CHANGE.
    void raceDay(const QString& race, const QList<std::pair<QString, QString>>& card, const QStringList& order,
                 const QStringList& margins = {})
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
                if (i < margins.size() && !margins[i].isEmpty())
                    type(ui().combo("marginCombo"), margins[i]);
                else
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

    PayoutsWindow* payoutsWindow() const { return window->findChild<PayoutsWindow*>(); }
    ControlsOf payouts() const { return ControlsOf(*payoutsWindow()); }
    // The rows of a table as "cell|cell|…", for comparing a whole table at once.
    static QStringList tableTexts(const QTableView* view)
    {
        QStringList rows;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows << rowTexts(view, r).join(QLatin1Char('|'));
        return rows;
    }
    // Opens the box of a cell of a table as a user does (F2), and gives it.
    static QWidget* openCell(QTableView* view, int row, int column)
    {
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        QTest::keyClick(view, Qt::Key_F2);
        return view->indexWidget(at);
    }
    // Types into a cell's box and leaves it with Return.
    static void typeIntoCell(QTableView* view, int row, int column, const QString& text)
    {
        auto* box = qobject_cast<QLineEdit*>(openCell(view, row, column));
        ASSERT_NE(box, nullptr);
        typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The row of the payouts table that lists `kind` and `numbers` ("複勝", "3"), or -1.
    int payoutRow(const QString& kind, const QString& numbers) const
    {
        const QTableView* view = payouts().get<QTableView>("payoutsView");
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            if (rowTexts(view, r).mid(0, 2) == QStringList({kind, numbers}))
                return r;
        }
        return -1;
    }

    TempDir dir;
};

}  // namespace

TEST_F(HistoryWindowTest, ARaceDayIsRecordedByChangeAndShownOnTheScoreboard)
{
    raceDay(QStringLiteral("みなと特別"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ")});
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));  // recorded without a word
    ASSERT_TRUE(std::filesystem::exists(fsPath(historyPath())));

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
    EXPECT_FALSE(std::filesystem::exists(fsPath(historyPath())));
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
    EXPECT_TRUE(std::filesystem::exists(fsPath(dir.file("みなと特別結果"))));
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

// A race day with a dead heat for second: the race CHANGE recorded opens in 払戻金を入力…, its paying
// combinations filled in; what the user types, marks and adds there is kept or refused as it is typed,
// and the scoreboard, the tickets table and the chart show the payouts once saved.
TEST_F(HistoryWindowTest, PayoutsAreEnteredForTheRaceJustRecordedAndShownOnTheScoreboard)
{
    raceDay(QStringLiteral("ぼたん賞"),
            {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")},
             {QStringLiteral("ミドリ"), QStringLiteral("▲△◎○－")}, {QStringLiteral("モモ"), QStringLiteral("△▲○◎－")},
             {QStringLiteral("キイロ"), QStringLiteral("－－－－◎")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ"), QStringLiteral("ミドリ"), QStringLiteral("モモ")},
            {QString(), QString(), QStringLiteral("同着")});
    trigger("scoreboardAction");
    trigger("payoutsAction");
    ASSERT_NE(payoutsWindow(), nullptr);
    EXPECT_TRUE(payoutsWindow()->isVisible());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(payouts().combo("raceCombo")->currentText(), today + QStringLiteral("　ぼたん賞"));

    // The runners by 馬番 with their places, ミドリ sharing second with ベニ; five started, so two places
    // pay 複勝 and the dead heat makes it three horses; 枠連 is not sold to five.
    auto* runners = payouts().get<QTableView>("runnersView");
    EXPECT_EQ(tableTexts(runners), QStringList({"1|アオイ|1着|出走|", "2|ベニ|2着|出走|上の着順と同着",
                                                "3|ミドリ|2着|出走|上の着順と同着", "4|モモ|4着|出走|上の着順と同着",
                                                "5|キイロ|着外|出走|"}));
    EXPECT_EQ(runners->model()->index(2, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(runners->model()->index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    auto* paid = payouts().get<QTableView>("payoutsView");
    const QStringList listed = tableTexts(paid);
    EXPECT_EQ(listed.mid(0, 6), QStringList({"単勝|1||", "複勝|1||", "複勝|2||", "複勝|3||", "馬連|1-2||", "馬連|1-3||"}));
    EXPECT_TRUE(listed.contains(QStringLiteral("馬単|1→2||")) && listed.contains(QStringLiteral("馬単|1→3||")));
    EXPECT_TRUE(listed.contains(QStringLiteral("3連単|1→2→3||")) && listed.contains(QStringLiteral("3連単|1→3→2||")));
    EXPECT_FALSE(listed.join(QLatin1Char(',')).contains(QStringLiteral("枠連")));

    // Amounts take digits alone, a whole number of yen above 0: anything else is refused in the box.
    const int beeps = platform.beeps;
    typeIntoCell(paid, payoutRow(QStringLiteral("単勝"), QStringLiteral("1")), 2, QStringLiteral("03a6.0"));
    EXPECT_EQ(platform.beeps, beeps + 3);  // the 0 in front, the a and the point
    typeIntoCell(paid, payoutRow(QStringLiteral("単勝"), QStringLiteral("1")), 3, QStringLiteral("2"));
    for (const auto& [number, amount] : {std::pair{"1", "150"}, {"2", "200"}, {"3", "220"}})
        typeIntoCell(paid, payoutRow(QStringLiteral("複勝"), QLatin1String(number)), 2, QLatin1String(amount));
    EXPECT_EQ(rowTexts(paid, 0), QStringList({"単勝", "1", "360", "2"}));
    EXPECT_TRUE(payouts().button("saveButton")->isEnabled());

    // キイロ did not start: 取消. Its tickets are refunded, so one with it cannot be added by hand.
    auto* status = qobject_cast<QComboBox*>(openCell(runners, 4, 3));
    ASSERT_NE(status, nullptr);
    status->setCurrentIndex(1);
    QTest::keyClick(status, Qt::Key_Return);
    // The box hands its choice over once the key is handled, and the window shows it once the box is gone.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowTexts(runners, 4), QStringList({"5", "キイロ", "", "取消", ""}));
    payouts().combo("kindCombo")->setCurrentIndex(3);  // 馬連
    type(payouts().edit("numbersEdit"), QStringLiteral("2-5"));
    click(payouts().button("addButton"));
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("出走していない馬（取消・除外）の馬券は返還です。"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    type(payouts().edit("numbersEdit"), QStringLiteral("2-"));
    click(payouts().button("addButton"));
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("馬連の組番を、馬番を - でつないで入力して下さい。"));
    // One added by hand opens for its amount; a combination is removed from the list as the user says.
    type(payouts().edit("numbersEdit"), QStringLiteral("4－2"));
    click(payouts().button("addButton"));
    ASSERT_GE(payoutRow(QStringLiteral("馬連"), QStringLiteral("2-4")), 0);
    EXPECT_EQ(paid->currentIndex().row(), payoutRow(QStringLiteral("馬連"), QStringLiteral("2-4")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    paid->setCurrentIndex(paid->model()->index(payoutRow(QStringLiteral("馬連"), QStringLiteral("1-3")), 0));
    click(payouts().button("removeButton"));
    EXPECT_EQ(payoutRow(QStringLiteral("馬連"), QStringLiteral("1-3")), -1);
    EXPECT_GE(payoutRow(QStringLiteral("馬連"), QStringLiteral("1-2")), 0);

    click(payouts().button("saveButton"));
    EXPECT_FALSE(payouts().button("saveButton")->isEnabled());
    auto race = History::open(historyPath())->race(History::open(historyPath())->raceKeys({})->front().id);
    ASSERT_TRUE(race);
    EXPECT_EQ(race->payouts.size(), 4u);  // the amounts typed; the rest paid nothing that was entered
    EXPECT_EQ(race->runners[4].status, RunnerStatus::scratched);
    EXPECT_EQ(race->runners[2].place, 2);

    // The open scoreboard follows: the 単勝 payout over the odds, 複勝 where it was entered, the scratched
    // ◎ of 予想5 out of every count.
    const QTableView* scores = view("scoreboardView");
    EXPECT_EQ(rowTexts(scores, 0), QStringList({"予想1", "◎", "1", "1", "0", "0", "0", "100.0%", "100.0%", "100.0%", "360.0%", "150.0%"}));
    EXPECT_EQ(rowTexts(scores, 1), QStringList({"予想1", "○", "1", "0", "1", "0", "0", "0.0%", "100.0%", "100.0%", "0.0%", "200.0%"}));
    EXPECT_EQ(rowTexts(scores, 2), QStringList({"予想1", "▲", "1", "0", "1", "0", "0", "0.0%", "100.0%", "100.0%", "0.0%", "220.0%"}));
    EXPECT_EQ(rowTexts(scores, 16), QStringList({"予想5", "◎", "0", "0", "0", "0", "0", "", "", "", "", ""}));
    EXPECT_EQ(board().label("returnBasisLabel")->text(),
              QStringLiteral("単勝回収率は 1 レース、複勝回収率は複勝の払戻金を入力した 1 レースから計算しています。"));
    const QTableView* tickets = view("ticketsView");
    EXPECT_EQ(headings(tickets), QStringList({"予想", "馬券", "レース数", "的中数", "的中率", "回収率"}));
    EXPECT_EQ(rowTexts(tickets, 0), QStringList({"予想1", "単勝◎", "1", "1", "100.0%", "360.0%"}));
    EXPECT_EQ(rowTexts(tickets, 1), QStringList({"予想1", "複勝◎", "1", "1", "100.0%", "150.0%"}));
    auto* tabs = board().get<QTabBar>("figureTabs");
    tabs->setCurrentIndex(2);
    EXPECT_EQ(board().get<QWidget>("returnChart")->accessibleDescription(),
              today + QStringLiteral("～") + today +
                  QStringLiteral("の 1 レースで、予想1の◎は単勝回収率 360.0%、複勝回収率 150.0%。予想2の◎は単勝回収率 0.0%、複勝回収率 200.0%。"
                                 "予想3の◎は単勝回収率 0.0%、複勝回収率 220.0%。予想4の◎は単勝回収率 0.0%、複勝回収率 0.0%。"));
    // The chart leaves as a picture.
    platform.answerSave(QString::fromStdString(dir.file("推移.png")));
    click(board().button("pictureButton"));
    EXPECT_EQ(platform.saveDialogs.back().initialName, QStringLiteral("回収率の推移.png"));
    EXPECT_EQ(TempDir::read(dir.file("推移.png")).substr(1, 3), "PNG");
    EXPECT_FALSE(board().button("copyButton")->isEnabled());
    tabs->setCurrentIndex(1);
    click(board().button("copyButton"));
    EXPECT_TRUE(platform.clipboardText.startsWith(QStringLiteral("馬券の成績　全期間　1 レース")));
    EXPECT_TRUE(platform.clipboardText.contains(QStringLiteral("\n予想1\t単勝◎\t1\t1\t100.0%\t360.0%\n")));
}

// Whether ミドリ shares second is the user's to say; a change not saved is asked about before it is lost;
// the scoreboard's race list opens the race chosen there.
TEST_F(HistoryWindowTest, ADeadHeatIsMarkedInThePayoutsWindowAndUnsavedChangesAreAskedAbout)
{
    raceDay(QStringLiteral("ぼたん賞"),
            {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")},
             {QStringLiteral("ミドリ"), QStringLiteral("▲△◎○－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ"), QStringLiteral("ミドリ")});
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    raceDay(QStringLiteral("すみれ賞"), {{QStringLiteral("モモ"), QStringLiteral("◎○▲△－")}}, {QStringLiteral("モモ")});
    trigger("scoreboardAction");
    QTableView* races = view("raceListView");
    ASSERT_EQ(races->model()->rowCount(), 2);
    const int botan = rowTexts(races, 0)[1] == QStringLiteral("ぼたん賞") ? 0 : 1;
    races->setCurrentIndex(races->model()->index(botan, 0));
    click(board().button("payoutsButton"));
    ASSERT_NE(payoutsWindow(), nullptr);
    EXPECT_TRUE(payouts().combo("raceCombo")->currentText().endsWith(QStringLiteral("ぼたん賞")));

    auto* runners = payouts().get<QTableView>("runnersView");
    EXPECT_EQ(rowTexts(runners, 2).mid(2, 1), QStringList({"3着"}));
    EXPECT_EQ(payoutRow(QStringLiteral("複勝"), QStringLiteral("3")), -1);
    runners->setFocus();
    runners->setCurrentIndex(runners->model()->index(2, 4));
    QTest::keyClick(runners, Qt::Key_Space);
    EXPECT_EQ(rowTexts(runners, 2).mid(2, 1), QStringList({"2着"}));
    EXPECT_GE(payoutRow(QStringLiteral("複勝"), QStringLiteral("3")), 0);
    EXPECT_GE(payoutRow(QStringLiteral("馬単"), QStringLiteral("1→3")), 0);
    EXPECT_TRUE(payouts().button("saveButton")->isEnabled());

    // Closed without saving: the user is asked, says no, and the history keeps the race as it was.
    platform.answerMessage(MessageAnswer::No);
    QTest::keyClick(payoutsWindow(), Qt::Key_Escape);
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("「ぼたん賞」の払戻金の変更を保存しますか？"));
    EXPECT_FALSE(payoutsWindow()->isVisible());
    // Opened again, it shows what the history has; a change saved on the question is kept.
    click(board().button("payoutsButton"));
    EXPECT_EQ(rowTexts(runners, 2).mid(2, 1), QStringList({"3着"}));
    runners->setFocus();
    runners->setCurrentIndex(runners->model()->index(2, 4));
    QTest::keyClick(runners, Qt::Key_Space);
    typeIntoCell(payouts().get<QTableView>("payoutsView"), payoutRow(QStringLiteral("複勝"), QStringLiteral("3")), 2,
                 QStringLiteral("130"));
    platform.answerMessage(MessageAnswer::Yes);
    payoutsWindow()->close();
    auto history = History::open(historyPath());
    const auto keys = history->raceKeys({});
    ASSERT_TRUE(keys);
    for (const RaceKey& key : *keys) {
        const auto race = history->race(key.id);
        if (race->name != "ぼたん賞")
            continue;
        EXPECT_EQ(race->runners[2].place, 2);
        ASSERT_EQ(race->payouts.size(), 1u);
        EXPECT_EQ(race->payouts[0].amount, 130);
    }
}

// 払戻金を取り込む… reads the file the user chooses and says which lines it did not use, and why.
TEST_F(HistoryWindowTest, PayoutsAreImportedFromAFileWithTheLinesNotUsedListed)
{
    raceDay(QStringLiteral("ぼたん賞"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ")});
    const std::string day = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    TempDir::write(dir.file("払戻金.csv"), "\xEF\xBB\xBF日付,レース名,券種,組番,払戻金,人気\n" + day + ",ぼたん賞,単勝,1,\"1,360円\",1\n" + day +
                                               ",ぼたん賞,単勝,2,500,\n" + day + ",さくら賞,単勝,1,100,\n" + day + ",ぼたん賞,複勝,1,110,\n");
    platform.answerOpen(QString::fromStdString(dir.file("払戻金.csv")));
    trigger("payoutImportAction");
    EXPECT_EQ(lastMessage(), QStringLiteral("1 レースの払戻金を記録しました（2 件）。\n\n次の 2 行は使いませんでした。\n"
                                            "・3 行目　記録した着順では的中しない組番です\n"
                                            "・4 行目　この日にこの名前のレースは記録されていません"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::None);
    trigger("scoreboardAction");
    EXPECT_EQ(rowTexts(view("scoreboardView"), 0).mid(10), QStringList({"1360.0%", "110.0%"}));

    // A file that is not a payouts file is refused whole.
    TempDir::write(dir.file("メモ.csv"), "メモ\n");
    platform.answerOpen(QString::fromStdString(dir.file("メモ.csv")));
    trigger("payoutImportAction");
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("「メモ.csv」の1行目が")));
}

// A screen reader presses 閉じる past a box of the window's own (a combination refused): the window stays
// until the box is answered; its unsaved change is then asked about as always.
TEST_F(HistoryWindowTest, ThePayoutsWindowStaysWhileItsBoxIsUp)
{
    raceDay(QStringLiteral("ぼたん賞"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ")});
    trigger("payoutsAction");
    ASSERT_NE(payoutsWindow(), nullptr);
    type(payouts().edit("numbersEdit"), QStringLiteral("x"));
    platform.messages.clear();
    platform.whileNextBoxIsUp([this] { pressAsScreenReader(payouts().button("closeButton")); });
    click(payouts().button("addButton"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
    EXPECT_TRUE(payoutsWindow()->isVisible());
    pressAsScreenReader(payouts().button("closeButton"));
    EXPECT_FALSE(payoutsWindow()->isVisible());
}

// 人気 takes four digits as it is typed (3連単 runs to 4896); more than the race's combinations of the kind
// is refused when saved, with the bound, and nothing is saved.
TEST_F(HistoryWindowTest, ThePayoutsWindowTakesPopularityUpToTheRacesCombinations)
{
    raceDay(QStringLiteral("ぼたん賞"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ")});
    trigger("payoutsAction");
    ASSERT_NE(payoutsWindow(), nullptr);
    auto* paid = payouts().get<QTableView>("payoutsView");
    const int win = payoutRow(QStringLiteral("単勝"), QStringLiteral("1"));
    ASSERT_GE(win, 0);
    typeIntoCell(paid, win, 2, QStringLiteral("250"));
    typeIntoCell(paid, win, 3, QStringLiteral("12345"));
    EXPECT_EQ(rowTexts(paid, win).value(3), QStringLiteral("1234")) << "four digits at most";
    platform.messages.clear();
    click(payouts().button("saveButton"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("単勝「1」の人気は、このレースでは 2 までです（出走した 2 頭の組み合わせの数）。"));
    EXPECT_TRUE(payouts().button("saveButton")->isEnabled()) << "nothing was saved";
    typeIntoCell(paid, win, 3, QStringLiteral("2"));
    click(payouts().button("saveButton"));
    EXPECT_FALSE(payouts().button("saveButton")->isEnabled());
}

TEST_F(HistoryWindowTest, ThePayoutsWindowIsWorkedByKeyboardAlone)
{
    raceDay(QStringLiteral("ぼたん賞"), {{QStringLiteral("アオイ"), QStringLiteral("◎○▲△－")}, {QStringLiteral("ベニ"), QStringLiteral("○◎△▲－")}},
            {QStringLiteral("アオイ"), QStringLiteral("ベニ")});
    trigger("payoutsAction");
    ASSERT_NE(payoutsWindow(), nullptr);
    payoutsWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(payoutsWindow()));
    payouts().combo("raceCombo")->setFocus();
    // Tab visits every control that takes input once, in reading order; 保存 only once there is a change.
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, QStringList({"raceCombo", "runnersView", "payoutsView", "kindCombo", "numbersEdit", "addButton",
                                    "removeButton", "pasteButton", "closeButton", "raceCombo"}));
    // Each table's caption takes the focus to it by its letter; a cell's box opens with a key and the
    // amount typed lands in it.
    QTest::keyClick(payoutsWindow(), Qt::Key_Y, Qt::AltModifier);
    auto* paid = payouts().get<QTableView>("payoutsView");
    EXPECT_EQ(QApplication::focusWidget(), paid);
    typeIntoCell(paid, 0, 2, QStringLiteral("250"));
    EXPECT_EQ(rowTexts(paid, 0), QStringList({"単勝", "1", "250", ""}));
    // A button's letter presses it as a click does, a moment later.
    QTest::keyClick(payoutsWindow(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !payouts().button("saveButton")->isEnabled(); }, 2000));
    QTest::keyClick(payoutsWindow(), Qt::Key_Escape);
    EXPECT_FALSE(payoutsWindow()->isVisible());
}
