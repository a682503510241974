#include "core/publish/BlogBody.h"

#include "core/text/Blanks.h"

#include <cstdint>

namespace harmona {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// WordPress writes a character reference below 100 back with three digits (&#34; becomes &#034;); the body
// writes them so already, and what it sends is what the blog keeps, byte for byte.
void appendReference(std::string& out, unsigned char c)
{
    out += "&#";
    if (c < 100)
        out += '0';
    out += std::to_string(c);
    out += ';';
}

}  // namespace

std::string blogText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char before = i > 0 ? text[i - 1] : '\0';
        const char after = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Curly quotes, dashes, smileys and shortcodes start at these.
        case '"':
        case '\'':
        case '`':
        case '-':
        case ':':
        case ';':
        case '[':
        case ']': appendReference(out, static_cast<unsigned char>(c)); break;
        case '\r':
            if (after != '\n')
                out += ' ';
            break;
        case '\n':
        case '\t': out += ' '; break;
        default:
            // "..." becomes an ellipsis, "3x4" a multiplication sign, " (tm)" a trade mark, "8O" a smiley.
            if ((c == '.' && (before == '.' || after == '.')) || (c == 'x' && isDigit(before)) ||
                (c == '(' && text.substr(i + 1, 3) == "tm)") || (c == 'O' && before == '8'))
                appendReference(out, static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    return out;
}

namespace {

// Only what an author's post keeps: borders, spacing, padding, weight, alignment, float and width as
// inline properties, and the attributes colspan, align and nowrap. The cells keep to one line through
// nowrap (white-space would be taken out), and the table is as wide as its unwrapped cells even where a
// theme's style sheet sets white-space itself. The wrapper may be as wide as the post's column allows (a
// theme that narrows its text would otherwise make a wide table scroll on a wide screen); the table
// stands in the middle of it.
constexpr TableMarkup BlogMarkup{false, true, true, true, "", blogText};

// The user's text as paragraphs: a blank line between two, a line end inside one.
void appendParagraphs(std::string& out, std::string_view text)
{
    std::string paragraph;
    bool pendingBreak = false;
    auto flush = [&] {
        if (!paragraph.empty())
            out += "<p>" + paragraph + "</p>";
        paragraph.clear();
        pendingBreak = false;
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            flush();
        } else {
            if (pendingBreak)
                paragraph += "<br />";
            paragraph += blogText(line);
            pendingBreak = true;
        }
        start = end + 1;
    }
    flush();
}

}  // namespace

