/*
 * Reads a pasted 出馬表 into register rows. readEntries finds the heading row with headingRowOf, maps
 * each column to a target through columnTargets and usualEntryTarget, then turns each data row
 * below into either an EntryRow or an EntryProblem. Each cell goes through valueFor, which applies
 * the Headings.cpp converter for its target, and then boxText, which gives the text as a box holds
 * it or says why it cannot.
 */
#include "core/paste/EntriesPaste.h"

#include "core/race/RaceSlots.h"
#include "core/text/Cp932.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <set>

namespace harmona {

// Only unused and number fall out of the switch to nullopt: the 馬番 sets the row's number rather
// than filling a field.
std::optional<HorseField> fieldOfTarget(EntryTarget target)
{
    switch (target) {
    case EntryTarget::horseName: return HorseField::horseName;
    case EntryTarget::ownerName: return HorseField::ownerName;
    case EntryTarget::sexAge: return HorseField::sexAge;
    case EntryTarget::horseWeight: return HorseField::horseWeight;
    case EntryTarget::winOdds: return HorseField::winOdds;
    case EntryTarget::burdenWeight: return HorseField::burdenWeight;
    case EntryTarget::jockey: return HorseField::jockey;
    case EntryTarget::condition: return HorseField::condition;
    case EntryTarget::note: return HorseField::note;
    case EntryTarget::unused:
    case EntryTarget::number: break;
    }
    return std::nullopt;
}

// Frame, popularity, trainer and the result columns (place, time, margin, lastThreeF), like none,
// reach the default and go nowhere.
EntryTarget usualEntryTarget(PastedColumn column)
{
    switch (column) {
    case PastedColumn::number: return EntryTarget::number;
    case PastedColumn::horseName: return EntryTarget::horseName;
    case PastedColumn::sexAge: return EntryTarget::sexAge;
    case PastedColumn::burdenWeight: return EntryTarget::burdenWeight;
    case PastedColumn::jockey: return EntryTarget::jockey;
    case PastedColumn::horseWeight: return EntryTarget::horseWeight;
    case PastedColumn::winOdds: return EntryTarget::winOdds;
    case PastedColumn::ownerName: return EntryTarget::ownerName;
    case PastedColumn::condition: return EntryTarget::condition;
    case PastedColumn::note: return EntryTarget::note;
    default: break;
    }
    return EntryTarget::unused;
}

// textForBox decides; the rest only explains a refusal. Length in characters is checked first, so
// an over-long value reports tooLong with no character; otherwise the first malformed or
// boxCharacterFor-less character is named, and if none is found the character stays empty.
Expected<std::string, BoxTextProblem> boxText(std::string_view text)
{
    if (auto held = textForBox(text))
        return std::move(*held);
    BoxTextProblem problem;
    problem.tooLong = utf8::count(text) > MaxFieldCharacters;
    if (!problem.tooLong) {
        // The first character that is not held as it stands and has no look-alike a box holds.
        for (size_t i = 0; i < text.size();) {
            const size_t start = i;
            const char32_t c = utf8::decode(text, i);
            if (c == utf8::Malformed || boxCharacterFor(c) == 0) {
                problem.character = std::string(text.substr(start, i - start));
                break;
            }
        }
    }
    return failure(std::move(problem));
}

namespace {

// The text a cell gives its target, as the register's box would hold it when typed.
std::string valueFor(EntryTarget target, std::string_view cell)
{
    // Names and jockeys keep their first non-blank line, free text joins its lines by blanks, and
    // the figured fields go through their converters; unused and number give an empty text, though
    // readEntries only calls this for targets that have a field.
    switch (target) {
    case EntryTarget::horseName:
    case EntryTarget::jockey: return firstLine(cell);
    case EntryTarget::sexAge: return sexAgeText(cell);
    case EntryTarget::horseWeight: return horseWeightText(cell);
    case EntryTarget::winOdds: return winOddsText(cell);
    case EntryTarget::burdenWeight: return burdenWeightText(cell);
    case EntryTarget::ownerName:
    case EntryTarget::condition:
    case EntryTarget::note: return oneLine(cell);
    case EntryTarget::unused:
    case EntryTarget::number: break;
    }
    return {};
}

bool blankRow(const std::vector<std::string>& row)
{
    // A row with no cells counts as blank too, since all_of over nothing is true.
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return oneLine(c).empty(); });
}

}  // namespace

