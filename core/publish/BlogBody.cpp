#include "core/publish/BlogBody.h"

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

std::string blogBody(const HtmlTable& table, std::string_view textBefore, std::string_view textAfter)
{
    std::string out;
    appendParagraphs(out, textBefore);
    out += "<div style=\"overflow:auto;max-width:100%\">";
    appendTableMarkup(out, table, BlogMarkup);
    out += "</div>";
    appendParagraphs(out, textAfter);
    return out;
}

}  // namespace harmona
