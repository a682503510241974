// Columns known by their headings as sites write them, and each cell's text as the register holds it.
#include "core/paste/Headings.h"

#include <gtest/gtest.h>

using namespace harmona;

// Each heading must map to its column whether written with blanks inside, a line break, a
// bracketed suffix such as (増減), full-width digits or a trailing sort arrow.
TEST(PastedHeadings, ColumnsAreKnownByTheirHeadingsHoweverWritten)
{
    using C = PastedColumn;
    // Pairs of a heading and the column expected; 印, 父, an empty heading, a heading naming two
    // fields and コーナー通過順 must all give none.
    const std::pair<const char*, C> cases[] = {
        {"枠", C::frame},           {"枠番", C::frame},          {"馬番", C::number},          {" 馬 番 ", C::number},
        {"馬名", C::horseName},     {"性齢", C::sexAge},         {"斤量", C::burdenWeight},    {"負担重量", C::burdenWeight},
        {"騎手", C::jockey},        {"馬体重", C::horseWeight},  {"馬体重\n(増減)", C::horseWeight},
        {"馬体重（増減）", C::horseWeight}, {"単勝", C::winOdds}, {"オッズ\n更新", C::winOdds}, {"単勝\nオッズ", C::winOdds},
        {"人気", C::popularity},    {"人気 ▼", C::popularity},  {"馬主", C::ownerName},       {"馬主名", C::ownerName},
        {"厩舎", C::trainer},       {"調教師", C::trainer},      {"着順", C::place},           {"着", C::place},
        {"タイム", C::time},        {"着差", C::margin},         {"上り", C::lastThreeF},      {"後3F", C::lastThreeF},
        {"後３Ｆ", C::lastThreeF},  {"推定上り", C::lastThreeF}, {"調子", C::condition},       {"備考", C::note},
        {"印", C::none},            {"父", C::none},             {"", C::none},               {"馬名と性齢", C::none},
        {"コーナー\n通過順", C::none},
    };
    // The heading is streamed on failure so that the failing case is named.
    for (const auto& [heading, column] : cases)
        EXPECT_EQ(columnOfHeading(heading), column) << heading;
}

// The heading row is the one naming a 馬名 and the most columns among the first rows: a caption or a
// second heading line above it is passed over; a table without 馬名 has none.
TEST(PastedHeadings, TheHeadingRowNamesTheHorse)
{
    // A one-cell caption row sits above the headings, so index 1 is expected, not 0.
    EXPECT_EQ(headingRowOf({{{"みなと特別"}, {"馬番", "馬名", "性齢"}, {"1", "アオバ", "牡4"}}}), 1u);
    // Both rows name 馬名; the second names three columns against two, so it wins.
    EXPECT_EQ(headingRowOf({{{"馬名", "x"}, {"馬番", "馬名", "斤量"}}}), 1u);
    // No row names 馬名, so there is no heading row even though 馬番 is present.
    EXPECT_EQ(headingRowOf({{{"馬番", "性齢"}, {"1", "牡4"}}}), std::nullopt);
    // 馬名 only at index 5 lies past the rows searched, so nothing is found.
    EXPECT_EQ(headingRowOf({{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"馬名"}}}), std::nullopt) << "too far down";
}

// Each converter turns a pasted cell into the text the register's box would hold, keeping text it
// does not recognise, such as 不明 or 未定, unchanged.
TEST(PastedHeadings, CellsAreTheTextsTheBoxesWouldHold)
{
    // A function pointer per case lets one table check every converter.
    const struct {
        std::string (*text)(std::string_view);
        const char* cell;
        const char* held;
    } cases[] = {
        {firstLine, "\n アオバハルカ \nB父:キタサンブラック", "アオバハルカ"},
        {oneLine, "[東]\n国枝栄 ", "[東] 国枝栄"},
        {sexAgeText, "牝3", "牝３"},      {sexAgeText, "牡１０", "牡１０"},  {sexAgeText, "セ5", "騙５"},
        {sexAgeText, "せん6", "騙６"},    {sexAgeText, " 牡4 ", "牡４"},     {sexAgeText, "不明", "不明"},
        {burdenWeightText, "54.0", "54"}, {burdenWeightText, "52.5", "52.5"}, {burdenWeightText, "☆53.0", "53"},
        {burdenWeightText, "５７", "57"}, {burdenWeightText, "57.00", "57"},  {burdenWeightText, "未定", "未定"},
        {horseWeightText, "480(+4)", "480"}, {horseWeightText, "480\n(+4)", "480"}, {horseWeightText, "計不", "計不"},
        {winOddsText, "3.5", "3.5"},      {winOddsText, "１２０．３", "120.3"}, {winOddsText, "---.-", ""},
        {winOddsText, "取消", ""},
        {timeText, "1:34.6", "1.34.6"},   {timeText, "1.34.6", "1.34.6"},
        {lastThreeFText, "３４．８", "34.8"},
        {marginText, "クビ", "クビ"},     {marginText, "1 1/4", "１ 1/4"},   {marginText, "1.1/4", "１ 1/4"},
        {marginText, "1+1/2", "１ 1/2"},  {marginText, "3/4", "3/4"},        {marginText, "3", "３"},
        {marginText, "10", "１０"},       {marginText, "大", "大差"},        {marginText, "同着", "同着"},
        {marginText, "2 1/3", "2 1/3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text(c.cell), c.held) << c.cell;

    // A leading number is read from half-width or full-width digits with any suffix after it; a
    // three-digit number or no digits gives none.
    EXPECT_EQ(leadingNumber("4(降)"), 4);
    EXPECT_EQ(leadingNumber("１２"), 12);
    EXPECT_EQ(leadingNumber("123"), std::nullopt);
    EXPECT_EQ(leadingNumber("取消"), std::nullopt);
    // Status words map to their statuses, while an odds figure gives none.
    EXPECT_EQ(statusOfCell("取消"), PastedStatus::scratched);
    EXPECT_EQ(statusOfCell("競走除外"), PastedStatus::excluded);
    EXPECT_EQ(statusOfCell("中止"), PastedStatus::stopped);
    EXPECT_EQ(statusOfCell("失格"), PastedStatus::disqualified);
    EXPECT_EQ(statusOfCell("3.5"), PastedStatus::none);
}
