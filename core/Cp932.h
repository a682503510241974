#pragma once
// Conversion between the program's UTF-8 text and the Shift_JIS (code page 932) bytes of its files.
#include <optional>
#include <string>
#include <string_view>

namespace harmona {

// UTF-8 to CP932 bytes; nullopt when some character has no CP932 form (or the input is not UTF-8).
std::optional<std::string> toCp932(std::string_view utf8);

// CP932 bytes to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> fromCp932(std::string_view bytes);

// True when every character of the UTF-8 text can be written as CP932.
bool fitsCp932(std::string_view utf8);

// The first character of the UTF-8 text that CP932 cannot hold, as UTF-8; empty when there is none.
std::string firstCharacterOutsideCp932(std::string_view utf8);

}  // namespace harmona
