#pragma once
// The horse table file: 80 lines of 14 quoted fields, Shift_JIS, CR LF, nothing else.
#include "FileIO.h"
#include "HorseTable.h"

#include <string>
#include <string_view>

namespace harmona {

// A field the file cannot hold as it stands: the record (1 to 80) and the field.
struct BadField {
    int record = 0;
    HorseField field = HorseField::horseName;
};

// The file's bytes, or the first field that a file would not give back.
Expected<std::string, BadField> encodeHorseTable(const HorseTable& table);

// A whole table from a file's bytes: the first 1,120 fields, 14 for each record in turn; what follows
// them is not read. Fails when the file ends before the last field or a field is not one the program
// could have written (not valid Shift_JIS, too long, a control character).
Expected<HorseTable> decodeHorseTable(std::string_view bytes);
Expected<HorseTable> decodeHorseTable(ByteSource& source);

// Saves the table to `path`; a failure carries the message to show, and the old file is then as it was.
Expected<void> saveHorseTable(const std::string& path, const HorseTable& table, FileOps& ops = systemFileOps());

// Reads a whole table from `path`; fails when it is not a regular file, cannot be read or is not a
// horse table.
Expected<HorseTable> loadHorseTable(const std::string& path);

}  // namespace harmona
