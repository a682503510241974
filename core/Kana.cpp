#include "Kana.h"

namespace harmona {

std::string toKatakana(std::string_view utf8)
{
    std::string out(utf8);
    // Hiragana ぁ (U+3041) to ゖ (U+3096) and ゝ ゞ (U+309D, U+309E) lie 0x60 below their katakana. All
    // are three-byte UTF-8 sequences E3 81 81 … E3 82 9E, so the shift is a change of the last two bytes.
    for (size_t i = 0; i + 2 < out.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(out[i]);
        if (b0 != 0xE3)
            continue;
        const auto b1 = static_cast<unsigned char>(out[i + 1]);
        const auto b2 = static_cast<unsigned char>(out[i + 2]);
        const unsigned c = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) {
            const unsigned k = c + 0x60;
            out[i + 1] = static_cast<char>(0x80 | ((k >> 6) & 0x3F));
            out[i + 2] = static_cast<char>(0x80 | (k & 0x3F));
        }
        i += 2;
    }
    return out;
}

}  // namespace harmona
