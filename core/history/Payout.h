#pragma once
// What a race paid: a payout a ticket kind and combination, as the results of a race give them.
#include <array>
#include <optional>

namespace harmona {

// The kinds of ticket, in the order the results list them; their numbers are those the history keeps.
enum class TicketKind { win = 1, place, bracketQuinella, quinella, wide, exacta, trio, trifecta };
inline constexpr std::array TicketKinds = {TicketKind::win,   TicketKind::place,  TicketKind::bracketQuinella,
                                           TicketKind::quinella, TicketKind::wide, TicketKind::exacta,
                                           TicketKind::trio,  TicketKind::trifecta};

// How many numbers a combination of the kind has: one for 単勝 and 複勝, three for the 3連 kinds.
constexpr int numbersOf(TicketKind kind)
{
    switch (kind) {
    case TicketKind::win:
    case TicketKind::place: return 1;
    case TicketKind::trio:
    case TicketKind::trifecta: return 3;
    default: return 2;
    }
}

// Whether the order of the numbers counts (馬単, 3連単: the order of finish).
constexpr bool isOrdered(TicketKind kind)
{
    return kind == TicketKind::exacta || kind == TicketKind::trifecta;
}

// What 100 yen on one combination paid back. The numbers are 馬番 (枠番 for 枠連), as many as the kind
// has and 0 after them: in finishing order for the ordered kinds, ascending for the others.
struct Payout {
    TicketKind kind = TicketKind::win;
    std::array<int, 3> numbers{};
    long amount = 0;                // yen, for 100 yen
    std::optional<int> popularity;  // 人気, when given

    bool operator==(const Payout& other) const = default;
    // The same ticket, whatever it paid.
    bool sameCombination(const Payout& other) const { return kind == other.kind && numbers == other.numbers; }
};

// The combination in the order the history keeps it: ascending unless the kind is ordered.
std::array<int, 3> keptOrder(TicketKind kind, std::array<int, 3> numbers);

}  // namespace harmona
