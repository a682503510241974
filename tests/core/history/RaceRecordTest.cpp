// A race read from its two table files: exactly as the program writes them, or refused whole with the
// reason.
#include "core/history/RaceRecord.h"

#include "tests/support/RaceFiles.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace harmona;
using namespace harmona::testing_support;
using Kind = PairProblem::Kind;
using File = PairProblem::File;

namespace {

// The first fixture race is copied once into a function-local static, so every test reads the same
// record.
const FixtureRace& minato()
{
    static const FixtureRace race = fixtureRaces()[0];
    return race;
}

// Only the first occurrence is replaced. If `from` is absent, the running test fails through
// EXPECT_NE and the text comes back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The conversion result is dereferenced unchecked, so callers pass only text that converts.
std::string cp932(const std::string& utf8)
{
    return *toCp932(utf8);
}

}  // namespace

TEST(RaceRecord, APairReadsAsTheRaceItRecords)
{
    // Both files are built as bytes from the fixture, the way the program writes them to disk.
    const auto race = readRacePair(raceCardBytes(minato().name, minato().card), resultsBytes(minato().name, minato().results));
    ASSERT_TRUE(race);
    EXPECT_EQ(race->name, "みなと特別");
    EXPECT_EQ(race->finalThreeF, "34.5");
    // day is filled only by readRacePairFiles, from the results file's time, as the last test
    // shows. Bytes alone give none.
    EXPECT_TRUE(race->day.empty());
    auto runner = [](int number, std::string name, std::array<std::string, 5> marks, int place, std::optional<long> pay) {
        return RecordedRunner{number, std::move(name), std::move(marks), place, pay};
    };
    // Rows follow race card order. The last field is the win payout read from the odds, as
    // winPayoutAt turns 7.8 into 780. It is empty for クロ, who has place 0.
    const std::vector<RecordedRunner> expected = {
        runner(1, "アオイ", {"◎", "○", "▲", "△", "－"}, 1, 780),
        runner(2, "ベニ", {"○", "◎", "△", "▲", "－"}, 2, 210),
        runner(3, "シロ", {"▲", "△", "◎", "○", "－"}, 3, 500),
        runner(4, "クロ", {"△", "▲", "○", "◎", "－"}, 0, std::nullopt),  // not in the results: unplaced
        runner(5, "キン", {"－", "－", "－", "－", "◎"}, 4, 3050),
    };
    EXPECT_EQ(race->runners, expected);
}

