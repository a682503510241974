// Any bytes: the reader ends, every field it finds is part of the input, and the fields it
// decodes come back the same after writing them out and reading them again: as they are, or, where the
// Shift_JIS written is UTF-8 text too, as the Shift_JIS of the two readings handed back.
#include "core/files/FieldReader.h"
#include "core/files/FieldWriter.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    harmona::FieldReader reader(bytes);
    std::vector<std::string> fields;
    size_t rawTotal = 0;
    while (auto field = reader.nextRaw()) {
        rawTotal += field->size();
        FUZZ_CHECK(rawTotal <= size);  // doubled quotes only shrink a field
        FUZZ_CHECK(fields.size() <= size);  // each field uses up at least one byte
        fields.push_back(*field);
    }

    // Decoded all at once, as the program reads its files: whether the bytes are Shift_JIS or UTF-8 is
    // decided for the whole of them.
    if (fields.empty())
        return 0;  // no fields at all: a written line would read back as one empty field
    harmona::FieldReader decoding(bytes);
    const auto decoded = decoding.nextFields(fields.size());
    if (!decoded)
        return 0;  // not text the boxes hold
    harmona::FieldWriter writer;
    if (!writer.writeRecord(*decoded))
        return 0;  // a decoded character that has no way back (none is known)
    const auto written = writer.bytes();
    FUZZ_CHECK(written.has_value());  // what the writer took, its converter writes
    harmona::FieldReader again(*written);
    auto reread = again.nextFields(decoded->size());
    if (!reread) {
        FUZZ_CHECK(reread.error().problem == harmona::ReadProblem::twoReadings);
        harmona::FieldReader asShiftJis(*written, harmona::TextEncoding::shiftJis);
        reread = asShiftJis.nextFields(decoded->size());
        FUZZ_CHECK(!asShiftJis.nextRaw().has_value());
    } else {
        FUZZ_CHECK(!again.nextRaw().has_value());
    }
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == *decoded);
    return 0;
}
