// Payouts, scratches and dead heats through the history: the scoreboard, the tickets table and the chart of
// the fixture worked out by hand, what the user tells of a race and what it refuses, what a replaced race
// keeps, and every filter summing exactly the races it takes.
#include "core/history/History.h"
#include "core/history/Tallies.h"
#include "core/history/RaceRules.h"
#include "core/history/ScoreColumns.h"

#include "tests/support/PayoutRaces.h"
#include "tests/support/HistoryFiles.h"
#include "tests/support/RaceFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

std::int64_t idOf(History& history, const RaceRecord& race)
{
    const auto id = history.raceOn(race.name, race.day);
    EXPECT_TRUE(id && *id);
    return id && *id ? **id : 0;
}

// A table's rows of one predictor as the copy shows them, cells between bars.
template <size_t N>
std::vector<std::string> rowsOf(const std::vector<FigureRow>& rows, int predictor, const std::array<ScoreColumn, N>& columns)
{
    std::vector<std::string> texts;
    for (const FigureRow& row : rows) {
        if (row.predictor != predictor)
            continue;
        std::string text;
        for (int c = 1; c < int(N); ++c)
            text += (c > 1 ? "|" : "") + scoreText(row, c, {}, columns);
        texts.push_back(text);
    }
    return texts;
}

History payoutsHistory(const TempDir& dir)
{
    History history = openHistory(dir);
    EXPECT_TRUE(history.record(deadHeatForFirst()));
    EXPECT_TRUE(history.record(everyKindPaid()));
    return history;
}

}  // namespace

TEST(HistoryPayouts, TheScoreboardAndTicketsOfTheFixtureAreWhatWasWorkedOutByHand)
{
    TempDir dir;
    History history = payoutsHistory(dir);
    const auto board = history.scoreboard({});
    ASSERT_TRUE(board);
    EXPECT_EQ(board->races, 2);
    EXPECT_EQ(board->placePaidRaces, 1);
    // 頭数 1着 2着 3着 着外 勝率 連対率 複勝率 単勝回収率 複勝回収率. Predictor 1's ◎ won both: 400 / 2 in
    // the dead heat, 350 in the other; to place 150, in the one race with 複勝 payouts.
    EXPECT_EQ(rowsOf(board->rows, 1, ScoreColumns),
              (std::vector<std::string>{"◎|2|2|0|0|0|100.0%|100.0%|100.0%|275.0%|150.0%",
                                        "○|2|0|1|1|0|0.0%|50.0%|100.0%|0.0%|200.0%",
                                        "▲|1|0|0|1|0|0.0%|0.0%|100.0%|0.0%|300.0%", "△|0|0|0|0|0|||||"}));
    // Predictor 2's ◎ was scratched in the race with payouts: it counts in the dead heat alone.
    EXPECT_EQ(rowsOf(board->rows, 2, ScoreColumns)[0], "◎|1|1|0|0|0|100.0%|100.0%|100.0%|300.0%|");
    // Predictor 3's ◎ did not finish: it ran and was unplaced.
    EXPECT_EQ(rowsOf(board->rows, 3, ScoreColumns)[0], "◎|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%|0.0%");

    const auto tickets = history.tickets({});
    ASSERT_TRUE(tickets);
    ASSERT_EQ(tickets->rows.size(), size_t(PredictorCount * StandardTicketCount));
    // レース数 的中数 的中率 回収率.
    EXPECT_EQ(rowsOf(tickets->rows, 1, TicketColumns),
              (std::vector<std::string>{"単勝◎|2|2|100.0%|275.0%", "複勝◎|1|1|100.0%|150.0%", "馬連◎-○|1|1|100.0%|700.0%",
                                        "ワイド◎-○|1|1|100.0%|300.0%", "馬単◎→○|1|1|100.0%|1200.0%",
                                        "3連複◎○▲|1|1|100.0%|2000.0%", "3連単◎→○→▲|1|1|100.0%|9000.0%"}));
    // Refunded: predictor 2's tickets with its scratched ◎ were never bought.
    EXPECT_EQ(rowsOf(tickets->rows, 2, TicketColumns),
              (std::vector<std::string>{"単勝◎|1|1|100.0%|300.0%", "複勝◎|0|0||", "馬連◎-○|0|0||", "ワイド◎-○|0|0||",
                                        "馬単◎→○|0|0||", "3連複◎○▲|0|0||", "3連単◎→○→▲|0|0||"}));
    EXPECT_EQ(rowsOf(tickets->rows, 4, TicketColumns)[1], "複勝◎|1|1|100.0%|250.0%");
    EXPECT_EQ(rowsOf(tickets->rows, 5, TicketColumns)[0], "単勝◎|0|0||");

    // The chart: each ◎ after each race, in the order of their days.
    const auto curves = history.returnCurves({});
    ASSERT_TRUE(curves);
    using Point = ReturnCurves::Point;
    EXPECT_EQ(curves->days, (std::vector<std::string>{"2026-04-05", "2026-05-10"}));
    EXPECT_EQ(curves->predictors[0], (std::vector<Point>{{100, 200, 0, 0}, {200, 550, 100, 150}}));
    EXPECT_EQ(curves->predictors[1], (std::vector<Point>{{100, 300, 0, 0}, {100, 300, 0, 0}}));
    EXPECT_EQ(curves->predictors[2], (std::vector<Point>{{0, 0, 0, 0}, {100, 0, 100, 0}}));
}

