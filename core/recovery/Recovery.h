#pragma once
// The working state that nothing typed is lost from (WorkingState, the desk's: the horse table and the race
// being built), as a recovery file holds it while anything is unsaved.
#include "core/Expected.h"
#include "core/files/FieldReader.h"
#include "core/files/FieldWriter.h"
#include "core/race/HorseTable.h"
#include "core/race/Desk.h"
#include "core/race/RaceBuild.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace harmona {

// A recovery file's bytes: lines of quoted fields in Shift_JIS, as a horse table file, every field no
// longer than a box holds; its first line names the program, the version and the encoding. A path goes in with its bytes outside plain ASCII written as %XX, so any name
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

// A recovery file read back as strictly as a horse table file, in the encoding its first line names, and
// with nothing after its last line; nothing of a file that fails is trusted. A file of the first version
// (Shift_JIS, its signature at the head of the header, no editor line, the banner where the mode before
// now stands) is read too: the mode before as the idle start, no mark chosen in the lists.
Expected<WorkingState, RecoveryError> decodeRecovery(std::string_view bytes);
Expected<WorkingState, RecoveryError> loadRecovery(const std::string& path);

}  // namespace harmona
