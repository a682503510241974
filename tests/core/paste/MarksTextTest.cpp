// The predictors' marks as text: read against the runners of the race card, written back from them, and
// what the same text gives after a round trip.
#include "core/paste/MarksText.h"

#include <gtest/gtest.h>

using namespace harmona;

namespace {

// Runners at 1, 3, 5, 7 and 12; slot 2 holds a name typed by hand, without a runner.
RaceSlots someRunners()
{
    RaceSlots slots;
    const std::pair<int, const char*> runners[] = {{1, "イチ"}, {3, "サン"}, {5, "ゴ"}, {7, "ナナ"}, {12, "ジュウニ"}};
    for (const auto& [n, name] : runners) {
        EditorValues v;
        v.record[HorseField::horseName] = name;
        for (const HorseField m : markFields)
            v.record[m] = "－";
        slots.setName(n, name);
        slots.setRunner(n, {RegisteredRunner::Row::entry, v});
    }
    slots.setName(2, "テイリュウ");
    return slots;
}

// Each predictor's marks as "n:mark" for the slots given one.
std::vector<std::string> rows(const MarksGrid& grid)
{
    std::vector<std::string> out;
    for (int p = 0; p < grid.predictors; ++p) {
        std::string s;
        for (int n = 1; n <= RaceSlots::Count; ++n) {
            if (!grid.marks[size_t(p)][size_t(n - 1)].empty())
                s += std::to_string(n) + grid.marks[size_t(p)][size_t(n - 1)] + " ";
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(MarksText, EachWayPredictorsWriteTheirMarks)
{
    const RaceSlots slots = someRunners();
    const struct {
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"◎3 ○7 ▲12 △1 △5", {"1△ 3◎ 5△ 7○ 12▲ "}},
        {"◎3○7▲12△1,5", {"1△ 3◎ 5△ 7○ 12▲ "}},
        {"山田 ◎サン 〇ナナ ▲ジュウニ △イチ、ゴ", {"1△ 3◎ 5△ 7○ 12▲ "}},
        {"予想1：◎３　◯７\r\n\n予想2 ◎12\n予想3（なし）\n予想4 ◎1", {"3◎ 7○ ", "12◎ ", "", "1◎ "}},
        {"◎ 3 ○ 7 ▲ △", {"3◎ 7○ "}},
    };
    for (const auto& c : cases) {
        const auto read = readMarksText(c.text, slots, 5);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(rows(*read), c.rows) << c.text;
    }
}

TEST(MarksText, UnknownHorsesAndTooManyLinesAreRefusedByName)
{
    const RaceSlots slots = someRunners();
    using W = MarksTextProblem::Why;
    const std::pair<const char*, MarksTextProblem> cases[] = {
        {"", {W::noMarks, 0, {}}},
        {"山田\n鈴木", {W::noMarks, 0, {}}},
        {" \n\t\n", {W::noMarks, 0, {}}},
        {"◎3\n◎4", {W::unknownHorse, 2, "4"}},
        {"◎2", {W::unknownHorse, 1, "2"}},  // a name typed by hand is no runner
        {"◎ロク", {W::unknownHorse, 1, "ロク"}},
        {"◎19", {W::unknownHorse, 1, "19"}},
        {"◎3 ○3", {W::twoMarks, 1, "3"}},
        {"◎3 △サン", {W::twoMarks, 1, "サン"}},
        {"◎1\n◎1\n◎1\n◎1\n◎1", {W::tooManyLines, 5, {}}},  // four predictors with twelve runners
    };
    for (const auto& [text, problem] : cases) {
        const auto read = readMarksText(text, slots, 4);
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error(), problem) << text;
    }
}

// Written as "name ◎n ○n ▲n △n △n", a line a predictor, and read back to the same marks.
TEST(MarksText, TheMarksWrittenReadBackTheSame)
{
    RaceSlots slots = someRunners();
    const std::pair<int, std::array<const char*, 5>> given[] = {
        {1, {"△", "◎", "－", "○", "－"}}, {3, {"◎", "○", "▲", "－", "－"}}, {5, {"△", "▲", "◎", "－", "－"}},
        {7, {"○", "△", "○", "◎", "－"}}, {12, {"▲", "△", "△", "▲", "－"}}};
    for (const auto& [n, marks] : given) {
        auto runner = *slots.runner(n);
        for (size_t p = 0; p < 5; ++p)
            runner.values.record[markFields[p]] = marks[p];
        slots.setRunner(n, runner);
    }
    const std::string text = marksText(slots, {"山田", "", "鈴木", "予想4", "予想5"}, 5);
    EXPECT_EQ(text, "山田 ◎3 ○7 ▲12 △1 △5\n◎1 ○3 ▲5 △7 △12\n鈴木 ◎5 ○7 ▲3 △12\n予想4 ◎7 ○1 ▲12\n予想5\n");
    const auto read = readMarksText(text, slots, 5);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->predictors, 5) << "the last line is a predictor who gave no mark";
    for (const auto& [n, marks] : given) {
        for (size_t p = 0; p < 5; ++p)
            EXPECT_EQ(read->marks[p][size_t(n - 1)], std::string(marks[p]) == "－" ? "" : marks[p]) << n << " " << p;
    }
}
