#pragma once
// The horse table file: 80 lines of 14 quoted fields, Shift_JIS, CR LF, nothing else.
#include "core/files/FileIO.h"
#include "core/race/HorseTable.h"

#include <string>
#include <string_view>
#include <variant>

namespace harmona {

// A field that a file cannot hold as it stands: where it is, and why.
struct BadField {
    enum class Problem {
        notKept,       // a character the file would not give back
        tooLong,       // longer than MaxFieldCharacters
        notConverted,  // the system's converter refused it (record 0: the converter refused the table)
    };
    int record = 0;  // 1 to 80
    HorseField field = HorseField::horseName;
    Problem problem = Problem::notKept;
    std::string character;  // the first character not kept, as UTF-8
};

// The file's bytes, or the first field that a file would not give back.
Expected<std::string, BadField> encodeHorseTable(const HorseTable& table);

// A whole table from a file's bytes: 80 records of exactly 14 fields, each ended by a line end; what
// follows them is not read. Fails when a record holds other than 14 fields, the file ends before the last
// record's line end, or a field is not one the program could have written (not valid Shift_JIS, too long,
// a control character); a UTF-8 file is read as such when every character is one a box holds. Bytes that
// read both ways, and differently, fail with the two readings (twoReadings) unless `encoding` names one.
Expected<HorseTable, ReadError> decodeHorseTable(std::string_view bytes, TextEncoding encoding = TextEncoding::undecided);
Expected<HorseTable, ReadError> decodeHorseTable(ByteSource& source, TextEncoding encoding = TextEncoding::undecided);

// Why a save wrote nothing: a field the file cannot hold, or the write itself; the old file is then as
// it was.
using SaveError = std::variant<BadField, FileError>;

// Saves the table to `path`; the report says what of the old file the new one could not keep.
Expected<WriteReport, SaveError> saveHorseTable(const std::string& path, const HorseTable& table,
                                                FileOps& ops = systemFileOps(), WriteOptions options = {});

// Reads a whole table from `path`; fails when it is not a regular file, cannot be read or is not a
// horse table.
Expected<HorseTable, ReadError> loadHorseTable(const std::string& path, TextEncoding encoding = TextEncoding::undecided);

}  // namespace harmona
