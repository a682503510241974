#pragma once
// Blanks around what people type or paste in a field.
#include <string_view>

namespace harmona {

// The text without the half-width spaces, tabs and full-width spaces (U+3000) at either end, in any mix.
// UTF-8 in and out.
std::string_view trimBlanks(std::string_view utf8);

// A blank between the words of HTML: space, tab, line ends, form feed.
inline bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// An ASCII letter in lower case, anything else as it is (HTML's tag and attribute names).
inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace harmona
