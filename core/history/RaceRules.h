#pragma once
// The rules of a race's tickets, as JRA runs them: who started, how many places 複勝 pays, the frames of
// 枠連, and which combinations of each kind pay for the places the race recorded, dead heats included.
#include "core/history/RaceRecord.h"

#include <optional>
#include <vector>

namespace harmona {

// A scratched or excluded runner did not start; one that did not finish did.
bool started(const RecordedRunner& runner);
int startersOf(const RaceRecord& race);

// How many places 複勝 pays: three, two when seven or fewer start.
int placesPaid(int starters);

// How many horses were drawn into frames: the race card's, up to its highest 馬番. A runner scratched after
// the draw keeps its frame and leaves the others where they are.
int drawnOf(const RaceRecord& race);
// 枠連 is sold only when nine or more were drawn.
bool bracketQuinellaSold(int drawn);
// The frame (1 to 8) of 馬番 `number` among `drawn` horses: one horse a frame up to eight; with more, each
// frame holds drawn / 8 horses and the outer frames one more each, so that 18 horses fill frames 1 to 6
// with two and frames 7 and 8 with three. 0 when there is no such horse.
int frameOf(int number, int drawn);

// Every combination of every kind that pays for the places recorded, amount 0, kinds in their order and
// each kind's combinations ascending. Runners in a dead heat each take any position of those they share:
// two winners are two 単勝, both orders of 馬単 and one 馬連; a dead heat for third is four 複勝, two
// 3連複 and five ワイド (the two thirds together are not within the three).
std::vector<Payout> payingCombinations(const RaceRecord& race);

// Why a payout cannot be one of the race's, whatever the places.
enum class PayoutProblem {
    numberCount,       // not as many numbers as the kind takes
    notARunner,        // a 馬番 that is not on the race card
    didNotStart,       // a runner that did not start: its tickets were refunded
    sameRunnerTwice,   // one 馬番 twice in a combination
    noSuchFrame,       // a frame that holds no horse, or one horse twice
    bracketNotSold,    // 枠連 with eight or fewer drawn
    amountNotPositive,
    popularityNotPositive,
    popularityTooHigh,  // more than the kind has combinations among the race's starters (combinationsOf)
};
std::optional<PayoutProblem> payoutProblem(const RaceRecord& race, const Payout& payout);

// How many combinations of the kind the race's starters make, so how far its 人気 can run: 3連単 of 18
// starters 4896 (18 × 17 × 16), 3連複 816, 馬単 306, 馬連 and ワイド 153; 枠連 the pairs of frames that hold
// a starter (a frame with itself where it holds two).
int combinationsOf(TicketKind kind, const RaceRecord& race);

// The finishers' places when each of them is or is not in a dead heat with the finisher above: the
// finishers in finishing order, the first never in one. A finisher in a dead heat takes the place of
// the one above, any other its own position.
std::vector<int> placesWithDeadHeats(const std::vector<bool>& deadHeatWithAbove);

}  // namespace harmona
