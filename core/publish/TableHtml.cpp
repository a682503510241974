/*
 * Reads the program's own table markup into an HtmlTable tree, then writes that tree back out as
 * an HTML fragment, tab-separated text and whole pages. parseTableText reads the text once. It
 * keeps a stack of open tables and a pointer to the cell being filled, and fails at the byte
 * offset of the first thing it does not expect. appendTableMarkup is the one HTML writer: a
 * TableMarkup value chooses attributes or styles and how a cell's text is escaped, and every
 * function here passes it FragmentMarkup. The text forms come from appendText, which collapses
 * blanks as a browser shows them and keeps spanned columns in line with tabs.
 */
#include "core/publish/TableHtml.h"

#include "core/publish/Html.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace harmona {

// Inner tables are compared with HtmlTable's defaulted ==, which compares its cells in turn, so
// two trees are equal only when every nested table matches as well.
bool HtmlCell::operator==(const HtmlCell& other) const
{
    return heading == other.heading && colspan == other.colspan && align == other.align && text == other.text &&
           inner == other.inner;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Letters are lowered one byte at a time through unsigned char, so that <TD> and <td>, or
// align="Right" and align="right", read alike.
std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The text of the markup with the three entities the program writes decoded.
std::string decodeEntities(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // At each byte, checks whether one of the three entities starts there; substr clips at the
        // end, so a trailing "&am" is copied as it stands.
        const auto entity = std::find_if(std::begin(entities), std::end(entities),
                                         [&](const auto& e) { return text.substr(i, e.first.size()) == e.first; });
        if (entity == std::end(entities)) {
            out += text[i];
        } else {
            out += entity->second;
            // Skips the rest of the entity: in "a&lt;b", i is 1 at the match, '<' is appended, i
            // becomes 4 and the loop's ++ moves to 'b', giving "a<b". Any other entity, such as
            // "&quot;", keeps its bytes.
            i += entity->first.size() - 1;
        }
    }
    return out;
}

struct Tag {
    std::string name;  // lower case, "/tr" for a closing tag
    // In the order written, names and values in lower case; a duplicate is kept, and the callers'
    // loops apply them in order, so the last one wins.
    std::vector<std::pair<std::string, std::string>> attributes;
};

// The tag that begins at `at` ("<"), moving `at` past it; nullopt when it is not a tag.
std::optional<Tag> readTag(std::string_view text, size_t& at)
{
    const size_t close = text.find('>', at);
    // With no '>' left, nothing is read and `at` stays where it was.
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view inside = text.substr(at + 1, close - at - 1);
    // `at` moves past the '>' before the inside is read, so it has moved even when an unclosed
    // quote below returns nullopt; the caller then reports tagStart.
    at = close + 1;
    Tag tag;
    size_t i = 0;
    // The name runs to the first blank: "<td colspan=2>" gives "td" and "</tr>" gives "/tr".
    while (i < inside.size() && !isBlank(inside[i]))
        ++i;
    tag.name = lower(inside.substr(0, i));
    while (i < inside.size()) {
        while (i < inside.size() && isBlank(inside[i]))
            ++i;
        const size_t nameStart = i;
        // An attribute name stops at '=' or a blank; a bare name with no '=' gets an empty value.
        while (i < inside.size() && inside[i] != '=' && !isBlank(inside[i]))
            ++i;
        std::string name = lower(inside.substr(nameStart, i - nameStart));
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            // A quoted value runs to the matching quote, and an unmatched one makes the whole tag
            // unreadable; an unquoted value runs to the next blank.
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                const size_t end = inside.find(quote, i);
                if (end == std::string_view::npos)
                    return std::nullopt;
                value = inside.substr(i, end - i);
                i = end + 1;
            } else {
                const size_t valueStart = i;
                while (i < inside.size() && !isBlank(inside[i]))
                    ++i;
                value = inside.substr(valueStart, i - valueStart);
            }
        }
        // Empty names, such as a stray "=x", are dropped. For example, <td colspan="2"
        // align=center> gives td with (colspan, 2) and (align, center).
        if (!name.empty())
            tag.attributes.emplace_back(std::move(name), lower(value));
    }
    return tag;
}

