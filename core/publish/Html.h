#pragma once
// Text from boxes and files put into the HTML the program writes.
#include <string>
#include <string_view>

namespace harmona {

// The text as HTML shows it: "&" as "&amp;", "<" as "&lt;", ">" as "&gt;", nothing else changed, so text
// without them keeps its bytes. Text a user typed or a runner list brought never becomes markup.
std::string escapeHtml(std::string_view text);

}  // namespace harmona
