// Payouts from a CSV file: its encodings, the forms its fields may take, each line that cannot be used
// reported with its number and the rest kept, and an import again replacing a race's payouts.
#include "core/history/PayoutImport.h"

#include "core/text/Cp932.h"
#include "tests/support/PayoutRaces.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

const std::string Header = "日付,レース名,券種,組番,払戻金,人気\r\n";

// Flattens each read line to its line number, day, race, the kind and combination from payoutText,
// and the amount. Popularity is appended only when present, so a line with an empty 人気 field ends
// at its amount.
std::vector<std::string> linesOf(const PayoutFile& file)
{
    std::vector<std::string> out;
    for (const PayoutLine& l : file.lines) {
        out.push_back(std::to_string(l.line) + " " + l.day + " " + l.race + " " + payoutText(l.payout) + " " +
                      std::to_string(l.payout.amount) + (l.payout.popularity ? " " + std::to_string(*l.payout.popularity) : ""));
    }
    return out;
}

// The history of the two races of the fixture, told nothing beyond their tables.
History historyOfTheFixture(const TempDir& dir)
{
    // The history lives in a file inside the temporary directory, so each test that builds its own
    // TempDir starts with an empty history.
    auto history = History::open(dir.file(std::string(HistoryFileName)));
    EXPECT_TRUE(history);
    // Each race is recorded with its payouts cleared, so any payout read back later can only have
    // come from an import.
    for (RaceRecord race : {deadHeatForFirst(), everyKindPaid()}) {
        race.payouts.clear();
        EXPECT_TRUE(history->record(race));
    }
    return std::move(*history);
}

std::vector<std::string> payoutsOf(History& history, const RaceRecord& race)
{
    const auto id = history.raceOn(race.name, race.day);
    // raceOn yields an outer result whose inner value may be empty. Both must be present before
    // the race is fetched; otherwise an empty failure stands in, which makes the function return
    // "no such race".
    const auto kept = id && *id ? history.race(**id) : Expected<RaceRecord, HistoryError>(failure(HistoryError{}));
    std::vector<std::string> out;
    if (!kept)
        return {"no such race"};
    for (const Payout& p : kept->payouts)
        out.push_back(payoutText(p) + " " + std::to_string(p.amount));
    return out;
}

}  // namespace

TEST(PayoutImport, TheFileIsReadInUtf8WithOrWithoutItsMarkOrInShiftJis)
{
    const std::string text = Header + "2026-05-10,すみれ賞,単勝,1,350,1\r\n2026-05-10,すみれ賞,ワイド,1-2,300,\r\n";
    const std::vector<std::string> expected = {"2 2026-05-10 すみれ賞 単勝 1 350 1", "3 2026-05-10 すみれ賞 ワイド 1-2 300"};
    // The same text is tried three ways: as plain UTF-8, after the UTF-8 byte order mark, and
    // converted to code page 932. Every form must give identical lines and no skipped ones.
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, *toCp932(text)}) {
        const auto file = readPayoutFile(bytes);
        ASSERT_TRUE(file);
        EXPECT_EQ(linesOf(*file), expected);
        EXPECT_TRUE(file->skipped.empty());
    }
    // Line ends of any kind, and none after the last line.
    const auto bare = readPayoutFile("日付,レース名,券種,組番,払戻金,人気\n2026/05/10,すみれ賞,単勝,1,350,1\r2026/05/10,すみれ賞,単勝,2,990,");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->lines.size(), 2u);
    EXPECT_EQ(bare->lines[1].line, 3);

    EXPECT_EQ(readPayoutFile("\x82\xa0\xff\xfe,\x80").error(), (PayoutFileError{PayoutFileProblem::notText, 1}));
    EXPECT_EQ(readPayoutFile("2026-05-10,すみれ賞,単勝,1,350,1\r\n").error(), (PayoutFileError{PayoutFileProblem::noHeader, 1}));
    EXPECT_EQ(readPayoutFile("日付,レース,券種,組番,払戻金,人気\r\n").error(), (PayoutFileError{PayoutFileProblem::noHeader, 1}));
    EXPECT_EQ(readPayoutFile("").error(), (PayoutFileError{PayoutFileProblem::noHeader, 1}));
}

