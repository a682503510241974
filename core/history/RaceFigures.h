#pragma once
// What one race gives each predictor: for each mark, what the runners given it came to, and for each
// standard ticket built from its marks, what the ticket did. Every figure of the scoreboard, the tickets
// table and the chart is a sum of these over races.
#include "core/history/RaceRecord.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// What the runners one predictor gave one mark came to in a race. Only runners that started count. Each
// has its column in the tallies (MarkMeasureTable, Tallies.h).
enum class MarkMeasure {
    runners,
    first,
    second,
    third,
    winReturn,     // yen back from 100 yen to win on each: the 単勝 payout where the race has 単勝 payouts,
                   // else the winner's odds, shared between the winners of a dead heat
    placeRunners,  // those in races with 複勝 payouts
    placeReturn,   // yen back from 100 yen on each of those to place
    count,         // (no measure: how many there are)
};
inline constexpr int MarkMeasureCount = int(MarkMeasure::count);

// What one standard ticket did in a race: bought (one 100-yen ticket), hit, and the yen it paid back.
enum class TicketMeasure { bought, hits, paidBack, count };
inline constexpr int TicketMeasureCount = int(TicketMeasure::count);

// The tickets a predictor's marks make, one of each a race where the predictor gave the marks it needs
// (the first runner in race card order with each). A ticket holding a runner that did not start was
// refunded: not bought. 単勝◎ counts in every race, from the 単勝 payout or else the odds; any other only
// in races with payouts of its kind.
struct StandardTicket {
    std::string_view label;
    TicketKind kind;
    std::array<std::string_view, 3> marks;  // in the ticket's order; empty after the last
};
inline constexpr std::array StandardTickets = {
    StandardTicket{"単勝◎", TicketKind::win, {"◎"}},
    StandardTicket{"複勝◎", TicketKind::place, {"◎"}},
    StandardTicket{"馬連◎-○", TicketKind::quinella, {"◎", "○"}},
    StandardTicket{"ワイド◎-○", TicketKind::wide, {"◎", "○"}},
    StandardTicket{"馬単◎→○", TicketKind::exacta, {"◎", "○"}},
    StandardTicket{"3連複◎○▲", TicketKind::trio, {"◎", "○", "▲"}},
    StandardTicket{"3連単◎→○→▲", TicketKind::trifecta, {"◎", "○", "▲"}},
};
inline constexpr int StandardTicketCount = int(StandardTickets.size());

// The mark whose return the chart follows.
inline constexpr std::string_view ChoiceMark = "◎";

struct RaceFigures {
    struct MarkRow {
        int predictor = 0;  // 1 to 5
        std::string mark;
        std::array<long, MarkMeasureCount> sums{};
        bool operator==(const MarkRow& other) const = default;
    };
    struct TicketRow {
        int predictor = 0;
        int ticket = 0;  // its place in StandardTickets
        std::array<long, TicketMeasureCount> sums{};
        bool operator==(const TicketRow& other) const = default;
    };
    std::vector<MarkRow> marks;      // by predictor, then mark
    std::vector<TicketRow> tickets;  // those bought, by predictor, then ticket
    bool placePaid = false;          // the race has 複勝 payouts

    bool operator==(const RaceFigures& other) const = default;
};

RaceFigures raceFigures(const RaceRecord& race);

}  // namespace harmona