// What the user tells of a race beyond its tables: who did not start or finish, a dead heat, the payouts.
TEST(HistoryPayouts, WhatTheUserTellsOfARaceIsKeptAndCounted)
{
    TempDir dir;
    History history = openHistory(dir);
    RaceRecord race = everyKindPaid();
    const std::vector<Payout> payouts = race.payouts;
    race.payouts.clear();
    race.runners[5].status = RunnerStatus::ran;  // recorded from its tables: every runner ran
    race.runners[6].status = RunnerStatus::ran;
    race.runners[3].place = 4;  // and モモ fourth: 同着 was not typed
    ASSERT_TRUE(history.record(race));
    const std::int64_t id = idOf(history, race);
    EXPECT_EQ(rowsOf(history.scoreboard({})->rows, 2, ScoreColumns)[0], "◎|1|0|0|0|1|0.0%|0.0%|0.0%|0.0%|");

    const RaceRecord told = everyKindPaid();
    ASSERT_TRUE(history.setOutcome(id, told));
    EXPECT_EQ(*history.race(id), told);
    EXPECT_EQ(rowsOf(history.scoreboard({})->rows, 2, ScoreColumns)[0], "◎|0|0|0|0|0|||||");
    EXPECT_EQ(history.scoreboard({})->placePaidRaces, 1);

    // Anything else is refused, and nothing changes.
    struct Refused {
        const char* what;
        std::function<void(RaceRecord&)> change;
    };
    const Refused refused[] = {
        {"a finisher that did not start", [](RaceRecord& r) { r.runners[0].status = RunnerStatus::scratched; }},
        {"places that are no finishing order", [](RaceRecord& r) { r.runners[4].place = 6; }},
        {"a runner given a place it did not have", [](RaceRecord& r) { r.runners[7 - 1].place = 8; }},
        {"another horse", [](RaceRecord& r) { r.runners[0].name = "ニセ"; }},
        {"one combination twice", [&](RaceRecord& r) { r.payouts.push_back(payouts[0]); }},
        {"a payout the race cannot have", [](RaceRecord& r) { r.payouts.push_back({TicketKind::place, {6, 0, 0}, 120, {}}); }},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        RaceRecord wrong = told;
        r.change(wrong);
        EXPECT_FALSE(history.setOutcome(id, wrong));
        EXPECT_EQ(*history.race(id), told);
    }
    EXPECT_EQ(rowsOf(history.scoreboard({})->rows, 1, ScoreColumns)[0], "◎|1|1|0|0|0|100.0%|100.0%|100.0%|350.0%|150.0%");

    // Told again: the payouts replaced, never added twice.
    RaceRecord fewer = told;
    fewer.payouts.resize(1);
    ASSERT_TRUE(history.setOutcome(id, fewer));
    EXPECT_EQ(history.race(id)->payouts, fewer.payouts);
    EXPECT_EQ(history.scoreboard({})->placePaidRaces, 0);
}

