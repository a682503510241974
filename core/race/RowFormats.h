#pragma once
// The rows of the race tables: what the editor shows at a registration, and the row text built from it.
#include "core/race/HorseTable.h"
#include "core/race/TableLayout.h"

#include <string>

namespace harmona {

// What the editor shows at the moment of a registration: the record's fields and the four boxes of a
// results table.
struct EditorValues {
    HorseRecord record;
    std::string time;         // winner's time
    std::string finalThreeF;  // final-3F time
    std::string points;
    std::string margin;

    const std::string& operator[](HorseField f) const { return record[f]; }
    bool operator==(const EditorValues& other) const = default;
};

// One row of the race card for the given slot (1 to 18): "<TR>", CR LF, the ten cells of its columns
// (TableLayout), "</TR>", CR LF. The texts of the cells are escaped (escapeHtml).
std::string buildEntryRow(const EditorValues& v, int slot);
// One row of the results table; the row of slot 1, the winner's, has the time where others have
// the margin.
std::string buildResultRow(const EditorValues& v, int slot);
// The heading row of a table: "<TR>", CR LF, the ten headings, "</TR>", CR LF.
std::string buildHeadingRow(TableKind kind);

// A horse registered into a slot: which table's row it has, and what the editor showed then.
struct RegisteredRunner {
    enum class Row { entry, result };
    Row row = Row::entry;
    EditorValues values;
    bool operator==(const RegisteredRunner& other) const = default;
};

}  // namespace harmona
