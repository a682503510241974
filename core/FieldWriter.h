#pragma once
// Writes one record of the program's data files: every field between double quotes (a quote inside
// a field doubled), fields joined by commas without blanks, CR LF after the last field, Shift_JIS.
#include <optional>
#include <string>
#include <vector>

namespace harmona {

class FieldWriter {
public:
    // Appends one line holding the fields (UTF-8 text). Returns false and appends nothing when a
    // field holds a character the file would not give back (see isStorableText), or is too long; `badField` then gets that field's index.
    bool writeRecord(const std::vector<std::string>& fields, size_t* badField = nullptr);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace harmona
