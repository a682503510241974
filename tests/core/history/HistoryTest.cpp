// The race history: the scoreboard of a fixture worked out by hand, races replaced and removed, the
// import of a folder, a file that is not the history left alone, and kills at any moment.
#include "core/history/History.h"
#include "core/history/Import.h"
#include "core/history/ScoreColumns.h"

#include "tests/support/HistoryFiles.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <thread>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace harmona;
using namespace harmona::testing_support;

namespace {

RaceRecord fixtureRecord(const FixtureRace& fixture)
{
    auto race = readRacePair(raceCardBytes(fixture.name, fixture.card), resultsBytes(fixture.name, fixture.results));
    EXPECT_TRUE(race);
    race->day = fixture.day;
    return *race;
}

// What recording did, or why it failed.
std::string outcome(History& history, const RaceRecord& race, RecordedFrom from = RecordedFrom::writtenTable)
{
    const auto recorded = history.record(race, from);
    if (!recorded)
        return "failed: " + recorded.error().detail;
    constexpr const char* names[] = {"added", "replaced", "unchanged", "removedBefore"};
    return names[int(*recorded)];
}

History fixtureHistory(const TempDir& dir)
{
    History history = openHistory(dir);
    for (const FixtureRace& race : fixtureRaces())
        EXPECT_TRUE(history.record(fixtureRecord(race)));
    return history;
}

// A scoreboard row as the window shows it.
struct Row {
    int predictor;
    std::string mark;
    long runners, first, second, third, unplaced;
    std::string winRate, topTwoRate, topThreeRate, winReturn;
    bool operator==(const Row& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << r.predictor << r.mark << " " << r.runners << "/" << r.first << "/" << r.second << "/" << r.third
               << "/" << r.unplaced << " " << r.winRate << " " << r.topTwoRate << " " << r.topThreeRate << " "
               << r.winReturn;
}

// The scoreboard's column of a heading.
int columnOf(std::string_view heading)
{
    const auto column = std::find_if(ScoreColumns.begin(), ScoreColumns.end(),
                                     [&](const ScoreColumn& c) { return c.heading == heading; });
    EXPECT_NE(column, ScoreColumns.end()) << heading;
    return int(column - ScoreColumns.begin());
}

Row rowOf(const FigureRow& f)
{
    const auto count = [&f](std::string_view heading) { return f.figures.at(size_t(columnOf(heading))).value; };
    const auto text = [&f](std::string_view heading) { return scoreText(f, columnOf(heading), {}); };
    return {f.predictor, f.label, count("頭数"), count("1着"), count("2着"), count("3着"), count("着外"),
            text("勝率"), text("連対率"), text("複勝率"), text("単勝回収率")};
}

std::vector<Row> rowsOf(History& history, const RaceFilter& filter, int predictor)
{
    auto board = history.scoreboard(filter);
    EXPECT_TRUE(board);
    std::vector<Row> rows;
    for (const FigureRow& f : board->rows) {
        if (f.predictor == predictor)
            rows.push_back(rowOf(f));
    }
    return rows;
}

}  // namespace

TEST(History, TheScoreboardOfTheFixtureIsWhatWasWorkedOutByHand)
{
    // Predictor 1 over all three races:
    //   ◎ アオイ 1st at 7.8, ミドリ 2nd, アオイ 1st at 1.5: 3 runners, 2 wins, return (780 + 150) / 300.
    //   ○ ベニ 2nd, モモ 1st at 4.5, ベニ 2nd.  ▲ シロ 3rd, チャ 3rd.  △ クロ, unplaced.  － キン, 4th.
    // Predictor 2: ◎ ベニ 2nd, ミドリ 2nd, アオイ 1st at 1.5; ○ アオイ 1st at 7.8, チャ 3rd, ベニ 2nd;
    //   ▲ クロ unplaced, モモ 1st at 4.5; △ シロ 3rd; － キン.
    // Predictor 5: ◎ キン 4th, チャ 3rd, アオイ 1st at 1.5; ○ ベニ 2nd; ▲ and △ none;
    //   － アオイ 1st at 7.8, ベニ 2nd, シロ 3rd, クロ unplaced, ミドリ 2nd, モモ 1st at 4.5.
    TempDir dir;
    History history = fixtureHistory(dir);
    EXPECT_EQ(rowsOf(history, {}, 1), (std::vector<Row>{
                                          {1, "◎", 3, 2, 1, 0, 0, "66.7%", "100.0%", "100.0%", "310.0%"},
                                          {1, "○", 3, 1, 2, 0, 0, "33.3%", "100.0%", "100.0%", "150.0%"},
                                          {1, "▲", 2, 0, 0, 2, 0, "0.0%", "0.0%", "100.0%", "0.0%"},
                                          {1, "△", 1, 0, 0, 0, 1, "0.0%", "0.0%", "0.0%", "0.0%"},
                                          {1, "－", 1, 0, 0, 0, 1, "0.0%", "0.0%", "0.0%", "0.0%"},
                                      }));
    EXPECT_EQ(rowsOf(history, {}, 2), (std::vector<Row>{
                                          {2, "◎", 3, 1, 2, 0, 0, "33.3%", "100.0%", "100.0%", "50.0%"},
                                          {2, "○", 3, 1, 1, 1, 0, "33.3%", "66.7%", "100.0%", "260.0%"},
                                          {2, "▲", 2, 1, 0, 0, 1, "50.0%", "50.0%", "50.0%", "225.0%"},
                                          {2, "△", 1, 0, 0, 1, 0, "0.0%", "0.0%", "100.0%", "0.0%"},
                                          {2, "－", 1, 0, 0, 0, 1, "0.0%", "0.0%", "0.0%", "0.0%"},
                                      }));
    EXPECT_EQ(rowsOf(history, {}, 5), (std::vector<Row>{
                                          {5, "◎", 3, 1, 0, 1, 1, "33.3%", "33.3%", "66.7%", "50.0%"},
                                          {5, "○", 1, 0, 1, 0, 0, "0.0%", "100.0%", "100.0%", "0.0%"},
                                          {5, "▲", 0, 0, 0, 0, 0, "", "", "", ""},
                                          {5, "△", 0, 0, 0, 0, 0, "", "", "", ""},
                                          {5, "－", 6, 2, 2, 1, 1, "33.3%", "66.7%", "83.3%", "205.0%"},
                                      }));
    const auto board = history.scoreboard({});
    EXPECT_EQ(board->races, 3);
    EXPECT_EQ(board->rows.size(), 25u);
}

TEST(History, APeriodAndANameChooseTheRaces)
{
    TempDir dir;
    History history = fixtureHistory(dir);
    // 2026 only: ◎ of predictor 1 won once at 7.8 and was second once.
    EXPECT_EQ(rowsOf(history, {"2026-01-01", "2026-12-31", ""}, 1)[0],
              (Row{1, "◎", 2, 1, 1, 0, 0, "50.0%", "100.0%", "100.0%", "390.0%"}));
    // The ◎ that won at 7.8 alone: 100 yen back as 780.
    EXPECT_EQ(rowsOf(history, {"2026-01-01", "", "みなと"}, 1)[0],
              (Row{1, "◎", 1, 1, 0, 0, 0, "100.0%", "100.0%", "100.0%", "780.0%"}));
    EXPECT_EQ(rowsOf(history, {"", "2025-12-31", ""}, 1)[0],
              (Row{1, "◎", 1, 1, 0, 0, 0, "100.0%", "100.0%", "100.0%", "150.0%"}));
    // Both ends of a period are in it.
    EXPECT_EQ(history.scoreboard({"2026-04-05", "2026-05-10", ""})->races, 2);
    EXPECT_EQ(history.scoreboard({"2026-04-06", "2026-05-09", ""})->races, 0);
    EXPECT_EQ(history.scoreboard({"", "", "特別"})->races, 2);
    EXPECT_EQ(history.scoreboard({"", "", "ダービー"})->races, 0);
}

TEST(History, RatesAreRoundedToOneDecimalHalfUp)
{
    const std::tuple<long, long, std::string> cases[] = {
        {1, 3, "33.3%"}, {2, 3, "66.7%"}, {1, 8, "12.5%"}, {1, 16, "6.3%"}, {0, 5, "0.0%"}, {5, 5, "100.0%"},
        {780, 100, "780.0%"}, {1, 0, ""}, {0, 0, ""},
    };
    for (const auto& [numerator, denominator, text] : cases)
        EXPECT_EQ(percentText(numerator, denominator), text) << numerator << "/" << denominator;
}

TEST(History, ARaceIsKnownByItsNameAndContentsAndReplacedOnlyOnItsDay)
{
    TempDir dir;
    History history = openHistory(dir);
    RaceRecord race = fixtureRecord(fixtureRaces()[0]);
    EXPECT_EQ(outcome(history, race), "added");
    EXPECT_EQ(outcome(history, race), "unchanged");
    race.runners[0].place = 0;  // written again after a correction: アオイ unplaced, ベニ the winner
    race.runners[1].place = 1;
    race.runners[1].winPayout = 210;
    EXPECT_EQ(outcome(history, race), "replaced");
    auto list = history.races({});
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].winner, "ベニ");
    EXPECT_EQ(*history.race((*list)[0].id), race);

    // The same tables on another day (the results file copied, or saved again later) are the same race;
    // other contents under the same name on another day are the next year's race.
    RaceRecord copied = race;
    copied.day = "2027-04-04";
    EXPECT_EQ(outcome(history, copied), "unchanged");
    EXPECT_EQ(outcome(history, copied, RecordedFrom::import), "unchanged");
    RaceRecord nextYear = fixtureRecord(fixtureRaces()[2]);  // みなと特別 of another year, other runners
    nextYear.day = "2027-04-04";
    EXPECT_EQ(outcome(history, nextYear), "added");
    EXPECT_EQ(history.races({})->size(), 2u);

    // A mistake written on another day and put right the same day: the mistake does not stay behind.
    RaceRecord mistaken = nextYear;
    mistaken.runners[0].winPayout = 990;
    mistaken.day = "2027-04-05";
    EXPECT_EQ(outcome(history, mistaken), "added");
    nextYear.day = "2027-04-05";
    EXPECT_EQ(outcome(history, nextYear), "replaced");
    list = history.races({"", "", "みなと"});
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].day, "2027-04-04");
    RaceRecord kept = nextYear;
    kept.day = "2027-04-04";
    EXPECT_EQ(*history.race((*list)[0].id), kept);
}

