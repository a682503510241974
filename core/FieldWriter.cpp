#include "FieldWriter.h"

#include "Cp932.h"

namespace harmona {

bool FieldWriter::writeRecord(const std::vector<std::string>& fields, size_t* badField)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Only what reads back exactly as it stands is written.
        auto encoded = isStorableText(fields[i]) ? toCp932(fields[i]) : std::nullopt;
        if (!encoded) {
            if (badField)
                *badField = i;
            return false;
        }
        if (i > 0)
            line += ',';
        line += '"';
        for (char c : *encoded) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    m_bytes += line;
    return true;
}

}  // namespace harmona
