#pragma once
// The tallies: for each predictor and mark, what the runners given it came to, summed race by race and
// day by day, so that a scoreboard of fifty thousand races reads a few hundred thousand small rows rather
// than millions of facts. They hold nothing the facts do not give: every change to the races changes them
// in the same unit, and whenever what they sum changes they are made again from the facts.
#include "core/history/Database.h"

#include <cstdint>

namespace harmona {

// Whether the file's tallies are those this version makes.
Expected<bool, DatabaseError> talliesUpToDate(Database& db);
// Makes the tallies again from every race that stands.
Expected<void, DatabaseError> rebuildTallies(Database& db);
// A race that now stands counts in them; one about to be removed or deleted no longer does.
Expected<void, DatabaseError> addToTallies(Database& db, std::int64_t raceId);
Expected<void, DatabaseError> takeFromTallies(Database& db, std::int64_t raceId);

}  // namespace harmona
