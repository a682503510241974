/*
 * Pins the exact-text rules behind the editor: the burden weight and magenta colour picked from a
 * sex-age string, the spacing of the record counter, and hiragana-to-katakana conversion.
 */
#include "EditorRules.h"
#include "Kana.h"

#include <gtest/gtest.h>

using namespace harmona;

TEST(SexAgeRule, WeightAndColourByExactText)
{
    struct Case {
        const char* sexAge;
        const char* weight;
        bool magenta;
    };
    // Matching is on the whole string: a half-width digit, a blank before or after, or another sex
    // or age falls through to "57", and an empty string gives an empty weight.
    const Case cases[] = {
        {"牡４", "55", false}, {"牝４", "53", true},  {"牝５", "55", true},  {"牝９", "55", true},
        {"騙４", "55", false}, {"", "", false},       {"牡５", "57", false}, {"牝4", "57", false},
        {"牝３", "57", false}, {"牝４ ", "57", false}, {" 牝４", "57", false}, {"騙５", "57", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(burdenWeightForSexAge(c.sexAge), c.weight) << c.sexAge;
        EXPECT_EQ(isMagentaSexAge(c.sexAge), c.magenta) << c.sexAge;
    }
}

TEST(Counter, OneBlankBeforeEachNumber)
{
    EXPECT_EQ(formatCounter(1, 80), " 1/ 80");
    EXPECT_EQ(formatCounter(80, 80), " 80/ 80");
    EXPECT_EQ(formatCounter(7, 30), " 7/ 30");
}

TEST(Kana, HiraganaBecomesKatakanaAndNothingElseChanges)
{
    const std::pair<const char*, const char*> cases[] = {
        {"はるもな", "ハルモナ"}, {"ぁゖゝゞ", "ァヶヽヾ"}, {"ハルカ", "ハルカ"}, {"馬ばしゃ", "馬バシャ"},
        {"ｱｲ１a", "ｱｲ１a"},    {"ー・", "ー・"},        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toKatakana(in), out) << in;
}
