#pragma once
// Races with payouts, built as the history keeps them, whose every figure is worked out by hand in the
// tests that use them.
#include "core/history/RaceRecord.h"

#include <string>
#include <vector>

namespace harmona::testing_support {

// A payout as the tests write it: "馬連 1-2".
inline std::string payoutText(const Payout& p)
{
    static const char* const kinds[] = {"", "単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "3連複", "3連単"};
    std::string text = std::string(kinds[int(p.kind)]) + " ";
    for (int i = 0; i < numbersOf(p.kind); ++i)
        text += (i ? "-" : "") + std::to_string(p.numbers[size_t(i)]);
    return text;
}

struct Entry {
    int number;
    int place;
    RunnerStatus status = RunnerStatus::ran;
};

// A race of unmarked runners, each with its place.
inline RaceRecord raceOf(const std::vector<Entry>& entries)
{
    RaceRecord race{"R", "2026-05-10", "34.5", {}};
    for (const Entry& e : entries) {
        RecordedRunner runner;
        runner.number = e.number;
        runner.name = "馬" + std::to_string(e.number);
        runner.place = e.place;
        runner.winPayout = 100 * e.number;
        runner.status = e.status;
        race.runners.push_back(runner);
    }
    return race;
}

inline RecordedRunner markedRunner(int number, std::string name, int place, std::optional<long> odds,
                                   std::array<std::string, PredictorCount> marks,
                                   RunnerStatus status = RunnerStatus::ran)
{
    RecordedRunner r{number, std::move(name), std::move(marks), place, odds};
    r.status = status;
    return r;
}

// A dead heat for first between アオイ (4.0) and ベニ (6.0), no payouts entered. Predictor 1: ◎ アオイ,
// ○ シロ (third); predictor 2: ◎ ベニ, ○ アオイ.
inline RaceRecord deadHeatForFirst()
{
    return {"みなと特別", "2026-04-05", "34.9",
            {markedRunner(1, "アオイ", 1, 400, {"◎", "○", "", "", ""}),
             markedRunner(2, "ベニ", 1, 600, {"", "◎", "", "", ""}),
             markedRunner(3, "シロ", 3, 900, {"○", "", "", "", ""}),
             markedRunner(4, "クロ", 4, 1500, {"", "", "", "", ""}),
             markedRunner(5, "キン", 0, 3000, {"", "", "", "", ""})}};
}

// Nine drawn, eight started: ナナ scratched (取消), ハチ did not finish (中止), a dead heat for third
// between ミドリ and モモ; every kind's payouts entered. Predictor 1: ◎ イチ (the winner), ○ ニノ, ▲ ミドリ.
// Predictor 2: ◎ ナナ (scratched), ○ イチ, ▲ ニノ. Predictor 3: ◎ ハチ (did not finish), ○ モモ, ▲ イチ.
// Predictor 4: ◎ モモ, ○ ミドリ, ▲ ニノ. Predictor 5 gave no marks.
inline RaceRecord everyKindPaid()
{
    RaceRecord race{"すみれ賞", "2026-05-10", "35.0",
                    {markedRunner(1, "イチ", 1, 350, {"◎", "○", "▲", "", ""}),
                     markedRunner(2, "ニノ", 2, 520, {"○", "▲", "", "▲", ""}),
                     markedRunner(3, "ミドリ", 3, 800, {"▲", "", "", "○", ""}),
                     markedRunner(4, "モモ", 3, 950, {"", "", "○", "◎", ""}),
                     markedRunner(5, "サクラ", 5, 1200, {"", "", "", "", ""}),
                     markedRunner(6, "ナナ", 0, 400, {"", "◎", "", "", ""}, RunnerStatus::scratched),
                     markedRunner(7, "ハチ", 0, 700, {"", "", "◎", "", ""}, RunnerStatus::stopped),
                     markedRunner(8, "クロ", 6, 2500, {"", "", "", "", ""}),
                     markedRunner(9, "キン", 7, 4000, {"", "", "", "", ""})}};
    using K = TicketKind;
    race.payouts = {
        {K::win, {1, 0, 0}, 350, 1},        {K::place, {1, 0, 0}, 150, 1},       {K::place, {2, 0, 0}, 200, 2},
        {K::place, {3, 0, 0}, 300, 4},      {K::place, {4, 0, 0}, 250, 3},       {K::bracketQuinella, {1, 2, 0}, 600, 2},
        {K::quinella, {1, 2, 0}, 700, 2},   {K::wide, {1, 2, 0}, 300, 2},        {K::wide, {1, 3, 0}, 500, 5},
        {K::wide, {1, 4, 0}, 450, 4},       {K::wide, {2, 3, 0}, 800, 8},        {K::wide, {2, 4, 0}, 650, 7},
        {K::exacta, {1, 2, 0}, 1200, 3},    {K::trio, {1, 2, 3}, 2000, 6},       {K::trio, {1, 2, 4}, 2500, 8},
        {K::trifecta, {1, 2, 3}, 9000, 20}, {K::trifecta, {1, 2, 4}, 11000, 25},
    };
    return race;
}

}  // namespace harmona::testing_support
