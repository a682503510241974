// Any bytes as a horse table file: a table that loads saves and loads back the same. Where its Shift_JIS
// reads as UTF-8 text too, the two readings are handed back for the user to choose from, and Shift_JIS,
// the first of them, gives the table back.
#include "core/files/FieldReader.h"
#include "core/race/HorseTableFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto table = harmona::decodeHorseTable({reinterpret_cast<const char*>(data), size});
    if (!table)
        return 0;
    const auto encoded = harmona::encodeHorseTable(*table);
    FUZZ_CHECK(encoded.has_value());
    auto reloaded = harmona::decodeHorseTable(*encoded);
    if (!reloaded) {
        FUZZ_CHECK(reloaded.error().problem == harmona::ReadProblem::twoReadings);
        reloaded = harmona::decodeHorseTable(*encoded, harmona::TextEncoding::shiftJis);
    }
    FUZZ_CHECK(reloaded.has_value());
    FUZZ_CHECK(*reloaded == *table);
    return 0;
}
