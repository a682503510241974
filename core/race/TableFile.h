#pragma once
// The table file: one HTML table, the race card or the results table, in Shift_JIS.
#include "core/files/FileIO.h"
#include "core/race/RaceSlots.h"

#include <string>
#include <string_view>

namespace harmona {

// What a results table's file name and caption have after the race's name: its race card's name is the
// rest.
inline constexpr std::string_view ResultsSuffix = "結果";

// The first line of every table file the program writes.
inline constexpr std::string_view TableFirstLine = "<TABLE  border=2>\r\n";

// The whole file as text: header lines, the row texts of slots 1 to 18, "</TABLE>", CR LF. The caption
// and the final-3F time are escaped as the rows are (escapeHtml).
std::string assembleRaceCard(const std::string& caption, const RaceSlots& slots);
std::string assembleResults(const std::string& caption, const std::string& finalThreeF, const RaceSlots& slots);

// Why a table file was not written; nothing was written then.
struct TableFileError {
    enum class Problem {
        nameIsFolder,      // "." or "..": the name of a folder
        nameNotBare,       // a "/" in the name
        nameHasControl,    // a control character in the name
        nameTooLong,       // longer than a file name may be (MaxFileNameBytes)
        nameHasReserved,   // on Windows, a character Windows keeps out of names (\ : * ? " < > |)
        nameIsDevice,      // on Windows, the name of a device (CON, NUL, COM1, …)
        nameEndsBlank,     // on Windows, a "." or a blank at the end
        characterNotKept,  // `character` has no Shift_JIS form that reads back as itself
        notConverted,      // the system's converter refused the table
        writeFailed,       // `file` says why
    };
    Problem problem = Problem::writeFailed;
    std::string character;
    FileError file;
};

// Table files are named by the race exactly (fileNameFrom, refusing what cannot stand), so that the race
// card and its results table find each other by their names.
// What a table file of `name` in `folder` would replace: nothing (or something the write refuses anyway),
// a table file the program wrote (it begins with TableFirstLine), or another file.
enum class TableFileTarget { nothing, programTable, otherFile };
TableFileTarget tableFileTarget(const std::string& folder, const std::string& name);

// Writes the table file `name` into `folder`; the report says what of an old file the new one could not
// keep.
Expected<WriteReport, TableFileError> writeTableFile(const std::string& folder, const std::string& name,
                                                     const std::string& content, FileOps& ops = systemFileOps(),
                                                     WriteOptions options = {});

}  // namespace harmona
