/*
 * Turns the rows of pasted tables into payouts. A row counts when its first non-blank cell names a
 * ticket kind, and the three cells after it give the combinations, the amounts and the
 * popularities. figuresIn pulls the figures out of each of those cells, and the combination
 * figures are cut into groups of the kind's count, the nth group paired with the nth amount and
 * popularity. Counts that disagree skip the whole row; a value out of range skips only its
 * combination, so one row can give both payouts and skipped entries.
 */
#include "core/paste/PayoutsPaste.h"

#include "core/paste/Headings.h"
#include "core/text/Width.h"

#include <charconv>

namespace harmona {
namespace {

// The figures of a cell, in order: each run of digits (1,230 being one), whatever stands between them
// (lines, 円, 番人気, -, →); -1 for a run too long to be any figure of a payout.
std::vector<long> figuresIn(std::string_view cell)
{
    // Commas go before the scan so that "1,230" reads as 1230, not as 1 and 230. Any other
    // character that is not an ASCII digit only parts figures, so a '-' never makes one negative.
    std::string text = asciiWidth(cell);
    std::erase(text, ',');
    std::vector<long> out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        long value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        // from_chars fails here only on a run too large for long. That run still takes its place
        // as -1, so the counts stay aligned, and -1 fails the number and popularity range checks.
        out.push_back(error == std::errc() ? value : -1);
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    return out;
}

}  // namespace

PayoutsReading readPastedPayouts(const std::vector<PastedTable>& tables)
{
    PayoutsReading reading;
    int line = 0;
    for (const PastedTable& table : tables) {
        for (const auto& row : table.rows) {
            // The kind: the first cell with text, which must name one.
            size_t k = 0;
            while (k < row.size() && oneLine(row[k]).empty())
                ++k;
            if (k == row.size())
                continue;
            const auto kind = ticketKindNamed(oneLine(asciiWidth(row[k])));
            if (!kind)
                continue;
            // Only rows naming a kind are counted, across all tables, so a second table's rows
            // carry on from the first's numbers.
            ++line;
            auto skip = [&](PayoutLineProblem problem) { reading.skipped.push_back({line, problem, std::nullopt}); };
            // A cell past the row's end reads as empty and gives no figures. Missing numbers or
            // amounts skip the row; a missing popularity cell only leaves popularity unset.
            auto cell = [&](size_t offset) { return k + offset < row.size() ? std::string_view(row[k + offset]) : std::string_view(); };
            const auto numbers = figuresIn(cell(1));
            const auto amounts = figuresIn(cell(2));
            const auto popularities = figuresIn(cell(3));
            const size_t each = size_t(numbersOf(*kind));
            // A kind of two numbers with the cell "3-7\n5-9" gives [3,7,5,9]: two combinations,
            // needing exactly two amounts. Five figures would leave a partial group.
            if (numbers.empty() || numbers.size() % each != 0) {
                skip(PayoutLineProblem::numbers);
                continue;
            }
            const size_t combinations = numbers.size() / each;
            if (amounts.size() != combinations) {
                skip(PayoutLineProblem::amount);
                continue;
            }
            if (!popularities.empty() && popularities.size() != combinations) {
                skip(PayoutLineProblem::popularity);
                continue;
            }
            for (size_t c = 0; c < combinations; ++c) {
                Payout payout;
                payout.kind = *kind;
                bool numbersRight = true;
                for (size_t n = 0; n < each; ++n) {
                    const long v = numbers[c * each + n];
                    // Once a number of the group falls outside 1–99, the rest are stored as 0 and
                    // the combination is skipped.
                    numbersRight = numbersRight && v >= 1 && v <= 99;
                    payout.numbers[n] = int(numbersRight ? v : 0);
                }
                if (!numbersRight) {
                    skip(PayoutLineProblem::numbers);
                    continue;
                }
                payout.numbers = keptOrder(*kind, payout.numbers);
                const auto amount = payoutAmount(std::to_string(amounts[c]));
                if (!amount) {
                    skip(PayoutLineProblem::amount);
                    continue;
                }
                payout.amount = *amount;
                if (!popularities.empty()) {
                    const long p = popularities[c];
                    if (p < 1 || p > MostPayoutPopularity) {
                        skip(PayoutLineProblem::popularity);
                        continue;
                    }
                    payout.popularity = int(p);
                }
                reading.payouts.push_back({line, payout});
            }
        }
    }
    return reading;
}

}  // namespace harmona
