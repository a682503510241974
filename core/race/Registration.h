#pragma once
// Registering the horse shown in the editor into the race slots: the checks in their order, the
// slot it takes and the row text it gets.
#include "core/Expected.h"
#include "core/race/RaceSlots.h"
#include "core/race/RowFormats.h"

#include <string>

namespace harmona {

enum class RegistrationKind { entry, winner, finisher };

// A registration whose checks all passed.
struct Registration {
    RegistrationKind kind = RegistrationKind::entry;
    // The slot that took the horse's name and row, 1 to 18; 0 when all eighteen names were taken and
    // no slot changed (the user is told so).
    int slot = 0;
};

// Why a registration was refused: the first check that failed.
enum class Refusal {
    noHorseName,
    alreadyRegistered,
    noOwnerName,
    noSexAge,
    noHorseWeight,
    noWinOdds,
    noJockey,
    noCondition,
    noBurdenWeight,
    noPoints,
    noMargin,
    marksMissing,  // one of the first four marks is empty
    noTime,
    noFinalThreeF,
};

// Each fails with the first check that failed; nothing has changed then.
// 登録: registers a race card runner.
Expected<Registration, Refusal> registerEntry(const EditorValues& v, RaceSlots& slots);
// 登録 into a given slot (1 to 18) rather than the first free one, as a pasted race card puts each runner at
// its 馬番: the same checks; a slot whose name is taken takes nothing (slot 0).
Expected<Registration, Refusal> registerEntryAt(const EditorValues& v, RaceSlots& slots, int slot);
// The first finisher of a results table, and every later one.
Expected<Registration, Refusal> registerWinner(const EditorValues& v, RaceSlots& slots);
Expected<Registration, Refusal> registerFinisher(const EditorValues& v, RaceSlots& slots);

// 確定: the winner when `winnerAwaited` (after the time and final-3F checks), else a later finisher.
Expected<Registration, Refusal> confirmFinisher(bool winnerAwaited, const EditorValues& v, RaceSlots& slots);

}  // namespace harmona
