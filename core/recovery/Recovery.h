#pragma once
// The working state that nothing typed is lost from: the horse table and the race being built, as a
// recovery file holds them while anything is unsaved.
#include "core/Expected.h"
#include "core/files/FieldReader.h"
#include "core/files/FieldWriter.h"
#include "core/race/HorseTable.h"
#include "core/race/RaceSlots.h"
#include "core/race/TableMode.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace harmona {

// The race being built, as the main window shows it.
struct RaceState {
    TableMode mode = TableMode::idle;
    std::string raceCardFileName, resultsFileName;  // bare file names from the typed race names
    std::string banner;                             // the table's name, as the banner shows it
    int runnerCount = 18;                           // slots shown: 12, 16 or 18
    bool fifthMarkShown = true;                     // the fifth predictor's list, where the marks show
    std::string time, finalThreeF, points, margin;  // the results boxes
    bool winnerAwaited = false;
    bool allDashes = false;  // the tick of "All --"
    RaceSlots raceSlots;

    bool operator==(const RaceState& other) const = default;
};

struct WorkingState {
    HorseTable table;
    std::string horseTablePath;  // the file the table was last opened from or saved to; empty for none
    std::string tableFolder;     // where the table files go
    int cursor = 1;              // the record the editor shows
    RaceState race;
    std::int64_t changedAt = 0;  // when it last changed: seconds since 1970-01-01 UTC

    bool operator==(const WorkingState& other) const = default;
};

// A recovery file's bytes: lines of quoted fields in Shift_JIS, as a horse table file, every field no
// longer than a box holds. A path goes in with its bytes outside plain ASCII written as %XX, so any name
// the file system allows fits. Fails on a field a file cannot hold, saying where.
Expected<std::string, FieldPlace> encodeRecovery(const WorkingState& state);

// Why a recovery file is not to be trusted.
struct RecoveryError {
    enum class Problem {
        notRecovery,   // not a recovery file of this program
        newerVersion,  // written by a newer version of the program
        damaged,       // cut, changed or otherwise not as the program writes it (`read` may say more)
    };
    Problem problem = Problem::damaged;
    ReadError read;
};

// A recovery file read back as strictly as a horse table file; nothing of a file that fails is trusted.
Expected<WorkingState, RecoveryError> decodeRecovery(std::string_view bytes);
Expected<WorkingState, RecoveryError> loadRecovery(const std::string& path);

}  // namespace harmona
