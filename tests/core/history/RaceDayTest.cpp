// A race day: the table files written on a day, in race order, and the title of their post.
#include "core/history/RaceDay.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace harmona;
using namespace harmona::testing_support;

// The cases show what raceNumberOf accepts: an optional venue written right before the figures,
// with no space between them, then one or two figures that are not zero, in half or full width,
// then an R of either case. Text after the R may follow with or without a space, but not as
// letters that make the R the start of a word.
TEST(RaceDay, TheRaceNumberAtTheStartOfAName)
{
    // Each case pairs a name with the venue and number expected, or nullopt where the name carries
    // no race number.
    struct Case {
        const char* name;
        std::optional<RaceNumber> number;
    };
    const Case cases[] = {
        {"1R", RaceNumber{"", 1}},
        {"11R", RaceNumber{"", 11}},
        {"１１Ｒ", RaceNumber{"", 11}},
        {"11R みなと特別", RaceNumber{"", 11}},
        {"11Rみなと特別", RaceNumber{"", 11}},
        {"阪神11R", RaceNumber{"阪神", 11}},
        {"中山１Ｒ　新馬", RaceNumber{"中山", 1}},
        {"12r", RaceNumber{"", 12}},
        {"みなと特別", std::nullopt},
        {"2歳新馬", std::nullopt},          // a number, but no R after it
        {"11Race", std::nullopt},           // a word that begins with R
        {"100R", std::nullopt},             // no race has three figures
        {"0R", std::nullopt},
        {"R11", std::nullopt},
        {"中山 11R", std::nullopt},         // the venue is one word
        {"ながいなまえの特別11R", std::nullopt},  // no venue is so long: a race name with a number in it
        {"", std::nullopt},
    };
    // The name is streamed into the failure message so a failing case says which name it was.
    for (const Case& c : cases)
        EXPECT_EQ(raceNumberOf(c.name), c.number) << c.name;
}

// Each call steps one day across a month or year end, including the leap day of 2028 and the end
// of February 2027, which has no 29th.
TEST(RaceDay, TheDayBesideAcrossMonthsAndYears)
{
    EXPECT_EQ(dayBeside({2026, 12, 14}, -1), (CalendarDay{2026, 12, 13}));
    EXPECT_EQ(dayBeside({2026, 12, 31}, 1), (CalendarDay{2027, 1, 1}));
    EXPECT_EQ(dayBeside({2027, 1, 1}, -1), (CalendarDay{2026, 12, 31}));
    EXPECT_EQ(dayBeside({2028, 2, 28}, 1), (CalendarDay{2028, 2, 29}));
    EXPECT_EQ(dayBeside({2027, 3, 1}, -1), (CalendarDay{2027, 2, 28}));
}

namespace {

// A file written at `moment`.
void writeAt(const TempDir& folder, const std::string& name, const std::string& bytes, std::time_t moment)
{
    // The file is written first and its time set afterwards, because writing it would reset the
    // time to now.
    TempDir::write(folder.file(name), bytes);
    // last_write_time takes a file_clock time, so the time_t goes through system_clock and
    // file_clock::from_sys.
    std::filesystem::last_write_time(
        fsPath(folder.file(name)),
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(moment)));
}

// Only the names are kept, so one vector comparison checks both which files are listed and their
// order.
std::vector<std::string> namesOf(const std::vector<DayFile>& files)
{
    std::vector<std::string> names;
    for (const DayFile& f : files)
        names.push_back(f.name);
    return names;
}

}  // namespace