Expected<EntriesReading, EntriesProblem> readEntries(const PastedTable& table,
                                                     const std::optional<std::vector<EntryTarget>>& targets)
{
    // No heading row naming 馬名 is reported as noHorseNameColumn, the same as targets that send no
    // column to 馬名.
    const auto headingRow = headingRowOf(table);
    if (!headingRow)
        return failure(EntriesProblem::noHorseNameColumn);
    EntriesReading reading;
    auto columns = columnTargets(table.rows[*headingRow], targets, usualEntryTarget);
    const auto nameColumn = columns.columnOf(EntryTarget::horseName);
    if (!nameColumn)
        return failure(EntriesProblem::noHorseNameColumn);
    const auto numberColumn = columns.columnOf(EntryTarget::number);
    reading.headings = std::move(columns.headings);
    reading.targets = std::move(columns.targets);
    reading.numbered = numberColumn.has_value();
    auto cellOf = [](const std::vector<std::string>& row, size_t c) { return cellIn(row, c); };
    std::set<int> numbers;
    int horses = 0;
    // line counts rows below the headings from 1, blank and skipped rows included.
    for (size_t r = *headingRow + 1; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        const int line = int(r - *headingRow);
        if (blankRow(row))
            continue;
        const std::string name = firstLine(cellOf(row, *nameColumn));
        // Without a 馬番 column the horses are numbered in their order: the third horse counted gets
        // 3, and a horse later rejected for a problem still uses up its number.
        const auto number = numberColumn ? leadingNumber(cellOf(row, *numberColumn)) : std::optional<int>(horses + 1);
        const bool numberCell = numberColumn && !oneLine(cellOf(row, *numberColumn)).empty();
        if (name.empty() && !numberCell)
            continue;  // a row of the page's own (a caption, a second line of a horse's), not a horse
        // Every horse row counts toward the limit, usable or not; one past RaceSlots::Count fails
        // the whole reading instead of being listed as a problem.
        if (++horses > RaceSlots::Count)
            return failure(EntriesProblem::tooManyRows);
        auto problem = [&](EntryProblem::Why why, std::string heading = {}, std::string text = {}) {
            reading.problems.push_back(EntryProblem{line, why, std::move(heading), std::move(text)});
        };
        if (name.empty()) {
            problem(EntryProblem::Why::noName);
            continue;
        }
        // Only reached with a 馬番 column: without one the number is horses + 1, which the check
        // above keeps within RaceSlots::Count.
        if (!number || *number < 1 || *number > RaceSlots::Count) {
            problem(EntryProblem::Why::noNumber, reading.headings[numberColumn.value_or(0)], oneLine(cellOf(row, *numberColumn)));
            continue;
        }
        // The first row with a 馬番 keeps it; each later row with the same number is reported, with
        // that number as its text.
        if (!numbers.insert(*number).second) {
            problem(EntryProblem::Why::numberTwice, {}, std::to_string(*number));
            continue;
        }
        EntryRow entry;
        entry.line = line;
        entry.number = *number;
        bool usable = true;
        // A row is dropped at its first cell a box cannot hold, naming that column's heading;
        // fields filled before it are lost with the row.
        for (size_t c = 0; c < reading.targets.size() && usable; ++c) {
            const auto field = fieldOfTarget(reading.targets[c]);
            if (!field)
                continue;
            if (field == HorseField::horseName && c != *nameColumn)
                continue;  // the first column sent to 馬名 names the horse
            const auto held = boxText(valueFor(reading.targets[c], cellOf(row, c)));
            if (!held) {
                problem(held.error().tooLong ? EntryProblem::Why::tooLong : EntryProblem::Why::notHeld, reading.headings[c],
                        held.error().character);
                usable = false;
                break;
            }
            std::string& value = entry.record[*field];
            // Columns sent to the note are joined by one blank, skipping empty ones: 逃げ, empty and
            // 休み明け give 逃げ 休み明け. Any other field keeps the first non-empty value its columns give.
            if (*field == HorseField::note && !value.empty() && !held->empty())
                value += " " + *held;
            else if (value.empty())
                value = *held;
        }
        if (!usable)
            continue;
        // Any cell of the row reading as 取消 or 除外 marks the horse as not starting; 中止 and 失格 leave
        // it started.
        for (const std::string& cell : row) {
            const PastedStatus status = statusOfCell(cell);
            if (status == PastedStatus::scratched || status == PastedStatus::excluded)
                entry.started = false;
        }
        reading.rows.push_back(std::move(entry));
    }
    // 馬番 are unique by the check above, so this order is fully by 馬番; problems stay in table
    // order.
    std::stable_sort(reading.rows.begin(), reading.rows.end(),
                     [](const EntryRow& a, const EntryRow& b) { return a.number < b.number; });
    return reading;
}

}  // namespace harmona
