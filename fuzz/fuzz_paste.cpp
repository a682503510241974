// Any bytes as a paste: as the clipboard's HTML and as its text, read as tables, entries, results, payouts
// and marks. Whatever is read holds only text a box can hold, within the bounds of a paste.
#include "core/paste/EntriesPaste.h"
#include "core/paste/MarksText.h"
#include "core/paste/PayoutsPaste.h"
#include "core/paste/ResultsPaste.h"
#include "core/text/Cp932.h"
#include "fuzz/FuzzCheck.h"

#include <string_view>

using namespace harmona;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<PastedTable> tables = tablesOfHtml(bytes);
    // The HTML reading yields at most one table per input byte.
    FUZZ_CHECK(tables.size() <= bytes.size());
    // The plain-text reading is added as one more table, so every reader below sees both readings.
    tables.push_back(tableOfText(bytes));
    size_t cells = 0;
    for (const PastedTable& table : tables) {
        for (const auto& row : table.rows) {
            FUZZ_CHECK(row.size() <= MostPastedColumns);
            cells += row.size();
        }
        if (const auto entries = readEntries(table)) {
            FUZZ_CHECK(entries->rows.size() <= size_t(RaceSlots::Count));
            int last = 0;
            for (const EntryRow& row : entries->rows) {
                // Entry numbers strictly increase, so no slot appears twice, and they stay within
                // the race's slots.
                FUZZ_CHECK(row.number > last && row.number <= RaceSlots::Count);
                last = row.number;
                FUZZ_CHECK(!row.record[HorseField::horseName].empty());
                for (const std::string& field : row.record.fields)
                    FUZZ_CHECK(isStorableText(field));
            }
        }
        if (const auto results = readResults(table)) {
            // A read result starts with the winner.
            FUZZ_CHECK(results->finishers.front().place == 1);
            for (const ResultRow& row : results->finishers)
                FUZZ_CHECK(isStorableText(row.horseName) && isStorableText(row.margin) && isStorableText(row.time));
        }
    }
    // The bound is doubled because the same bytes are read twice, once as HTML and once as text.
    FUZZ_CHECK(cells <= 2 * MostPastedCells);
    for (const PastedPayout& p : readPastedPayouts(tables).payouts) {
        FUZZ_CHECK(p.payout.amount > 0);
        // Only the first numbersOf(kind) numbers of a payout are checked; each lies in 1 to 99.
        for (int n = 0; n < numbersOf(p.payout.kind); ++n)
            FUZZ_CHECK(p.payout.numbers[size_t(n)] >= 1 && p.payout.numbers[size_t(n)] <= 99);
    }
    // A race whose only named runner is アオバ in slot 3, so marks read from any input can land only
    // on slot 3.
    RaceSlots slots;
    EditorValues runner;
    runner.record[HorseField::horseName] = "アオバ";
    slots.setName(3, "アオバ");
    slots.setRunner(3, {RegisteredRunner::Row::entry, runner});
    if (const auto marks = readMarksText(bytes, slots, 5)) {
        FUZZ_CHECK(marks->predictors >= 1 && marks->predictors <= MarkPredictors);
        for (const auto& predictor : marks->marks) {
            for (int n = 1; n <= RaceSlots::Count; ++n)
                FUZZ_CHECK(n == 3 || predictor[size_t(n - 1)].empty());
        }
    }
    return 0;
}
