#pragma once
// The scoreboard's columns, each defined once: its heading, whether it is a count or a rate, and the
// aggregates over the tallies that give its figure. The scoreboard's query, its texts and sort keys, the
// scoreboard window, the copy, the picture and the page all read this one table.
#include "core/history/History.h"

#include <array>
#include <string>
#include <string_view>

namespace harmona {

struct ScoreColumn {
    enum class Kind {
        predictor,  // who gave the marks: the name given, or 予想1 to 予想5
        mark,
        count,  // a number of runners, highest first when sorted
        rate,   // a percentage to one decimal place, highest first when sorted, nothing counted last
    };
    std::string_view heading;
    Kind kind;
    // A count, or a rate's numerator, and a rate's denominator: aggregates over the rows of the tallies
    // (Tallies.cpp says what they hold: runners, first, second, third, win_return).
    std::string_view sql = {};
    std::string_view overSql = {};

    constexpr bool isStatistic() const { return kind == Kind::count || kind == Kind::rate; }
};

inline constexpr std::array ScoreColumns = {
    ScoreColumn{"予想", ScoreColumn::Kind::predictor},
    ScoreColumn{"印", ScoreColumn::Kind::mark},
    ScoreColumn{"頭数", ScoreColumn::Kind::count, "sum(runners)"},
    ScoreColumn{"1着", ScoreColumn::Kind::count, "sum(first)"},
    ScoreColumn{"2着", ScoreColumn::Kind::count, "sum(second)"},
    ScoreColumn{"3着", ScoreColumn::Kind::count, "sum(third)"},
    ScoreColumn{"着外", ScoreColumn::Kind::count, "sum(runners - first - second - third)"},
    ScoreColumn{"勝率", ScoreColumn::Kind::rate, "sum(first)", "sum(runners)"},
    ScoreColumn{"連対率", ScoreColumn::Kind::rate, "sum(first + second)", "sum(runners)"},
    ScoreColumn{"複勝率", ScoreColumn::Kind::rate, "sum(first + second + third)", "sum(runners)"},
    ScoreColumn{"単勝回収率", ScoreColumn::Kind::rate, "sum(win_return)", "100 * sum(runners)"},
};
inline constexpr int ScoreColumnCount = int(ScoreColumns.size());

// A predictor as the scoreboard names it: the name given, or 予想1 to 予想5.
std::string predictorLabel(int predictor, const std::array<std::string, PredictorCount>& names);

// A rate as the scoreboard shows it, to one decimal place rounded half up: "33.3%"; empty when nothing
// was counted.
std::string percentText(long numerator, long denominator);

// What a row shows in column `column`.
std::string scoreText(const MarkFigures& row, int column, const std::array<std::string, PredictorCount>& names);

// Where a row goes when the scoreboard is sorted by `column`, greater first for a count or a rate: a rate
// with nothing counted below every rate. For the predictor and the mark, `order` (the row's place in the
// scoreboard's own order), smaller first.
double scoreSortKey(const MarkFigures& row, int column, int order);

}  // namespace harmona
