#pragma once
// A race's entries (出馬表) pasted from a race site: its columns known by their headings, each going to a
// field of the register (the user may send any column elsewhere), and its rows as the register would hold
// them, in 馬番 order, with the rows that cannot be used and why.
#include "core/Expected.h"
#include "core/paste/Headings.h"
#include "core/race/HorseTable.h"

#include <optional>
#include <string>
#include <vector>

namespace harmona {

// Where a column of the entries goes.
enum class EntryTarget {
    unused,
    number,  // 馬番: the slot of the race card
    horseName,
    ownerName,
    sexAge,
    horseWeight,
    winOdds,
    burdenWeight,
    jockey,
    condition,
    note,  // columns sent to the note are joined by blanks
};
// The field of the register a target fills; nullopt for none (unused, number).
std::optional<HorseField> fieldOfTarget(EntryTarget target);
// Where a known column goes unless the user says otherwise: the register's fields; 枠, 人気, 調教師 and the
// rest nowhere (the user may send them to the note).
EntryTarget usualEntryTarget(PastedColumn column);

// A runner of the entries, as the register would hold it.
struct EntryRow {
    int line = 0;    // its row among the table's rows below the headings, from 1
    int number = 0;  // 馬番, 1 to 18
    HorseRecord record;  // the fields its columns give; the marks empty
    bool started = true;  // false: shown as 取消 or 除外, keeping its slot without a row
    bool operator==(const EntryRow& other) const = default;
};

// Why a row of the entries cannot be used.
struct EntryProblem {
    enum class Why {
        noName,       // a row with a 馬番 but no horse name
        noNumber,     // the 馬番 is not a number from 1 to 18
        numberTwice,  // the 馬番 of an earlier row
        notHeld,      // a character no box can hold or the file keep (`text`), in the column `heading`
        tooLong,      // longer than a box holds, in the column `heading`
        noPlace,      // a result with neither a 着順 nor a word for not finishing (取消, 中止, …)
    };
    int line = 0;
    Why why = Why::noName;
    std::string heading;
    std::string text;
    bool operator==(const EntryProblem& other) const = default;
};

struct EntriesReading {
    std::vector<std::string> headings;  // each column's heading as pasted
    std::vector<EntryTarget> targets;   // where each column goes
    std::vector<EntryRow> rows;         // the usable rows, in 馬番 order
    std::vector<EntryProblem> problems; // the others, in the table's order
    bool numbered = false;              // a column gives the 馬番; else the rows are numbered in their order
};

enum class EntriesProblem {
    noHorseNameColumn,  // no heading names a 馬名 (or the user sent no column there)
    tooManyRows,        // more horses than the eighteen slots
};

// The entries of a table. `targets`, one a column, overrides where the columns go; without it each known
// column goes where usualEntryTarget says.
Expected<EntriesReading, EntriesProblem> readEntries(const PastedTable& table,
                                                     const std::optional<std::vector<EntryTarget>>& targets = {});

// A value as a box would hold it (look-alikes as the box puts them), or why it cannot be held.
struct BoxTextProblem {
    bool tooLong = false;
    std::string character;  // the first character no box holds
};
Expected<std::string, BoxTextProblem> boxText(std::string_view text);

}  // namespace harmona
