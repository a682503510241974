#pragma once
// The history's file: how the program knows its own, a new one, the layout of the facts it keeps, and a
// file of an earlier layout brought up to this one.
#include "core/history/History.h"

#include <string>

namespace harmona {

// How a runner took part in its race, as the history keeps it. A runner that did not start (取消, 除外)
// never ran: it leaves every count. One that did not finish (中止) ran, and counts as unplaced.
enum class RunnerStatus { ran = 0, scratched = 1, excluded = 2, stopped = 3 };

// The kinds of ticket whose payouts the history can keep, by their number in the file.
enum class TicketKind { win = 1, place, bracketQuinella, quinella, wide, exacta, trio, trifecta };

// Opens the history's file at `path`, making it when there is none: at this version's layout, its tallies
// made from the facts. A file that is not the program's history, or is damaged, or whose layout is later
// than this version's, is refused and left exactly as it is; one of an earlier layout is brought up to
// this one whole, or not at all.
Expected<Database, HistoryError> openHistoryFile(const std::string& path);

// SQLite's failure as the history's.
HistoryError historyError(const DatabaseError& error, const std::string& path);

}  // namespace harmona
