// A history written by the program's earlier layouts opens with every race, every figure and every removal
// as they were.
#include "core/history/History.h"
#include "core/history/RaceRules.h"
#include "core/history/Scoreboard.h"

#include "tests/support/HistoryFiles.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

RecordedRunner runner(int number, std::string name, std::array<std::string, PredictorCount> marks, int place,
                      std::optional<long> winPayout)
{
    return RecordedRunner{number, std::move(name), std::move(marks), place, winPayout};
}

// The races of fixtures/layout2.sqlite, which the history of layout 2 wrote from them in this order, then
// removed 桜花賞 and named predictors 1 and 3. They hold marks from all five predictors, a race where the
// fifth gave none, a runner no one marked, 注 and ☆, ◎s that finished nowhere, odds that were not a number
// and one name raced in two years.
std::vector<RaceRecord> layout2Races()
{
    return {
        {"みなと特別", "2026-04-05", "35.1",
         {runner(1, "アオイ", {"◎", "○", "注", "△", "－"}, 1, 780),
          runner(2, "ベニ", {"○", "◎", "△", "▲", "☆"}, 2, 210),
          runner(3, "シロ", {"▲", "△", "◎", "○", "－"}, 0, 5000),
          runner(4, "クロ", {"△", "▲", "○", "◎", "◎"}, 3, 1230),
          runner(5, "キン", {"注", "－", "▲", "－", "○"}, 4, std::nullopt)}},
        {"すみれ賞", "2026-05-10", "34.8",
         {runner(1, "ミドリ", {"◎", "◎", "○", "▲", ""}, 2, 300),
          runner(2, "モモ", {"○", "▲", "◎", "◎", ""}, 1, 450),
          runner(3, "チャ", {"", "", "", "", ""}, 3, 1200),
          runner(4, "ハイ", {"☆", "○", "▲", "○", ""}, 0, std::nullopt)}},
        {"桜花賞", "2025-04-06", "33.9",
         {runner(1, "サクラ", {"◎", "◎", "◎", "◎", "◎"}, 1, 150),
          runner(2, "ツバキ", {"○", "○", "○", "○", "○"}, 2, 320)}},
        {"ハルモナカップ", "2025-12-28", "36.0",
         {runner(1, "ユキ", {"◎", "○", "◎", "△", "☆"}, 0, 260),
          runner(2, "ミゾレ", {"○", "◎", "▲", "◎", "◎"}, 3, 480),
          runner(3, "アラレ", {"▲", "▲", "○", "○", "○"}, 1, 1550),
          runner(4, "ヒョウ", {"△", "△", "△", "▲", "注"}, 2, 890)}},
        {"みなと特別", "2025-04-06", "34.5",
         {runner(1, "アオイ", {"◎", "◎", "◎", "◎", "◎"}, 1, 150),
          runner(2, "ベニ", {"○", "○", "○", "○", "○"}, 2, 200)}},
    };
}

std::optional<Recorded> recordedAs(History& history, const RaceRecord& race, RecordedFrom from)
{
    const auto recorded = history.record(race, from);
    return recorded ? std::optional(*recorded) : std::nullopt;
}

// Runs `sql` on the file at `path` as another program would, and gives each row, its columns between bars.
std::vector<std::string> sqlite(const std::string& path, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int done = sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            std::string row;
            for (int c = 0; c < columns; ++c)
                row += (c ? "|" : "") + std::string(values[c] ? values[c] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        },
        &rows, &error);
    EXPECT_EQ(done, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return rows;
}

std::string layoutOf(const std::string& path)
{
    return sqlite(path, "PRAGMA user_version").at(0);
}

