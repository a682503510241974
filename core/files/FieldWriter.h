#pragma once
// Writes the records of the program's data files: every field between double quotes (a quote inside
// a field doubled), fields joined by commas without blanks, CR LF after the last field, Shift_JIS.
#include "core/Expected.h"

#include <cstddef>
#include <span>
#include <string>

namespace harmona {

// A field's place among those written: its record and its place in the record, each from 1.
struct FieldPlace {
    std::size_t record = 0;
    std::size_t field = 0;
};

class FieldWriter {
public:
    // Appends one line holding the fields (UTF-8 text). Appends nothing and fails with the index of
    // the field (from 0) when a field holds a character the file would not give back (see
    // isStorableText) or is too long.
    Expected<void, std::size_t> writeRecord(std::span<const std::string> fields);

    // Every line written so far, in Shift_JIS: the whole text goes through the converter at once. Should
    // the converter refuse it, the first field it refuses (record 0 when it refuses none alone).
    Expected<std::string, FieldPlace> bytes() const;

private:
    std::string m_text;  // UTF-8, quotes doubled; every character in it has a Shift_JIS form
};

}  // namespace harmona
