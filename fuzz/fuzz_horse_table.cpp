// Any bytes as a horse table file: a table that loads saves and loads back the same, unless the
// Shift_JIS it saves as is also UTF-8 that the reader takes for UTF-8 (see readsAsUtf8).
#include "core/files/FieldReader.h"
#include "core/files/HorseTableFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto table = harmona::decodeHorseTable({reinterpret_cast<const char*>(data), size});
    if (!table)
        return 0;
    const auto encoded = harmona::encodeHorseTable(*table);
    FUZZ_CHECK(encoded.has_value());
    if (harmona::readsAsUtf8(*encoded))
        return 0;
    const auto reloaded = harmona::decodeHorseTable(*encoded);
    FUZZ_CHECK(reloaded.has_value());
    FUZZ_CHECK(*reloaded == *table);
    return 0;
}