// What the history of layout 2 showed for the fixture: the whole of it, 2026, and the races named みなと.
const char* const ScoreboardOfAll = R"(本紙|◎|4|2|1|0|1|50.0%|75.0%|75.0%|232.5%
本紙|○|4|1|2|1|0|25.0%|75.0%|100.0%|112.5%
本紙|▲|2|1|0|0|1|50.0%|50.0%|50.0%|775.0%
本紙|△|2|0|1|1|0|0.0%|50.0%|100.0%|0.0%
本紙|☆|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
本紙|注|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想2|◎|4|1|2|1|0|25.0%|75.0%|100.0%|37.5%
予想2|○|4|1|1|0|2|25.0%|50.0%|50.0%|195.0%
予想2|▲|3|2|0|1|0|66.7%|66.7%|100.0%|666.7%
予想2|△|2|0|1|0|1|0.0%|50.0%|50.0%|0.0%
予想2|－|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
ハルコ|◎|4|2|0|0|2|50.0%|50.0%|50.0%|150.0%
ハルコ|○|4|1|2|1|0|25.0%|75.0%|100.0%|387.5%
ハルコ|▲|3|0|0|1|2|0.0%|0.0%|33.3%|0.0%
ハルコ|△|2|0|2|0|0|0.0%|100.0%|100.0%|0.0%
ハルコ|注|1|1|0|0|0|100.0%|100.0%|100.0%|780.0%
予想4|◎|4|2|0|2|0|50.0%|50.0%|100.0%|150.0%
予想4|○|4|1|1|0|2|25.0%|50.0%|50.0%|387.5%
予想4|▲|3|0|3|0|0|0.0%|100.0%|100.0%|0.0%
予想4|△|2|1|0|0|1|50.0%|50.0%|50.0%|390.0%
予想4|－|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想5|◎|3|1|0|2|0|33.3%|33.3%|100.0%|50.0%
予想5|○|3|1|1|0|1|33.3%|66.7%|66.7%|516.7%
予想5|▲|0|0|0|0|0||||
予想5|△|0|0|0|0|0||||
予想5|－|2|1|0|0|1|50.0%|50.0%|50.0%|390.0%
予想5|☆|2|0|1|0|1|0.0%|50.0%|50.0%|0.0%
予想5|注|1|0|1|0|0|0.0%|100.0%|100.0%|0.0%
)";
const char* const ScoreboardOf2026 = R"(本紙|◎|2|1|1|0|0|50.0%|100.0%|100.0%|390.0%
本紙|○|2|1|1|0|0|50.0%|100.0%|100.0%|225.0%
本紙|▲|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
本紙|△|1|0|0|1|0|0.0%|0.0%|100.0%|0.0%
本紙|☆|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
本紙|注|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想2|◎|2|0|2|0|0|0.0%|100.0%|100.0%|0.0%
予想2|○|2|1|0|0|1|50.0%|50.0%|50.0%|390.0%
予想2|▲|2|1|0|1|0|50.0%|50.0%|100.0%|225.0%
予想2|△|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想2|－|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
ハルコ|◎|2|1|0|0|1|50.0%|50.0%|50.0%|225.0%
ハルコ|○|2|0|1|1|0|0.0%|50.0%|100.0%|0.0%
ハルコ|▲|2|0|0|0|2|0.0%|0.0%|0.0%|0.0%
ハルコ|△|1|0|1|0|0|0.0%|100.0%|100.0%|0.0%
ハルコ|注|1|1|0|0|0|100.0%|100.0%|100.0%|780.0%
予想4|◎|2|1|0|1|0|50.0%|50.0%|100.0%|225.0%
予想4|○|2|0|0|0|2|0.0%|0.0%|0.0%|0.0%
予想4|▲|2|0|2|0|0|0.0%|100.0%|100.0%|0.0%
予想4|△|1|1|0|0|0|100.0%|100.0%|100.0%|780.0%
予想4|－|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想5|◎|1|0|0|1|0|0.0%|0.0%|100.0%|0.0%
予想5|○|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想5|▲|0|0|0|0|0||||
予想5|△|0|0|0|0|0||||
予想5|－|2|1|0|0|1|50.0%|50.0%|50.0%|390.0%
予想5|☆|1|0|1|0|0|0.0%|100.0%|100.0%|0.0%
)";
const char* const ScoreboardOfMinato = R"(本紙|◎|2|2|0|0|0|100.0%|100.0%|100.0%|465.0%
本紙|○|2|0|2|0|0|0.0%|100.0%|100.0%|0.0%
本紙|▲|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
本紙|△|1|0|0|1|0|0.0%|0.0%|100.0%|0.0%
本紙|注|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想2|◎|2|1|1|0|0|50.0%|100.0%|100.0%|75.0%
予想2|○|2|1|1|0|0|50.0%|100.0%|100.0%|390.0%
予想2|▲|1|0|0|1|0|0.0%|0.0%|100.0%|0.0%
予想2|△|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想2|－|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
ハルコ|◎|2|1|0|0|1|50.0%|50.0%|50.0%|75.0%
ハルコ|○|2|0|1|1|0|0.0%|50.0%|100.0%|0.0%
ハルコ|▲|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
ハルコ|△|1|0|1|0|0|0.0%|100.0%|100.0%|0.0%
ハルコ|注|1|1|0|0|0|100.0%|100.0%|100.0%|780.0%
予想4|◎|2|1|0|1|0|50.0%|50.0%|100.0%|75.0%
予想4|○|2|0|1|0|1|0.0%|50.0%|50.0%|0.0%
予想4|▲|1|0|1|0|0|0.0%|100.0%|100.0%|0.0%
予想4|△|1|1|0|0|0|100.0%|100.0%|100.0%|780.0%
予想4|－|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%
予想5|◎|2|1|0|1|0|50.0%|50.0%|100.0%|75.0%
予想5|○|2|0|1|0|1|0.0%|50.0%|50.0%|0.0%
予想5|▲|0|0|0|0|0||||
予想5|△|0|0|0|0|0||||
予想5|－|2|1|0|0|1|50.0%|50.0%|50.0%|390.0%
予想5|☆|1|0|1|0|0|0.0%|100.0%|100.0%|0.0%
)";