namespace {

// The table in a wrapper as wide as the screen that scrolls sideways; `id` marks a day post's part.
void appendWrappedTable(std::string& out, const HtmlTable& table, std::string_view id = {})
{
    out += "<div";
    if (!id.empty()) {
        out += " id=\"";
        out += id;
        out += '"';
    }
    out += " style=\"overflow:auto;max-width:100%\">";
    appendTableMarkup(out, table, BlogMarkup);
    out += "</div>";
}

// Where the element whose id is `id` begins ('<') and ends (after its closing tag), in HTML as a blog's
// editor may have rewritten it: attributes in another order or other quotes, tags in capitals, other
// elements of the same name nested inside. nullopt when no element has the id.
std::optional<std::pair<size_t, size_t>> elementWithId(std::string_view html, std::string_view id)
{
    for (size_t at = html.find(id); at != std::string_view::npos; at = html.find(id, at + 1)) {
        // The id's whole value: a quote or the end of an unquoted value on each side.
        const size_t after = at + id.size();
        if (after < html.size() && !(html[after] == '"' || html[after] == '\'' || isAsciiBlank(html[after]) ||
                                     html[after] == '>' || html[after] == '/'))
            continue;
        size_t k = at;
        if (k > 0 && (html[k - 1] == '"' || html[k - 1] == '\''))
            --k;
        while (k > 0 && isAsciiBlank(html[k - 1]))
            --k;
        if (k == 0 || html[k - 1] != '=')
            continue;
        --k;
        while (k > 0 && isAsciiBlank(html[k - 1]))
            --k;
        if (k < 2 || lowerAscii(html[k - 1]) != 'd' || lowerAscii(html[k - 2]) != 'i' ||
            !(k == 2 || isAsciiBlank(html[k - 3])))
            continue;
        // Inside a tag: the nearest '<' before it is not closed by a '>' on the way.
        const size_t open = html.rfind('<', k);
        if (open == std::string_view::npos || html.find('>', open) < k)
            continue;
        size_t nameEnd = open + 1;
        while (nameEnd < html.size() && !isAsciiBlank(html[nameEnd]) && html[nameEnd] != '>' && html[nameEnd] != '/')
            ++nameEnd;
        std::string name;
        for (size_t c = open + 1; c < nameEnd; ++c)
            name += lowerAscii(html[c]);
        if (name.empty() || name[0] == '/' || name[0] == '!')
            continue;
        // Its end: the closing tag that matches, counting the elements of its name opened inside it.
        int depth = 0;
        for (size_t t = html.find('<', open); t != std::string_view::npos; t = html.find('<', t + 1)) {
            const bool closing = t + 1 < html.size() && html[t + 1] == '/';
            const size_t start = t + (closing ? 2 : 1);
            size_t end = start;
            while (end < html.size() && lowerAscii(html[end]) == (end - start < name.size() ? name[end - start] : '\0'))
                ++end;
            if (end - start != name.size() || (end < html.size() && !isAsciiBlank(html[end]) && html[end] != '>' &&
                                               html[end] != '/'))
                continue;
            const size_t close = html.find('>', end);
            if (close == std::string_view::npos)
                return std::nullopt;
            if (!closing) {
                if (html[close - 1] != '/')
                    ++depth;
            } else if (--depth == 0) {
                return std::pair{open, close + 1};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string blogBody(const HtmlTable& table, std::string_view textBefore, std::string_view textAfter)
{
    std::string out;
    appendParagraphs(out, textBefore);
    appendWrappedTable(out, table);
    appendParagraphs(out, textAfter);
    return out;
}

std::string racePartId(std::string_view cardName, bool results)
{
    // FNV-1a over the name's bytes: a race card's name is the same file every time it is written.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : cardName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id = results ? "harmona-results-" : "harmona-card-";
    for (int shift = 60; shift >= 0; shift -= 4)
        id += Hex[(hash >> shift) & 0xF];
    return id;
}

std::string dayPostBody(const std::vector<DayPostRace>& races, std::string_view textBefore, std::string_view textAfter)
{
    std::string out;
    appendParagraphs(out, textBefore);
    for (const DayPostRace& race : races) {
        out += "<h3>" + blogText(race.heading) + "</h3>";
        if (race.card)
            appendWrappedTable(out, *race.card, racePartId(race.cardName, false));
        if (race.results)
            appendWrappedTable(out, *race.results, racePartId(race.cardName, true));
    }
    appendParagraphs(out, textAfter);
    return out;
}

Expected<std::string, ResultsPlaceProblem> withRaceResults(std::string_view body, std::string_view cardName,
                                                           const HtmlTable& results)
{
    std::string part;
    appendWrappedTable(part, results, racePartId(cardName, true));
    std::string out;
    if (const auto added = elementWithId(body, racePartId(cardName, true))) {
        out.reserve(body.size() + part.size());
        out.append(body.substr(0, added->first)).append(part).append(body.substr(added->second));
        return out;
    }
    const auto card = elementWithId(body, racePartId(cardName, false));
    if (!card)
        return failure(ResultsPlaceProblem::raceGone);
    out.reserve(body.size() + part.size());
    out.append(body.substr(0, card->second)).append(part).append(body.substr(card->second));
    return out;
}

}  // namespace harmona