TEST(PayoutImport, EachFieldTakesTheFormsPeopleWrite)
{
    // Forms accepted here include a day with an unpadded month, blanks around a name, full-width
    // digits, commas and hyphens, a 円 suffix, 三連複 for 3連複, arrows between numbers, and quoted
    // fields.
    const std::string text = Header +
                             "2026/5/10, すみれ賞 ,３連単,１→２→３,\"9,000円\",２０\r\n"   // 2
                             "2026-05-10,すみれ賞,三連複,3-1-2,２，０００,6\r\n"           // 3: ascending
                             "2026-05-10,すみれ賞,3連複,1－2－4,2500円,\r\n"              // 4
                             "2026-05-10,すみれ賞,馬単,2→1,1200\r\n"                      // 5: 人気 left out
                             "2026-05-10,すみれ賞,枠連,2-1,\"600\",\"2\"\r\n"              // 6
                             "\r\n"                                                        // 7: blank
                             "2026-05-10,\"すみれ\"\"賞\"\"\",複勝,4,250,3\r\n";          // 8: quotes doubled
    const auto file = readPayoutFile(text);
    ASSERT_TRUE(file);
    EXPECT_EQ(linesOf(*file), (std::vector<std::string>{
                                  "2 2026-05-10 すみれ賞 3連単 1-2-3 9000 20",
                                  "3 2026-05-10 すみれ賞 3連複 1-2-3 2000 6",
                                  "4 2026-05-10 すみれ賞 3連複 1-2-4 2500",
                                  "5 2026-05-10 すみれ賞 馬単 2-1 1200",
                                  "6 2026-05-10 すみれ賞 枠連 1-2 600 2",
                                  "8 2026-05-10 すみれ\"賞\" 複勝 4 250 3",
                              }));
}

TEST(PayoutImport, EachLineThatCannotBeUsedIsReportedWithItsNumberAndTheRestIsKept)
{
    TempDir dir;
    History history = historyOfTheFixture(dir);
    using P = PayoutLineProblem;
    const std::string text = Header +
                             "2026-05-10,すみれ賞,単勝,1,350,1\r\n"        // 2: kept
                             "2026-05-10,すみれ賞,単勝,1\r\n"              // 3: fields
                             "2026-13-10,すみれ賞,単勝,1,350,1\r\n"        // 4: day
                             "2026-05-10,,単勝,1,350,1\r\n"                // 5: race name
                             "2026-05-10,すみれ賞,単複,1,350,1\r\n"        // 6: kind
                             "2026-05-10,すみれ賞,馬連,1,350,1\r\n"        // 7: numbers
                             "2026-05-10,すみれ賞,馬連,1-2,0,1\r\n"        // 8: amount
                             "2026-05-10,すみれ賞,馬連,1-2,３５０円,人気\r\n"  // 9: popularity
                             "2026-05-11,すみれ賞,単勝,1,350,1\r\n"        // 10: no race that day
                             "2026-05-10,\"すみれ\n賞\",単勝,1,350,1\r\n"  // 11: a quote not closed on its line; 12: day
                             "2026-05-10,すみれ賞,複勝,6,160,9\r\n"        // 13: ナナ was scratched
                             "2026-05-10,すみれ賞,単勝,2,520,2\r\n"        // 14: ニノ did not win
                             "2026-05-10,すみれ賞,ワイド,3-4,900,9\r\n"    // 15: the thirds together are no ワイド
                             "2026-05-10,すみれ賞,単勝,1,360,1\r\n"        // 16: the same again
                             "2026-05-10,すみれ賞,複勝,3,300,4\r\n"        // 17: kept
                             "2026-04-05,みなと特別,単勝,2,280,2\r\n"      // 18: kept: a dead heat's second winner
                             "2026-04-05,みなと特別,単勝,3,1000,3\r\n"     // 19: シロ was third
                             "2026-04-05,みなと特別,枠連,1-2,300,1\r\n";   // 20: five drawn: no 枠連
    const PayoutImportReport report = importPayouts(history, text);
    EXPECT_FALSE(report.fileProblem);
    EXPECT_FALSE(report.error);
    EXPECT_EQ(report.races, 2);
    EXPECT_EQ(report.lines, 3);
    // Problems found against a race carry the race's own PayoutProblem as their third member.
    // Problems found while reading the line leave it empty.
    EXPECT_EQ(report.skipped, (std::vector<SkippedPayoutLine>{
                                  {3, P::fieldCount, {}},
                                  {4, P::day, {}},
                                  {5, P::noRaceName, {}},
                                  {6, P::kind, {}},
                                  {7, P::numbers, {}},
                                  {8, P::amount, {}},
                                  {9, P::popularity, {}},
                                  {10, P::noSuchRace, {}},
                                  {11, P::unclosedQuote, {}},
                                  {12, P::day, {}},
                                  {13, P::notOfRace, PayoutProblem::didNotStart},
                                  {14, P::doesNotPay, {}},
                                  {15, P::doesNotPay, {}},
                                  {16, P::twice, {}},
                                  {19, P::doesNotPay, {}},
                                  {20, P::notOfRace, PayoutProblem::bracketNotSold},
                              }));
    // The stored payouts are exactly the kept lines of each race, and nothing from a reported
    // line.
    EXPECT_EQ(payoutsOf(history, everyKindPaid()), (std::vector<std::string>{"単勝 1 350", "複勝 3 300"}));
    EXPECT_EQ(payoutsOf(history, deadHeatForFirst()), (std::vector<std::string>{"単勝 2 280"}));
}

