// File names from race names: what a table file refuses, and what a page, a picture or a proposed name
// makes of the same name instead, so that no name is ever a path.
#include "core/files/FileName.h"
#include "tests/support/DataFiles.h"

#include <gtest/gtest.h>

#include <optional>

using namespace harmona;
using namespace harmona::testing_support;

TEST(FileName, RefusedOrMadeFitButNeverAPath)
{
    using P = FileNameProblem;
    const std::string longest = repeat("馬", 85);  // 255 bytes
    const struct {
        std::string name, suffix;
        std::optional<P> refused;  // nullopt: the name stands as it is
        std::string replaced;
    } cases[] = {
        {"レースA", "", std::nullopt, "レースA"},
        {"レースA", "結果", std::nullopt, "レースA結果"},
        {"a b", ".html", std::nullopt, "a b.html"},
        {"...", "", std::nullopt, "_..."},
        {".hidden", "", std::nullopt, "_.hidden"},
        {"..", ".html", std::nullopt, "_...html"},
        {"", "", P::empty, "_"},
        {"", ".png", std::nullopt, "_.png"},
        {".", "", P::folder, "_."},
        {"..", "", P::folder, "_.."},
        {"芝1/2", "", P::separator, "芝1_2"},
        {"../up", ".html", P::separator, "_.._up.html"},
        {"/etc/passwd", "", P::separator, "_etc_passwd"},
        {"二\n行", ".png", P::control, "二_行.png"},
        {std::string("a\0b", 3), "", P::control, "a_b"},
        {"\x7F", "", P::control, "_"},
        {longest, "", std::nullopt, longest},
        {longest, "結果", P::tooLong, repeat("馬", 83) + "結果"},
        {repeat("馬", 86), ".html", P::tooLong, repeat("馬", 83) + ".html"},
        {repeat("a", 300), ".png", P::tooLong, repeat("a", 251) + ".png"},
    };
    for (const auto& c : cases) {
        const auto refused = fileNameFrom(c.name, c.suffix, UnfitName::refuse, FileNameRules::posix);
        if (c.refused) {
            ASSERT_FALSE(refused.has_value()) << c.name;
            EXPECT_EQ(refused.error(), *c.refused) << c.name;
        } else {
            ASSERT_TRUE(refused.has_value()) << c.name;
            EXPECT_EQ(*refused, c.name + c.suffix);
        }
        const auto replaced = fileNameFrom(c.name, c.suffix, UnfitName::replace, FileNameRules::posix);
        ASSERT_TRUE(replaced.has_value()) << c.name;
        EXPECT_EQ(*replaced, c.replaced) << c.name;
        EXPECT_LE(replaced->size(), MaxFileNameBytes);
        EXPECT_TRUE(fileNameFrom(*replaced, "", UnfitName::refuse, FileNameRules::posix).has_value()) << *replaced;
    }
}

// On Windows a name also keeps out what Windows keeps out of file names: the characters that make a path,
// another file's stream or a pattern, the names of devices (with any extension), and a dot or a blank at
// the end, which Windows would drop. The same names stand on other systems.
TEST(FileName, OnWindowsAlsoKeepsOutWhatWindowsKeepsOut)
{
    using P = FileNameProblem;
    const struct {
        std::string name, suffix;
        std::optional<P> refused;
        std::string replaced;
    } cases[] = {
        {"芝1\\2", "", P::reserved, "芝1_2"},
        {"G1: 天皇賞", "結果", P::reserved, "G1_ 天皇賞結果"},
        {"誰が勝つ?", ".html", P::reserved, "誰が勝つ_.html"},
        {"\"最強\" <馬> *|", "", P::reserved, "_最強_ _馬_ __"},
        {"CON", "", P::device, "_CON"},
        {"nul", ".html", P::device, "_nul.html"},
        {"Com1 ", ".png", P::device, "_Com1 .png"},
        {"LPT9", "結果", std::nullopt, "LPT9結果"},
        {"COM0", "", std::nullopt, "COM0"},
        {"CONSOLE", "", std::nullopt, "CONSOLE"},
        {"さくら賞.", "", P::endsBlank, "さくら賞_"},
        {"さくら賞 ", "", P::endsBlank, "さくら賞_"},
        {"さくら賞.", "結果", std::nullopt, "さくら賞.結果"},
        {"../up", "", P::separator, "_.._up"},
    };
    for (const auto& c : cases) {
        const auto refused = fileNameFrom(c.name, c.suffix, UnfitName::refuse, FileNameRules::windows);
        if (c.refused) {
            ASSERT_FALSE(refused.has_value()) << c.name;
            EXPECT_EQ(refused.error(), *c.refused) << c.name;
        } else {
            EXPECT_EQ(refused.value(), c.name + c.suffix);
        }
        const auto replaced = fileNameFrom(c.name, c.suffix, UnfitName::replace, FileNameRules::windows);
        ASSERT_TRUE(replaced.has_value()) << c.name;
        EXPECT_EQ(*replaced, c.replaced) << c.name;
        EXPECT_TRUE(fileNameFrom(*replaced, "", UnfitName::refuse, FileNameRules::windows).has_value()) << *replaced;
        if (c.refused != P::separator) {
            EXPECT_TRUE(fileNameFrom(c.name, c.suffix, UnfitName::refuse, FileNameRules::posix).has_value()) << c.name;
        }
    }
}