HtmlCell::Align alignOf(std::string_view value)
{
    if (value == "left")
        return HtmlCell::Align::left;
    if (value == "center")
        return HtmlCell::Align::center;
    if (value == "right")
        return HtmlCell::Align::right;
    // Any other word means no alignment rather than a failure.
    return HtmlCell::Align::none;
}

std::optional<int> numberOf(std::string_view value)
{
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole text must be a non-negative decimal: "3" gives 3, while "", "3px", "-1", "+3" or a
    // value beyond int's range give nullopt.
    if (error != std::errc() || end != value.data() + value.size() || n < 0)
        return std::nullopt;
    return n;
}

}  // namespace

Expected<HtmlTable, size_t> parseTableText(std::string_view text)
{
    HtmlTable top;
    std::vector<HtmlTable*> open;  // the tables being read, innermost last
    HtmlCell* cell = nullptr;      // the cell being read in the innermost table
    bool done = false;
    // The last cell of the last row, or null when the table has no row or its last row has no
    // cell.
    auto cellOf = [](HtmlTable& t) { return t.rows.empty() || t.rows.back().empty() ? nullptr : &t.rows.back().back(); };
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '<') {
            // A run reaches the next '<' or the end. Inside a cell it is decoded and appended, so
            // a cell's text is every run between its tags joined, text after an inner table
            // included.
            const size_t next = std::min(text.find('<', at), text.size());
            const std::string_view run = text.substr(at, next - at);
            if (cell)
                cell->text += decodeEntities(run);
            else if (!std::all_of(run.begin(), run.end(), isBlank))
                return failure(at);  // text outside every cell
            at = next;
            continue;
        }
        const size_t tagStart = at;
        const auto tag = readTag(text, at);
        // Once the outermost table has closed, any later tag fails.
        if (!tag || done)
            return failure(tagStart);
        if (tag->name == "table") {
            HtmlTable table;
            // Of the table's attributes, only border (which must be a number) and align are read;
            // any others are ignored.
            for (const auto& [name, value] : tag->attributes) {
                if (name == "border") {
                    const auto n = numberOf(value);
                    if (!n)
                        return failure(tagStart);
                    table.border = *n;
                } else if (name == "align") {
                    table.align = alignOf(value);
                }
            }
            // The first table becomes top. A later one opens only inside the current cell and goes
            // into its inner list, and the stack keeps a pointer to it; a table between cells
            // fails.
            if (open.empty()) {
                top = std::move(table);
                open.push_back(&top);
            } else if (cell) {
                cell->inner.push_back(std::move(table));
                open.push_back(&cell->inner.back());
            } else {
                return failure(tagStart);
            }
            // No cell is current in a new table until its first th or td.
            cell = nullptr;
        } else if (tag->name == "/table") {
            if (open.empty())
                return failure(tagStart);
            open.pop_back();
            if (open.empty())
                done = true;
            else
                cell = cellOf(*open.back());  // the cell that holds the inner table goes on
        } else if (tag->name == "tr") {
            if (open.empty())
                return failure(tagStart);
            // A row needs no </tr> before the next <tr>; </tr> only ends the current cell, so text
            // before the next cell must be blank.
            open.back()->rows.emplace_back();
            cell = nullptr;
        } else if (tag->name == "/tr") {
            if (open.empty() || open.back()->rows.empty())
                return failure(tagStart);
            cell = nullptr;
        } else if (tag->name == "th" || tag->name == "td") {
            if (open.empty() || open.back()->rows.empty())
                return failure(tagStart);
            HtmlCell c;
            c.heading = tag->name == "th";
            for (const auto& [name, value] : tag->attributes) {
                if (name == "colspan") {
                    const auto n = numberOf(value);
                    // A colspan of 0 passes numberOf but is refused here.
                    if (!n || *n < 1)
                        return failure(tagStart);
                    c.colspan = *n;
                } else if (name == "align") {
                    c.align = alignOf(value);
                }
            }
            open.back()->rows.back().push_back(std::move(c));
            // The new cell is current until the next tag that resets cell, so the text after it
            // lands here.
            cell = &open.back()->rows.back().back();
        } else {
            // Every other tag, closing cell tags among them, fails at its '<'.
            return failure(tagStart);
        }
    }
    // Reaching the end before the outermost table closes fails at text.size().
    if (!done)
        return failure(text.size());
    // The line ends the program writes between cells are no part of what a cell shows.
    auto trim = [](auto& self, HtmlTable& table) -> void {
        for (auto& row : table.rows) {
            for (auto& c : row) {
                while (!c.text.empty() && (c.text.back() == '\r' || c.text.back() == '\n'))
                    c.text.pop_back();
                for (HtmlTable& inner : c.inner)
                    self(self, inner);
            }
        }
    };
    trim(trim, top);
    return top;
}