// A race the user removed stays removed when the files it came from are imported again; writing its
// results again is the user's own act and brings it back.
TEST(History, ARemovedRaceComesBackOnlyWhenItsResultsAreWrittenAgain)
{
    TempDir dir;
    History history = fixtureHistory(dir);
    const RaceRecord sumire = fixtureRecord(fixtureRaces()[1]);
    ASSERT_EQ(sumire.name, "すみれ賞");
    ASSERT_TRUE(history.removeRace(history.races({"", "", "すみれ"})->front().id));
    RaceRecord later = sumire;
    later.day = "2027-01-01";
    for (const RaceRecord& r : {sumire, later})
        EXPECT_EQ(outcome(history, r, RecordedFrom::import), "removedBefore") << r.day;
    EXPECT_TRUE(history.races({"", "", "すみれ"})->empty());

    EXPECT_EQ(outcome(history, sumire), "added");
    ASSERT_TRUE(history.removeRace(history.races({"", "", "すみれ"})->front().id));
    EXPECT_EQ(outcome(history, later), "added");
    EXPECT_EQ(outcome(history, sumire, RecordedFrom::import), "unchanged");
    EXPECT_EQ(history.races({})->size(), 3u);
}

TEST(History, TheRaceListIsNewestFirstWithTheWinnerAndEachPredictorsChoice)
{
    TempDir dir;
    History history = fixtureHistory(dir);
    const auto list = history.races({});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].name, "すみれ賞");
    EXPECT_EQ((*list)[1].day, "2026-04-05");
    EXPECT_EQ((*list)[2].day, "2025-04-06");
    const RaceSummary& minato = (*list)[1];
    EXPECT_EQ(minato.runners, 5);
    EXPECT_EQ(minato.winner, "アオイ");
    using Choice = RaceSummary::Choice;
    EXPECT_EQ(minato.choices, (std::array<Choice, 5>{Choice{"アオイ", 1}, Choice{"ベニ", 2}, Choice{"シロ", 3},
                                                     Choice{"クロ", 0}, Choice{"キン", 4}}));
    // A predictor who gave no ◎ has no choice.
    RaceRecord noChoice = fixtureRecord(fixtureRaces()[1]);
    noChoice.day = "2026-06-01";
    for (auto& runner : noChoice.runners)
        runner.marks[2] = "△";
    ASSERT_TRUE(history.record(noChoice));
    EXPECT_EQ(history.races({})->front().choices[2], Choice{});
}

