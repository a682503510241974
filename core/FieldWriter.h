#pragma once
// Writes the records of the program's data files: every field between double quotes (a quote inside
// a field doubled), fields joined by commas without blanks, CR LF after the last field, Shift_JIS.
#include "Expected.h"

#include <span>
#include <string>

namespace harmona {

class FieldWriter {
public:
    // Appends one line holding the fields (UTF-8 text). Appends nothing and fails with the index of
    // the field when a field holds a character the file would not give back (see isStorableText) or
    // is too long.
    Expected<void, size_t> writeRecord(std::span<const std::string> fields);

    // Every line written so far, in Shift_JIS: the whole text goes through the converter at once.
    std::string bytes() const;

private:
    std::string m_text;  // UTF-8, quotes doubled; every character in it has a Shift_JIS form
};

}  // namespace harmona
