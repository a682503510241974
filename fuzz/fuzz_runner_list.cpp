// Any bytes as a runner list file: it loads or is refused, and a loaded list holds only text
// that a box can hold and the file gives back.
#include "core/text/Cp932.h"
#include "fuzz/FuzzCheck.h"
#include "core/files/RunnerList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto list = harmona::decodeRunnerList({reinterpret_cast<const char*>(data), size});
    if (!list)
        return 0;
    FUZZ_CHECK(harmona::isStorableText(list->ownerName));
    for (const auto& record : list->records) {
        for (const auto& column : record.columns)
            FUZZ_CHECK(harmona::isStorableText(column));
        FUZZ_CHECK(list->findHorseName(record.column(1)) >= 1);
    }
    return 0;
}
