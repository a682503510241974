/*
 * Sets the betting rules for a recorded race. These are which runners started, how many places
 * pay, how card numbers fall into eight frames, and which combinations pay from the finishing
 * places, dead heats included. payingCombinations enumerates each kind's paying numbers from the
 * finishers, each with the positions it may take. payoutProblem checks one entered payout against
 * the same rules. combinationsOf counts every combination a kind sells among the starters, which
 * bounds a payout's popularity.
 */
#include "core/history/RaceRules.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace harmona {

std::array<int, 3> keptOrder(TicketKind kind, std::array<int, 3> numbers)
{
    // Only the kind's own numbers are sorted, so the zeros after them stay at the end.
    if (!isOrdered(kind))
        std::sort(numbers.begin(), numbers.begin() + numbersOf(kind));
    return numbers;
}

bool started(const RecordedRunner& runner)
{
    // A runner that did not finish still started; scratched and excluded runners did not.
    return runner.status == RunnerStatus::ran || runner.status == RunnerStatus::stopped;
}

int startersOf(const RaceRecord& race)
{
    return int(std::count_if(race.runners.begin(), race.runners.end(), started));
}

int placesPaid(int starters)
{
    // With 7 starters two places pay; with 8 or more, three.
    return starters <= 7 ? 2 : 3;
}

int drawnOf(const RaceRecord& race)
{
    // The highest card number is taken over all runners, scratched ones included.
    int drawn = 0;
    for (const RecordedRunner& runner : race.runners)
        drawn = std::max(drawn, runner.number);
    return drawn;
}

bool bracketQuinellaSold(int drawn)
{
    return drawn >= 9;
}

int frameOf(int number, int drawn)
{
    if (number < 1 || number > drawn)
        return 0;
    if (drawn <= 8)
        return number;
    // The inner frames hold `each` horses, the outer `extra` frames one more.
    const int each = drawn / 8, extra = drawn % 8;
    const int inner = (8 - extra) * each;
    return number <= inner ? (number - 1) / each + 1 : 8 - extra + (number - inner - 1) / (each + 1) + 1;
}

namespace {

// The finishers, each with the positions it may take: from its place through the places it shares.
struct PlacedRunner {
    int number = 0;
    int first = 0, last = 0;
    bool takes(int position) const { return first <= position && position <= last; }
};

std::vector<PlacedRunner> finishersOf(const RaceRecord& race)
{
    std::map<int, int> sharing;  // place → how many finished there
    for (const RecordedRunner& runner : race.runners) {
        // Only runners that ran and have a place are counted; one that did not finish has no
        // position.
        if (runner.place > 0 && runner.status == RunnerStatus::ran)
            ++sharing[runner.place];
    }
    std::vector<PlacedRunner> finishers;
    for (const RecordedRunner& runner : race.runners) {
        if (runner.place > 0 && runner.status == RunnerStatus::ran)
            finishers.push_back({runner.number, runner.place, runner.place + sharing[runner.place] - 1});
    }
    return finishers;
}

// Every way of putting a different finisher at each of `positions`, in that order.
void fill(const std::vector<PlacedRunner>& finishers, const std::vector<int>& positions, std::vector<int>& chosen,
          const std::function<void(const std::vector<int>&)>& each)
{
    if (chosen.size() == positions.size()) {
        each(chosen);
        return;
    }
    for (const PlacedRunner& f : finishers) {
        // A finisher fits a position within its range and is not already chosen, so one horse
        // never fills two positions.
        if (f.takes(positions[chosen.size()]) && std::find(chosen.begin(), chosen.end(), f.number) == chosen.end()) {
            chosen.push_back(f.number);
            fill(finishers, positions, chosen, each);
            chosen.pop_back();
        }
    }
}

}  // namespace

