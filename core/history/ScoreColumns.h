#pragma once
// The columns of the two tables of figures, each defined once: its heading, whether it is a count or a
// rate, and the sums of the tallies' measures that give its figure. The queries, the texts and sort keys,
// the scoreboard window, the copy, the picture and the page all read these tables: a new statistic is a row
// here (and a measure in RaceFigures.h, if it needs one the tallies do not yet sum).
#include "core/history/History.h"
#include "core/history/RaceFigures.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace harmona {

// One measure of a race's figures, counted `times` times.
struct Term {
    int measure = 0;
    long times = 1;
    constexpr Term() = default;
    constexpr Term(MarkMeasure m, long t = 1) : measure(int(m)), times(t) {}
    constexpr Term(TicketMeasure m, long t = 1) : measure(int(m)), times(t) {}
};

// A sum of a few measures, each counted some times: what a count is, or either side of a rate.
struct MeasureSum {
    std::array<Term, 4> terms{};
    int count = 0;
    constexpr MeasureSum() = default;
    constexpr MeasureSum(std::initializer_list<Term> list)
    {
        for (const Term& t : list)
            terms[size_t(count++)] = t;
    }
    // Its value for the measures' sums.
    long of(std::span<const long> sums) const
    {
        long value = 0;
        for (int i = 0; i < count; ++i)
            value += terms[size_t(i)].times * sums[size_t(terms[size_t(i)].measure)];
        return value;
    }
};

struct ScoreColumn {
    enum class Kind {
        predictor,  // who gave the marks: the name given, or 予想1 to 予想5
        label,      // the mark, or the ticket
        count,      // highest first when sorted
        rate,       // a percentage to one decimal place, highest first when sorted, nothing counted last
    };
    std::string_view heading;
    Kind kind;
    MeasureSum value = {};  // a count, or a rate's numerator
    MeasureSum over = {};   // a rate's denominator

    constexpr bool isStatistic() const { return kind == Kind::count || kind == Kind::rate; }
};

// The scoreboard: each predictor's marks, over the mark tallies' measures.
inline constexpr std::array ScoreColumns = {
    ScoreColumn{"予想", ScoreColumn::Kind::predictor},
    ScoreColumn{"印", ScoreColumn::Kind::label},
    ScoreColumn{"頭数", ScoreColumn::Kind::count, {MarkMeasure::runners}},
    ScoreColumn{"1着", ScoreColumn::Kind::count, {MarkMeasure::first}},
    ScoreColumn{"2着", ScoreColumn::Kind::count, {MarkMeasure::second}},
    ScoreColumn{"3着", ScoreColumn::Kind::count, {MarkMeasure::third}},
    ScoreColumn{"着外", ScoreColumn::Kind::count,
                {MarkMeasure::runners, {MarkMeasure::first, -1}, {MarkMeasure::second, -1}, {MarkMeasure::third, -1}}},
    ScoreColumn{"勝率", ScoreColumn::Kind::rate, {MarkMeasure::first}, {MarkMeasure::runners}},
    ScoreColumn{"連対率", ScoreColumn::Kind::rate, {MarkMeasure::first, MarkMeasure::second}, {MarkMeasure::runners}},
    ScoreColumn{"複勝率", ScoreColumn::Kind::rate, {MarkMeasure::first, MarkMeasure::second, MarkMeasure::third},
                {MarkMeasure::runners}},
    ScoreColumn{"単勝回収率", ScoreColumn::Kind::rate, {MarkMeasure::winReturn}, {{MarkMeasure::runners, 100}}},
    ScoreColumn{"複勝回収率", ScoreColumn::Kind::rate, {MarkMeasure::placeReturn}, {{MarkMeasure::placeRunners, 100}}},
};
inline constexpr int ScoreColumnCount = int(ScoreColumns.size());

// The tickets table: each predictor's standard tickets, over the ticket tallies' measures.
inline constexpr std::array TicketColumns = {
    ScoreColumn{"予想", ScoreColumn::Kind::predictor},
    ScoreColumn{"馬券", ScoreColumn::Kind::label},
    ScoreColumn{"レース数", ScoreColumn::Kind::count, {TicketMeasure::bought}},
    ScoreColumn{"的中数", ScoreColumn::Kind::count, {TicketMeasure::hits}},
    ScoreColumn{"的中率", ScoreColumn::Kind::rate, {TicketMeasure::hits}, {TicketMeasure::bought}},
    ScoreColumn{"回収率", ScoreColumn::Kind::rate, {TicketMeasure::paidBack}, {{TicketMeasure::bought, 100}}},
};
inline constexpr int TicketColumnCount = int(TicketColumns.size());

// A row's figures for the measures' sums, a figure a column (the predictor's and the label's empty).
std::vector<Figure> figuresOf(std::span<const ScoreColumn> columns, std::span<const long> sums);

// A predictor as the tables name it: the name given, or 予想1 to 予想5.
std::string predictorLabel(int predictor, const std::array<std::string, PredictorCount>& names);

// A rate as the tables show it, to one decimal place rounded half up: "33.3%"; empty when nothing was
// counted.
std::string percentText(long numerator, long denominator);

// What a row shows in column `column` of `columns`.
std::string scoreText(const FigureRow& row, int column, const std::array<std::string, PredictorCount>& names,
                      std::span<const ScoreColumn> columns = ScoreColumns);

// Where a row goes when its table is sorted by `column`, greater first for a count or a rate: a rate with
// nothing counted below every rate. For the predictor and the label, `order` (the row's place in the
// table's own order), smaller first.
double scoreSortKey(const FigureRow& row, int column, int order, std::span<const ScoreColumn> columns = ScoreColumns);

}  // namespace harmona
