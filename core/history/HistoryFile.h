#pragma once
// The history's file: how the program knows its own, a new one, the layout of the facts it keeps, and a
// file of an earlier layout brought up to this one.
#include "core/history/History.h"

#include <string>

namespace harmona {

// Opens the history's file at `path`, making it when there is none: at this version's layout, its tallies
// made from the facts. A file that is not the program's history, or is damaged, or whose layout is later
// than this version's, is refused and left exactly as it is; one of an earlier layout is brought up to
// this one whole, or not at all.
Expected<Database, HistoryError> openHistoryFile(const std::string& path);

// SQLite's failure as the history's.
HistoryError historyError(const DatabaseError& error, const std::string& path);

}  // namespace harmona
