#pragma once
// A runner list: three header fields and 30 runners of 13 text columns, read from a file made
// elsewhere. The program reads, holds and passes on every column; it never writes such a file.
#include "core/files/FieldReader.h"

#include <array>
#include <string>
#include <string_view>

namespace harmona {

struct RunnerRecord {
    static constexpr int ColumnCount = 13;
    // Columns the program uses; the others are held and passed on unchanged.
    static constexpr int horseName = 1;
    static constexpr int note = 2;
    static constexpr int horseWeight = 4;
    static constexpr int sexAge = 9;
    static constexpr int jockey = 11;

    std::array<std::string, ColumnCount> columns;

    // c is 1 to 13.
    std::string& column(int c) { return columns.at(static_cast<size_t>(c) - 1); }
    const std::string& column(int c) const { return columns.at(static_cast<size_t>(c) - 1); }
    bool operator==(const RunnerRecord& other) const { return columns == other.columns; }
};

struct RunnerList {
    static constexpr int RecordCount = 30;
    static constexpr int FieldCount = 3 + RecordCount * RunnerRecord::ColumnCount;  // 393

    std::string ownerName, header2, header3;
    std::array<RunnerRecord, RecordCount> records;

    // n is 1 to 30.
    RunnerRecord& record(int n) { return records.at(static_cast<size_t>(n) - 1); }
    const RunnerRecord& record(int n) const { return records.at(static_cast<size_t>(n) - 1); }

    // The first runner, 1 to 30, whose name equals `name` exactly; 0 when none does.
    int findHorseName(const std::string& name) const;

    bool operator==(const RunnerList& other) const
    {
        return ownerName == other.ownerName && header2 == other.header2 && header3 == other.header3 &&
               records == other.records;
    }
    bool operator!=(const RunnerList& other) const { return !(*this == other); }
};

// A runner list file: a first line of the three header fields, then 30 lines of exactly 13 columns, each
// line ended by a line end; what follows the 31st line is not read. Fails when a line holds another
// number of fields, the file ends before the last line end, a field is not one the program could hold
// (not Shift_JIS, too long, a control character), or the file is not a regular file that can be read.
// A UTF-8 file is read as such when every character is one a box holds; bytes that read both ways, and
// differently, fail with the two readings (twoReadings) unless `encoding` names one.
Expected<RunnerList, ReadError> decodeRunnerList(std::string_view bytes, TextEncoding encoding = TextEncoding::undecided);
Expected<RunnerList, ReadError> decodeRunnerList(ByteSource& source, TextEncoding encoding = TextEncoding::undecided);
Expected<RunnerList, ReadError> loadRunnerList(const std::string& path, TextEncoding encoding = TextEncoding::undecided);

}  // namespace harmona