void appendTableMarkup(std::string& out, const HtmlTable& table, const TableMarkup& markup, bool outermost)
{
    // For example, border 1 and align right under FragmentMarkup open <table align="right"
    // style="border:1px outset #808080;border-spacing:2px;float:right">. Border 0 gives "border:0"
    // and cells without borders. The recursion passes outermost false, so fitOutermost styles the
    // top table only.
    const bool bordered = table.border > 0;
    out += "<table";
    if (table.align != HtmlCell::Align::none)
        out += std::string(" align=\"") + alignWord(table.align) + "\"";
    out += " style=\"";
    out += bordered ? "border:" + std::to_string(table.border) + "px outset #808080" : std::string("border:0");
    if (markup.separateBorders)
        out += ";border-collapse:separate";
    out += ";border-spacing:2px";
    if (table.align == HtmlCell::Align::right)
        out += ";float:right";
    if (outermost && markup.fitOutermost)
        out += ";width:max-content;max-width:none;margin:0 auto";
    out += "\">";
    for (const auto& row : table.rows) {
        out += "<tr>";
        for (const HtmlCell& c : row) {
            const char* tag = c.heading ? "th" : "td";
            out += "<";
            out += tag;
            // A colspan of 1 writes no attribute.
            if (c.colspan > 1)
                out += " colspan=\"" + std::to_string(c.colspan) + "\"";
            HtmlCell::Align align = c.align;
            if (align == HtmlCell::Align::none && c.heading)
                align = HtmlCell::Align::center;  // as a browser sets a heading; said so for every editor and theme
            if (markup.alignAttributes && align != HtmlCell::Align::none)
                out += std::string(" align=\"") + alignWord(align) + "\"";
            // The cell's style attribute opens here, later pieces are added after ';' and 289
            // closes it. A bordered heading with no alignment becomes <th align="center"
            // style="white-space:nowrap;padding:1px 2px;border:1px inset
            // #808080;font-weight:bold;text-align:center">.
            out += markup.nowrapAttribute ? " nowrap=\"nowrap\" style=\"padding:1px 2px" : " style=\"white-space:nowrap;padding:1px 2px";
            if (bordered)
                out += ";border:1px inset #808080";
            if (c.heading)
                out += ";font-weight:bold";
            if (align != HtmlCell::Align::none)
                out += std::string(";text-align:") + alignWord(align);
            out += "\">";
            // markup.text is called for every cell, so it must be set; inner tables follow the
            // text inside the same cell.
            out += markup.text(c.text);
            for (const HtmlTable& inner : c.inner)
                appendTableMarkup(out, inner, markup, false);
            out += "</";
            out += tag;
            out += ">";
        }
        out += "</tr>";
        out += markup.rowEnd;
    }
    out += "</table>";
}

const char* alignWord(HtmlCell::Align align)
{
    switch (align) {
    case HtmlCell::Align::left: return "left";
    case HtmlCell::Align::center: return "center";
    case HtmlCell::Align::right: return "right";
    case HtmlCell::Align::none: break;
    }
    // Only Align::none reaches here, and the writer never asks for its word.
    return "";
}

