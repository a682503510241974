/*
 * Turns parsed entries, results and marks into the desk calls a user would make by hand: show a
 * record, type its fields, register or confirm it. The checks on mode and state come first and
 * tell the caller which paste applies. After that, the paste functions fill or register records in
 * row order and return at the first refusal, leaving what was already done in place. Refresh and
 * mark giving change only runners that already hold a slot, and write each value to both the
 * runner's row and the record found by the horse's name.
 */
#include "core/paste/PasteActs.h"

#include <algorithm>

namespace harmona {
namespace {

bool anyRunner(const RaceSlots& slots)
{
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        if (slots.runner(n))
            return true;
    }
    return false;
}

// The fields of a record in the order typing fills them; the burden weight after the sex-age, whose rule
// sets one first.
constexpr HorseField TypingOrder[] = {HorseField::horseName, HorseField::ownerName, HorseField::sexAge,
                                      HorseField::horseWeight, HorseField::winOdds, HorseField::burdenWeight,
                                      HorseField::jockey, HorseField::condition, HorseField::mark1,
                                      HorseField::mark2, HorseField::mark3, HorseField::mark4,
                                      HorseField::mark5, HorseField::note};

}  // namespace

bool entriesRefresh(const Desk& desk)
{
    return desk.race().mode() == TableMode::raceCard && anyRunner(desk.race().raceSlots());
}

std::vector<int> recordsHoldingData(const Desk& desk, size_t rows)
{
    std::vector<int> holding;
    // Only as many records as the paste would fill are looked at, capped at the register's size.
    for (int n = 1; n <= int(std::min<size_t>(rows, HorseTable::RecordCount)); ++n) {
        const HorseRecord& record = desk.horseTable().record(n);
        if (std::any_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return !f.empty(); }))
            holding.push_back(n);
    }
    return holding;
}

std::vector<int> slotsTaken(const Desk& desk, const std::vector<EntryRow>& rows)
{
    std::vector<int> taken;
    if (desk.race().mode() != TableMode::raceCard)
        return taken;
    for (const EntryRow& row : rows) {
        // A slot kept with a name alone, for a horse that did not start, counts as taken too.
        if (!desk.race().raceSlots().name(row.number).empty())
            taken.push_back(row.number);
    }
    return taken;
}

Expected<EntriesPasted, PasteStopped> pasteEntries(Desk& desk, const std::vector<EntryRow>& rows)
{
    EntriesPasted done;
    // Rows past the register's size are ignored; they are neither filled nor registered.
    for (size_t i = 0; i < rows.size() && i < size_t(HorseTable::RecordCount); ++i) {
        // The record is shown first so that each following `typeField` writes into it.
        desk.showRecord(int(i) + 1);
        for (const HorseField f : TypingOrder) {
            const std::string& value = rows[i].record[f];
            // An empty burden weight is skipped so that the value the sex-age set is not
            // overwritten with nothing.
            if (f == HorseField::burdenWeight && value.empty())
                continue;  // none on the page: the sex-age's rule gave the record its burden weight
            desk.typeField(f, value);
        }
        ++done.records;
    }
    if (desk.race().mode() == TableMode::raceCard) {
        int highest = 0;
        for (const EntryRow& row : rows)
            highest = std::max(highest, row.number);
        // Slots are widened only when needed, and only to 16 or 18: a highest 馬番 of 12 with 10
        // shown gives 16, and a 17 gives 18.
        if (highest > desk.race().state().runnerCount)
            desk.setRunnerCount(highest <= 16 ? 16 : 18);
        for (size_t i = 0; i < rows.size() && i < size_t(HorseTable::RecordCount); ++i) {
            const EntryRow& row = rows[i];
            // A horse that did not start keeps its slot with its name alone and is never
            // registered.
            if (!row.started) {
                desk.setSlotName(row.number, row.record[HorseField::horseName]);
                ++done.slotsKept;
                continue;
            }
            // The record is shown again because registration takes the shown record, not the row.
            desk.showRecord(int(i) + 1);
            desk.tickAllDashes(true);
            const auto registered = desk.registerShownAt(row.number);
            // The failure returns at once, so the records after this row stay unregistered and the
            // refused horse stays shown.
            if (!registered)
                return failure(PasteStopped{row.number, row.record[HorseField::horseName], registered.error()});
            ++done.registered;
        }
    }
    // Record 1 is shown only after a paste that went through, since a refusal returns above.
    if (!rows.empty())
        desk.showRecord(1);
    return done;
}

