// The rules of a race's tickets and what a race gives each predictor, against races worked out by hand:
// dead heats for first and for third, fields of seven, frames of 枠連, a scratched ◎, a ◎ that did not
// finish and tickets refunded.
#include "core/history/RaceFigures.h"
#include "core/history/RaceRules.h"

#include "tests/support/PayoutRaces.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// The combinations as "馬連 1-2", in the order given.
std::vector<std::string> texts(const std::vector<Payout>& payouts)
{
    std::vector<std::string> out;
    for (const Payout& p : payouts)
        out.push_back(payoutText(p));
    return out;
}

}  // namespace

TEST(RaceRules, EachKindPaysTheCombinationsOfTheFinishingOrder)
{
    struct Case {
        const char* what;
        RaceRecord race;
        std::vector<std::string> paying;
    };
    const Case cases[] = {
        {"eight drawn: no 枠連",
         raceOf({{1, 2}, {2, 4}, {3, 1}, {4, 5}, {5, 3}, {6, 6}, {7, 7}, {8, 8}}),
         {"単勝 3", "複勝 1", "複勝 3", "複勝 5", "馬連 1-3", "ワイド 1-3", "ワイド 1-5", "ワイド 3-5", "馬単 3-1",
          "3連複 1-3-5", "3連単 3-1-5"}},
        {"a dead heat for first: two 単勝, both 馬単, one 馬連",
         raceOf({{1, 4}, {2, 3}, {3, 5}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1}}),
         {"単勝 4", "単勝 9", "複勝 2", "複勝 4", "複勝 9", "枠連 4-8", "馬連 4-9", "ワイド 2-4", "ワイド 2-9", "ワイド 4-9",
          "馬単 4-9", "馬単 9-4", "3連複 2-4-9", "3連単 4-9-2", "3連単 9-4-2"}},
        {"a dead heat for third: four 複勝, five ワイド (not the thirds together), two of each 3連",
         raceOf({{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 3}}),
         {"単勝 1", "複勝 1", "複勝 2", "複勝 3", "複勝 10", "枠連 1-2", "馬連 1-2", "ワイド 1-2", "ワイド 1-3",
          "ワイド 1-10", "ワイド 2-3", "ワイド 2-10", "馬単 1-2", "3連複 1-2-3", "3連複 1-2-10", "3連単 1-2-3",
          "3連単 1-2-10"}},
        {"seven started: two places",
         raceOf({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}),
         {"単勝 1", "複勝 1", "複勝 2", "馬連 1-2", "ワイド 1-2", "ワイド 1-3", "ワイド 2-3", "馬単 1-2", "3連複 1-2-3",
          "3連単 1-2-3"}},
        {"eight on the card, one scratched: seven started, two places",
         raceOf({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 0, RunnerStatus::scratched}}),
         {"単勝 1", "複勝 1", "複勝 2", "馬連 1-2", "ワイド 1-2", "ワイド 1-3", "ワイド 2-3", "馬単 1-2", "3連複 1-2-3",
          "3連単 1-2-3"}},
        {"seven started, a dead heat for second: three 複勝",
         raceOf({{1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}),
         {"単勝 1", "複勝 1", "複勝 2", "複勝 3", "馬連 1-2", "馬連 1-3", "ワイド 1-2", "ワイド 1-3", "ワイド 2-3",
          "馬単 1-2", "馬単 1-3", "3連複 1-2-3", "3連単 1-2-3", "3連単 1-3-2"}},
        {"two finished, one did not: no 3連",
         raceOf({{1, 2}, {2, 0, RunnerStatus::stopped}, {3, 1}}),
         {"単勝 3", "複勝 1", "複勝 3", "馬連 1-3", "ワイド 1-3", "馬単 3-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(payingCombinations(c.race)), c.paying);
    }
}

// The frames as JRA draws them: one horse a frame up to eight, the outer frames taking the extra horses.
TEST(RaceRules, FramesOfTheFieldsOf8To18)
{
    const std::pair<int, std::vector<int>> fields[] = {
        {8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 8}},
        {12, {1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {16, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8}},
        {18, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8}},
    };
    for (const auto& [drawn, frames] : fields) {
        std::vector<int> found;
        for (int number = 1; number <= drawn; ++number)
            found.push_back(frameOf(number, drawn));
        EXPECT_EQ(found, frames) << drawn;
        EXPECT_EQ(frameOf(drawn + 1, drawn), 0) << drawn;
        EXPECT_EQ(bracketQuinellaSold(drawn), drawn >= 9) << drawn;
    }
}

