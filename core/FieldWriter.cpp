#include "FieldWriter.h"

#include "Cp932.h"

#include <cstring>

namespace harmona {

Expected<void, size_t> FieldWriter::writeRecord(std::span<const std::string> fields)
{
    // Only what reads back exactly as it stands is written.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!isStorableText(fields[i]))
            return failure(i);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_text += ',';
        m_text += '"';
        std::string_view rest = fields[i];
        while (!rest.empty()) {
            const auto* quote = static_cast<const char*>(std::memchr(rest.data(), '"', rest.size()));
            const size_t run = quote ? static_cast<size_t>(quote - rest.data()) + 1 : rest.size();
            m_text.append(rest.data(), run);
            if (quote)
                m_text += '"';  // a quote inside a field is doubled
            rest.remove_prefix(run);
        }
        m_text += '"';
    }
    m_text += "\r\n";
    return {};
}

std::string FieldWriter::bytes() const
{
    // Every field was checked on the way in, so the conversion cannot fail.
    return toCp932(m_text).value_or(std::string());
}

}  // namespace harmona
