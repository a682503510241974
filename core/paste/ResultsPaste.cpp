/*
 * Reads a pasted results table. The heading row decides, through columnTargets, which column feeds
 * each field: the caller's targets when given, else usualResultTarget's mapping of known headings.
 * Each row below it becomes a ResultRow, or a problem giving its first reason, or is passed over
 * when both name and place are blank. Usable runners split into finishers, sorted by place, and
 * others. Too many runners or no winner fails the whole reading.
 */
#include "core/paste/ResultsPaste.h"

#include "core/race/RaceSlots.h"

#include <algorithm>

namespace harmona {

// Headings with no result field map to unused, and their columns are not read.
ResultTarget usualResultTarget(PastedColumn column)
{
    switch (column) {
    case PastedColumn::place: return ResultTarget::place;
    case PastedColumn::number: return ResultTarget::number;
    case PastedColumn::horseName: return ResultTarget::horseName;
    case PastedColumn::time: return ResultTarget::time;
    case PastedColumn::margin: return ResultTarget::margin;
    case PastedColumn::lastThreeF: return ResultTarget::lastThreeF;
    case PastedColumn::winOdds: return ResultTarget::winOdds;
    case PastedColumn::horseWeight: return ResultTarget::horseWeight;
    default: break;
    }
    return ResultTarget::unused;
}

Expected<ResultsReading, ResultsProblem> readResults(const PastedTable& table,
                                                     const std::optional<std::vector<ResultTarget>>& targets)
{
    // A table with no heading row fails as noHorseNameColumn, the same as a heading row without
    // the name column.
    const auto headingRow = headingRowOf(table);
    if (!headingRow)
        return failure(ResultsProblem::noHorseNameColumn);
    ResultsReading reading;
    auto columns = columnTargets(table.rows[*headingRow], targets, usualResultTarget);
    const auto columnOf = [&columns](ResultTarget t) { return columns.columnOf(t); };
    const auto nameColumn = columnOf(ResultTarget::horseName);
    if (!nameColumn)
        return failure(ResultsProblem::noHorseNameColumn);
    const auto placeColumn = columnOf(ResultTarget::place);
    if (!placeColumn)
        return failure(ResultsProblem::noPlaceColumn);
    reading.headings = columns.headings;
    reading.targets = columns.targets;
    const auto cellOf = cellIn;
    int horses = 0;
    for (size_t r = *headingRow + 1; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        // Counted from the heading row, so the first row below it is 1. Passed-over blank rows
        // keep their numbers.
        const int line = int(r - *headingRow);
        ResultRow result;
        result.line = line;
        result.horseName = firstLine(cellOf(row, nameColumn));
        const std::string placeCell = oneLine(cellOf(row, placeColumn));
        if (result.horseName.empty() && placeCell.empty())
            continue;  // not a runner's row
        // Only rows with a name or a place count toward RaceSlots::Count. One too many fails
        // everything rather than dropping the rest.
        if (++horses > RaceSlots::Count)
            return failure(ResultsProblem::tooManyRows);
        auto problem = [&](EntryProblem::Why why, std::string heading = {}, std::string text = {}) {
            reading.problems.push_back(EntryProblem{line, why, std::move(heading), std::move(text)});
        };
        if (result.horseName.empty()) {
            problem(EntryProblem::Why::noName);
            continue;
        }
        // A place cell without a leading number reads as 0. The status then comes from that cell
        // or, failing it, from the first cell of the row that holds one.
        result.place = leadingNumber(placeCell).value_or(0);
        result.status = statusOfCell(placeCell);
        for (const std::string& cell : row) {
            if (result.status == PastedStatus::none && result.place == 0)
                result.status = statusOfCell(cell);
        }
        if (result.place == 0 && result.status == PastedStatus::none) {
            problem(EntryProblem::Why::noPlace, reading.headings[*placeColumn], placeCell);
            continue;
        }
        result.number = leadingNumber(cellOf(row, columnOf(ResultTarget::number))).value_or(0);
        struct Value {
            ResultTarget target;
            std::string ResultRow::*member;
            std::string (*text)(std::string_view);
        };
        // Each optional field: its target, the member it fills and the function that rewrites the
        // cell in the box's form. A field without a column stays empty.
        static constexpr Value Values[] = {
            {ResultTarget::time, &ResultRow::time, timeText},
            {ResultTarget::margin, &ResultRow::margin, marginText},
            {ResultTarget::lastThreeF, &ResultRow::lastThreeF, lastThreeFText},
            {ResultTarget::winOdds, &ResultRow::winOdds, winOddsText},
            {ResultTarget::horseWeight, &ResultRow::horseWeight, horseWeightText},
        };
        bool usable = true;
        // On failure the row gets one problem with the column's heading and the offending
        // character. usable then stops every later field from being read, so a row reports only
        // its first failure.
        auto hold = [&](std::string& value, std::string text, size_t column) {
            const auto held = boxText(text);
            if (!held) {
                problem(held.error().tooLong ? EntryProblem::Why::tooLong : EntryProblem::Why::notHeld,
                        reading.headings[column], held.error().character);
                usable = false;
                return;
            }
            value = *held;
        };
        hold(result.horseName, result.horseName, *nameColumn);
        for (const Value& v : Values) {
            if (const auto c = columnOf(v.target); c && usable)
                hold(result.*v.member, v.text(cellOf(row, c)), *c);
        }
        if (!usable)
            continue;
        // A disqualified runner with a place goes to others, as does each runner with place 0.
        if (result.place > 0 && result.status != PastedStatus::disqualified)
            reading.finishers.push_back(std::move(result));
        else
            reading.others.push_back(std::move(result));
    }
    // stable_sort keeps equal places in table order. With places 1, 2, 2, 4, the loop below gives
    // the third finisher the margin 同着.
    std::stable_sort(reading.finishers.begin(), reading.finishers.end(),
                     [](const ResultRow& a, const ResultRow& b) { return a.place < b.place; });
    // Fails when there is no finisher or the lowest place is above 1, dropping the rows and
    // problems read so far.
    if (reading.finishers.empty() || reading.finishers.front().place != 1)
        return failure(ResultsProblem::noWinner);
    // A dead heat: the same place as the finisher above, or 同着 where the margin stands.
    for (size_t i = 1; i < reading.finishers.size(); ++i) {
        if (reading.finishers[i].place == reading.finishers[i - 1].place)
            reading.finishers[i].margin = "同着";
    }
    return reading;
}

}  // namespace harmona