std::vector<Payout> payingCombinations(const RaceRecord& race)
{
    const std::vector<PlacedRunner> finishers = finishersOf(race);
    std::vector<Payout> paying;
    auto add = [&paying](TicketKind kind, const std::vector<int>& numbers) {
        Payout p;
        p.kind = kind;
        std::copy(numbers.begin(), numbers.end(), p.numbers.begin());
        p.numbers = keptOrder(kind, p.numbers);
        // Numbers are put in the kind's order before the check, so quinella A-B and B-A found
        // through a dead heat make one payout.
        if (std::none_of(paying.begin(), paying.end(), [&p](const Payout& q) { return q.sameCombination(p); }))
            paying.push_back(p);
    };
    auto each = [&](TicketKind kind, const std::vector<int>& positions) {
        std::vector<int> chosen;
        fill(finishers, positions, chosen, [&](const std::vector<int>& numbers) { add(kind, numbers); });
    };
    each(TicketKind::win, {1});
    const int paid = placesPaid(startersOf(race));
    for (const PlacedRunner& f : finishers) {
        // A finisher pays to place when its place is within the places paid, so a dead heat for
        // the last paid place pays both.
        if (f.first <= paid)
            add(TicketKind::place, {f.number});
    }
    const int drawn = drawnOf(race);
    if (bracketQuinellaSold(drawn)) {
        std::vector<int> chosen;
        fill(finishers, {1, 2}, chosen, [&](const std::vector<int>& numbers) {
            // Pairs are taken from the horses finishing first and second, then turned into their
            // frame numbers.
            add(TicketKind::bracketQuinella, {frameOf(numbers[0], drawn), frameOf(numbers[1], drawn)});
        });
    }
    each(TicketKind::quinella, {1, 2});
    for (const std::vector<int>& positions : {std::vector<int>{1, 2}, {1, 3}, {2, 3}})
        each(TicketKind::wide, positions);
    each(TicketKind::exacta, {1, 2});
    each(TicketKind::trio, {1, 2, 3});
    each(TicketKind::trifecta, {1, 2, 3});
    // The stable sort orders the payouts by kind and then by numbers.
    std::stable_sort(paying.begin(), paying.end(), [](const Payout& a, const Payout& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.numbers < b.numbers;
    });
    return paying;
}

std::optional<PayoutProblem> payoutProblem(const RaceRecord& race, const Payout& payout)
{
    const int count = numbersOf(payout.kind);
    for (int i = 0; i < 3; ++i) {
        // The kind's first `count` numbers must be positive and the rest zero.
        if ((i < count) != (payout.numbers[size_t(i)] > 0))
            return PayoutProblem::numberCount;
    }
    if (payout.kind == TicketKind::bracketQuinella) {
        const int drawn = drawnOf(race);
        if (!bracketQuinellaSold(drawn))
            return PayoutProblem::bracketNotSold;
        auto horsesIn = [drawn](int frame) {
            int horses = 0;
            for (int n = 1; n <= drawn; ++n)
                horses += frameOf(n, drawn) == frame;
            return horses;
        };
        const auto [a, b, unused] = payout.numbers;
        // Frames are counted over every number drawn; a pair within one frame needs two horses in
        // it.
        if (horsesIn(a) == 0 || horsesIn(b) == 0 || (a == b && horsesIn(a) < 2))
            return PayoutProblem::noSuchFrame;
    } else {
        for (int i = 0; i < count; ++i) {
            const int number = payout.numbers[size_t(i)];
            const auto runner = std::find_if(race.runners.begin(), race.runners.end(),
                                             [number](const RecordedRunner& r) { return r.number == number; });
            if (runner == race.runners.end())
                return PayoutProblem::notARunner;
            if (!started(*runner))
                return PayoutProblem::didNotStart;
            for (int j = 0; j < i; ++j) {
                if (payout.numbers[size_t(j)] == number)
                    return PayoutProblem::sameRunnerTwice;
            }
        }
    }
    if (payout.amount <= 0)
        return PayoutProblem::amountNotPositive;
    if (payout.popularity && *payout.popularity <= 0)
        return PayoutProblem::popularityNotPositive;
    // Popularity can go no higher than the number of combinations of that kind among the starters.
    if (payout.popularity && *payout.popularity > combinationsOf(payout.kind, race))
        return PayoutProblem::popularityTooHigh;
    return std::nullopt;
}

int combinationsOf(TicketKind kind, const RaceRecord& race)
{
    // With 10 starters: quinella and wide give 45, exacta 90, trio 120, trifecta 720.
    const int n = startersOf(race);
    switch (kind) {
    case TicketKind::win:
    case TicketKind::place: return n;
    case TicketKind::quinella:
    case TicketKind::wide: return n * (n - 1) / 2;
    case TicketKind::exacta: return n * (n - 1);
    case TicketKind::trio: return n * (n - 1) * (n - 2) / 6;
    case TicketKind::trifecta: return n * (n - 1) * (n - 2);
    case TicketKind::bracketQuinella: break;
    }
    const int drawn = drawnOf(race);
    std::array<int, 9> inFrame{};
    for (const RecordedRunner& runner : race.runners) {
        if (started(runner))
            ++inFrame[size_t(frameOf(runner.number, drawn))];
    }
    int pairs = 0;
    for (int a = 1; a <= 8; ++a) {
        for (int b = a; b <= 8; ++b)
            pairs += a == b ? inFrame[size_t(a)] >= 2 : inFrame[size_t(a)] > 0 && inFrame[size_t(b)] > 0;
    }
    return pairs;
}

std::vector<int> placesWithDeadHeats(const std::vector<bool>& deadHeatWithAbove)
{
    std::vector<int> places;
    for (size_t i = 0; i < deadHeatWithAbove.size(); ++i)
        places.push_back(i > 0 && deadHeatWithAbove[i] ? places.back() : int(i) + 1);
    return places;
}

}  // namespace harmona
