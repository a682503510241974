#pragma once
// The tables a copy from a web page or a spreadsheet puts on the clipboard: its HTML (a browser's copy of a
// selection holds the table's rows and cells, often with links, icons and line breaks inside the cells) or,
// where that holds no table, its text, one row a line and the cells between tabs. Read in one pass over the
// bytes, with no recursion and within fixed bounds, whatever the markup: broken, nested, full of scripts.
#include "core/Expected.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// One table: its rows, each its cells' texts (UTF-8), blanks folded as a browser shows them and a line
// break inside a cell as '\n'; a cell spanning columns is followed by empty cells for the others.
struct PastedTable {
    std::vector<std::vector<std::string>> rows;
    bool operator==(const PastedTable& other) const = default;
};

// What a paste reads of the clipboard at most; a larger copy is refused whole.
inline constexpr std::size_t MostPastedBytes = 32 * 1024 * 1024;
// Cells of all tables together, and columns a row: past them the rest is not read.
inline constexpr std::size_t MostPastedCells = 200000;
inline constexpr std::size_t MostPastedColumns = 64;
// Tables inside tables deeper than this are read as the text of the cell that holds them.
inline constexpr std::size_t MostTableDepth = 32;

enum class ClipboardProblem {
    empty,     // nothing on the clipboard, or only blanks
    tooLarge,  // more than MostPastedBytes
    noTable,   // neither a table in its HTML nor lines of cells between tabs in its text
};

// The tables of the clipboard, in the order they begin: from its HTML, or else from its text.
struct ClipboardTables {
    std::vector<PastedTable> tables;
    bool fromHtml = false;
};
Expected<ClipboardTables, ClipboardProblem> readClipboardTables(std::string_view html, std::string_view text);

// The tables of HTML that hold some text, in the order they begin.
std::vector<PastedTable> tablesOfHtml(std::string_view html);
// Text as a spreadsheet copies it: a row a line, cells between tabs; a cell in double quotes may hold line
// breaks, tabs and doubled quotes. Empty lines at the end are not rows.
PastedTable tableOfText(std::string_view text);

}  // namespace harmona
