#pragma once
// What a History holds beside its path, for the history's own files only: the database, and the tallies
// of the races of a batch under way.
#include "core/history/Database.h"
#include "core/history/History.h"
#include "core/history/Tallies.h"

namespace harmona {

struct History::State {
    Database db;
    bool inBatch = false;
    TallyChanges batchTallies;
};

}  // namespace harmona