// A copy of the fixture to open, so that the file in the source tree is never changed.
std::string copyOfFixture(const TempDir& dir)
{
    const std::string path = dir.file(std::string(HistoryFileName));
    std::filesystem::copy_file(fsPath(std::string(HARMONA_HISTORY_FIXTURES) + "/layout2.sqlite"), fsPath(path));
    return path;
}

// The scoreboard's rows as the copy gives them, cells between bars, without the caption and headings, in
// the columns the history of layout 2 had (the first eleven).
std::string scoreboardRows(History& history, const RaceFilter& filter)
{
    const auto board = history.scoreboard(filter);
    if (!board) {
        ADD_FAILURE() << board.error().detail;
        return {};
    }
    std::string text = tableText(scoreboardTable(*board, *history.predictorNames(), ""));
    text.erase(0, text.find('\n', text.find('\n') + 1) + 1);
    std::string rows;
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = text.find('\n', begin);
        std::string line = text.substr(begin, end - begin);
        size_t cut = 0;
        for (int column = 0; column < 11 && cut != std::string::npos; ++column)
            cut = line.find('\t', cut + (column ? 1 : 0));
        rows += line.substr(0, cut) + "\n";
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    std::replace(rows.begin(), rows.end(), '\t', '|');
    return rows;
}

}  // namespace

