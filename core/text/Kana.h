#pragma once
// Kana conversions for boxes that take katakana.
#include <string>
#include <string_view>

namespace harmona {

// The text with every hiragana letter (and the hiragana iteration marks) turned into its full-width
// katakana; everything else, kanji included, as it is. UTF-8 in and out.
std::string toKatakana(std::string_view utf8);

}  // namespace harmona
