#pragma once
// What makes a recorded race the same race: its name and what its tables say, whatever day its files
// carry.
#include "core/history/RaceRecord.h"

#include <cstdint>

namespace harmona {

// What the race's tables say, but for its name and day, as one number. The history keeps it with each
// race, the removed ones too, and compares it when a race is recorded again: a change to it must come with
// a layout step that recomputes it for every race, or removed races would come back.
std::int64_t raceFingerprint(const RaceRecord& race);

}  // namespace harmona
