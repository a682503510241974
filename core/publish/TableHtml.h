#pragma once
// One race table, read from the very text CHANGE writes (the race card or the results table), and the
// forms it takes on its way to a web page: the table alone as well-formed HTML for the clipboard, the
// same as tab-separated text, and a whole UTF-8 page.
#include "core/Expected.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

struct HtmlTable;

// A cell: a heading (TH) or data (TD), how many columns it spans, how its text is aligned, its text (as
// shown, entities decoded), and a table set inside it after the text (the results table's 3F time).
struct HtmlCell {
    enum class Align { none, left, center, right };
    bool heading = false;
    int colspan = 1;
    Align align = Align::none;
    std::string text;
    std::vector<HtmlTable> inner;  // at most one

    bool operator==(const HtmlCell& other) const;
};

struct HtmlTable {
    int border = 0;
    HtmlCell::Align align = HtmlCell::Align::none;  // the table's own place (the 3F table floats right)
    std::vector<std::vector<HtmlCell>> rows;

    bool operator==(const HtmlTable& other) const = default;
};

// The word of an alignment in HTML and CSS ("left", "center", "right"); empty for none.
const char* alignWord(HtmlCell::Align align);

// How a table is written as HTML for where it goes: the clipboard's fragment and the page (align
// attributes, white-space kept in a style) and a blog's body (only what a blog's filter keeps: nowrap as
// an attribute, texts written so that no text filter rewrites them). One writer serves both.
struct TableMarkup {
    bool alignAttributes = false;      // a cell's alignment as an attribute too, beside its style
    bool nowrapAttribute = false;      // nowrap="nowrap" rather than white-space:nowrap in the style
    bool separateBorders = false;      // border-collapse:separate said in the table's style
    bool fitOutermost = false;         // the outermost table as wide as its cells, in the middle
    std::string_view rowEnd;           // after each row's </tr>
    std::string (*text)(std::string_view) = nullptr;  // a cell's text as HTML
};
// Appends the table (and the tables inside its cells) written as `markup` says.
void appendTableMarkup(std::string& out, const HtmlTable& table, const TableMarkup& markup, bool outermost = true);

// The table of a table file's text. Fails (with the byte where it stopped) on anything that is not the
// program's own table markup: it reads what the program writes, not HTML at large.
Expected<HtmlTable, size_t> parseTableText(std::string_view text);

// The table alone as well-formed HTML in UTF-8, for the clipboard and pages that take no <html>, <head>,
// <body>, <meta>, <script> or <iframe>: every tag closed, lower case, borders and alignment as inline
// styles, texts escaped. No cell text wraps.
std::string tableFragment(const HtmlTable& table);

// The table as text: a line for each row, its cells separated by tabs (a cell with a table inside it
// ends with that table's text after a blank). Tabs and line ends inside a text become blanks.
std::string tableText(const HtmlTable& table);

// A whole page in UTF-8: <!DOCTYPE html>, <meta charset="utf-8">, a viewport for phones, `title` as the
// title, and the table inside a wrapper that scrolls sideways on a narrow screen rather than wrap a cell.
std::string tablePage(const HtmlTable& table, std::string_view title);

// A day's tables on one page, as tablePage writes one: each under an <h2> of its heading, in the order given.
struct HeadedTable {
    std::string heading;
    const HtmlTable* table = nullptr;
};
std::string dayPage(const std::vector<HeadedTable>& tables, std::string_view title);
// The same tables for the clipboard, as 表をコピー puts one there: each fragment under an <h2>, and as text
// each heading on a line of its own above its table's lines, a blank line between two.
std::string dayFragment(const std::vector<HeadedTable>& tables);
std::string dayText(const std::vector<HeadedTable>& tables);

}  // namespace harmona
