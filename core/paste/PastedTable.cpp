#include "core/paste/PastedTable.h"

#include "core/text/Blanks.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace harmona {
namespace {

// A cell's text is kept to this many bytes: far past what any box holds, so that a cell cut here is still
// refused as too long, and a page of one huge cell costs no more than this.
constexpr std::size_t MostCellBytes = 256 * 1024;

bool startsWithNoCase(std::string_view s, size_t at, std::string_view word)
{
    if (s.size() - at < word.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k) {
        if (lowerAscii(s[at + k]) != word[k])
            return false;
    }
    return true;
}

// The text of a cell as a browser lays it out: runs of blanks one space, none at a line's ends, a line
// break where a <br> or a block (a paragraph, a list item) stands, no empty lines.
class CellText {
public:
    void addText(std::string_view utf8)
    {
        for (size_t i = 0; i < utf8.size();) {
            const size_t start = i;
            const char32_t c = utf8::decode(utf8, i);
            if (c < 0x80 && isAsciiBlank(char(c))) {
                m_space = true;
                continue;
            }
            if (c == 0xA0) {  // a no-break space reads as a blank too
                m_space = true;
                continue;
            }
            if (m_space && !m_text.empty() && m_text.back() != '\n')
                append(" ");
            m_space = false;
            if (c == utf8::Malformed)
                append("\xEF\xBF\xBD");  // U+FFFD: a byte that is no character, named later as such
            else
                append(utf8.substr(start, i - start));
        }
    }
    void addCharacter(char32_t c)
    {
        std::string s;
        utf8::append(s, c);
        addText(s);
    }
    void lineBreak()
    {
        m_space = false;
        if (!m_text.empty() && m_text.back() != '\n')
            append("\n");
    }
    std::string take()
    {
        while (!m_text.empty() && m_text.back() == '\n')
            m_text.pop_back();
        m_space = false;
        return std::exchange(m_text, {});
    }

private:
    void append(std::string_view s)
    {
        if (m_text.size() + s.size() <= MostCellBytes)
            m_text += s;
    }
    std::string m_text;
    bool m_space = false;
};

// The character an entity names, moving `i` past it; nullopt (and `i` unmoved) where the '&' at `i` starts
// none, so that it stands as written.
std::optional<char32_t> entityAt(std::string_view s, size_t& i)
{
    const size_t semicolon = s.find(';', i + 1);
    if (semicolon == std::string_view::npos || semicolon - i > 12)
        return std::nullopt;
    const std::string_view name = s.substr(i + 1, semicolon - i - 1);
    std::optional<char32_t> c;
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        const bool character = value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        c = character ? char32_t(value) : U'\uFFFD';
    } else {
        static constexpr std::pair<std::string_view, char32_t> Named[] = {
            {"amp", U'&'},     {"lt", U'<'},      {"gt", U'>'},       {"quot", U'"'},     {"apos", U'\''},
            {"nbsp", 0xA0},    {"yen", U'¥'},     {"times", U'×'},    {"divide", U'÷'},   {"middot", U'·'},
            {"hellip", U'…'},  {"ndash", U'–'},   {"mdash", U'—'},    {"lsquo", U'‘'},    {"rsquo", U'’'},
            {"ldquo", U'“'},   {"rdquo", U'”'},   {"bull", U'•'},     {"ensp", U' '},     {"emsp", U' '},
            {"thinsp", U' '},  {"copy", U'©'},    {"reg", U'®'},      {"laquo", U'«'},    {"raquo", U'»'},
            {"deg", U'°'},     {"plusmn", U'±'},  {"minus", U'−'},    {"larr", U'←'},     {"rarr", U'→'},
        };
        for (const auto& [word, character] : Named) {
            if (name == word)
                c = character;
        }
    }
    if (c)
        i = semicolon + 1;
    return c;
}

// The tag at s[i] == '<': its lower-case name, whether it ends an element, its colspan, and where it ends.
struct PastedTag {
    std::string name;
    bool closing = false;
    int colspan = 1;
    size_t end = 0;  // one past its '>'
};