TEST(HistoryLayout, AHistoryOfLayout2OpensWithTheSameScoreboardListAndRemovals)
{
    TempDir dir;
    const std::string path = copyOfFixture(dir);
    auto opened = History::open(path);
    ASSERT_TRUE(opened) << opened.error().detail;
    History& history = *opened;

    // What the history of layout 2 showed for this file.
    EXPECT_EQ(scoreboardRows(history, {}), ScoreboardOfAll);
    EXPECT_EQ(scoreboardRows(history, {"2026-01-01", "2026-12-31", ""}), ScoreboardOf2026);
    EXPECT_EQ(scoreboardRows(history, {"", "", "みなと"}), ScoreboardOfMinato);
    EXPECT_EQ(history.scoreboard({})->races, 4);
    EXPECT_EQ(history.scoreboard({"2026-01-01", "2026-12-31", ""})->races, 2);
    EXPECT_EQ(history.scoreboard({"", "", "みなと"})->races, 2);

    using Choice = RaceSummary::Choice;
    struct Listed {
        std::string day, name;
        int runners;
        std::string winner;
        std::array<Choice, PredictorCount> choices;
        bool operator==(const Listed&) const = default;
    };
    const auto list = history.races({});
    ASSERT_TRUE(list);
    std::vector<Listed> listed;
    for (const RaceSummary& r : *list)
        listed.push_back({r.day, r.name, r.runners, r.winner, r.choices});
    EXPECT_EQ(listed, (std::vector<Listed>{
                          {"2026-05-10", "すみれ賞", 4, "モモ", {Choice{"ミドリ", 2}, Choice{"ミドリ", 2}, Choice{"モモ", 1}, Choice{"モモ", 1}, Choice{}}},
                          {"2026-04-05", "みなと特別", 5, "アオイ", {Choice{"アオイ", 1}, Choice{"ベニ", 2}, Choice{"シロ", 0}, Choice{"クロ", 3}, Choice{"クロ", 3}}},
                          {"2025-12-28", "ハルモナカップ", 4, "アラレ", {Choice{"ユキ", 0}, Choice{"ミゾレ", 3}, Choice{"ユキ", 0}, Choice{"ミゾレ", 3}, Choice{"ミゾレ", 3}}},
                          {"2025-04-06", "みなと特別", 2, "アオイ", {Choice{"アオイ", 1}, Choice{"アオイ", 1}, Choice{"アオイ", 1}, Choice{"アオイ", 1}, Choice{"アオイ", 1}}},
                      }));
    EXPECT_EQ(*history.predictorNames(), (std::array<std::string, PredictorCount>{"本紙", "", "ハルコ", "", ""}));

    // Every race whole, and known by the same contents: recorded again, nothing changes.
    const std::vector<RaceRecord> races = layout2Races();
    for (const RaceSummary& r : *list) {
        const auto kept = history.race(r.id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(std::count(races.begin(), races.end(), *kept), 1) << r.name << r.day;
        EXPECT_EQ(recordedAs(history, *kept, RecordedFrom::import), Recorded::unchanged) << r.name << r.day;
    }
    // The removed race stays out of an import, and comes back when its results are written again.
    const RaceRecord& removed = races[2];
    EXPECT_EQ(recordedAs(history, removed, RecordedFrom::import), Recorded::removedBefore);
    EXPECT_TRUE(history.races({"", "", "桜花賞"})->empty());
    EXPECT_EQ(recordedAs(history, removed, RecordedFrom::writtenTable), Recorded::added);
    EXPECT_EQ(history.races({"", "", "桜花賞"})->size(), 1u);
    EXPECT_EQ(layoutOf(path), "3");
}

// A history written by the first layout, which knew a race by its name and day alone (and so kept no
// removed races), is brought up to date when it is opened: every race kept, each known by its contents.
TEST(HistoryLayout, AHistoryOfLayout1IsBroughtUpToDate)
{
    TempDir dir;
    const std::string path = copyOfFixture(dir);
    sqlite(path, "DROP INDEX race_by_contents; ALTER TABLE race DROP COLUMN contents; DROP TABLE removed_race; "
                 "PRAGMA user_version = 1");

    auto opened = History::open(path);
    ASSERT_TRUE(opened) << opened.error().detail;
    History& history = *opened;
    EXPECT_EQ(layoutOf(path), "3");
    EXPECT_EQ(scoreboardRows(history, {"2026-01-01", "2026-12-31", ""}), ScoreboardOf2026);
    const std::vector<RaceRecord> races = layout2Races();
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(recordedAs(history, races[i], RecordedFrom::import), Recorded::unchanged) << races[i].name;
    ASSERT_TRUE(history.removeRace(history.races({"", "", "すみれ"})->front().id));
    EXPECT_EQ(recordedAs(history, races[1], RecordedFrom::import), Recorded::removedBefore);
}

// A layout step that cannot be done (here a place the program never writes) leaves the file as it was,
// byte for byte, and says why.
TEST(HistoryLayout, AHistoryThatCannotBeBroughtUpToDateIsLeftAsItWas)
{
    TempDir dir;
    const std::string path = copyOfFixture(dir);
    sqlite(path, "UPDATE runner SET place = -1 WHERE race_id = 1 AND number = 1");
    const std::string before = TempDir::read(path);
    const auto history = History::open(path);
    ASSERT_FALSE(history);
    EXPECT_EQ(history.error().problem, HistoryError::Problem::failed);
    EXPECT_TRUE(TempDir::read(path) == before);
    EXPECT_EQ(layoutOf(path), "2");
}

namespace {

// Races of two names on two days, each in a few versions (put right after a mistake): what a season of
// writing, correcting, importing and removing gives.
std::vector<RaceRecord> seasonRaces()
{
    std::vector<RaceRecord> races;
    const auto fixtures = fixtureRaces();
    for (const std::string name : {"みなと特別", "すみれ賞"}) {
        for (const std::string day : {"2026-04-05", "2026-04-12"}) {
            for (int version = 0; version < 3; ++version) {
                auto race = readRacePair(raceCardBytes(name, fixtures[size_t(version)].card),
                                         resultsBytes(name, fixtures[size_t(version)].results));
                EXPECT_TRUE(race);
                race->day = day;
                races.push_back(*race);
            }
        }
    }
    return races;
}

// Each tally as another program reads it, a row a line.
std::string talliesOf(const std::string& path)
{
    std::string text;
    for (const char* table : {"tally_marks_by_month ORDER BY 1, 2, 3", "tally_marks_by_name ORDER BY 1, 2, 3",
                              "tally_tickets_by_month ORDER BY 1, 2, 3", "tally_tickets_by_name ORDER BY 1, 2, 3",
                              "race_figures ORDER BY 1"}) {
        text += std::string(table) + "\n";
        for (const std::string& row : sqlite(path, "SELECT * FROM " + std::string(table)))
            text += row + "\n";
    }
    return text;
}

}  // namespace

// Whatever is recorded, replaced, removed, brought back and told of, the tallies stay what the facts give:
// those of a copy whose tallies are made again from its facts alone.
TEST(HistoryLayout, TheTalliesKeepInStepWithTheFacts)
{
    TempDir dir;
    const std::string path = dir.file(std::string(HistoryFileName));
    const std::vector<RaceRecord> races = seasonRaces();
    std::mt19937 random(20260405);
    for (int round = 0; round < 4; ++round) {
        {
            auto opened = History::open(path);
            ASSERT_TRUE(opened);
            History& history = *opened;
            for (int step = 0; step < 60; ++step) {
                const int what = int(random() % 6);
                if (what == 5) {
                    // The payouts told, and a runner without a place scratched.
                    const auto list = history.races({});
                    if (list->empty())
                        continue;
                    const std::int64_t id = (*list)[random() % list->size()].id;
                    RaceRecord told = *history.race(id);
                    for (RecordedRunner& r : told.runners) {
                        if (r.place == 0 && random() % 2)
                            r.status = RunnerStatus::scratched;
                    }
                    told.payouts = payingCombinations(told);
                    for (Payout& p : told.payouts)
                        p.amount = 100 + long(random() % 900);
                    ASSERT_TRUE(history.setOutcome(id, told));
                    continue;
                }
                if (what == 4) {
                    const auto list = history.races({});
                    if (!list->empty()) {
                        ASSERT_TRUE(history.removeRace((*list)[random() % list->size()].id));
                    }
                    continue;
                }
                const RecordedFrom from = what == 3 ? RecordedFrom::import : RecordedFrom::writtenTable;
                ASSERT_TRUE(history.record(races[random() % races.size()], from));
            }
        }
        const std::string copy = dir.file("made-again.sqlite");
        std::filesystem::remove(fsPath(copy));  // (MinGW's copy_file refuses to overwrite)
        std::filesystem::copy_file(fsPath(path), fsPath(copy));
        sqlite(copy, "UPDATE tally_definition SET version = 0");
        auto kept = History::open(path);
        auto madeAgain = History::open(copy);
        ASSERT_TRUE(kept && madeAgain);
        const std::string tallies = talliesOf(path);
        EXPECT_GT(std::count(tallies.begin(), tallies.end(), '\n'), 4) << round;
        EXPECT_EQ(tallies, talliesOf(copy)) << round;
        for (const RaceFilter& filter : {RaceFilter{}, RaceFilter{"2026-04-06", "", ""}, RaceFilter{"", "", "すみれ"},
                                         RaceFilter{"", "2026-04-05", "特別"}})
            EXPECT_EQ(*kept->scoreboard(filter), *madeAgain->scoreboard(filter)) << round;
    }
}

TEST(HistoryLayout, APostOfARaceIsRememberedBesideTheRacesInTheSameLayout)
{
    TempDir dir;
    const std::string path = dir.file(std::string(HistoryFileName));
    const RacePost first{"/home/u/ハルモナ", "11R みなと特別", "account-1", "101", "https://example.com/?p=101", true};
    const RacePost second{"/home/u/ハルモナ", "11R みなと特別", "account-2", "entry-9", "", false};
    {
        History history = openHistory(dir);
        const auto none = history.postsOfRace(first.folder, first.cardName);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->empty());
        ASSERT_TRUE(history.rememberPost(first));
        ASSERT_TRUE(history.rememberPost(second));
        // Posted again to the same account: the new post is the race's.
        RacePost again = first;
        again.postId = "102";
        ASSERT_TRUE(history.rememberPost(again));
        ASSERT_TRUE(history.rememberPost({first.folder, "12R", "account-1", "103", ""}));
    }
    // Kept across openings, and the layout is the one older versions of the program open.
    EXPECT_EQ(layoutOf(path), "3");
    History history = openHistory(dir);
    auto posts = history.postsOfRace(first.folder, first.cardName);
    ASSERT_TRUE(posts);
    RacePost again = first;
    again.postId = "102";
    EXPECT_EQ(*posts, (std::vector<RacePost>{again, second}));
    ASSERT_TRUE(history.forgetPost(first.folder, first.cardName, "account-2"));
    posts = history.postsOfRace(first.folder, first.cardName);
    ASSERT_TRUE(posts);
    EXPECT_EQ(*posts, (std::vector<RacePost>{again}));
    EXPECT_EQ(history.postsOfRace("/elsewhere", first.cardName)->size(), 0u);
}