TEST(History, ARemovedRaceLeavesTheScoreboardAndTheList)
{
    TempDir dir;
    History history = fixtureHistory(dir);
    const auto id = history.races({"", "", "すみれ"})->front().id;
    ASSERT_TRUE(history.removeRace(id));
    EXPECT_EQ(history.races({})->size(), 2u);
    EXPECT_EQ(history.scoreboard({})->races, 2);
    EXPECT_FALSE(history.race(id));
    EXPECT_EQ(rowsOf(history, {}, 1)[0], (Row{1, "◎", 2, 2, 0, 0, 0, "100.0%", "100.0%", "100.0%", "465.0%"}));
}

TEST(History, RecordsAndPredictorNamesAreThereAfterAReopen)
{
    TempDir dir;
    {
        History history = fixtureHistory(dir);
        ASSERT_TRUE(history.setPredictorName(1, "本紙"));
        ASSERT_TRUE(history.setPredictorName(5, "ハルコ"));
        ASSERT_TRUE(history.setPredictorName(5, "ハルモナ"));
    }
    History history = openHistory(dir);
    EXPECT_EQ(*history.predictorNames(), (std::array<std::string, 5>{"本紙", "", "", "", "ハルモナ"}));
    ASSERT_TRUE(history.setPredictorName(1, ""));
    EXPECT_EQ(history.predictorNames()->at(0), "");
    const auto list = history.races({});
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(*history.race((*list)[1].id), fixtureRecord(fixtureRaces()[0]));
}

