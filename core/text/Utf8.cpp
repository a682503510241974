/*
 * The slow half of the UTF-8 decoder in Utf8.h, plus the writer. decodeSlowly takes whatever the
 * inline fast path passes on: four-byte characters, the E0 and ED leads, and malformed bytes.
 * append and encode write one code point. isWellFormed and count walk text through decode.
 */
#include "core/text/Utf8.h"

namespace harmona::utf8 {

char32_t decodeSlowly(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length;
    char32_t c, least;
    // The lead's top bits fix the length. `least` is the smallest value that needs that length, so
    // an overlong form such as C0 80 (value 0) fails below.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return Malformed;
    }
    // A cut sequence moves only one byte, so the next call starts again at the following byte.
    if (i + length > s.size()) {
        ++i;
        return Malformed;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            ++i;
            return Malformed;
        }
        c = (c << 6) | (byte(k) & 0x3F);
    }
    // ED A0 80 gives U+D800, a surrogate. F4 90 80 80 gives 0x110000, past the last code point.
    // Both are Malformed.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return Malformed;
    }
    i += length;
    return c;
}

void append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(char32_t c)
{
    std::string s;
    append(s, c);
    return s;
}

bool isWellFormed(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        if (decode(s, i) == Malformed)
            return false;
    }
    return true;
}

std::size_t count(std::string_view s)
{
    std::size_t n = 0;
    // A malformed byte counts as one character, because decode moves one byte past it.
    for (std::size_t i = 0; i < s.size(); ++n)
        decode(s, i);
    return n;
}

}  // namespace harmona::utf8
