#pragma once
// The horse table file: 80 lines of 14 quoted fields, Shift_JIS, CR LF, nothing else.
#include "FileIO.h"
#include "HorseTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace harmona {

struct EncodedHorseTable {
    std::optional<std::string> bytes;
    // When a field holds a character Shift_JIS cannot: the record (1 to 80) and the field.
    int badRecord = 0;
    HorseField badField = HorseField::horseName;
};

EncodedHorseTable encodeHorseTable(const HorseTable& table);

// A whole table from a file's bytes: the first 1,120 fields, 14 for each record in turn; what follows
// them is not read. nullopt when the file ends before the last field or a field is not one the
// program could have written (not valid Shift_JIS, too long, a control character).
std::optional<HorseTable> decodeHorseTable(std::string_view bytes);
std::optional<HorseTable> decodeHorseTable(ByteSource& source);

// Saves the table to `path`. nullopt on success, otherwise the message to show; the old file is
// then as it was.
std::optional<std::string> saveHorseTable(const std::string& path, const HorseTable& table,
                                          FileOps& ops = systemFileOps());

// Reads a whole table from `path`; nullopt when it is not a regular file, cannot be read or is not a
// horse table.
std::optional<HorseTable> loadHorseTable(const std::string& path);

}  // namespace harmona