TEST(RaceRules, APayoutThatTheRaceCannotHaveSaysWhy)
{
    // Nine drawn (frame 8 holds 8 and 9), the ninth scratched.
    RaceRecord race = raceOf({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 0, RunnerStatus::scratched}});
    using P = PayoutProblem;
    const std::pair<Payout, std::optional<P>> cases[] = {
        {{TicketKind::quinella, {1, 2, 0}, 500, 3}, std::nullopt},
        {{TicketKind::quinella, {1, 0, 0}, 500, {}}, P::numberCount},
        {{TicketKind::win, {1, 2, 0}, 500, {}}, P::numberCount},
        {{TicketKind::quinella, {1, 12, 0}, 500, {}}, P::notARunner},
        {{TicketKind::place, {9, 0, 0}, 500, {}}, P::didNotStart},
        {{TicketKind::trio, {1, 3, 3}, 500, {}}, P::sameRunnerTwice},
        {{TicketKind::bracketQuinella, {8, 8, 0}, 500, {}}, std::nullopt},
        {{TicketKind::bracketQuinella, {7, 7, 0}, 500, {}}, P::noSuchFrame},
        {{TicketKind::bracketQuinella, {1, 9, 0}, 500, {}}, P::noSuchFrame},
        {{TicketKind::win, {1, 0, 0}, 0, {}}, P::amountNotPositive},
        {{TicketKind::win, {1, 0, 0}, 120, 0}, P::popularityNotPositive},
        {{TicketKind::trifecta, {1, 2, 3}, 9000, 336}, std::nullopt},  // eight started: 8 × 7 × 6
        {{TicketKind::trifecta, {1, 2, 3}, 9000, 337}, P::popularityTooHigh},
    };
    for (const auto& [payout, problem] : cases)
        EXPECT_EQ(payoutProblem(race, payout), problem) << payoutText(payout);
    race.runners.pop_back();  // eight drawn: 枠連 is not sold
    EXPECT_EQ(payoutProblem(race, {TicketKind::bracketQuinella, {1, 2, 0}, 500, {}}), P::bracketNotSold);
}

// 人気 runs as far as the kind has combinations among the starters: 3連単 of 18 to 4896.
TEST(RaceRules, EachKindHasAsManyCombinationsAsItsStartersMake)
{
    std::vector<Entry> eighteen;
    for (int n = 1; n <= 18; ++n)
        eighteen.push_back({n, n});
    std::vector<Entry> nineOneScratched;  // frame 8 holds 8 and 9; 6 is scratched, leaving frame 6 empty
    for (int n = 1; n <= 9; ++n)
        nineOneScratched.push_back({n, n == 6 ? 0 : n, n == 6 ? RunnerStatus::scratched : RunnerStatus::ran});
    using K = TicketKind;
    const struct {
        const char* field;
        RaceRecord race;
        std::vector<std::pair<K, int>> combinations;
    } cases[] = {
        {"18 started", raceOf(eighteen),
         {{K::win, 18}, {K::place, 18}, {K::bracketQuinella, 36}, {K::quinella, 153}, {K::wide, 153}, {K::exacta, 306},
          {K::trio, 816}, {K::trifecta, 4896}}},
        {"9 drawn, 8 started", raceOf(nineOneScratched),
         {{K::win, 8}, {K::bracketQuinella, 22}, {K::quinella, 28}, {K::exacta, 56}, {K::trio, 56}, {K::trifecta, 336}}},
    };
    for (const auto& c : cases) {
        for (const auto& [kind, count] : c.combinations)
            EXPECT_EQ(combinationsOf(kind, c.race), count) << c.field << " " << int(kind);
    }
}

