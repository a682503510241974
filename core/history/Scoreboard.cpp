#include "core/history/Scoreboard.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace harmona {
namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::string dayText(CalendarDay day)
{
    char text[48];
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
        start.month -= 3;
        if (start.month < 1) {
            start.month += 12;
            --start.year;
        }
        start.day = std::min(start.day, daysInMonth(start.year, start.month));
        filter.from = dayText(start);
        filter.to = dayText(today);
        break;
    }
    case Period::range:
        filter.from = dayText(from);
        filter.to = dayText(to);
        if (filter.to < filter.from)
            std::swap(filter.from, filter.to);
        break;
    }
    return filter;
}

std::string predictorLabel(int predictor, const std::array<std::string, PredictorCount>& names)
{
    const std::string& name = names.at(size_t(predictor - 1));
    return name.empty() ? "予想" + std::to_string(predictor) : name;
}

std::string_view scoreHeading(ScoreColumn column)
{
    switch (column) {
    case ScoreColumn::predictor: return "予想";
    case ScoreColumn::mark: return "印";
    case ScoreColumn::runners: return "頭数";
    case ScoreColumn::first: return "1着";
    case ScoreColumn::second: return "2着";
    case ScoreColumn::third: return "3着";
    case ScoreColumn::unplaced: return "着外";
    case ScoreColumn::winRate: return "勝率";
    case ScoreColumn::topTwoRate: return "連対率";
    case ScoreColumn::topThreeRate: return "複勝率";
    case ScoreColumn::winReturn: return "単勝回収率";
    }
    return {};
}

std::string scoreText(const MarkFigures& row, ScoreColumn column, const std::array<std::string, PredictorCount>& names)
{
    switch (column) {
    case ScoreColumn::predictor: return predictorLabel(row.predictor, names);
    case ScoreColumn::mark: return row.mark;
    case ScoreColumn::runners: return std::to_string(row.runners);
    case ScoreColumn::first: return std::to_string(row.first);
    case ScoreColumn::second: return std::to_string(row.second);
    case ScoreColumn::third: return std::to_string(row.third);
    case ScoreColumn::unplaced: return std::to_string(row.unplaced());
    case ScoreColumn::winRate: return winRateText(row);
    case ScoreColumn::topTwoRate: return topTwoRateText(row);
    case ScoreColumn::topThreeRate: return topThreeRateText(row);
    case ScoreColumn::winReturn: return winReturnText(row);
    }
    return {};
}

HtmlTable scoreboardTable(const Scoreboard& board, const std::array<std::string, PredictorCount>& names,
                          std::string_view caption)
{
    HtmlTable table;
    table.border = 2;
    HtmlCell captionCell;
    captionCell.heading = true;
    captionCell.colspan = ScoreColumnCount;
    captionCell.text = caption;
    table.rows.push_back({captionCell});
    std::vector<HtmlCell> headings;
    for (int c = 0; c < ScoreColumnCount; ++c) {
        HtmlCell cell;
        cell.heading = true;
        cell.text = scoreHeading(ScoreColumn(c));
        headings.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(headings));
    for (const MarkFigures& row : board.rows) {
        std::vector<HtmlCell> cells;
        for (int c = 0; c < ScoreColumnCount; ++c) {
            HtmlCell cell;
            const auto column = ScoreColumn(c);
            cell.text = scoreText(row, column, names);
            cell.align = column == ScoreColumn::predictor ? HtmlCell::Align::none
                         : column == ScoreColumn::mark    ? HtmlCell::Align::center
                                                          : HtmlCell::Align::right;
            cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

}  // namespace harmona
