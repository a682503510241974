#include "core/text/Blanks.h"

#include <array>

namespace harmona {
namespace {

constexpr std::array<std::string_view, 3> Blanks = {" ", "\t", "　"};

}  // namespace

std::string_view trimBlanks(std::string_view text)
{
    // Round after round, since a full-width space may stand between half-width ones.
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view blank : Blanks) {
            while (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                more = true;
            }
            while (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                more = true;
            }
        }
    }
    return text;
}

}  // namespace harmona
