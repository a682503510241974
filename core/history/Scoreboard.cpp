/*
 * Builds what the scoreboard window shows: the RaceFilter for a chosen period, the lines of the
 * return chart, and HTML tables of figure rows. Days become zero-padded year-month-day text, so
 * comparing the strings orders the days; the range swap and the filter's bounds both rely on this.
 * scoreboardTable and ticketTable only pick the column table for figureTable, which renders every
 * cell through scoreText.
 */
#include "core/history/Scoreboard.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace harmona {
namespace {

bool isLeapYear(int year)
{
    // Gregorian rule: a century year is a leap year only when it divides by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, since it indexes the table directly.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::string dayText(CalendarDay day)
{
    char text[48];
    // The buffer is larger than four-, two- and two-digit fields need; the widths only pad and
    // never truncate, so any int fits.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

RaceFilter periodFilter(Period period, CalendarDay today, CalendarDay from, CalendarDay to,
                        std::string_view nameContains)
{
    RaceFilter filter;
    filter.nameContains = nameContains;
    switch (period) {
    case Period::all: break;
    case Period::thisYear:
        filter.from = dayText({today.year, 1, 1});
        filter.to = dayText({today.year, 12, 31});
        break;
    case Period::lastThreeMonths: {
        CalendarDay start = today;
        // Stepping back three months crosses the year when the month falls below 1: a day in
        // January becomes the same day of October in the year before.
        start.month -= 3;
        if (start.month < 1) {
            start.month += 12;
            --start.year;
        }
        // Clamped to the shorter month's length: the 31st of May in a leap year becomes the 29th
        // of February.
        start.day = std::min(start.day, daysInMonth(start.year, start.month));
        filter.from = dayText(start);
        filter.to = dayText(today);
        break;
    }
    case Period::range:
        filter.from = dayText(from);
        filter.to = dayText(to);
        // Compared as text, which works because both sides are zero-padded the same way.
        if (filter.to < filter.from)
            std::swap(filter.from, filter.to);
        break;
    }
    return filter;
}

std::vector<ReturnLine> returnLines(const ReturnCurves& curves)
{
    std::vector<ReturnLine> lines;
    for (int p = 1; p <= PredictorCount; ++p) {
        const auto& points = curves.predictors[size_t(p - 1)];
        for (const bool place : {false, true}) {
            ReturnLine line{p, place, {}};
            bool staked = false;
            for (const ReturnCurves::Point& point : points) {
                const long cost = place ? point.placeStaked : point.winStaked;
                const long back = place ? point.placeReturned : point.winReturned;
                // Every point still pushes a value, so the percents stay aligned with the curve's
                // points; points before the first bet of that kind push nothing.
                staked = staked || cost > 0;
                line.percents.push_back(cost > 0 ? std::optional(100.0 * double(back) / double(cost)) : std::nullopt);
            }
            // A kind never bet on gives no line, so a predictor yields zero, one or two lines.
            if (staked)
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

HtmlTable figureTable(std::span<const FigureRow> rows, std::span<const ScoreColumn> columns,
                      const std::array<std::string, PredictorCount>& names, std::string_view caption,
                      std::string_view note)
{
    const int width = int(columns.size());
    HtmlTable table;
    table.border = 2;
    // Builds a single heading cell spanning every column, used for the caption and the note.
    auto across = [width](std::string_view text) {
        HtmlCell cell;
        cell.heading = true;
        cell.colspan = width;
        cell.text = text;
        return std::vector<HtmlCell>{cell};
    };
    table.rows.push_back(across(caption));
    std::vector<HtmlCell> headings;
    for (const ScoreColumn& column : columns) {
        HtmlCell cell;
        cell.heading = true;
        cell.text = column.heading;
        headings.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(headings));
    for (const FigureRow& row : rows) {
        std::vector<HtmlCell> cells;
        for (int c = 0; c < width; ++c) {
            HtmlCell cell;
            const ScoreColumn::Kind kind = columns[size_t(c)].kind;
            cell.text = scoreText(row, c, names, columns);
            // Predictor names keep the default alignment, labels are centred, and counts and rates
            // are aligned to the right.
            cell.align = kind == ScoreColumn::Kind::predictor ? HtmlCell::Align::none
                         : kind == ScoreColumn::Kind::label   ? HtmlCell::Align::center
                                                              : HtmlCell::Align::right;
            cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(cells));
    }
    if (!note.empty()) {
        auto noteRow = across(note);
        // The note uses the same full-width cell as the caption but is plain text, not a heading.
        noteRow[0].heading = false;
        table.rows.push_back(std::move(noteRow));
    }
    return table;
}

HtmlTable scoreboardTable(const Scoreboard& board, const std::array<std::string, PredictorCount>& names,
                          std::string_view caption, std::string_view note)
{
    return figureTable(board.rows, ScoreColumns, names, caption, note);
}

HtmlTable ticketTable(const TicketBoard& board, const std::array<std::string, PredictorCount>& names,
                      std::string_view caption, std::string_view note)
{
    return figureTable(board.rows, TicketColumns, names, caption, note);
}

}  // namespace harmona
