#pragma once
// Registering the horse shown in the editor into the race slots: the checks in their order, the
// slot it takes and the row text it gets.
#include "RaceSlots.h"

#include <optional>
#include <string>

namespace harmona {

// What the editor shows at the moment of a registration.
struct EditorValues {
    std::string horseName, ownerName, sexAge, horseWeight, winOdds, burdenWeight, jockey, condition;
    std::string mark1, mark2, mark3, mark4, mark5;
    std::string time;         // winner's time (results)
    std::string finalThreeF;  // final-3F time (results)
    std::string points;       // (results)
    std::string margin;       // (results)
};

// One row of the race card for the given slot (1 to 18): "<TR>", CR LF, ten cells, "</TR>", CR LF.
std::string BuildEntryRow(const EditorValues& v, int slot);
// One row of the results table; the row of slot 1, the winner's, has the time where others have
// the margin.
std::string BuildResultRow(const EditorValues& v, int slot);

enum class RegistrationKind { Entry, Winner, Finisher };

struct RegistrationOutcome {
    RegistrationKind kind = RegistrationKind::Entry;
    // A failed check: its message; nothing has changed.
    std::optional<std::string> refusal;
    // Every check passed but all eighteen names were taken: the message to show; no slot changed.
    std::optional<std::string> full;
    // The slot that took the horse's name and row, 1 to 18; 0 when none did.
    int slot = 0;
};

// 登録: registers a race card runner.
RegistrationOutcome RegisterEntry(const EditorValues& v, RaceSlots& slots);
// The first finisher of a results table, and every later one.
RegistrationOutcome RegisterWinner(const EditorValues& v, RaceSlots& slots);
RegistrationOutcome RegisterFinisher(const EditorValues& v, RaceSlots& slots);

// 確定: the winner when `winnerAwaited` (after the time and final-3F checks), else a later finisher.
RegistrationOutcome ConfirmFinisher(bool winnerAwaited, const EditorValues& v, RaceSlots& slots);

}  // namespace harmona