// Imported again, a race's payouts are those of the file, never added twice; a race none of whose lines
// can be used keeps what it had.
TEST(PayoutImport, AnImportAgainReplacesARacesPayouts)
{
    TempDir dir;
    History history = historyOfTheFixture(dir);
    const std::string first = Header + "2026-05-10,すみれ賞,単勝,1,350,1\r\n2026-05-10,すみれ賞,複勝,1,150,1\r\n"
                                       "2026-04-05,みなと特別,単勝,1,190,1\r\n";
    ASSERT_EQ(importPayouts(history, first).races, 2);
    ASSERT_EQ(importPayouts(history, first).races, 2);
    EXPECT_EQ(payoutsOf(history, everyKindPaid()), (std::vector<std::string>{"単勝 1 350", "複勝 1 150"}));
    // Only すみれ賞 has a 複勝 payout, so the scoreboard counts a single race with place payouts.
    EXPECT_EQ(history.scoreboard({})->placePaidRaces, 1);

    const std::string again = Header + "2026-05-10,すみれ賞,単勝,1,360,1\r\n2026-04-05,みなと特別,単勝,4,1500,5\r\n";
    // みなと特別's only line does not pay, so that race is not counted and keeps its 単勝 1 190 from the
    // first import. すみれ賞 is replaced whole, which drops its 複勝.
    const PayoutImportReport report = importPayouts(history, again);
    EXPECT_EQ(report.races, 1);
    EXPECT_EQ(report.skipped, (std::vector<SkippedPayoutLine>{{3, PayoutLineProblem::doesNotPay, {}}}));
    EXPECT_EQ(payoutsOf(history, everyKindPaid()), (std::vector<std::string>{"単勝 1 360"}));
    EXPECT_EQ(payoutsOf(history, deadHeatForFirst()), (std::vector<std::string>{"単勝 1 190"}));
    // With the 複勝 gone, no race has place payouts left.
    EXPECT_EQ(history.scoreboard({})->placePaidRaces, 0);

    // A file refused as a whole changes nothing already stored.
    const PayoutImportReport unreadable = importPayouts(history, "単勝,1,350\r\n");
    EXPECT_EQ(unreadable.fileProblem, (PayoutFileError{PayoutFileProblem::noHeader, 1}));
    EXPECT_EQ(payoutsOf(history, everyKindPaid()), (std::vector<std::string>{"単勝 1 360"}));
}

