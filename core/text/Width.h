#pragma once
// Full-width and half-width forms of the same letters, as pages, spreadsheets and people mix them.
#include <string>
#include <string_view>

namespace harmona {

// The text with the full-width forms of ASCII (Ａ, ０, （, －, …) as ASCII and the full-width space as a
// half-width one; everything else, kana and kanji included, as it is. UTF-8 in and out.
std::string asciiWidth(std::string_view utf8);

// The text with its ASCII digits in their full-width forms (牝3 → 牝３). UTF-8 in and out.
std::string fullWidthDigits(std::string_view utf8);

}  // namespace harmona
