#include "core/text/Blanks.h"

#include <gtest/gtest.h>

using namespace harmona;

// Fields pasted from a spreadsheet or typed with the input method on carry half-width and full-width
// spaces and tabs mixed at their ends; all of them go, and nothing inside the text.
TEST(Blanks, TrimsEveryMixOfBlanksAtTheEndsAndNothingBetween)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"同着", "同着"},
        {"  同着\t", "同着"},
        {"　同着　", "同着"},
        {" 　 同着 \t　 ", "同着"},
        {"\t　\t1-2　 ", "1-2"},
        {"ハナ　差", "ハナ　差"},
        {" 　\t", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimBlanks(c.text), c.expected) << '"' << c.text << '"';
}