// A stray or unclosed quote ends with its line: every line of the file is either used or reported with its
// number, whatever quotes the lines above hold and whatever their line ends.
TEST(PayoutImport, AQuoteLeftOpenTakesNoLineBelowIt)
{
    const std::string good = "2026-05-10,すみれ賞,単勝,1,350,1";
    auto fileOf = [&](int lines, const std::map<int, std::string>& odd, const std::string& end = "\r\n") {
        std::string text = "日付,レース名,券種,組番,払戻金,人気" + end;
        for (int n = 2; n <= lines; ++n)
            text += (odd.count(n) ? odd.at(n) : good) + end;
        return text;
    };
    using P = PayoutLineProblem;
    const struct {
        const char* what;
        std::string text;
        int lines;
        std::vector<std::pair<int, P>> reported;
        std::map<int, std::string> racesOfLines;  // lines read, by number, whose race is not the usual
    } cases[] = {
        {"a quote never closed on line 3 of 601", fileOf(601, {{3, "2026-05-10,\"R1,単勝,1,350,1"}}), 601, {{3, P::unclosedQuote}}, {}},
        {"a stray quote inside a kind", fileOf(20, {{2, "2026-05-10,すみれ賞,単\"勝,1,350,1"}}), 20, {{2, P::kind}}, {}},
        {"a quote closed 7 lines below", fileOf(20, {{4, "2026-05-10,\"すみれ賞,単勝,1,350,1"}, {11, "2026-05-10,すみれ賞\",単勝,1,350,1"}}),
         20, {{4, P::unclosedQuote}}, {{11, "すみれ賞\""}}},
        {"a quoted line end with CR alone", fileOf(20, {{5, "2026-05-10,\"すみれ\r賞\",単勝,1,350,1"}}, "\r"), 21,
         {{5, P::unclosedQuote}, {6, P::day}}, {}},
        {"blanks before a quote", fileOf(4, {{3, "2026-05-10,  \"すみれ賞\" ,単勝,1,350,1"}}), 4, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = readPayoutFile(c.text);
        ASSERT_TRUE(file);
        std::vector<std::pair<int, P>> reported;
        for (const SkippedPayoutLine& s : file->skipped)
            reported.emplace_back(s.line, s.problem);
        EXPECT_EQ(reported, c.reported);
        std::set<int> accounted;
        for (const PayoutLine& l : file->lines) {
            accounted.insert(l.line);
            EXPECT_EQ(l.race, c.racesOfLines.count(l.line) ? c.racesOfLines.at(l.line) : "すみれ賞") << l.line;
        }
        for (const auto& [line, problem] : reported)
            accounted.insert(line);
        // Together with the check below, this proves every number from 2 to the last line is
        // either used or reported. No line can be swallowed by an open quote or left uncounted.
        EXPECT_EQ(int(accounted.size()), c.lines - 1) << "every line but the header, used or reported";
        EXPECT_EQ(*accounted.rbegin(), c.lines);
    }
}

// A file that is not wholly one encoding is refused whole, naming the first line that is not; what an
// import read before that line is not kept.
TEST(PayoutImport, ALineOfAnotherEncodingRefusesTheFileNamingIt)
{
    // Each case names the first line whose bytes break the file's encoding. Reading and importing
    // must both refuse the file with that line number.
    const std::string line = "2026-05-10,すみれ賞,単勝,1,350,1\r\n";
    const struct {
        const char* what;
        std::string bytes;
        int line;
    } cases[] = {
        {"a Shift_JIS line in UTF-8", Header + line + line + *toCp932(line) + line, 4},
        {"an overlong slash in UTF-8", Header + line + "2026-05-10,すみれ賞\xC0\xAF,単勝,1,350,1\r\n", 3},
        {"a surrogate in UTF-8", Header + "2026-05-10,すみれ\xED\xA0\x80賞,単勝,1,350,1\r\n", 2},
        {"a UTF-8 file with its mark and a Shift_JIS line", "\xEF\xBB\xBF" + Header + *toCp932(line), 2},
        {"bytes no Shift_JIS holds in Shift_JIS", *toCp932(Header + line + line + line) + "2026-05-10,\x82\xff,単勝\r\n", 5},
    };
    TempDir dir;
    History history = historyOfTheFixture(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readPayoutFile(c.bytes).error(), (PayoutFileError{PayoutFileProblem::notText, c.line}));
        const PayoutImportReport report = importPayouts(history, c.bytes);
        EXPECT_EQ(report.fileProblem, (PayoutFileError{PayoutFileProblem::notText, c.line}));
        EXPECT_EQ(report.races, 0);
        // The lines before the bad one are valid, yet the race still has no payouts. A refused
        // file stores nothing.
        EXPECT_EQ(payoutsOf(history, everyKindPaid()), std::vector<std::string>{});
    }
}

// A long import is told how far it has got and stops when told to, keeping nothing of the file.
TEST(PayoutImport, ALongImportShowsItsProgressAndCanBeStopped)
{
    TempDir dir;
    History history = historyOfTheFixture(dir);
    std::string text = Header;
    for (int i = 0; i < 20000; ++i)
        text += "2026-05-10,すみれ賞,単勝,1,350,1\r\n";
    std::vector<size_t> told;
    // The callback receives bytes done and the total byte count, and returning true lets the
    // import go on.
    const PayoutImportReport whole = importPayouts(history, text, [&](size_t done, size_t total) {
        EXPECT_EQ(total, text.size());
        told.push_back(done);
        return true;
    });
    EXPECT_EQ(whole.races, 1);
    // At least four progress calls for this size of file, never going backwards, with the last
    // reporting the whole text done.
    EXPECT_GE(told.size(), 4u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), text.size());

    TempDir again;
    History fresh = historyOfTheFixture(again);
    int calls = 0;
    // The first call returns true and the second returns false, which stops the import. It is
    // reported as cancelled, with no race touched and no line reported.
    const PayoutImportReport stopped = importPayouts(fresh, text, [&](size_t, size_t) { return ++calls < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.races, 0);
    EXPECT_TRUE(stopped.skipped.empty());
    EXPECT_EQ(payoutsOf(fresh, everyKindPaid()), std::vector<std::string>{});
}

