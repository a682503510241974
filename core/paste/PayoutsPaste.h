#pragma once
// A race's payouts (払戻金) pasted from a race site: a row a ticket kind, its combinations in one cell (a
// line each, or each number a line of its own), what each paid in the next ("1,230円") and its popularity
// in the one after ("5番人気"). Every table of the copy whose rows begin with a ticket kind is read: sites
// split the kinds over two tables.
#include "core/history/PayoutImport.h"
#include "core/paste/PastedTable.h"

#include <vector>

namespace harmona {

struct PastedPayout {
    int line = 0;  // its kind's row among the payout rows, from 1
    Payout payout;
    bool operator==(const PastedPayout& other) const = default;
};

struct PayoutsReading {
    std::vector<PastedPayout> payouts;
    std::vector<SkippedPayoutLine> skipped;  // rows that cannot be read, with why (numbers, amount, popularity)
};

// The payouts of the tables; nothing when no row begins with a ticket kind.
PayoutsReading readPastedPayouts(const std::vector<PastedTable>& tables);

}  // namespace harmona
