/*
 * Checks the two-way conversion between UTF-8 text and code page 932 bytes, and the queries that
 * tell whether text fits that code page and which character first does not. Each case runs both
 * ways, so a mapping that works in one direction only fails.
 */
#include "Cp932.h"

#include <gtest/gtest.h>

using namespace harmona;

TEST(Cp932, MapsMarksDigitsAndWaveDashBothWays)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"◎○▲△－", "\x81\x9d\x81\x9b\x81\xa3\x81\xa2\x81\x7c"},
        {"１２３４５６７８９０", "\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58\x82\x4f"},
        {"～", "\x81\x60"},
        {"牝４", "\x96\xc4\x82\x53"},
        {"ABC 1/2", "ABC 1/2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toCp932(c.text), std::optional<std::string>(c.bytes)) << c.text;
        EXPECT_EQ(fromCp932(c.bytes), std::optional<std::string>(c.text)) << c.text;
    }
}

TEST(Cp932, RefusesWhatItCannotHold)
{
    // One character the code page lacks makes the whole conversion give no value, never a partial
    // string.
    EXPECT_FALSE(toCp932("馬😀").has_value());
    EXPECT_FALSE(fitsCp932("한국"));
    EXPECT_TRUE(fitsCp932("髙橋①"));  // NEC and IBM extensions belong to code page 932
    EXPECT_EQ(firstCharacterOutsideCp932("ab😀c"), "😀");
    EXPECT_EQ(firstCharacterOutsideCp932("abc"), "");
    EXPECT_FALSE(fromCp932("\x82").has_value());  // a lead byte without its trail
    EXPECT_FALSE(fromCp932("\xff").has_value());
}