// 人気 of real 3連単 lines runs into the thousands: any up to the race's number of combinations is taken.
TEST(PayoutImport, PopularityRunsToTheCombinationsOfTheKind)
{
    TempDir dir;
    History history = historyOfTheFixture(dir);
    // Eighteen starters make the limits 18·17·16 = 4896 for 3連単, C(18,3) = 816 for 3連複 and 18·17 =
    // 306 for 馬単.
    std::vector<Entry> eighteen;
    for (int n = 1; n <= 18; ++n)
        eighteen.push_back({n, n});
    RaceRecord big = raceOf(eighteen);
    big.name = "有馬記念";
    big.day = "2026-12-27";
    ASSERT_TRUE(history.record(big));
    using P = PayoutLineProblem;
    const std::string text = Header +
                             "2026-12-27,有馬記念,3連単,1→2→3,2456780,4896\r\n"  // 2: kept
                             "2026-12-27,有馬記念,3連複,1-2-3,345670,816\r\n"     // 3: kept
                             "2026-12-27,有馬記念,馬単,1→2,54320,1000\r\n"       // 4: 306 at most
                             "2026-12-27,有馬記念,単勝,1,12340,4897\r\n"         // 5: no kind has so many
                             "2026-05-10,すみれ賞,3連単,1→2→3,9000,336\r\n"      // 6: kept: eight started
                             "2026-05-10,すみれ賞,3連複,1-2-3,2000,57\r\n";      // 7: 56 at most
    const PayoutImportReport report = importPayouts(history, text);
    EXPECT_EQ(report.lines, 3);
    EXPECT_EQ(report.skipped, (std::vector<SkippedPayoutLine>{{4, P::notOfRace, PayoutProblem::popularityTooHigh},
                                                               {5, P::popularity, {}},
                                                               {7, P::notOfRace, PayoutProblem::popularityTooHigh}}));
}

// A combination typed or read is numbers joined by - or →, as many as the kind takes; what is wrong is said.
TEST(PayoutImport, ACombinationThatIsNoneSaysWhy)
{
    using Why = CombinationProblem::Why;
    // A successful read gives three numbers, sorted for unordered kinds, with zero in any slot the
    // kind does not use: 3-1 gives {1, 3, 0}. For failures, part holds the text that is not a
    // number and count holds how many numbers were found. Zero counts as not a number, and an
    // empty entry fails as notANumber with an empty part.
    const struct {
        const char* typed;
        TicketKind kind;
        std::optional<std::array<int, 3>> numbers;
        Why why;
        std::string part;
        int count;
    } cases[] = {
        {"3-1", TicketKind::quinella, std::array{1, 3, 0}, Why::notANumber, {}, 0},
        {"３→１→２", TicketKind::trifecta, std::array{3, 1, 2}, Why::notANumber, {}, 0},
        {"1", TicketKind::quinella, std::nullopt, Why::numberCount, {}, 1},
        {"1-2-3-4", TicketKind::trio, std::nullopt, Why::numberCount, {}, 4},
        {"1-x", TicketKind::quinella, std::nullopt, Why::notANumber, "x", 0},
        {"1-0", TicketKind::quinella, std::nullopt, Why::notANumber, "0", 0},
        {"", TicketKind::win, std::nullopt, Why::notANumber, "", 0},
    };
    for (const auto& c : cases) {
        const auto read = readCombination(c.typed, c.kind);
        ASSERT_EQ(read.has_value(), c.numbers.has_value()) << c.typed;
        if (read) {
            EXPECT_EQ(*read, *c.numbers) << c.typed;
            continue;
        }
        EXPECT_EQ(read.error().why, c.why) << c.typed;
        EXPECT_EQ(read.error().part, c.part) << c.typed;
        EXPECT_EQ(read.error().count, c.count) << c.typed;
    }
}
