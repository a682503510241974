#include "core/text/Kana.h"

#include "core/text/Utf8.h"

namespace harmona {

std::string toKatakana(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = utf8::decode(text, i);
        // Hiragana ぁ (U+3041) to ゖ (U+3096) and the marks ゝ ゞ lie 0x60 below their katakana.
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            utf8::append(out, c + 0x60);
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

}  // namespace harmona