TEST(RaceDay, TheDaysTablesInRaceOrderAndTheOnesThatCannotBeRead)
{
    TempDir folder;
    // Noon of a day, local time, whatever the zone the test runs in.
    std::tm noon{};
    // tm_year counts from 1900 and tm_mon from zero, so this is 14 December 2026. tm_isdst -1 lets
    // mktime decide whether summer time applies.
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 14;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t t = std::mktime(&noon);
    // Every card file below shares these two runners, each with a string of five marks.
    const std::vector<CardRunner> runners = {{"アオイ", "◎○▲△－"}, {"ベニ", "○◎△▲－"}};
    const std::vector<Finisher> finishers = {{"アオイ", "7.8"}, {"ベニ", "2.1"}};
    // The expected order below lists races without a venue first, by number. Then come each
    // venue's races by number, a results file right after its card, and last the names with no
    // race number. Of those last, ゆりかもめ賞, written at t+3, comes before すみれ賞 at t+40.
    writeAt(folder, "1R", raceCardBytes("1R", runners), t + 5);
    writeAt(folder, "中山1R", raceCardBytes("中山1R", runners), t + 10);
    writeAt(folder, "中山11R みなと特別", raceCardBytes("中山11R みなと特別", runners), t + 20);
    writeAt(folder, "阪神11R", raceCardBytes("阪神11R", runners), t + 30);
    writeAt(folder, "すみれ賞", raceCardBytes("すみれ賞", runners), t + 40);
    // The card is cut to 60 bytes. It is still listed, with no table and a cutShort problem, so a
    // file that fails to read is reported rather than dropped.
    writeAt(folder, "2R", raceCardBytes("2R", runners).substr(0, 60), t + 50);  // cut short
    writeAt(folder, "中山11R みなと特別結果", resultsBytes("中山11R みなと特別", finishers), t + 60);
    writeAt(folder, "ゆりかもめ賞", raceCardBytes("ゆりかもめ賞", runners), t + 3);
    // Not the day's, or no table at all.
    writeAt(folder, "3R", raceCardBytes("3R", runners), t - 24 * 3600);
    // These two are written on the day but are no table files, so neither is listed.
    writeAt(folder, "メモ.txt", "1R ◎アオイ", t);
    writeAt(folder, "1R.html", "<!DOCTYPE html>", t);

    const auto files = dayFiles(folder.path(), {2026, 12, 14});
    EXPECT_EQ(namesOf(files), (std::vector<std::string>{"1R", "2R", "中山1R", "中山11R みなと特別", "中山11R みなと特別結果",
                                                        "阪神11R", "ゆりかもめ賞", "すみれ賞"}));
    for (const DayFile& f : files) {
        SCOPED_TRACE(f.name);
        // Only the cut 2R lacks a table.
        EXPECT_EQ(f.table.has_value(), f.name != "2R");
        // The results flag is set exactly for the names ending in 結果.
        EXPECT_EQ(f.results, f.name.ends_with("結果"));
    }
    // files[1] is 2R by the order checked above.
    EXPECT_EQ(files[1].problem.kind, PairProblem::Kind::cutShort);
    // A results file's cardName is its own name with 結果 taken off.
    EXPECT_EQ(files[4].cardName, "中山11R みなと特別");
    // 3R was written a day before t, so it is the only file of the 13th.
    EXPECT_EQ(namesOf(dayFiles(folder.path(), {2026, 12, 13})), (std::vector<std::string>{"3R"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(dayFiles(folder.file("ない"), {2026, 12, 14}).empty());
}

TEST(RaceDay, TheTitleNamesTheDayAndItsVenues)
{
    // Only name, cardName and results are filled, the way dayFiles fills them for a results file.
    auto file = [](const std::string& name) {
        DayFile f;
        f.results = name.ends_with("結果");
        // std::string("結果").size() is a byte count. For "阪神11R結果" this gives the cardName "阪神11R".
        f.cardName = f.results ? name.substr(0, name.size() - std::string("結果").size()) : name;
        f.name = name;
        return f;
    };
    const DayFile a = file("中山1R"), b = file("阪神11R"), c = file("中山11R"), d = file("すみれ賞"), e = file("阪神11R結果"),
                  g = file("1R");
    // Each venue is named once, in the order first met. c repeats 中山, and すみれ賞 has no venue, so
    // neither adds a name.
    EXPECT_EQ(dayTitle({2026, 12, 14}, {&a, &b, &c, &d}), "12月14日 中山・阪神 出走表");
    // A results file among cards still gives 出走表.
    EXPECT_EQ(dayTitle({2026, 12, 14}, {&a, &e}), "12月14日 中山・阪神 出走表");
    // With only results files, the title ends in 結果.
    EXPECT_EQ(dayTitle({2026, 12, 14}, {&e}), "12月14日 阪神 結果");
    // With no venue among the files, only the date is named, and month and day carry no leading
    // zero.
    EXPECT_EQ(dayTitle({2027, 1, 5}, {&d, &g}), "1月5日 出走表");
}