// The first version to keep posts kept no status: its rows read as not known, and the column is added, with
// nothing else changed, when the next post is remembered.
TEST(HistoryLayout, PostsKeptWithoutTheirStatusReadAsNotKnown)
{
    TempDir dir;
    const std::string path = dir.file(std::string(HistoryFileName));
    { History history = openHistory(dir); }
    sqlite(path, "CREATE TABLE race_post (folder TEXT NOT NULL, card_name TEXT NOT NULL, account TEXT NOT NULL, "
                 "post_id TEXT NOT NULL, address TEXT NOT NULL, PRIMARY KEY (folder, card_name, account)) WITHOUT ROWID;"
                 "INSERT INTO race_post VALUES ('/f', '11R', 'a', '7', '')");
    const RacePost old{"/f", "11R", "a", "7", "", std::nullopt};
    History history = openHistory(dir);
    EXPECT_EQ(*history.postsOfRace("/f", "11R"), std::vector<RacePost>{old});
    ASSERT_TRUE(history.rememberPost({"/f", "12R", "a", "8", "", false}));
    EXPECT_EQ(*history.postsOfRace("/f", "11R"), std::vector<RacePost>{old});
    EXPECT_EQ(*history.postsOfRace("/f", "12R"), (std::vector<RacePost>{{"/f", "12R", "a", "8", "", false}}));
    EXPECT_EQ(layoutOf(path), "3");
}
