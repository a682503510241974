#pragma once
// The table file: one HTML table, the race card or the results table, in Shift_JIS.
#include "FileIO.h"
#include "RaceSlots.h"

#include <string>

namespace harmona {

// The whole file as text: header lines, the row texts of slots 1 to 18, "</TABLE>", CR LF.
std::string assembleRaceCard(const std::string& caption, const RaceSlots& slots);
std::string assembleResults(const std::string& caption, const std::string& finalThreeF, const RaceSlots& slots);

// True when the race name can name a file in the working folder as it stands.
bool isBareFileName(const std::string& name);

// Writes the table file `name` into `folder`; a failure carries the message to show, and nothing is
// written then.
Expected<void> writeTableFile(const std::string& folder, const std::string& name, const std::string& content,
                              FileOps& ops = systemFileOps());

}  // namespace harmona
