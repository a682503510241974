// Results read from a pasted table: the finishers in finishing order with the dead heats, the runners that
// did not start or finish, and the rows that cannot be used.
#include "core/paste/ResultsPaste.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

// The saved page holds one table. Its fourteen finishers come out in finishing order, the runners
// that stopped or were scratched go to others, and no row is reported as a problem.
TEST(ResultsPaste, ARaceSitesResultsInFinishingOrder)
{
    const auto tables = tablesOfHtml(TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/results.html"));
    ASSERT_EQ(tables.size(), 1u);
    const auto read = readResults(tables[0]);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->problems.empty());
    ASSERT_EQ(read->finishers.size(), 14u);
    const ResultRow& winner = read->finishers[0];
    EXPECT_EQ(winner.place, 1);
    EXPECT_EQ(winner.number, 6);
    EXPECT_EQ(winner.horseName, "カゼノソナタ");
    EXPECT_EQ(winner.time, "1.34.6");
    EXPECT_EQ(winner.lastThreeF, "34.8");
    EXPECT_EQ(winner.winOdds, "5.6");
    EXPECT_EQ(winner.horseWeight, "474");
    EXPECT_EQ(read->finishers[1].margin, "クビ");
    // The third and sixth finishers' margins are both expected as "１ 1/4" with a full-width digit.
    // The streamed text names the form to look for when the check fails.
    EXPECT_EQ(read->finishers[2].margin, "１ 1/4");
    // Index 3 has place 3 and margin 同着, so it ties the runner before it for third.
    EXPECT_EQ(read->finishers[3].place, 3);
    EXPECT_EQ(read->finishers[3].margin, "同着") << "a dead heat for third";
    EXPECT_EQ(read->finishers[5].margin, "１ 1/4") << "1.1/4";
    EXPECT_EQ(read->finishers[13].margin, "大差");
    ASSERT_EQ(read->others.size(), 2u);
    EXPECT_EQ(read->others[0].horseName, "セイランノカゼ");
    EXPECT_EQ(read->others[0].status, PastedStatus::stopped);
    EXPECT_EQ(read->others[1].horseName, "オーロラフラッシュ");
    EXPECT_EQ(read->others[1].status, PastedStatus::scratched);
}

// The rows are in pasted order, not finishing order: the 2 comes first. The expected finishers
// start with the two 1s in the order they were pasted, then the 2, then 4(降) read as place 4.
TEST(ResultsPaste, DeadHeatsStatusesAndProblems)
{
    const PastedTable table{{
        {"着順", "馬名", "タイム", "着差", "単勝"},
        {"2", "ニチャク", "1:10.1", "1/2", "4.0"},
        {"1", "イッチャク", "1:10.0", "", "2.0"},
        {"1", "ドウチャク", "1:10.0", "同着", "3.0"},
        {"除外", "ジョガイ", "", "", ""},
        {"失格", "シッカク", "1:11.0", "", "9.9"},
        {"4(降)", "コウチャク", "1:10.3", "1", "5.0"},
        {"", "ナシ", "", "", ""},
        {"", "トリケシ", "", "", "取消"},
        {"5", "", "", "", ""},
    }};
    const auto read = readResults(table);
    ASSERT_TRUE(read);
    std::vector<std::pair<int, std::string>> order;
    for (const ResultRow& f : read->finishers)
        order.push_back({f.place, f.horseName + "/" + f.margin});
    // The margin "1" is expected back as the full-width "１", while "1/2" and 同着 are kept as
    // written. The winner's margin is empty.
    EXPECT_EQ(order, (std::vector<std::pair<int, std::string>>{
                         {1, "イッチャク/"}, {1, "ドウチャク/同着"}, {2, "ニチャク/1/2"}, {4, "コウチャク/１"}}));
    // These are the runners with no finishing place. 除外 and 失格 come from the 着順 column, and 失格
    // applies even though the row has a time. トリケシ has an empty place, and 取消 in its 単勝 column
    // takes the place of one.
    std::vector<std::pair<std::string, PastedStatus>> others;
    for (const ResultRow& o : read->others)
        others.push_back({o.horseName, o.status});
    EXPECT_EQ(others, (std::vector<std::pair<std::string, PastedStatus>>{{"ジョガイ", PastedStatus::excluded},
                                                                        {"シッカク", PastedStatus::disqualified},
                                                                        {"トリケシ", PastedStatus::scratched}}));
    // A problem's row is an index into the table, with the heading row as 0. ナシ at 7 has neither
    // place nor status, so the problem names 着順 with its empty text. The 5 at 9 has no name.
    EXPECT_EQ(read->problems, (std::vector<EntryProblem>{{7, EntryProblem::Why::noPlace, "着順", ""},
                                                         {9, EntryProblem::Why::noName, {}, {}}}));

    // Whole-table failures: no 着順 column, no 馬名 column, and rows that hold a 2 and a scratch but
    // no place 1.
    EXPECT_EQ(readResults({{{"馬名", "タイム"}, {"イチ", "1:10.0"}}}).error(), ResultsProblem::noPlaceColumn);
    EXPECT_EQ(readResults({{{"着順", "馬番"}, {"1", "3"}}}).error(), ResultsProblem::noHorseNameColumn);
    EXPECT_EQ(readResults({{{"着順", "馬名"}, {"2", "ニ"}, {"取消", "ト"}}}).error(), ResultsProblem::noWinner);
}