TEST(RaceRules, PlacesWithTheDeadHeatsMarked)
{
    EXPECT_EQ(placesWithDeadHeats({false, false, false, false}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(placesWithDeadHeats({false, true, false}), (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(placesWithDeadHeats({false, false, true, true, false}), (std::vector<int>{1, 2, 2, 2, 5}));
    EXPECT_EQ(placesWithDeadHeats({true, false}), (std::vector<int>{1, 2}));  // the first has no one above
}

// The two races of the fixture (PayoutRaces.h), each predictor's marks and tickets worked out by hand.
TEST(RaceFigures, WhatEachPredictorsMarksAndTicketsCameTo)
{
    using Row = RaceFigures::MarkRow;
    using Ticket = RaceFigures::TicketRow;
    // 同着 for first, no payouts entered: each winner's odds shared, 400 / 2 and 600 / 2. Only 単勝◎ counts.
    const RaceFigures deadHeat = raceFigures(deadHeatForFirst());
    EXPECT_FALSE(deadHeat.placePaid);
    EXPECT_EQ(deadHeat.marks, (std::vector<Row>{
                                  {1, "○", {1, 0, 0, 1, 0, 0, 0}},
                                  {1, "◎", {1, 1, 0, 0, 200, 0, 0}},
                                  {2, "○", {1, 1, 0, 0, 200, 0, 0}},
                                  {2, "◎", {1, 1, 0, 0, 300, 0, 0}},
                              }));
    EXPECT_EQ(deadHeat.tickets, (std::vector<Ticket>{{1, 0, {1, 1, 200}}, {2, 0, {1, 1, 300}}}));

    // Every kind paid, 同着 for third, a runner scratched and one that did not finish.
    const RaceFigures paid = raceFigures(everyKindPaid());
    EXPECT_TRUE(paid.placePaid);
    // What was entered is what pays for these places.
    std::vector<std::string> entered;
    for (const Payout& p : everyKindPaid().payouts)
        entered.push_back(payoutText(p));
    EXPECT_EQ(texts(payingCombinations(everyKindPaid())), entered);
    const auto marksOf = [&paid](int predictor) {
        std::vector<Row> rows;
        for (const Row& r : paid.marks) {
            if (r.predictor == predictor)
                rows.push_back(r);
        }
        return rows;
    };
    // 本命 of predictor 1 won: 350 to win and 150 to place.
    EXPECT_EQ(marksOf(1), (std::vector<Row>{
                              {1, "▲", {1, 0, 0, 1, 0, 1, 300}},
                              {1, "○", {1, 0, 1, 0, 0, 1, 200}},
                              {1, "◎", {1, 1, 0, 0, 350, 1, 150}},
                          }));
    // Predictor 2's ◎ was scratched: it counts nowhere, and every ticket with it was refunded.
    EXPECT_EQ(marksOf(2), (std::vector<Row>{
                              {2, "▲", {1, 0, 1, 0, 0, 1, 200}},
                              {2, "○", {1, 1, 0, 0, 350, 1, 150}},
                          }));
    // Predictor 3's ◎ did not finish: it ran, unplaced, and its tickets were bought and lost.
    EXPECT_EQ(marksOf(3), (std::vector<Row>{
                              {3, "▲", {1, 1, 0, 0, 350, 1, 150}},
                              {3, "○", {1, 0, 0, 1, 0, 1, 250}},
                              {3, "◎", {1, 0, 0, 0, 0, 1, 0}},
                          }));
    // Predictor 1's marks hit every ticket; predictor 4's ◎ third in the dead heat hit 複勝◎ alone (the two
    // thirds together are no ワイド, and 2-3-4 no 3連複).
    const std::vector<Ticket> expected = {
        {1, 0, {1, 1, 350}},   {1, 1, {1, 1, 150}},   {1, 2, {1, 1, 700}},   {1, 3, {1, 1, 300}},
        {1, 4, {1, 1, 1200}},  {1, 5, {1, 1, 2000}},  {1, 6, {1, 1, 9000}},  {3, 0, {1, 0, 0}},
        {3, 1, {1, 0, 0}},     {3, 2, {1, 0, 0}},     {3, 3, {1, 0, 0}},     {3, 4, {1, 0, 0}},
        {3, 5, {1, 0, 0}},     {3, 6, {1, 0, 0}},     {4, 0, {1, 0, 0}},     {4, 1, {1, 1, 250}},
        {4, 2, {1, 0, 0}},     {4, 3, {1, 0, 0}},     {4, 4, {1, 0, 0}},     {4, 5, {1, 0, 0}},
        {4, 6, {1, 0, 0}},
    };
    EXPECT_EQ(paid.tickets, expected);
}

// A race with 単勝 payouts entered counts what they paid, a dead heat's each as paid; without them, the
// odds.
TEST(RaceFigures, AnEnteredWinPayoutIsTakenAsPaid)
{
    RaceRecord race = deadHeatForFirst();
    race.payouts = {{TicketKind::win, {1, 0, 0}, 190, 1}, {TicketKind::win, {2, 0, 0}, 280, 2}};
    const RaceFigures figures = raceFigures(race);
    EXPECT_EQ(figures.marks[1].sums[size_t(MarkMeasure::winReturn)], 190);  // predictor 1's ◎, 馬番 1
    EXPECT_EQ(figures.marks[3].sums[size_t(MarkMeasure::winReturn)], 280);  // predictor 2's ◎, 馬番 2
    EXPECT_FALSE(figures.placePaid);
}