// A race written again on its day with other tables keeps what the user told of it where it still holds:
// the runner that did not start, and the payouts that still pay.
TEST(HistoryPayouts, AReplacedRaceKeepsWhatStillHolds)
{
    TempDir dir;
    History history = openHistory(dir);
    const RaceRecord told = everyKindPaid();
    RaceRecord written = told;
    written.payouts.clear();
    for (RecordedRunner& r : written.runners)
        r.status = RunnerStatus::ran;
    ASSERT_TRUE(history.record(written));
    ASSERT_TRUE(history.setOutcome(idOf(history, written), told));

    // Written again with ニノ and ミドリ the other way round.
    RaceRecord corrected = written;
    std::swap(corrected.runners[1].place, corrected.runners[2].place);
    EXPECT_EQ(*history.record(corrected), Recorded::replaced);
    const auto kept = history.race(idOf(history, corrected));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->runners[5].status, RunnerStatus::scratched);
    EXPECT_EQ(kept->runners[6].status, RunnerStatus::stopped);
    std::vector<std::string> payouts;
    for (const Payout& p : kept->payouts)
        payouts.push_back(payoutText(p));
    EXPECT_EQ(payouts, (std::vector<std::string>{"単勝 1", "複勝 1", "複勝 2", "複勝 3", "複勝 4", "ワイド 1-2", "ワイド 1-3",
                                                 "ワイド 1-4", "ワイド 2-3", "3連複 1-2-3"}));
}

// Whatever a filter takes, and however the history sums it (from the tallies of the months or names it
// covers, with or without the facts of some races), the figures are those of the races it lists.
TEST(HistoryPayouts, EveryFilterSumsTheRacesItTakes)
{
    TempDir dir;
    History history = openHistory(dir);
    std::mt19937 random(20260510);
    const char* const names[] = {"みなと特別", "すみれ賞", "みなと賞", "新馬戦"};
    {
        auto batch = history.batch();
        for (int i = 0; i < 160; ++i) {
            RaceRecord race = i % 2 ? everyKindPaid() : deadHeatForFirst();
            race.name = names[random() % (i < 120 ? 4 : 1)];
            race.day = "2026-" + std::string(i < 60 ? "01" : i < 110 ? "02" : "03") + "-" + std::to_string(10 + i % 19);
            for (RecordedRunner& r : race.runners) {
                std::shuffle(r.marks.begin(), r.marks.end(), random);
                r.winPayout = 100 + long(random() % 900);
            }
            if (random() % 3 == 0)
                race.payouts.clear();
            for (Payout& p : race.payouts)
                p.amount = 100 + long(random() % 5000);
            ASSERT_TRUE(history.record(race));
        }
        ASSERT_TRUE(batch->commit());
    }
    const RaceFilter filters[] = {
        {},
        {"2026-02-01", "2026-02-28", ""},
        {"2026-01-15", "2026-03-20", ""},
        {"2026-02-03", "2026-02-20", ""},
        {"2026-02-01", "", ""},
        {"", "2026-02-14", ""},
        {"", "", "みなと"},
        {"2026-01-15", "2026-01-18", "みなと"},  // the name's few races in the period
        {"2026-01-01", "2026-03-27", "みなと"},  // the name's races, less a few outside
        {"2026-03-01", "2026-03-31", "み"},      // a whole month, less its few races of other names
        {"2026-01-10", "2026-03-31", "特別"},    // every race of the name
        {"2026-04-01", "2026-04-30", "みなと"},  // none
    };
    for (const RaceFilter& filter : filters) {
        SCOPED_TRACE(filter.from + "～" + filter.to + " " + filter.nameContains);
        FigureSums expected;
        const auto list = history.races(filter);
        ASSERT_TRUE(list);
        for (const RaceSummary& listed : *list)
            expected.add(raceFigures(*history.race(listed.id)));
        const auto board = history.scoreboard(filter);
        const auto tickets = history.tickets(filter);
        ASSERT_TRUE(board && tickets);
        EXPECT_EQ(board->races, long(list->size()));
        EXPECT_EQ(board->placePaidRaces, expected.races[1]);
        for (const FigureRow& row : board->rows) {
            const auto sums = expected.marks.find({row.predictor, row.label});
            const std::array<long, MarkMeasureCount> none{};
            EXPECT_EQ(row.figures, figuresOf(ScoreColumns, sums == expected.marks.end() ? none : sums->second))
                << row.predictor << row.label;
        }
        for (size_t i = 0; i < tickets->rows.size(); ++i) {
            const auto sums = expected.tickets.find({int(i) / StandardTicketCount + 1, int(i) % StandardTicketCount});
            const std::array<long, TicketMeasureCount> none{};
            EXPECT_EQ(tickets->rows[i].figures, figuresOf(TicketColumns, sums == expected.tickets.end() ? none : sums->second))
                << tickets->rows[i].predictor << tickets->rows[i].label;
        }
        const auto curves = history.returnCurves(filter);
        ASSERT_TRUE(curves);
        ASSERT_EQ(curves->days.size(), list->size());
        if (!list->empty()) {
            const auto choice = expected.marks.find({1, "◎"});
            const long staked = choice == expected.marks.end() ? 0 : 100 * choice->second[size_t(MarkMeasure::runners)];
            EXPECT_EQ(curves->predictors[0].back().winStaked, staked);
        }
    }
}

