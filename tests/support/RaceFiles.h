#pragma once
// Race cards and results tables made by the program's own writers, and a small history of three races
// whose every figure is worked out by hand below.
#include "core/text/Cp932.h"
#include "core/race/TableFile.h"

#include <string>
#include <vector>

namespace harmona::testing_support {

struct CardRunner {
    std::string name;
    std::string marks;  // the five run together, as the race card's cell shows them
    std::string winOdds = "9.9";
};

struct Finisher {
    std::string name;
    std::string winOdds;
    std::string margin = "クビ";  // 同着: in a dead heat with the finisher above
};

// The race card file's bytes, the runners in raceSlots 1, 2, 3…
inline std::string raceCardBytes(const std::string& race, const std::vector<CardRunner>& runners)
{
    RaceSlots raceSlots;
    int slot = 0;
    for (const CardRunner& r : runners) {
        EditorValues v;
        v.record.fields = {r.name, "山田 & 子", "牝４", "480", r.winOdds, "53", "佐藤", "良", r.marks, "", "", "", "", ""};
        raceSlots.setName(++slot, r.name);
        raceSlots.setRunner(slot, {RegisteredRunner::Row::entry, v});
    }
    return *toCp932(assembleRaceCard(race, raceSlots));
}

// The results file's bytes: the finishers in order from the winner, first at slot `firstPlace`.
inline std::string resultsBytes(const std::string& race, const std::vector<Finisher>& finishers, int firstPlace = 1)
{
    RaceSlots raceSlots;
    int place = firstPlace - 1;
    for (const Finisher& f : finishers) {
        EditorValues v;
        v.record.fields = {f.name, "山田 & 子", "牝４", "480", f.winOdds, "53", "佐藤", "", "", "", "", "", "", ""};
        v.time = "1.34.6";
        v.margin = f.margin;
        v.points = "10";
        raceSlots.setName(++place, f.name);
        raceSlots.setRunner(place, {RegisteredRunner::Row::result, v});
    }
    return *toCp932(assembleResults(race + "結果", "34.5", raceSlots));
}

// Three races. In みなと特別 of 2026 クロ is not in the results (unplaced) and キン is fourth.
struct FixtureRace {
    std::string name;
    std::string day;
    std::vector<CardRunner> card;
    std::vector<Finisher> results;
};

inline std::vector<FixtureRace> fixtureRaces()
{
    return {
        {"みなと特別", "2026-04-05",
         {{"アオイ", "◎○▲△－"}, {"ベニ", "○◎△▲－"}, {"シロ", "▲△◎○－"}, {"クロ", "△▲○◎－"}, {"キン", "－－－－◎"}},
         {{"アオイ", "7.8"}, {"ベニ", "2.1"}, {"シロ", "5.0"}, {"キン", "30.5"}}},
        {"すみれ賞", "2026-05-10",
         {{"ミドリ", "◎◎○▲－"}, {"モモ", "○▲◎◎－"}, {"チャ", "▲○▲○◎"}},
         {{"モモ", "4.5"}, {"ミドリ", "3.0"}, {"チャ", "12.0"}}},
        {"みなと特別", "2025-04-06",
         {{"アオイ", "◎◎◎◎◎"}, {"ベニ", "○○○○○"}},
         {{"アオイ", "1.5"}, {"ベニ", "2.0"}}},
    };
}

}  // namespace harmona::testing_support
