#pragma once
// Blanks around what people type or paste in a field.
#include <string_view>

namespace harmona {

// The text without the half-width spaces, tabs and full-width spaces (U+3000) at either end, in any mix.
// UTF-8 in and out.
std::string_view trimBlanks(std::string_view utf8);

}  // namespace harmona
