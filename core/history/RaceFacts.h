#pragma once
// A race's facts in the history: the race, its runners with the marks each predictor gave them and how
// they took part, and its payouts.
#include "core/history/Database.h"
#include "core/history/RaceRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace harmona {

// Writes the race as a new race that stands; its id.
Expected<std::int64_t, DatabaseError> writeRaceFacts(Database& db, const RaceRecord& race, std::int64_t fingerprint);

// The race of `id` as it was recorded, runners in race card order, whether it stands or was removed;
// nothing when there is no such race.
Expected<std::optional<RaceRecord>, DatabaseError> readRaceFacts(Database& db, std::int64_t id);

// Each race (r) that `where` picks, whole, in the order of the races' ids: a few statements for all of
// them, however many they are. `bind` binds the values `where` names; `onRace` hears each race.
Expected<void, DatabaseError> eachRaceFacts(Database& db, std::string_view where,
                                            const std::function<void(Statement&)>& bind,
                                            const std::function<void(std::int64_t id, const RaceRecord&)>& onRace);

// Replaces what the user told of the race beyond its tables: how each runner took part, the places of a
// dead heat, the payouts. `race` is the race of `id` with those changed.
Expected<void, DatabaseError> writeRaceOutcome(Database& db, std::int64_t id, const RaceRecord& race);

}  // namespace harmona
