#include "core/text/Cp932.h"
#include "core/text/Utf8.h"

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
    EXPECT_FALSE(toCp932("馬😀").has_value());
    EXPECT_FALSE(isStorableText("한국"));
    EXPECT_TRUE(isStorableText("髙橋①"));  // NEC and IBM extensions belong to code page 932
    EXPECT_EQ(firstCharacterNotKept("ab😀c"), "😀");
    EXPECT_EQ(firstCharacterNotKept("abc"), "");
    EXPECT_FALSE(fromCp932("\x82").has_value());  // a lead byte without its trail
    EXPECT_FALSE(fromCp932("\xff").has_value());
}

// Every character the table says the file keeps is written and read back as itself, and every other
// character of the Basic Multilingual Plane either has no Shift_JIS form or reads back as another.
TEST(Cp932, KeptCharactersAreExactlyThoseThatComeBack)
{
    int kept = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string utf8 = utf8::encode(c);
        const auto bytes = toCp932(utf8);
        const bool comesBack = bytes && fromCp932(*bytes) == utf8;
        const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
        ASSERT_EQ(cp932Keeps(c), comesBack && !control) << "U+" << std::hex << static_cast<unsigned>(c);
        kept += cp932Keeps(c);
    }
    EXPECT_GT(kept, 7000);
}

// What a box holds for what is typed: the nine characters that the file would give back as others are
// replaced by the look-alikes it keeps; what it cannot hold at all is refused.
TEST(Cp932, BoxesHoldWhatTheFileGivesBack)
{
    struct Case {
        const char* typed;
        std::optional<std::string> held;
    };
    const Case cases[] = {
        {"ハルカ〜", "ハルカ～"},
        {"¥500", "￥500"},
        {"‾", "￣"},
        {"—‖−", "―∥－"},
        {"¢£¬", "￠￡￢"},
        {"\\~", "\\~"},
        {"◎○▲△－", "◎○▲△－"},
        {"A\tB", "A\tB"},
        {"馬😀", std::nullopt},
        {"𠀋", std::nullopt},
        {"한", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textForBox(c.typed), c.held) << c.typed;
        if (c.held) {
            EXPECT_TRUE(isStorableText(*c.held)) << c.typed;
            EXPECT_EQ(fromCp932(toCp932(*c.held).value()), c.held) << c.typed;
        }
    }
    EXPECT_EQ(textForBox(std::string("A\0B", 3)), std::nullopt);
    EXPECT_EQ(textForBox("A\x01"), std::nullopt);
    EXPECT_EQ(textForBox(std::string(MaxFieldCharacters, 'x')), std::string(MaxFieldCharacters, 'x'));
    EXPECT_EQ(textForBox(std::string(MaxFieldCharacters + 1, 'x')), std::nullopt);
    EXPECT_FALSE(isStorableText(std::string(MaxFieldCharacters + 1, 'x')));
}
