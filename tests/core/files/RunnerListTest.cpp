#include "core/text/Cp932.h"
#include "tests/support/DataFiles.h"
#include "core/files/RunnerList.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// A runner list laid out one runner a line, the way such files usually come.
std::string runnerFile(int records = 30, int columnsPerLine = 13, const std::string& tail = "")
{
    const auto cell = [](int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); };
    return *toCp932(runnerListText("あおやま牧場", "h2", "h3", cell, records, columnsPerLine) + tail);
}

}  // namespace

TEST(RunnerListFile, ReadsHeadersAndThirtyRunners)
{
    const auto list = decodeRunnerList(runnerFile(30, 13, "\"more\",\"fields\"\r\n"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->ownerName, "あおやま牧場");
    EXPECT_EQ(list->header2, "h2");
    EXPECT_EQ(list->header3, "h3");
    EXPECT_EQ(list->record(1).column(1), "r1c1");
    EXPECT_EQ(list->record(30).column(13), "r30c13");
    EXPECT_EQ(list->findHorseName("r30c1"), 30);
    EXPECT_EQ(list->findHorseName("r30c1 "), 0);
}

// A runner list is a line of three headers and 30 lines of exactly 13 columns; a file of another shape
// (lines of 12 or 14 columns, all on one line, a horse table) is refused, and says where, and so is a file
// cut anywhere.
TEST(RunnerListFile, HoldsExactlyItsShape)
{
    std::string oneLine = runnerFile();
    for (size_t at; (at = oneLine.find("\r\n")) != std::string::npos;)
        oneLine.replace(at, 2, ",");
    struct Case {
        const char* name;
        std::string bytes;
        ReadProblem problem;
        size_t record, fieldsFound;
    };
    const Case cases[] = {
        {"fourteen_columns", runnerFile(30, 14), ReadProblem::wrongFieldCount, 2, 14},
        {"twelve_columns", runnerFile(30, 12), ReadProblem::wrongFieldCount, 2, 12},
        {"all_on_one_line", oneLine, ReadProblem::wrongFieldCount, 1, 4},
        {"a_horse_table", repeat(repeat("\"\",", 13) + "\"\"\r\n", 80), ReadProblem::wrongFieldCount, 1, 4},
        {"last_line_cut", runnerFile().substr(0, runnerFile().size() - 2), ReadProblem::cutShort, 31, 0},
        {"cut_in_the_headers", "\"owner\",\"h2\"", ReadProblem::cutShort, 1, 0},
        {"runner_10_cut", runnerFile().substr(0, runnerFile().find("r10c5")), ReadProblem::cutShort, 11, 0},
        {"the_headers_alone", runnerFile().substr(0, runnerFile().find("\r\n") + 2), ReadProblem::linesMissing, 2, 0},
        {"29_runners", runnerFile(29), ReadProblem::linesMissing, 31, 0},
        {"empty", "", ReadProblem::linesMissing, 1, 0},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeRunnerList(c.bytes);
        ASSERT_FALSE(decoded.has_value()) << c.name;
        EXPECT_EQ(decoded.error().problem, c.problem) << c.name;
        EXPECT_EQ(decoded.error().record, c.record) << c.name;
        if (c.problem == ReadProblem::wrongFieldCount) {
            EXPECT_EQ(decoded.error().fieldsFound, c.fieldsFound) << c.name;
        }
    }
    EXPECT_EQ(*decodeRunnerList(*fromCp932(runnerFile())), *decodeRunnerList(runnerFile()));  // UTF-8 alike
}

TEST(RunnerListFile, RefusesShortEmptyAndUndecodableFiles)
{
    EXPECT_FALSE(decodeRunnerList("").has_value());
    EXPECT_FALSE(decodeRunnerList(runnerFile(29)).has_value());
    std::string bad = runnerFile();
    bad.replace(bad.find("r5c5"), 4, "r5\xff" "5");  // 0xFF is no Shift_JIS byte
    ASSERT_EQ(bad.size(), runnerFile().size());
    EXPECT_FALSE(decodeRunnerList(bad).has_value());
    EXPECT_FALSE(loadRunnerList("/nonexistent/list.rq").has_value());
}
