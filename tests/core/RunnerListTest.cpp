#include "core/Cp932.h"
#include "tests/support/DataFiles.h"
#include "core/RunnerList.h"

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

TEST(RunnerListFile, CountsFieldsNotLines)
{
    // Lines of 14 fields: every runner after the first long line is shifted by one more field.
    const auto shifted = decodeRunnerList(runnerFile(29, 14));
    ASSERT_TRUE(shifted.has_value());  // 3 + 29 × 14 = 409 fields, enough
    EXPECT_EQ(shifted->record(2).column(1), "r1c14");
    // Lines of 12 fields: 3 + 30 × 12 = 363 fields are too few.
    EXPECT_FALSE(decodeRunnerList(runnerFile(30, 12)).has_value());
    // Everything on one line.
    std::string oneLine = runnerFile();
    for (size_t at; (at = oneLine.find("\r\n")) != std::string::npos;)
        oneLine.replace(at, 2, ",");
    EXPECT_EQ(*decodeRunnerList(oneLine), *decodeRunnerList(runnerFile()));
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
