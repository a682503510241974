#include "core/history/RaceFigures.h"

#include "core/history/RaceRules.h"

#include <algorithm>

namespace harmona {
namespace {

bool hasKind(const RaceRecord& race, TicketKind kind)
{
    return std::any_of(race.payouts.begin(), race.payouts.end(), [kind](const Payout& p) { return p.kind == kind; });
}

// What 100 yen on the combination paid back; 0 when it did not pay.
long paidOn(const RaceRecord& race, TicketKind kind, std::array<int, 3> numbers)
{
    numbers = keptOrder(kind, numbers);
    long paid = 0;
    for (const Payout& p : race.payouts) {
        if (p.kind == kind && p.numbers == numbers)
            paid += p.amount;
    }
    return paid;
}

// 100 yen to win on `runner`: the 単勝 payout where the race has them; else, for a winner, its odds, shared
// with the others of a dead heat (rounded down to the yen).
long winReturnOf(const RaceRecord& race, const RecordedRunner& runner, bool winPaid, int winners)
{
    if (winPaid)
        return paidOn(race, TicketKind::win, {runner.number});
    if (runner.place != 1 || runner.status != RunnerStatus::ran || !runner.winPayout)
        return 0;
    return *runner.winPayout / std::max(winners, 1);
}

}  // namespace

RaceFigures raceFigures(const RaceRecord& race)
{
    RaceFigures figures;
    const bool winPaid = hasKind(race, TicketKind::win);
    figures.placePaid = hasKind(race, TicketKind::place);
    const int winners = int(std::count_if(race.runners.begin(), race.runners.end(), [](const RecordedRunner& r) {
        return r.place == 1 && r.status == RunnerStatus::ran;
    }));

    // Each runner's returns once, then the marks it was given: a race holds a few dozen pairs of predictor
    // and mark, summed in place.
    for (const RecordedRunner& runner : race.runners) {
        if (!started(runner))
            continue;
        const bool ran = runner.status == RunnerStatus::ran;
        std::array<long, MarkMeasureCount> own{};
        own[size_t(MarkMeasure::runners)] = 1;
        own[size_t(MarkMeasure::first)] = ran && runner.place == 1;
        own[size_t(MarkMeasure::second)] = ran && runner.place == 2;
        own[size_t(MarkMeasure::third)] = ran && runner.place == 3;
        own[size_t(MarkMeasure::winReturn)] = winReturnOf(race, runner, winPaid, winners);
        if (figures.placePaid) {
            own[size_t(MarkMeasure::placeRunners)] = 1;
            own[size_t(MarkMeasure::placeReturn)] = paidOn(race, TicketKind::place, {runner.number});
        }
        for (int p = 1; p <= PredictorCount; ++p) {
            const std::string& mark = runner.marks[size_t(p - 1)];
            if (mark.empty())
                continue;
            auto row = std::find_if(figures.marks.begin(), figures.marks.end(),
                                    [&](const RaceFigures::MarkRow& r) { return r.predictor == p && r.mark == mark; });
            if (row == figures.marks.end())
                row = figures.marks.insert(figures.marks.end(), RaceFigures::MarkRow{p, mark, {}});
            for (size_t m = 0; m < own.size(); ++m)
                row->sums[m] += own[m];
        }
    }
    std::sort(figures.marks.begin(), figures.marks.end(), [](const auto& a, const auto& b) {
        return a.predictor != b.predictor ? a.predictor < b.predictor : a.mark < b.mark;
    });

    for (int p = 1; p <= PredictorCount; ++p) {
        // The first runner in race card order with each mark a ticket needs.
        auto holder = [&](std::string_view mark) -> const RecordedRunner* {
            for (const RecordedRunner& r : race.runners) {
                if (r.marks[size_t(p - 1)] == mark)
                    return &r;
            }
            return nullptr;
        };
        const StandardTicket& widest = StandardTickets.back();
        std::array<const RecordedRunner*, 3> holders{};
        for (size_t i = 0; i < holders.size(); ++i)
            holders[i] = holder(widest.marks[i]);
        for (int t = 0; t < StandardTicketCount; ++t) {
            const StandardTicket& ticket = StandardTickets[size_t(t)];
            if (ticket.kind != TicketKind::win && !hasKind(race, ticket.kind))
                continue;
            const auto needed = size_t(numbersOf(ticket.kind));
            std::array<int, 3> numbers{};
            bool bought = true;
            for (size_t i = 0; i < needed; ++i) {
                // The standard tickets take their marks in the order ◎ ○ ▲.
                const RecordedRunner* r = ticket.marks[i] == widest.marks[i] ? holders[i] : holder(ticket.marks[i]);
                bought = bought && r && started(*r);
                numbers[i] = r ? r->number : 0;
            }
            if (!bought)
                continue;
            const long paid = ticket.kind == TicketKind::win ? winReturnOf(race, *holders[0], winPaid, winners)
                                                             : paidOn(race, ticket.kind, numbers);
            figures.tickets.push_back({p, t, {1, paid > 0, paid}});
        }
    }
    return figures;
}

}  // namespace harmona