std::optional<PastedTag> tagAt(std::string_view s, size_t i)
{
    PastedTag tag;
    size_t k = i + 1;
    if (k < s.size() && s[k] == '/') {
        tag.closing = true;
        ++k;
    }
    if (k >= s.size() || !((s[k] >= 'a' && s[k] <= 'z') || (s[k] >= 'A' && s[k] <= 'Z')))
        return std::nullopt;  // not a tag: "<" as text
    while (k < s.size() && ((s[k] >= 'a' && s[k] <= 'z') || (s[k] >= 'A' && s[k] <= 'Z') || (s[k] >= '0' && s[k] <= '9'))) {
        if (tag.name.size() < 16)
            tag.name += lowerAscii(s[k]);
        ++k;
    }
    // The attributes, quotes respected, up to the '>'.
    while (k < s.size() && s[k] != '>') {
        if (s[k] == '"' || s[k] == '\'') {
            const size_t close = s.find(s[k], k + 1);
            k = close == std::string_view::npos ? s.size() : close + 1;
            continue;
        }
        if (startsWithNoCase(s, k, "colspan")) {
            size_t v = k + 7;
            while (v < s.size() && (isAsciiBlank(s[v]) || s[v] == '='))
                ++v;
            const bool quoted = v < s.size() && (s[v] == '"' || s[v] == '\'');
            int span = 0;
            const auto [end, error] = std::from_chars(s.data() + v + quoted, s.data() + std::min(s.size(), v + quoted + 3), span);
            if (error == std::errc() && span > 1)
                tag.colspan = std::min(span, int(MostPastedColumns));
            if (!quoted) {
                k = std::max(size_t(end - s.data()), v);
                continue;
            }
            k = v;  // the quoted value is passed over whole below
            continue;
        }
        ++k;
    }
    tag.end = k < s.size() ? k + 1 : s.size();
    return tag;
}

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A table being read: its rows so far, and its open row and cell.
struct OpenTable {
    size_t index = 0;  // its place among the tables, by where it begins
    PastedTable table;
    bool rowOpen = false;  // the last row takes the cells that follow
    bool inCell = false;
    int colspan = 1;
    CellText cell;
};

class HtmlTableReader {
public:
    explicit HtmlTableReader(std::string_view html) : m_html(html) {}

    std::vector<PastedTable> read()
    {
        const std::string_view s = m_html;
        size_t i = 0;
        while (i < s.size()) {
            const size_t lt = s.find('<', i);
            const size_t textEnd = lt == std::string_view::npos ? s.size() : lt;
            if (textEnd > i)
                addText(s.substr(i, textEnd - i));
            if (lt == std::string_view::npos)
                break;
            i = markupAt(lt);
        }
        while (!m_open.empty())
            closeTable();
        std::vector<PastedTable> tables;
        for (auto& t : m_done) {
            const bool someText = std::any_of(t.rows.begin(), t.rows.end(), [](const auto& row) {
                return std::any_of(row.begin(), row.end(), [](const std::string& c) { return !c.empty(); });
            });
            if (someText)
                tables.push_back(std::move(t));
        }
        return tables;
    }

private:
    // Reads the markup at s[i] == '<'; where the reading goes on.
    size_t markupAt(size_t i)
    {
        const std::string_view s = m_html;
        if (s.compare(i, 4, "<!--") == 0) {
            const size_t close = s.find("-->", i + 4);
            return close == std::string_view::npos ? s.size() : close + 3;
        }
        if (i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?')) {
            const size_t close = s.find('>', i);
            return close == std::string_view::npos ? s.size() : close + 1;
        }
        const auto tag = tagAt(s, i);
        if (!tag) {
            addText("<");
            return i + 1;
        }
        // What a browser never shows: skipped to its end tag, markup and all.
        if (!tag->closing && isOneOf(tag->name, {"script", "style", "template", "title", "textarea", "noscript"})) {
            size_t k = tag->end;
            const std::string closing = "</" + tag->name;
            while ((k = s.find("</", k)) != std::string_view::npos && !startsWithNoCase(s, k, closing))
                k += 2;
            if (k == std::string_view::npos)
                return s.size();
            const size_t close = s.find('>', k);
            return close == std::string_view::npos ? s.size() : close + 1;
        }
        element(*tag);
        return tag->end;
    }

    void element(const PastedTag& tag)
    {
        const std::string& n = tag.name;
        if (n == "table") {
            if (!tag.closing)
                openTable();
            else
                closeTable();
            return;
        }
        if (m_open.empty())
            return;
        OpenTable& t = m_open.back();
        if (n == "tr") {
            closeRow(t);
            if (!tag.closing)
                openRow(t);
        } else if (n == "td" || n == "th") {
            closeCell(t);
            if (!tag.closing) {
                if (!t.rowOpen)
                    openRow(t);  // a cell outside any row starts one
                t.inCell = true;
                t.colspan = tag.colspan;
            }
        } else if (n == "thead" || n == "tbody" || n == "tfoot") {
            closeRow(t);
        } else if (t.inCell && n == "br") {
            t.cell.lineBreak();
        } else if (t.inCell && n == "img" && !tag.closing) {
            t.cell.addText(" ");  // an icon between two words parts them
        } else if (t.inCell && isOneOf(n, {"p", "div", "li", "ul", "ol", "dl", "dt", "dd", "h1", "h2", "h3", "h4",
                                           "h5", "h6", "section", "article", "header", "footer", "blockquote", "pre"})) {
            t.cell.lineBreak();
        }
    }