namespace {

// What a browser shows of a text: each run of blanks and line ends one blank, none at either end.
std::string shownText(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (isBlank(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

void appendText(std::string& out, const HtmlTable& table, const char* rowSeparator)
{
    bool firstRow = true;
    // Rows are joined by rowSeparator, with none after the last.
    for (const auto& row : table.rows) {
        if (!firstRow)
            out += rowSeparator;
        firstRow = false;
        bool firstCell = true;
        for (const HtmlCell& c : row) {
            if (!firstCell)
                out += '\t';
            firstCell = false;
            out += shownText(c.text);
            // An inner table is flattened with " " between its rows and its tabs turned to blanks,
            // so it stays on the cell's line: "1:10" holding rows [a|b] and [c] gives "1:10 a b
            // c".
            for (const HtmlTable& inner : c.inner) {
                out += ' ';
                std::string innerText;
                appendText(innerText, inner, " ");
                for (char& ch : innerText) {
                    if (ch == '\t')
                        ch = ' ';
                }
                out += innerText;
            }
            // Row [x spanning 2][y] gives "x\t\ty", so y lands in the third column as a browser
            // shows it.
            out.append(static_cast<size_t>(c.colspan - 1), '\t');  // the columns it spans
        }
    }
}

}  // namespace

namespace {

// The clipboard's and the page's: every attribute a browser or an editor reads, the texts escaped.
constexpr TableMarkup FragmentMarkup{true, false, false, false, "\n", escapeHtml};

}  // namespace

std::string tableFragment(const HtmlTable& table)
{
    std::string out;
    appendTableMarkup(out, table, FragmentMarkup);
    return out;
}

std::string tableText(const HtmlTable& table)
{
    std::string out;
    // Always ends with a line end; a table with no rows gives "\n".
    appendText(out, table, "\n");
    out += '\n';
    return out;
}

namespace {

std::string pageHead(std::string_view title)
{
    // The title is escaped; the <body> opened here is closed by PageEnd.
    return "<!DOCTYPE html>\n"
           "<html lang=\"ja\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           escapeHtml(title) +
           "</title>\n"
           "</head>\n"
           "<body>\n";
}

void appendScrollingTable(std::string& out, const HtmlTable& table)
{
    out += "<div style=\"overflow-x:auto;max-width:100%\">\n";
    appendTableMarkup(out, table, FragmentMarkup);
    out += "\n</div>\n";
}

constexpr std::string_view PageEnd = "</body>\n</html>\n";

}  // namespace

std::string tablePage(const HtmlTable& table, std::string_view title)
{
    std::string out = pageHead(title);
    appendScrollingTable(out, table);
    out += PageEnd;
    return out;
}

std::string dayPage(const std::vector<HeadedTable>& tables, std::string_view title)
{
    std::string out = pageHead(title);
    // The title is both the page's <title> and its <h1>. Each HeadedTable's table is dereferenced,
    // so it must not be null.
    out += "<h1>" + escapeHtml(title) + "</h1>\n";
    for (const HeadedTable& t : tables) {
        out += "<h2>" + escapeHtml(t.heading) + "</h2>\n";
        appendScrollingTable(out, *t.table);
    }
    out += PageEnd;
    return out;
}

std::string dayFragment(const std::vector<HeadedTable>& tables)
{
    std::string out;
    // Like dayPage's body, but without the scrolling wrapper, and with a line end after each
    // table.
    for (const HeadedTable& t : tables) {
        out += "<h2>" + escapeHtml(t.heading) + "</h2>\n";
        appendTableMarkup(out, *t.table, FragmentMarkup);
        out += '\n';
    }
    return out;
}

std::string dayText(const std::vector<HeadedTable>& tables)
{
    std::string out;
    for (const HeadedTable& t : tables) {
        // tableText ends with '\n', so this one gives an empty line between tables:
        // "A\n<rows>\n\nB\n<rows>\n".
        if (!out.empty())
            out += '\n';
        out += t.heading + '\n' + tableText(*t.table);
    }
    return out;
}

}  // namespace harmona
