#pragma once
// The layout of the two table files, defined once: each table's ten columns with their heading, the
// alignment of a runner's cell, what the cell holds, and where the file breaks its lines. The table file
// is written from it (RowFormats, TableFile) and the history reads a pair of files through it.
#include "core/publish/TableHtml.h"
#include "core/race/HorseTable.h"

#include <array>
#include <string_view>

namespace harmona {

enum class TableKind { raceCard, results };

struct TableColumn {
    enum class Holds {
        slot,          // the slot's number: the race card's 馬番, the results' 着順
        field,         // a field of the record (`field`)
        marks,         // the five marks run together
        timeOrMargin,  // the winner's time, every other finisher's margin
        points,
    };
    std::string_view heading;
    HtmlCell::Align align;  // of a runner's cell
    Holds holds;
    HorseField field = HorseField::horseName;  // what a `field` column holds
    bool headingLineBefore = false;  // the heading row breaks its line before this column
    bool rowLineBefore = false;      // a runner's row breaks its line before this column
};

using TableColumns = std::array<TableColumn, 10>;
const TableColumns& tableColumns(TableKind kind);

}  // namespace harmona
