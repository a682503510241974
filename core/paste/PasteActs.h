#pragma once
// What a paste does to the desk, as the sequence of the acts a user typing the same race would make:
// records shown and filled box by box (the sex-age's burden weight, then the page's own), runners
// registered with 登録 and finishers with 確定, marks set. Each stops where typing would stop, at the first
// registration refused, and says which horse.
#include "core/Expected.h"
#include "core/history/RaceRecord.h"
#include "core/paste/EntriesPaste.h"
#include "core/paste/MarksText.h"
#include "core/paste/ResultsPaste.h"
#include "core/race/Desk.h"

#include <optional>
#include <string>
#include <vector>

namespace harmona {

// --- Entries.
// True when pasted entries refresh the runners of the race card being built (their odds and weights)
// rather than fill the register: the race card mode with runners registered.
bool entriesRefresh(const Desk& desk);
// The records the rows would fill (1 on, one a row) that hold anything now: asked about before.
std::vector<int> recordsHoldingData(const Desk& desk, size_t rows);
// The slots the rows' 馬番 would take in the race card mode that already hold a name: such a paste does
// not fit the race being built.
std::vector<int> slotsTaken(const Desk& desk, const std::vector<EntryRow>& rows);

struct EntriesPasted {
    int records = 0;     // records filled
    int registered = 0;  // runners registered (the race card mode)
    int slotsKept = 0;   // slots kept for a horse shown as 取消 or 除外
};
struct PasteStopped {
    int number = 0;  // the 馬番 of the horse whose registration was refused
    std::string horse;
    Refusal refusal = Refusal::noHorseName;
};
// Fills records 1 on with the rows, in 馬番 order, replacing what they held; in the race card mode then
// registers each row at its 馬番 with every mark "－" (a horse that did not start keeps its slot with its
// name alone), showing more slots where the 馬番 run past those shown. Stops at the first registration
// refused, the editor showing that horse; what was done before stays, as typing would leave it.
Expected<EntriesPasted, PasteStopped> pasteEntries(Desk& desk, const std::vector<EntryRow>& rows);

struct EntriesRefreshed {
    int changed = 0;                   // runners whose odds or weight changed
    std::vector<EntryRow> namesDiffer; // rows whose 馬番 holds another horse: named, not guessed
};
// The odds and weights of the rows given to the runners at their 馬番 (the same horse by name), in their
// rows and their records; every mark kept.
EntriesRefreshed refreshEntries(Desk& desk, const std::vector<EntryRow>& rows);

// --- Results.
// True when results may be pasted: the results mode, no finisher registered yet.
bool resultsMayBePasted(const Desk& desk);

struct ResultsPaste {
    std::vector<ResultRow> finishers;  // in finishing order
    std::string time, finalThreeF, points;  // the winner's boxes
};
struct ResultsStopped {
    std::string horse;
    std::optional<Refusal> refusal;  // nullopt: no record of the register has the name
};
// Registers the finishers in finishing order as 確定 would, each found in the register by its name, its
// odds and weight brought up to the results' first: the winner with the time, the final 3F and the points,
// each later one with its margin. The number of finishers registered.
Expected<int, ResultsStopped> pasteResults(Desk& desk, const ResultsPaste& paste);

// The runners that did not start or finish, as the results said, for the race when it is recorded.
struct PastedStatuses {
    std::vector<std::pair<std::string, RunnerStatus>> runners;
    bool operator==(const PastedStatuses& other) const = default;
};
PastedStatuses statusesOf(const std::vector<ResultRow>& others);
// Gives the race's runners without a place what the results said of them.
void tellStatuses(RaceRecord& race, const PastedStatuses& statuses);

// --- Marks.
// True when marks may be given: the race card mode with runners registered.
bool marksMayBeGiven(const Desk& desk);
// Each runner of the race card takes the marks of the grid's predictors ("－" where one gave it none), in
// its row and its record. The runners changed.
int giveMarks(Desk& desk, const MarksGrid& grid);

}  // namespace harmona
