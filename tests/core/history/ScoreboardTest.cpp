// The scoreboard without its window: the periods it offers and the table it is copied and saved as.
#include "core/history/Scoreboard.h"

#include <gtest/gtest.h>

using namespace harmona;

TEST(Scoreboard, EachPeriodTakesTheDaysItSays)
{
    struct Case {
        const char* what;
        Period period;
        CalendarDay today, from, to;
        std::string first, last;
    };
    const Case cases[] = {
        {"all", Period::all, {2026, 12, 13}, {}, {}, "", ""},
        {"this year", Period::thisYear, {2026, 12, 13}, {}, {}, "2026-01-01", "2026-12-31"},
        {"three months", Period::lastThreeMonths, {2026, 12, 13}, {}, {}, "2026-09-13", "2026-12-13"},
        {"three months across the new year", Period::lastThreeMonths, {2027, 2, 10}, {}, {}, "2026-11-10", "2027-02-10"},
        {"three months from a day February lacks", Period::lastThreeMonths, {2026, 5, 31}, {}, {}, "2026-02-28", "2026-05-31"},
        {"three months in a leap year", Period::lastThreeMonths, {2028, 5, 31}, {}, {}, "2028-02-29", "2028-05-31"},
        {"a range", Period::range, {2026, 12, 13}, {2025, 4, 1}, {2025, 4, 30}, "2025-04-01", "2025-04-30"},
        {"a range given backwards", Period::range, {2026, 12, 13}, {2025, 4, 30}, {2025, 4, 1}, "2025-04-01", "2025-04-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RaceFilter filter = periodFilter(c.period, c.today, c.from, c.to, "みなと");
        EXPECT_EQ(filter.from, c.first);
        EXPECT_EQ(filter.to, c.last);
        EXPECT_EQ(filter.nameContains, "みなと");
    }
}

TEST(Scoreboard, TheTableHasTheCaptionTheHeadingsAndARowForEachMark)
{
    Scoreboard board;
    board.races = 2;
    // ◎ of 本紙: 3 runners, 2 won and 1 was second; 100 yen on each to win came to 930 yen, and on the two
    // in the race with place payouts, to 460.
    board.rows = {{1, "◎", {{}, {}, {3}, {2}, {1}, {0}, {0}, {2, 3}, {3, 3}, {3, 3}, {930, 300}, {460, 200}}},
                  {2, "▲", std::vector<Figure>(ScoreColumnCount)}};
    const HtmlTable table = scoreboardTable(board, {"本紙", "", "", "", ""}, "全期間（2 レース）", "複勝回収率は 1 レース");
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[0].size(), 1u);
    EXPECT_EQ(table.rows[0][0].colspan, ScoreColumnCount);
    EXPECT_EQ(table.rows[0][0].text, "全期間（2 レース）");
    std::vector<std::string> texts;
    for (const auto& row : {table.rows[1], table.rows[2], table.rows[3]}) {
        for (const HtmlCell& cell : row)
            texts.push_back(cell.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "予想", "印", "頭数", "1着", "2着", "3着", "着外", "勝率", "連対率", "複勝率", "単勝回収率", "複勝回収率",
                         "本紙", "◎", "3", "2", "1", "0", "0", "66.7%", "100.0%", "100.0%", "310.0%", "230.0%",
                         "予想2", "▲", "0", "0", "0", "0", "0", "", "", "", "", "",
                     }));
    EXPECT_EQ(table.rows[2][0].align, HtmlCell::Align::none);
    EXPECT_EQ(table.rows[2][1].align, HtmlCell::Align::center);
    EXPECT_EQ(table.rows[2][10].align, HtmlCell::Align::right);
    // Below the rows, across the table, what the returns are over.
    ASSERT_EQ(table.rows[4].size(), 1u);
    EXPECT_EQ(table.rows[4][0].colspan, ScoreColumnCount);
    EXPECT_FALSE(table.rows[4][0].heading);
    EXPECT_EQ(table.rows[4][0].text, "複勝回収率は 1 レース");
    // It goes to the clipboard and a page as any race table does.
    EXPECT_NE(tableText(table).find("本紙\t◎\t3\t2\t1\t0\t0\t66.7%"), std::string::npos);
}

// Sorted by a count or a rate, the highest comes first; a rate of nothing counted goes below every rate,
// 0.0% included; by the predictor or the mark, the scoreboard's own order.
TEST(Scoreboard, EachColumnSortsByItsFigure)
{
    const auto row = [](Figure figure) {
        FigureRow f{1, "◎", std::vector<Figure>(ScoreColumnCount)};
        for (Figure& each : f.figures)
            each = figure;
        return f;
    };
    struct Case {
        const char* what;
        int column;
        Figure higher, lower;
    };
    const Case cases[] = {
        {"a count", 2, {3}, {2}},
        {"a count against none", 6, {1}, {0}},
        {"a rate", 7, {1, 3}, {1, 4}},
        {"a rate of none against nothing counted", 8, {0, 5}, {0, 0}},
        {"a return over 100%", 10, {780, 100}, {150, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(scoreSortKey(row(c.higher), c.column, 9), scoreSortKey(row(c.lower), c.column, 0));
    }
    for (int column : {0, 1})
        EXPECT_LT(scoreSortKey(row({5}), column, 0), scoreSortKey(row({5}), column, 1));
    EXPECT_EQ(scoreText(row({0, 0}), 8, {}), "");
    EXPECT_EQ(scoreText(row({0, 5}), 8, {}), "0.0%");
}

// The chart's lines: a predictor's ◎ to win and to place, nothing before its first bet, no line for a
// kind never bet on.
TEST(Scoreboard, TheChartHasALineForEachKindOfBetOnEachPredictorsChoice)
{
    ReturnCurves curves;
    curves.days = {"2026-04-05", "2026-04-12", "2026-05-10"};
    using Point = ReturnCurves::Point;
    curves.predictors[0] = {{100, 450, 0, 0}, {200, 450, 100, 160}, {300, 450, 200, 160}};
    curves.predictors[2] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {200, 230, 0, 0}};
    for (size_t p : {1u, 3u, 4u})
        curves.predictors[p] = std::vector<Point>(3);
    EXPECT_EQ(returnLines(curves), (std::vector<ReturnLine>{
                                       {1, false, {450.0, 225.0, 150.0}},
                                       {1, true, {std::nullopt, 160.0, 80.0}},
                                       {3, false, {std::nullopt, 0.0, 115.0}},
                                   }));
}
