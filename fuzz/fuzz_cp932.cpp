// Any bytes: what decodes from Shift_JIS encodes again, and that encoding decodes to the same text.
#include "Cp932.h"
#include "FuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto text = harmona::fromCp932(bytes);
    if (text) {
        const auto encoded = harmona::toCp932(*text);
        FUZZ_CHECK(encoded.has_value());
        FUZZ_CHECK(harmona::fromCp932(*encoded) == text);
    }
    // The same bytes read as UTF-8 text: encodable or not, never a crash, and agreeing with fitsCp932.
    FUZZ_CHECK(harmona::toCp932(bytes).has_value() == harmona::fitsCp932(bytes));
    const std::string outside = harmona::firstCharacterOutsideCp932(bytes);
    if (!outside.empty())
        FUZZ_CHECK(!harmona::fitsCp932(outside));
    return 0;
}
