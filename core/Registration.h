#pragma once
// Registering the horse shown in the editor into the race slots: the checks in their order, the
// slot it takes and the row text it gets.
#include "Expected.h"
#include "HorseTable.h"
#include "RaceSlots.h"

#include <string>

namespace harmona {

// What the editor shows at the moment of a registration: the record's fields and the four boxes of a
// results table.
struct EditorValues {
    HorseRecord record;
    std::string time;         // winner's time
    std::string finalThreeF;  // final-3F time
    std::string points;
    std::string margin;

    const std::string& operator[](HorseField f) const { return record[f]; }
};

// One row of the race card for the given slot (1 to 18): "<TR>", CR LF, ten cells, "</TR>", CR LF.
std::string BuildEntryRow(const EditorValues& v, int slot);
// One row of the results table; the row of slot 1, the winner's, has the time where others have
// the margin.
std::string BuildResultRow(const EditorValues& v, int slot);

enum class RegistrationKind { Entry, Winner, Finisher };

// A registration whose checks all passed.
struct Registration {
    RegistrationKind kind = RegistrationKind::Entry;
    // The slot that took the horse's name and row, 1 to 18; 0 when all eighteen names were taken and
    // no slot changed (fullMessage() says so to the user).
    int slot = 0;
};

// What the user is told when every slot was taken.
std::string fullMessage(RegistrationKind kind);

// Each fails with the message of the first check that failed; nothing has changed then.
// 登録: registers a race card runner.
Expected<Registration> RegisterEntry(const EditorValues& v, RaceSlots& slots);
// The first finisher of a results table, and every later one.
Expected<Registration> RegisterWinner(const EditorValues& v, RaceSlots& slots);
Expected<Registration> RegisterFinisher(const EditorValues& v, RaceSlots& slots);

// 確定: the winner when `winnerAwaited` (after the time and final-3F checks), else a later finisher.
Expected<Registration> ConfirmFinisher(bool winnerAwaited, const EditorValues& v, RaceSlots& slots);

}  // namespace harmona
