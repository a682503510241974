#pragma once
// The program's one reader and writer of UTF-8, the text of everything inside it.
#include <cstddef>
#include <string>
#include <string_view>

namespace harmona::utf8 {

// One past the last code point (U+10FFFF): what decode() gives where the bytes are not UTF-8.
inline constexpr char32_t Malformed = 0x110000;

// The character that starts at byte `i`, moving `i` past it. Where the bytes there are not a
// well-formed character (a stray continuation byte, a cut or overlong sequence, a surrogate, a value
// past U+10FFFF) it gives Malformed and moves one byte on.
char32_t decodeSlowly(std::string_view s, std::size_t& i);
inline char32_t decode(std::string_view s, std::size_t& i)
{
    // Every save decodes all its text, so ASCII and the two- and three-byte characters of Japanese text
    // that need no further check are read here; the rest goes the careful way.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + i;
    const std::size_t left = s.size() - i;
    if (p[0] < 0x80) {
        ++i;
        return p[0];
    }
    if (p[0] >= 0xE1 && p[0] <= 0xEF && p[0] != 0xED && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        i += 3;
        return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    }
    if (p[0] >= 0xC2 && p[0] <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
        i += 2;
        return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    }
    return decodeSlowly(s, i);
}

// Appends character `c` (at most U+10FFFF) as UTF-8.
void append(std::string& out, char32_t c);

// One character as UTF-8.
std::string encode(char32_t c);

// True when every byte of the text belongs to a well-formed character.
bool isWellFormed(std::string_view s);

// The number of characters in the text; each malformed byte counts as one.
std::size_t count(std::string_view s);

}  // namespace harmona::utf8
