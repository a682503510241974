#pragma once
// The race history of a test, in its fresh folder.
#include "core/history/History.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace harmona::testing_support {

inline History openHistory(const TempDir& dir)
{
    auto history = History::open(dir.file(std::string(HistoryFileName)));
    EXPECT_TRUE(history) << (history ? "" : history.error().detail);
    return std::move(*history);
}

}  // namespace harmona::testing_support
