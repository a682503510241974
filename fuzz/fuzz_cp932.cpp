// Any bytes: what decodes from Shift_JIS encodes again, and that encoding decodes to the same text.
#include "core/text/Cp932.h"
#include "core/text/Utf8.h"
#include "fuzz/FuzzCheck.h"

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
    // The same bytes read as UTF-8 text, as a box would take them: what a box holds is written and
    // read back unchanged.
    if (const auto held = harmona::textForBox(bytes)) {
        FUZZ_CHECK(harmona::isStorableText(*held));
        FUZZ_CHECK(harmona::firstCharacterNotKept(*held).empty());
        const auto encoded = harmona::toCp932(*held);
        FUZZ_CHECK(encoded.has_value());
        FUZZ_CHECK(harmona::fromCp932(*encoded) == held);
    } else if (harmona::utf8::count(bytes) <= harmona::MaxFieldCharacters) {
        FUZZ_CHECK(!harmona::isStorableText(bytes));
    }
    return 0;
}