EntriesRefreshed refreshEntries(Desk& desk, const std::vector<EntryRow>& rows)
{
    EntriesRefreshed done;
    for (const EntryRow& row : rows) {
        const auto& runner = desk.race().raceSlots().runner(row.number);
        // A row whose 馬番 holds no runner is skipped without a word, not reported as a differing
        // name.
        if (!runner)
            continue;
        const std::string& name = row.record[HorseField::horseName];
        if (desk.race().raceSlots().name(row.number) != name) {
            done.namesDiffer.push_back(row);
            continue;
        }
        // A runner whose name is in no record (0) is still changed in its row.
        const int record = desk.horseTable().findHorseName(name);
        bool changed = false;
        for (const HorseField f : {HorseField::winOdds, HorseField::horseWeight}) {
            const std::string& value = row.record[f];
            // An empty pasted value never clears what the runner holds.
            if (value.empty() || runner->values[f] == value)
                continue;
            desk.setRunnerField(row.number, f, value);
            if (record > 0)
                desk.setRecordField(record, f, value);
            changed = true;
        }
        // A runner counts once, however many of its two fields changed.
        done.changed += changed;
    }
    return done;
}

bool resultsMayBePasted(const Desk& desk)
{
    const RaceBuild& race = desk.race();
    // "No runner" means that no finisher has been registered yet.
    return race.mode() == TableMode::results && race.state().winnerAwaited && !anyRunner(race.raceSlots());
}

Expected<int, ResultsStopped> pasteResults(Desk& desk, const ResultsPaste& paste)
{
    int registered = 0;
    for (size_t i = 0; i < paste.finishers.size(); ++i) {
        const ResultRow& finisher = paste.finishers[i];
        const int record = desk.horseTable().findHorseName(finisher.horseName);
        // A name not found stops the paste; the finishers before it stay confirmed.
        if (record == 0)
            return failure(ResultsStopped{finisher.horseName, std::nullopt});
        desk.showRecord(record);
        if (!finisher.winOdds.empty())
            desk.typeField(HorseField::winOdds, finisher.winOdds);
        if (!finisher.horseWeight.empty())
            desk.typeField(HorseField::horseWeight, finisher.horseWeight);
        // Only the first finisher, the winner, takes the race's boxes; each later one takes just
        // its own margin.
        if (i == 0) {
            desk.setResultsBox(ResultsBox::time, paste.time);
            desk.setResultsBox(ResultsBox::finalThreeF, paste.finalThreeF);
            desk.setResultsBox(ResultsBox::points, paste.points);
        } else {
            desk.setResultsBox(ResultsBox::margin, finisher.margin);
        }
        const auto confirmed = desk.confirmShown();
        if (!confirmed)
            return failure(ResultsStopped{finisher.horseName, confirmed.error()});
        ++registered;
    }
    return registered;
}

PastedStatuses statusesOf(const std::vector<ResultRow>& others)
{
    PastedStatuses statuses;
    for (const ResultRow& row : others) {
        switch (row.status) {
        case PastedStatus::scratched: statuses.runners.push_back({row.horseName, RunnerStatus::scratched}); break;
        case PastedStatus::excluded: statuses.runners.push_back({row.horseName, RunnerStatus::excluded}); break;
        case PastedStatus::stopped:
        // A disqualified horse is told as stopped, and a row with no status is dropped.
        case PastedStatus::disqualified: statuses.runners.push_back({row.horseName, RunnerStatus::stopped}); break;
        case PastedStatus::none: break;
        }
    }
    return statuses;
}

void tellStatuses(RaceRecord& race, const PastedStatuses& statuses)
{
    for (RecordedRunner& runner : race.runners) {
        for (const auto& [name, status] : statuses.runners) {
            // Runners that have a place are left alone; if a name appears twice in `statuses`, the
            // later status wins.
            if (runner.place == 0 && runner.name == name)
                runner.status = status;
        }
    }
}

bool marksMayBeGiven(const Desk& desk)
{
    // The marks need the same state as a refresh: the race card mode with runners registered.
    return entriesRefresh(desk);
}

int giveMarks(Desk& desk, const MarksGrid& grid)
{
    int changed = 0;
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        const auto& runner = desk.race().raceSlots().runner(n);
        // Only runners registered in an entry row take marks.
        if (!runner || runner->row != RegisteredRunner::Row::entry)
            continue;
        const std::string name = desk.race().raceSlots().name(n);
        const int record = desk.horseTable().findHorseName(name);
        bool any = false;
        // Only the grid's predictors are written; the mark fields of predictors past them keep
        // what they held.
        for (int p = 0; p < grid.predictors; ++p) {
            const std::string& given = grid.marks[size_t(p)][size_t(n - 1)];
            const std::string mark = given.empty() ? "－" : given;
            if (desk.race().raceSlots().runner(n)->values[markFields[size_t(p)]] == mark)
                continue;
            desk.setRunnerField(n, markFields[size_t(p)], mark);
            if (record > 0)
                desk.setRecordField(record, markFields[size_t(p)], mark);
            any = true;
        }
        // A runner counts once, however many of its marks changed.
        changed += any;
    }
    return changed;
}

}  // namespace harmona