// Beyond the races a line can show one by one, the chart of a period takes a point a month from the
// tallies for the months it covers whole, each where the line of every race is at the month's end, and
// the races of a month it cuts through one by one.
TEST(HistoryPayouts, TheChartOfManyRacesTakesAPointAMonth)
{
    TempDir dir;
    History history = openHistory(dir);
    {
        auto batch = history.batch();
        for (int i = 0; i < 3100; ++i) {
            RaceRecord race = i % 3 ? everyKindPaid() : deadHeatForFirst();
            race.name = "レース" + std::to_string(i);
            race.day = "2025-" + std::string(i < 1000 ? "10" : i < 2000 ? "11" : "12") + "-" + std::to_string(10 + i % 15);
            ASSERT_TRUE(history.record(race));
        }
        ASSERT_TRUE(batch->commit());
    }
    const auto all = history.returnCurves({"", "", "レース"});  // a name: always race by race
    ASSERT_TRUE(all);
    ASSERT_EQ(all->days.size(), 3100u);
    using Point = ReturnCurves::Point;
    // The line of every race after its race `last`, counted from after race `before` (-1: the first).
    const auto between = [&](int before, int last) {
        const Point& a = all->predictors[0][size_t(last)];
        if (before < 0)
            return a;
        const Point& b = all->predictors[0][size_t(before)];
        return Point{a.winStaked - b.winStaked, a.winReturned - b.winReturned, a.placeStaked - b.placeStaked,
                     a.placeReturned - b.placeReturned};
    };
    const auto lastBy = [&](const std::string& day) {
        int last = -1;
        for (size_t j = 0; j < all->days.size(); ++j) {
            if (all->days[j] <= day)
                last = int(j);
        }
        return last;
    };

    const auto monthly = history.returnCurves({});
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->days, (std::vector<std::string>{"2025-10-31", "2025-11-30", "2025-12-31"}));
    for (size_t i = 0; i < monthly->days.size(); ++i)
        EXPECT_EQ(monthly->predictors[0][i], between(-1, lastBy(monthly->days[i]))) << monthly->days[i];

    // From 2025-10-12: October's races from the 12th one by one, then November and December.
    const auto cut = history.returnCurves({"2025-10-12", "", ""});
    ASSERT_TRUE(cut);
    const int before = lastBy("2025-10-11");
    const int october = lastBy("2025-10-31") - before;
    ASSERT_EQ(cut->days.size(), size_t(october + 2));
    for (int i = 0; i < october; ++i) {
        ASSERT_EQ(cut->days[size_t(i)], all->days[size_t(before + 1 + i)]);
        EXPECT_EQ(cut->predictors[0][size_t(i)], between(before, before + 1 + i)) << i;
    }
    EXPECT_EQ(cut->days.back(), "2025-12-31");
    EXPECT_EQ(cut->predictors[0].back(), between(before, lastBy("2025-12-31")));
}
