#pragma once
// The sex-age rule's cases, for the rule itself and for the editor that applies it: the burden weight a
// sex-age text gives, and whether the box shows it in magenta.

namespace harmona::testing_support {

struct SexAgeCase {
    const char* sexAge;
    const char* weight;
    bool magenta;
};

inline constexpr SexAgeCase sexAgeCases[] = {
    {"牡４", "55", false}, {"牝４", "53", true},  {"牝５", "55", true},  {"牝９", "55", true},
    {"騙４", "55", false}, {"", "", false},       {"牡５", "57", false}, {"牝4", "57", false},
    {"牝３", "57", false}, {"牝４ ", "57", false}, {" 牝４", "57", false}, {"騙５", "57", false},
    {"牝６", "55", true},  {"牝７", "55", true},   {"牝８", "55", true},
};

}  // namespace harmona::testing_support