TEST(History, ARaceThatFailsHalfWayLeavesNothing)
{
    TempDir dir;
    History history = openHistory(dir);
    RaceRecord race = fixtureRecord(fixtureRaces()[0]);
    race.runners[4].number = race.runners[3].number;  // the fifth runner cannot be stored
    EXPECT_FALSE(history.record(race));
    EXPECT_TRUE(history.races({})->empty());
    EXPECT_EQ(history.scoreboard({})->races, 0);
    // The history goes on as before.
    EXPECT_TRUE(history.record(fixtureRecord(fixtureRaces()[1])));
    EXPECT_EQ(history.races({})->size(), 1u);
}

TEST(History, AFileThatIsNotTheHistoryIsRefusedAndLeftAsItIs)
{
    using Problem = HistoryError::Problem;
    auto sqlite = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        Problem problem;
    };
    const Case cases[] = {
        {"a text file", [](const std::string& p) { TempDir::write(p, "競馬メモ\n"); }, Problem::notOurs},
        {"an empty file", [](const std::string& p) { TempDir::write(p, ""); }, Problem::notOurs},
        {"another program's database", [&](const std::string& p) { sqlite(p, "CREATE TABLE notes (t TEXT)"); },
         Problem::notOurs},
        {"a history of a later version",
         [&](const std::string& p) {
             ASSERT_TRUE(History::open(p));
             sqlite(p, "PRAGMA user_version = 4");
         },
         Problem::newerVersion},
        {"a damaged history",
         [&](const std::string& p) {
             {
                 auto opened = History::open(p);
                 ASSERT_TRUE(opened);
                 History& history = *opened;
                 for (int day = 1; day <= 28; ++day) {
                     RaceRecord race = fixtureRecord(fixtureRaces()[0]);
                     race.day = "2026-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
                     ASSERT_TRUE(history.record(race));
                 }
             }
             sqlite(p, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE");
             std::string bytes = TempDir::read(p);
             // The page size, big-endian at byte 16 of the header.
             const size_t page = size_t(std::uint8_t(bytes[16])) << 8 | std::uint8_t(bytes[17]);
             ASSERT_GT(bytes.size(), 3 * page);
             for (size_t i = 2 * page + 8; i < 3 * page; ++i)  // the third page overwritten
                 bytes[i] = char(0x5a);
             TempDir::write(p, bytes);
         },
         Problem::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file(std::string(HistoryFileName));
        c.make(path);
        const std::string before = TempDir::read(path);
        const auto history = History::open(path);
        ASSERT_FALSE(history);
        EXPECT_EQ(history.error().problem, c.problem);
        EXPECT_EQ(history.error().path, path);
        EXPECT_EQ(TempDir::read(path), before);
    }

#ifndef _WIN32  // links on Windows need an administrator's right
    // A link to nothing: the name is taken, and the history it leads to is not there; none is made for it.
    TempDir dir;
    const std::string path = dir.file(std::string(HistoryFileName)), gone = dir.file("外付け/予想成績.sqlite");
    std::filesystem::create_symlink(gone, path);
    const auto history = History::open(path);
    ASSERT_FALSE(history);
    EXPECT_EQ(history.error().problem, Problem::danglingLink);
    EXPECT_EQ(history.error().detail, gone);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(dir.entryCount(), 1u);
#endif
}

TEST(History, AFolderOfTableFilesIsImportedPairByPair)
{
    TempDir dir;
    const auto races = fixtureRaces();
    for (const auto& race : {races[0], races[1]}) {
        TempDir::write(dir.file(race.name), raceCardBytes(race.name, race.card));
        TempDir::write(dir.file(race.name + "結果"), resultsBytes(race.name, race.results));
    }
    const std::string card = raceCardBytes("桜花賞", races[1].card);
    TempDir::write(dir.file("ひとりの出走表"), card);
    TempDir::write(dir.file("ひとりの結果表結果"), resultsBytes("ひとりの結果表", races[1].results));
    TempDir::write(dir.file("切れた出走表"), card.substr(0, card.size() / 2));
    TempDir::write(dir.file("切れた出走表結果"), resultsBytes("切れた出走表", races[1].results));
    TempDir::write(dir.file("UTF-8の出走表"), *fromCp932(raceCardBytes("UTF-8の出走表", races[1].card)));
    TempDir::write(dir.file("UTF-8の出走表結果"), resultsBytes("UTF-8の出走表", races[1].results));
    TempDir::write(dir.file("horses.csv"), "\"アオイ\",\"\"\r\n");  // no table file: not listed
    std::filesystem::create_directory(fsPath(dir.file("古いレース")));

    const FolderPairs pairs = findRacePairs(dir.path());
    EXPECT_EQ(pairs.raceCards, (std::vector<std::string>{"UTF-8の出走表", "すみれ賞", "みなと特別", "切れた出走表"}));
    TempDir historyDir;
    History history = openHistory(historyDir);
    std::vector<size_t> heard;
    const ImportReport report = importRacePairs(history, dir.path(), pairs, [&](size_t done, size_t total) {
        EXPECT_EQ(total, 4u);
        heard.push_back(done);
        return true;
    });
    EXPECT_EQ(heard, (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(report.recorded, 2);
    EXPECT_FALSE(report.cancelled);
    EXPECT_FALSE(report.error);
    using Kind = PairProblem::Kind;
    std::vector<std::pair<std::string, Kind>> skipped;
    for (const auto& s : report.skipped)
        skipped.emplace_back(s.file, s.problem.kind);
    EXPECT_EQ(skipped, (std::vector<std::pair<std::string, Kind>>{{"UTF-8の出走表", Kind::utf8},
                                                                  {"ひとりの出走表", Kind::noResults},
                                                                  {"ひとりの結果表結果", Kind::noRaceCard},
                                                                  {"切れた出走表", Kind::cutShort}}));
    const auto list = history.races({});
    ASSERT_EQ(list->size(), 2u);
    for (const RaceSummary& race : *list)
        EXPECT_EQ(history.race(race.id)->runners.size(), size_t(race.runners));

    // Cancelled after the first pair: that race is recorded, nothing of the next.
    TempDir otherDir;
    History other = openHistory(otherDir);
    const ImportReport cancelled = importRacePairs(other, dir.path(), pairs, [](size_t done, size_t) { return done < 1; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.recorded, 0);  // the first pair is the UTF-8 one
    const ImportReport two = importRacePairs(other, dir.path(), pairs, [](size_t done, size_t) { return done < 2; });
    EXPECT_EQ(two.recorded, 1);
    EXPECT_EQ(other.races({})->size(), 1u);

    // The same folder again, a day later: nothing new, and each race said to be there already; one of
    // them removed first stays removed.
    for (const char* results : {"すみれ賞結果", "みなと特別結果"}) {
        setModified(dir.file(results), std::time(nullptr) + 86400);
    }
    ASSERT_TRUE(history.removeRace(history.races({"", "", "みなと"})->front().id));
    const ImportReport again = importRacePairs(history, dir.path(), pairs, [](size_t, size_t) { return true; });
    EXPECT_EQ(again.recorded, 0);
    EXPECT_EQ(again.unchanged, 1);
    EXPECT_EQ(again.removedBefore, 1);
    EXPECT_EQ(again.skipped.size(), report.skipped.size());
    EXPECT_EQ(history.races({})->size(), 1u);

    // すみれ賞's results written again today with another order: recorded again in its place.
    auto order = races[1].results;
    std::swap(order[0], order[1]);
    TempDir::write(dir.file("すみれ賞結果"), resultsBytes("すみれ賞", order));
    const ImportReport corrected = importRacePairs(history, dir.path(), pairs, [](size_t, size_t) { return true; });
    EXPECT_EQ(corrected.recorded, 1);
    EXPECT_EQ(corrected.replaced, 1);
    ASSERT_EQ(history.races({})->size(), 1u);
    EXPECT_EQ(history.races({})->front().winner, order[0].name);
}

#ifndef _WIN32  // a copy of the test killed at any moment: fork() is POSIX's
// Killed at any moment while recording or importing: on the next start the history opens and every
// race in it is whole.
TEST(History, AKillAtAnyMomentLeavesEveryRecordedRaceWhole)
{
    TempDir dir;
    const auto races = fixtureRaces();
    for (int i = 0; i < 40; ++i) {
        const std::string name = "レース" + std::to_string(i);
        TempDir::write(dir.file(name), raceCardBytes(name, races[0].card));
        TempDir::write(dir.file(name + "結果"), resultsBytes(name, races[0].results));
    }
    const std::string path = dir.file(std::string(HistoryFileName));
    std::mt19937 random(20261213);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto history = History::open(path);
            if (!history)
                _exit(3);
            if (round % 2 == 0) {
                const FolderPairs pairs = findRacePairs(dir.path());
                for (;;)
                    importRacePairs(*history, dir.path(), pairs, [](size_t, size_t) { return true; });
            }
            RaceRecord race = fixtureRecord(races[0]);
            for (int day = 0;; day = (day + 1) % 28) {
                race.day = "2026-03-" + std::string(day < 9 ? "0" : "") + std::to_string(day + 1);
                race.runners[day % 5].place = 0;
                (void)history->record(race);
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 60000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);

        auto history = History::open(path);
        ASSERT_TRUE(history) << round << ": " << history.error().detail;
        const auto list = history->races({});
        ASSERT_TRUE(list);
        long marked = 0;
        for (const RaceSummary& summary : *list) {
            const auto race = history->race(summary.id);
            ASSERT_TRUE(race);
            ASSERT_EQ(race->runners.size(), size_t(summary.runners)) << summary.name;
            for (const auto& runner : race->runners)
                marked += !runner.marks[0].empty();
        }
        // The scoreboard's tallies agree with the runners they were made from.
        long tallied = 0;
        const auto board = history->scoreboard({});
        ASSERT_TRUE(board);
        for (const FigureRow& f : board->rows)
            tallied += f.predictor == 1 ? f.figures[size_t(columnOf("頭数"))].value : 0;
        EXPECT_EQ(tallied, marked);
    }
}

// Killed while remembering the posts of a day's races, starting from the first version's table of posts
// (no status, so the first post adds its column): on the next start every race's post is one that was
// remembered whole, id, address and status together, and the file is sound.
TEST(History, AKillWhileRememberingPostsLeavesEachPostWhole)
{
    TempDir dir;
    const std::string path = dir.file(std::string(HistoryFileName));
    { (void)History::open(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE race_post (folder TEXT NOT NULL, card_name TEXT NOT NULL, account TEXT NOT NULL, "
                           "post_id TEXT NOT NULL, address TEXT NOT NULL, PRIMARY KEY (folder, card_name, account)) WITHOUT ROWID",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto postOf = [](int race, long n) {
        return RacePost{"/f", std::to_string(race) + "R", "a", "p" + std::to_string(n), "https://x/?p=" + std::to_string(n), n % 2 == 0};
    };
    std::mt19937 random(20261214);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto history = History::open(path);
            if (!history)
                _exit(3);
            for (long n = long(round) * 1000000;; ++n) {
                for (int race = 1; race <= 12; ++race)
                    (void)history->rememberPost(postOf(race, n));
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(1000, 40000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);

        auto history = History::open(path);
        ASSERT_TRUE(history) << round << ": " << history.error().detail;
        for (int race = 1; race <= 12; ++race) {
            const auto posts = history->postsOfRace("/f", std::to_string(race) + "R");
            ASSERT_TRUE(posts);
            ASSERT_LE(posts->size(), 1u);
            if (posts->empty())
                continue;
            const RacePost& kept = posts->front();
            const long n = std::stol(kept.postId.substr(1));
            EXPECT_EQ(kept, postOf(race, n)) << round;
        }
    }
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char** rows = nullptr;
    int count = 0, columns = 0;
    ASSERT_EQ(sqlite3_get_table(db, "PRAGMA integrity_check", &rows, &count, &columns, nullptr), SQLITE_OK);
    EXPECT_STREQ(rows[1], "ok");
    sqlite3_free_table(rows);
    sqlite3_close(db);
}
#endif

// Another program of ours writing at the same moment is waited for, not reported busy: each recording
// takes the write lock as it begins, so that SQLite's wait applies; two writers lose nothing.
TEST(HistoryWriters, AnotherWritersLockIsWaitedFor)
{
    TempDir dir;
    History history = openHistory(dir);
    std::atomic<bool> holding = false;
    std::thread other([&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file(std::string(HistoryFileName)).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE predictor SET name = name", nullptr, nullptr, nullptr), SQLITE_OK);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    });
    while (!holding)
        std::this_thread::yield();
    const auto recorded = history.record(fixtureRecord(fixtureRaces()[0]));
    other.join();
    ASSERT_TRUE(recorded) << int(recorded.error().problem) << " " << recorded.error().detail;
    EXPECT_EQ(history.races({})->size(), 1u);
}

TEST(HistoryWriters, TwoWritersAtOnceLoseNothing)
{
    TempDir dir;
    (void)openHistory(dir);
    const RaceRecord race = fixtureRecord(fixtureRaces()[0]);
    std::atomic<int> failed = 0;
    auto writer = [&](const std::string& who) {
        History history = openHistory(dir);
        for (int i = 0; i < 150; ++i) {
            RaceRecord mine = race;
            mine.name = who + std::to_string(i);
            if (!history.record(mine))
                ++failed;
        }
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    EXPECT_EQ(failed, 0);
    History history = openHistory(dir);
    EXPECT_EQ(history.races({})->size(), 300u);
}

// A full disk is told as such, whether it fills while a race is recorded or the history cannot even
// open, and keeps every race recorded before. Run by ctest in a small file system of its own, which it
// names in HARMONA_FULL_DISK.
TEST(HistoryDiskFull, AFullDiskIsToldAsSuchAndLosesNothing)
{
    const char* folder = std::getenv("HARMONA_FULL_DISK");
    if (!folder)
        GTEST_SKIP() << "run by ctest (history_disk_full) in a small file system of its own";
    const std::string path = std::string(folder) + "/" + std::string(HistoryFileName);
    const std::string filler = std::string(folder) + "/filler";
    auto fill = [&] {
        std::ofstream f(filler, std::ios::binary);
        const std::string block(512, 'x');
        while (f.write(block.data(), std::streamsize(block.size()))) {
        }
    };
    RaceRecord race = fixtureRecord(fixtureRaces()[0]);
    {
        auto history = History::open(path);
        ASSERT_TRUE(history);
        ASSERT_TRUE(history->record(race));
    }
    // Opened on a full disk: the history's working files cannot be made.
    fill();
    const auto opened = History::open(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().problem, HistoryError::Problem::diskFull) << opened.error().detail;
    std::remove(filler.c_str());
    // Full while a race is recorded.
    {
        auto history = History::open(path);
        ASSERT_TRUE(history) << history.error().detail;
        fill();
        race.name = std::string(20000, 'a');  // more than the disk has room for
        const auto recorded = history->record(race);
        ASSERT_FALSE(recorded);
        EXPECT_EQ(recorded.error().problem, HistoryError::Problem::diskFull) << recorded.error().detail;
    }
    std::remove(filler.c_str());
    auto history = History::open(path);
    ASSERT_TRUE(history) << history.error().detail;
    EXPECT_EQ(history->races({})->size(), 1u);
}
