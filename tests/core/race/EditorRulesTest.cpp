/*
 * Checks the editor's text rules: each shared sex-age case gives its burden weight and magenta
 * flag, the counter's format, and the hiragana-to-katakana conversion.
 */
#include "core/race/EditorRules.h"
#include "core/text/Kana.h"
#include "tests/support/SexAgeCases.h"

#include <gtest/gtest.h>

using namespace harmona;

TEST(SexAgeRule, WeightAndColourByExactText)
{
    for (const auto& c : harmona::testing_support::sexAgeCases) {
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
    // Small kana and iteration marks convert too, while katakana, half-width kana, full-width
    // digits, Latin letters, ー and ・ pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"はるもな", "ハルモナ"}, {"ぁゖゝゞ", "ァヶヽヾ"}, {"ハルカ", "ハルカ"}, {"馬ばしゃ", "馬バシャ"},
        {"ｱｲ１a", "ｱｲ１a"},    {"ー・", "ー・"},        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(toKatakana(in), out) << in;
}
