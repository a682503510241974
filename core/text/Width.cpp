/*
 * asciiWidth maps U+FF01 to U+FF5E onto ASCII by a fixed offset, the ideographic space onto a
 * space, and malformed bytes onto U+FFFD. fullWidthDigits does the reverse for digits only.
 */
#include "core/text/Width.h"

#include "core/text/Utf8.h"

namespace harmona {

std::string asciiWidth(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = utf8::decode(utf8, i);
        // For example, Ａ (U+FF21) − U+FF01 + '!' (0x21) = 0x41, 'A'.
        if (c >= U'！' && c <= U'～')
            out += char(c - U'！' + U'!');
        else if (c == U'　')
            out += ' ';
        else
            utf8::append(out, c == utf8::Malformed ? U'\uFFFD' : c);
    }
    return out;
}

std::string fullWidthDigits(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() * 3);
    // Goes byte by byte: bytes of multi-byte characters are 0x80 or above, never a digit, and are
    // copied unchanged.
    for (const char c : utf8) {
        if (c >= '0' && c <= '9')
            utf8::append(out, U'０' + char32_t(c - '0'));
        else
            out += c;
    }
    return out;
}

}  // namespace harmona