// A finisher whose margin is 同着 shares the place of the one above it; the next takes its own position
// (two winners, then a third). The table file is as the program wrote it, 同着 in its row.
TEST(RaceRecord, AFinisherInADeadHeatSharesThePlaceAbove)
{
    // Five runners without marks: here only the places matter.
    const std::vector<CardRunner> card = {{"アオイ", ""}, {"ベニ", ""}, {"シロ", ""}, {"クロ", ""}, {"キン", ""}};
    struct Case {
        const char* what;
        std::vector<std::string> margins;  // of the second finisher on
        std::vector<int> places;           // by race card order
    };
    // In "for third", finishers 2 to 5 have margins クビ, ハナ, 同着, １. So finisher 4 takes place 3
    // beside finisher 3, and finisher 5 takes its own position, 5. Full-width and ASCII blanks
    // around 同着 are allowed, but 同着か does not count as 同着.
    const Case cases[] = {
        {"none", {"クビ", "ハナ", "１", "２"}, {1, 2, 3, 4, 5}},
        {"for first", {"同着", "クビ", "ハナ", "１"}, {1, 1, 3, 4, 5}},
        {"for third", {"クビ", "ハナ", "同着", "１"}, {1, 2, 3, 3, 5}},
        {"three for second", {"クビ", "同着", "同着", "１"}, {1, 2, 2, 2, 5}},
        {"with blanks typed around it", {"　同着 ", "クビ", "ハナ", "１"}, {1, 1, 3, 4, 5}},
        {"同着 in other words is not one", {"同着か", "クビ", "ハナ", "１"}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The winner has no margin. Each later finisher is the card runner at the same index, so
        // finishing order equals card order, and the places can be compared in either order.
        std::vector<Finisher> results = {{"アオイ", "3.0"}};
        for (size_t i = 0; i < c.margins.size(); ++i)
            results.push_back({card[i + 1].name, "5.0", c.margins[i]});
        const std::string bytes = resultsBytes("R", results);
        // The first margin must appear in the bytes as CP932. This shows that a wrong place comes
        // from the reader, not from the writer leaving the margin out.
        EXPECT_NE(bytes.find(cp932(c.margins.front())), std::string::npos);
        const auto race = readRacePair(raceCardBytes("R", card), bytes);
        ASSERT_TRUE(race);
        std::vector<int> places;
        for (const RecordedRunner& runner : race->runners)
            places.push_back(runner.place);
        EXPECT_EQ(places, c.places);
    }
}

TEST(RaceRecord, RunnersWithFourMarksOrNoneAndSlotsLeftEmptyAreRead)
{
    // Slot 2 is empty: the runners' numbers are their slots'. A runner without marks counts for no
    // predictor.
    RaceSlots slots;
    for (const auto& [slot, name, marks] :
         {std::tuple{1, "アオイ", "◎◎◎◎◎"}, std::tuple{3, "ベニ", ""}, std::tuple{4, "シロ", "○▲△◎"}}) {
        EditorValues v;
        // The name is the first of the fourteen fields and the marks are the ninth.
        v.record.fields = {name, "", "", "", "", "", "", "", marks, "", "", "", "", ""};
        slots.setName(slot, name);
        slots.setRunner(slot, {RegisteredRunner::Row::entry, v});
    }
    // The card is assembled from the slots and converted to CP932 as it would be saved. The
    // results list ベニ first, so she is placed 1.
    const auto race = readRacePair(cp932(assembleRaceCard("R", slots)), resultsBytes("R", {{"ベニ", "2.0"}, {"アオイ", "1.1"}}));
    ASSERT_TRUE(race);
    // The empty slot gives no runner, so three runners remain, in slot order.
    ASSERT_EQ(race->runners.size(), 3u);
    // Four marks are the first four predictors': a registration needs those, and the fifth may be empty.
    EXPECT_EQ(race->runners[2].marks, (std::array<std::string, 5>{"○", "▲", "△", "◎", ""}));
    // runners[1] is ベニ in slot 3, so a runner's number is its slot, not its position.
    EXPECT_EQ(race->runners[1].number, 3);
    // An empty mark string reads as five empty marks.
    EXPECT_EQ(race->runners[1].marks, (std::array<std::string, 5>{}));
    // Places follow the results order, not the card: ベニ first, アオイ second.
    EXPECT_EQ(race->runners[1].place, 1);
    EXPECT_EQ(race->runners[0].place, 2);
}

TEST(RaceRecord, APairNotAsTheProgramWritesItIsRefusedWithItsReason)
{
    const std::string card = raceCardBytes(minato().name, minato().card);
    const std::string results = resultsBytes(minato().name, minato().results);
    // The decoded text stands for a race card saved as UTF-8.
    const std::string cardText = *fromCp932(card);
    struct Case {
        const char* what;
        std::string card;
        std::string results;
        Kind kind;
        File file;
        std::string horse;
    };
    // Each case spoils one file of an otherwise good pair. It gives the kind expected, the file
    // blamed, and the horse named, which is empty where the problem concerns no single runner. In
    // "race card rows in the results", the results keep their head, up to the first row, and carry
    // the card's rows after it.
    const Case cases[] = {
        {"race card cut short", card.substr(0, card.size() - 40), results, Kind::cutShort, File::raceCard, ""},
        {"results cut short", card, results.substr(0, results.size() - 3), Kind::cutShort, File::results, ""},
        {"race card saved as UTF-8", cardText, results, Kind::utf8, File::raceCard, ""},
        {"results not Shift_JIS", card, replaced(results, cp932("アオイ"), "\x81\x20"), Kind::notShiftJis, File::results, ""},
        {"markup edited by hand", replaced(card, "<TD align=right>", "<TD align=\"right\">"), results,
         Kind::notAsWritten, File::raceCard, ""},
        {"a line end added", replaced(card, "</TR>\r\n<TR>\r\n<TH>1", "</TR>\r\n\r\n<TR>\r\n<TH>1"), results,
         Kind::notAsWritten, File::raceCard, ""},
        {"slot numbers out of order", replaced(card, "<TH>2<TD>", "<TH>9<TD>"), results, Kind::notAsWritten, File::raceCard, ""},
        {"not a table file", cp932("馬名,馬主\r\n"), results, Kind::notAsWritten, File::raceCard, ""},
        {"results where the race card should be", results, results, Kind::notARaceCard, File::raceCard, ""},
        {"race card where the results should be", card, card, Kind::notAResultsTable, File::results, ""},
        {"race card rows in the results", card, results.substr(0, results.find("<TR>\r\n<TH>1<TD>")) + card.substr(card.find("<TR>\r\n<TH>1<TD>")),
         Kind::otherTablesRows, File::results, ""},
        {"results of another race", card, resultsBytes("すみれ賞", minato().results), Kind::captionsDiffer, File::results, ""},
        {"no runner", raceCardBytes("みなと特別", {}), results, Kind::noRunners, File::raceCard, ""},
        {"no finisher", card, resultsBytes("みなと特別", {}), Kind::noWinner, File::results, ""},
        {"no winner", card, resultsBytes("みなと特別", {{"ベニ", "2.1"}}, 2), Kind::noWinner, File::results, ""},
        {"two of the five marks", raceCardBytes("みなと特別", {{"アオイ", "◎○"}}), resultsBytes("みなと特別", {{"アオイ", "1.5"}}),
         Kind::marksUnclear, File::raceCard, "アオイ"},
        {"three marks", raceCardBytes("みなと特別", {{"アオイ", "◎○▲"}}), resultsBytes("みなと特別", {{"アオイ", "1.5"}}),
         Kind::marksUnclear, File::raceCard, "アオイ"},
        {"a mark of two characters", raceCardBytes("みなと特別", {{"アオイ", "◎○▲△－注"}}), resultsBytes("みなと特別", {{"アオイ", "1.5"}}),
         Kind::marksUnclear, File::raceCard, "アオイ"},
        {"a finisher not on the race card", card, resultsBytes("みなと特別", {{"アオイ", "7.8"}, {"ミドリ", "3.0"}}),
         Kind::runnerNotOnCard, File::results, "ミドリ"},
        {"a horse twice on the race card", raceCardBytes("みなと特別", {{"アオイ", ""}, {"アオイ", ""}}), results,
         Kind::sameNameTwice, File::raceCard, "アオイ"},
        {"a horse twice in the results", card, resultsBytes("みなと特別", {{"アオイ", "7.8"}, {"アオイ", "7.8"}}),
         Kind::sameNameTwice, File::results, "アオイ"},
        {"the winner's odds no number", card, resultsBytes("みなと特別", {{"アオイ", "取消"}}), Kind::winnerOddsUnread,
         File::results, "アオイ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto race = readRacePair(c.card, c.results);
        // ASSERT_FALSE stops the case before error() is read on a pair that was accepted.
        ASSERT_FALSE(race);
        EXPECT_EQ(race.error().kind, c.kind);
        EXPECT_EQ(race.error().file, c.file);
        EXPECT_EQ(race.error().horse, c.horse);
    }
}

// Places run 1, 2, 3 … as the finishers are registered: results that skip one were changed by hand (or
// had a slot emptied), and are refused, naming the place that is not there.
TEST(RaceRecord, ResultsThatSkipAPlaceAreRefused)
{
    // Seven runners, so a complete result runs from place 1 to 7.
    const std::vector<CardRunner> runners = {{"イチ", ""}, {"ニ", ""}, {"サン", ""}, {"ヨン", ""},
                                             {"ゴ", ""},   {"ロク", ""}, {"ナナ", ""}};
    // Each runner placed is registered in the slot equal to its place, as a result row, with odds
    // 1.5 in the fifth field.
    auto resultsAt = [&](const std::vector<int>& places) {
        RaceSlots slots;
        for (const int place : places) {
            EditorValues v;
            v.record.fields = {runners[size_t(place) - 1].name, "", "", "", "1.5", "", "", "", "", "", "", "", "", ""};
            slots.setName(place, v.record[HorseField::horseName]);
            slots.setRunner(place, {RegisteredRunner::Row::result, v});
        }
        return cp932(assembleResults("七頭結果", "35.0", slots));
    };
    const std::string card = raceCardBytes("七頭", runners);
    // All seven places read, so each refusal below comes from the gap alone.
    ASSERT_TRUE(readRacePair(card, resultsAt({1, 2, 3, 4, 5, 6, 7})));
    // Each pair gives the places registered and the place reported missing. In {1, 3}, place 2 is
    // the first gap.
    const std::pair<std::vector<int>, int> skipped[] = {{{1, 2, 3, 4, 5, 7}, 6}, {{1, 3}, 2}};
    for (const auto& [places, missing] : skipped) {
        const auto race = readRacePair(card, resultsAt(places));
        ASSERT_FALSE(race);
        EXPECT_EQ(race.error().kind, Kind::placeMissing);
        EXPECT_EQ(race.error().file, File::results);
        EXPECT_EQ(race.error().place, missing);
    }
}

// A payout is the odds times 100: 2.35 gives 235, 10 gives 1000, and １２．５ in full width gives
// 1250. A trailing 倍 is allowed. Empty text, a second point, no figure before or after the point,
// a third decimal, a sign, eight figures and a word are all refused.
TEST(RaceRecord, WinPayoutsFromTheOddsAsTyped)
{
    const std::pair<std::string, std::optional<long>> cases[] = {
        {"7.8", 780},       {"１２．５", 1250}, {"3倍", 300},     {"2.35", 235},         {"10", 1000},
        {"", std::nullopt}, {"7.8.1", std::nullopt}, {".5", std::nullopt}, {"5.", std::nullopt},
        {"1.234", std::nullopt}, {"-2.0", std::nullopt}, {"12345678", std::nullopt}, {"取消", std::nullopt},
    };
    for (const auto& [odds, payout] : cases)
        EXPECT_EQ(winPayoutAt(odds), payout) << odds;
}

TEST(RaceRecord, FilesInAFolderAndTheDayTheResultsWereWritten)
{
    TempDir dir;
    TempDir::write(dir.file("みなと特別"), raceCardBytes(minato().name, minato().card));
    TempDir::write(dir.file("みなと特別結果"), resultsBytes(minato().name, minato().results));
    // tm_mon 3 is April. The time is a minute before local midnight, so 2026-04-05 is right only
    // if the time is read as local time; read as UTC in a zone behind UTC, it would fall on the
    // 6th.
    struct tm local {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 3;
    local.tm_mday = 5;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_isdst = -1;
    // Only the results file's time is set, and the day below is taken from it.
    setModified(dir.file("みなと特別結果"), mktime(&local));

    // The name given is the card's file; the results are read from the same name with 結果 added.
    const auto race = readRacePairFiles(dir.path(), "みなと特別");
    ASSERT_TRUE(race);
    EXPECT_EQ(race->day, "2026-04-05");
    EXPECT_EQ(race->runners.size(), 5u);

    // すみれ賞 has only a card, ひとり only results, and フォルダ a directory where its card should be.
    TempDir::write(dir.file("すみれ賞"), raceCardBytes("すみれ賞", {{"モモ", ""}}));
    TempDir::write(dir.file("ひとり結果"), resultsBytes("ひとり", {{"モモ", "1.0"}}));
    std::filesystem::create_directory(fsPath(dir.file("フォルダ")));
    TempDir::write(dir.file("フォルダ結果"), resultsBytes("フォルダ", {{"モモ", "1.0"}}));
    EXPECT_EQ(readRacePairFiles(dir.path(), "すみれ賞").error().kind, Kind::noResults);
    EXPECT_EQ(readRacePairFiles(dir.path(), "ひとり").error().kind, Kind::noRaceCard);
    const auto folder = readRacePairFiles(dir.path(), "フォルダ");
    // A directory in the card's place cannot be read, and the problem is charged to the race card
    // file.
    EXPECT_EQ(folder.error().kind, Kind::unreadable);
    EXPECT_EQ(folder.error().file, File::raceCard);
}
