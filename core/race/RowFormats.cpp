/*
 * Builds the HTML rows of both race tables from the column list that tableColumns gives: the
 * heading row from each column's heading, and a runner's row from what the editor showed at its
 * registration. Both walk the same ten columns in the same order, so each heading and the cells
 * under it come from one entry.
 */
#include "core/race/RowFormats.h"

#include "core/publish/Html.h"

namespace harmona {
namespace {

const char* const CRLF = "\r\n";

// The slot column is a heading cell in every row. Any other column gets its alignment word, or a
// bare <TD> when alignWord gives an empty text.
std::string cellOpening(const TableColumn& column)
{
    if (column.holds == TableColumn::Holds::slot)
        return "<TH>";
    const char* align = alignWord(column.align);
    return *align ? std::string("<TD align=") + align + ">" : std::string("<TD>");
}

std::string rowOf(TableKind kind, const EditorValues& v, int slot)
{
    std::string row = std::string("<TR>") + CRLF;
    for (const TableColumn& column : tableColumns(kind)) {
        // The line break goes before the cell's opening tag, so the file's lines break where the
        // column list says.
        if (column.rowLineBefore)
            row += CRLF;
        row += cellOpening(column);
        switch (column.holds) {
        case TableColumn::Holds::slot: row += std::to_string(slot); break;
        case TableColumn::Holds::field: row += escapeHtml(v[column.field]); break;
        case TableColumn::Holds::marks:
            // The five marks are joined with nothing between them, each one escaped on its own.
            for (HorseField mark : {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4, HorseField::mark5})
                row += escapeHtml(v[mark]);
            break;
        // Slot 1 is the winner's row and shows the time box. Every other slot shows the margin:
        // slot 3, for example, gets v.margin.
        case TableColumn::Holds::timeOrMargin: row += escapeHtml(slot == 1 ? v.time : v.margin); break;
        case TableColumn::Holds::points: row += escapeHtml(v.points); break;
        }
    }
    return row + "</TR>" + CRLF;
}

}  // namespace

std::string buildEntryRow(const EditorValues& v, int slot)
{
    return rowOf(TableKind::raceCard, v, slot);
}

std::string buildResultRow(const EditorValues& v, int slot)
{
    return rowOf(TableKind::results, v, slot);
}

std::string buildHeadingRow(TableKind kind)
{
    std::string row = std::string("<TR>") + CRLF;
    for (const TableColumn& column : tableColumns(kind)) {
        if (column.headingLineBefore)
            row += CRLF;
        row += "<TH>" + std::string(column.heading);
    }
    return row + "</TR>" + CRLF;
}

}  // namespace harmona
