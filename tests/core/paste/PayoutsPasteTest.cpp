// Payouts read from a pasted 払戻金 table: a row a kind, several combinations in a cell, the amounts and the
// popularities beside them, both tables of a site that splits the kinds.
#include "core/paste/PayoutsPaste.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

std::vector<std::string> described(const PayoutsReading& read)
{
    std::vector<std::string> out;
    for (const PastedPayout& p : read.payouts) {
        std::string s = std::to_string(p.line) + ":" + std::to_string(int(p.payout.kind)) + ":";
        for (int n = 0; n < numbersOf(p.payout.kind); ++n)
            s += (n ? "-" : "") + std::to_string(p.payout.numbers[size_t(n)]);
        s += "=" + std::to_string(p.payout.amount) + (p.payout.popularity ? "/" + std::to_string(*p.payout.popularity) : "");
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(PayoutsPaste, ARaceSitesPayoutsInTwoTables)
{
    const auto read = readPastedPayouts(tablesOfHtml(TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/payouts.html")));
    EXPECT_TRUE(read.skipped.empty());
    EXPECT_EQ(described(read), (std::vector<std::string>{
                                   "1:1:6=560/2", "2:2:6=190/2", "2:2:1=150/1", "2:2:8=220/3", "2:2:3=240/4",
                                   "3:3:1-3=1020/3", "4:4:1-6=870/1",
                                   "5:5:1-6=350/1", "5:5:6-8=620/5", "5:5:1-8=480/3", "5:5:3-6=710/7", "5:5:1-3=590/4",
                                   "6:6:6-1=1780/3", "7:7:1-6-8=1450/2", "7:7:1-3-6=1690/4",
                                   "8:8:6-1-8=6230/9", "8:8:6-1-3=7450/12"}));
}

TEST(PayoutsPaste, RowsAsOtherSitesWriteThemAndRowsThatCannotBeRead)
{
    const PastedTable table{{
        {"券種", "組番", "払戻金", "人気"},          // no kind: a heading
        {"単勝", "3", "1,230円", "5番人気"},
        {"馬連", "3 - 7", "2,450円", ""},             // no popularity given
        {"３連単", "7→3→12", "123,450円", "301"},
        {"ワイド", "3-7\n3-12", "540円", "4人気"},    // two combinations, one amount
        {"馬単", "3", "900円", "2"},                  // half a combination
        {"複勝", "3\n7", "150円\n200円", "1\n2\n3"},   // three popularities for two
        {"三連複", "3-7-120", "5,000円", ""},          // no such 馬番
        {"単勝", "4", "0円", ""},
        {"", "", "", ""},
        {"WIN5", "1-2-3-4-5", "1,000,000円", ""},     // no kind the program knows
    }};
    const auto read = readPastedPayouts({table});
    EXPECT_EQ(described(read), (std::vector<std::string>{"1:1:3=1230/5", "2:4:3-7=2450", "3:8:7-3-12=123450/301"}));
    using P = PayoutLineProblem;
    EXPECT_EQ(read.skipped, (std::vector<SkippedPayoutLine>{{4, P::amount, {}}, {5, P::numbers, {}}, {6, P::popularity, {}},
                                                            {7, P::numbers, {}}, {8, P::amount, {}}}));
}