    void addText(std::string_view text)
    {
        if (m_open.empty() || !m_open.back().inCell)
            return;
        CellText& cell = m_open.back().cell;
        const std::string_view s = text;
        size_t i = 0;
        while (i < s.size()) {
            const size_t amp = s.find('&', i);
            cell.addText(s.substr(i, (amp == std::string_view::npos ? s.size() : amp) - i));
            if (amp == std::string_view::npos)
                break;
            i = amp;
            if (const auto c = entityAt(s, i)) {
                cell.addCharacter(*c);
            } else {
                cell.addText("&");
                ++i;
            }
        }
    }

    void openTable()
    {
        if (m_open.size() >= MostTableDepth) {
            ++m_ignored;
            return;
        }
        if (!m_open.empty())
            m_open.back().cell.lineBreak();  // the inner table's text is its own, not its cell's
        OpenTable t;
        t.index = m_done.size();
        m_done.emplace_back();
        m_open.push_back(std::move(t));
    }

    void closeTable()
    {
        if (m_ignored > 0) {
            --m_ignored;
            return;
        }
        if (m_open.empty())
            return;
        OpenTable& t = m_open.back();
        closeRow(t);
        auto& rows = t.table.rows;
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& row) { return row.empty(); }), rows.end());
        m_done[t.index] = std::move(t.table);
        m_open.pop_back();
    }

    void closeCell(OpenTable& t)
    {
        if (!t.inCell)
            return;
        t.inCell = false;
        std::string text = t.cell.take();
        auto& row = t.table.rows.back();
        for (int k = 0; k < t.colspan && row.size() < MostPastedColumns && m_cells < MostPastedCells; ++k, ++m_cells)
            row.push_back(k == 0 ? std::move(text) : std::string());
    }

    void openRow(OpenTable& t)
    {
        t.table.rows.emplace_back();
        t.rowOpen = true;
    }

    void closeRow(OpenTable& t)
    {
        closeCell(t);
        t.rowOpen = false;
    }

    std::string_view m_html;
    std::vector<OpenTable> m_open;
    std::vector<PastedTable> m_done;  // every table by where it begins; filled as each closes
    size_t m_ignored = 0;             // tables opened past the depth, not yet closed
    size_t m_cells = 0;
};

}  // namespace

std::vector<PastedTable> tablesOfHtml(std::string_view html)
{
    return HtmlTableReader(html).read();
}

PastedTable tableOfText(std::string_view text)
{
    PastedTable table;
    std::vector<std::string> row;
    std::string cell;
    size_t cells = 0;
    bool quotesClose = true;  // once a quote runs to the end unclosed, no later one is looked for again
    size_t i = 0;
    auto endCell = [&] {
        if (row.size() < MostPastedColumns && cells < MostPastedCells) {
            row.push_back(std::move(cell));
            ++cells;
        }
        cell.clear();
    };
    while (i <= text.size()) {
        // A quoted cell: to its closing quote, "" a quote inside; one never closed is taken as it stands.
        if (cell.empty() && quotesClose && i < text.size() && text[i] == '"') {
            std::string quoted;
            size_t k = i + 1;
            bool closed = false;
            while (k < text.size()) {
                if (text[k] == '"') {
                    if (k + 1 < text.size() && text[k + 1] == '"') {
                        quoted += '"';
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                quoted += text[k++];
            }
            quotesClose = closed;
            if (closed && (k == text.size() || text[k] == '\t' || text[k] == '\r' || text[k] == '\n')) {
                cell = quoted.size() <= MostCellBytes ? std::move(quoted) : quoted.substr(0, MostCellBytes);
                i = k;
                continue;
            }
        }
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            endCell();
            table.rows.push_back(std::move(row));
            row.clear();
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            continue;
        }
        if (text[i] == '\t') {
            endCell();
            ++i;
            continue;
        }
        if (cell.size() < MostCellBytes)
            cell += text[i];
        ++i;
    }
    // The line end after the last row gives no row of its own; nor do empty lines at the end.
    while (!table.rows.empty() &&
           std::all_of(table.rows.back().begin(), table.rows.back().end(), [](const std::string& c) { return c.empty(); }))
        table.rows.pop_back();
    return table;
}

Expected<ClipboardTables, ClipboardProblem> readClipboardTables(std::string_view html, std::string_view text)
{
    if (html.size() > MostPastedBytes || text.size() > MostPastedBytes)
        return failure(ClipboardProblem::tooLarge);
    auto blank = [](std::string_view s) { return std::all_of(s.begin(), s.end(), isAsciiBlank); };
    if (blank(html) && blank(text))
        return failure(ClipboardProblem::empty);
    ClipboardTables found;
    if (!blank(html)) {
        found.tables = tablesOfHtml(html);
        found.fromHtml = true;
    }
    if (found.tables.empty() && text.find('\t') != std::string_view::npos) {
        found.fromHtml = false;
        PastedTable table = tableOfText(text);
        if (!table.rows.empty())
            found.tables.push_back(std::move(table));
    }
    if (found.tables.empty())
        return failure(ClipboardProblem::noTable);
    return found;
}

}  // namespace harmona
