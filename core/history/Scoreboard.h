#pragma once
// What the scoreboard window shows, without the window: which races a period takes, and the scoreboard as
// a table for the clipboard, a picture and a web page.
#include "core/history/CalendarDay.h"
#include "core/history/History.h"
#include "core/history/ScoreColumns.h"
#include "core/publish/TableHtml.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace harmona {


// The periods the scoreboard offers, in the order of its list.
enum class Period { all, thisYear, lastThreeMonths, range };

// The races of a period, as seen on `today`: this year is the whole calendar year; the last three months
// run from the same day three months back (the month's last day where it has no such day) to today; a
// range runs from `from` to `to`, both in it (given the other way round, they are swapped).
RaceFilter periodFilter(Period period, CalendarDay today, CalendarDay from, CalendarDay to,
                        std::string_view nameContains);

// A line of the chart: one predictor's ◎ and what 100 yen on it to win (or to place) had brought back
// after each race, as a percentage of what it cost; nothing before its first bet of that kind.
struct ReturnLine {
    int predictor = 0;  // 1 to 5
    bool place = false;
    std::vector<std::optional<double>> percents;  // a value a point of the curves
    bool operator==(const ReturnLine& other) const = default;
};
// The chart's lines, 単勝 then 複勝 for each predictor in turn, of each kind that was bet on at all.
std::vector<ReturnLine> returnLines(const ReturnCurves& curves);

// A table of figures: a caption across it (what it covers), the headings, a row a predictor and mark or
// ticket, marks and tickets centred, counts and rates aligned to the right, and a note across it below the
// rows (what the returns are over) unless `note` is empty.
HtmlTable figureTable(std::span<const FigureRow> rows, std::span<const ScoreColumn> columns,
                      const std::array<std::string, PredictorCount>& names, std::string_view caption,
                      std::string_view note = {});
// The scoreboard and the tickets table as such tables.
HtmlTable scoreboardTable(const Scoreboard& board, const std::array<std::string, PredictorCount>& names,
                          std::string_view caption, std::string_view note = {});
HtmlTable ticketTable(const TicketBoard& board, const std::array<std::string, PredictorCount>& names,
                      std::string_view caption, std::string_view note = {});

}  // namespace harmona
