#pragma once
// A race's facts in the history: the race, its runners and the marks each predictor gave them.
#include "core/history/Database.h"
#include "core/history/RaceRecord.h"

#include <cstdint>
#include <optional>

namespace harmona {

// Writes the race as a new race that stands; its id.
Expected<std::int64_t, DatabaseError> writeRaceFacts(Database& db, const RaceRecord& race, std::int64_t fingerprint);

// The race of `id` as it was recorded, runners in race card order, whether it stands or was removed;
// nothing when there is no such race.
Expected<std::optional<RaceRecord>, DatabaseError> readRaceFacts(Database& db, std::int64_t id);

}  // namespace harmona
