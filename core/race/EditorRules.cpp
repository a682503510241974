/*
 * Maps a sex-age text to its burden weight and to its magenta flag by exact comparison with fixed
 * lists, and builds the record counter text; nothing here keeps state.
 */
#include "core/race/EditorRules.h"

#include <array>

namespace harmona {

std::string burdenWeightForSexAge(const std::string& sexAge)
{
    static const std::array<const char*, 5> olderMares = {"牝５", "牝６", "牝７", "牝８", "牝９"};
    if (sexAge == "牡４")
        return "55";
    if (sexAge == "牝４")
        return "53";
    for (const char* s : olderMares) {
        if (sexAge == s)
            return "55";
    }
    if (sexAge == "騙４")
        return "55";
    // Empty text matches no listed value, so it reaches here; any other text, such as "牡５", falls
    // through to "57".
    if (sexAge.empty())
        return "";
    return "57";
}

bool isMagentaSexAge(const std::string& sexAge)
{
    static const std::array<const char*, 6> mares = {"牝４", "牝５", "牝６", "牝７", "牝８", "牝９"};
    for (const char* s : mares) {
        if (sexAge == s)
            return true;
    }
    return false;
}

std::string formatCounter(int number, int total)
{
    return " " + std::to_string(number) + "/ " + std::to_string(total);
}

}  // namespace harmona
