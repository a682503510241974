#include "core/files/FieldWriter.h"

#include "core/text/Cp932.h"

#include <cstring>
#include <string_view>

namespace harmona {

Expected<void, std::size_t> FieldWriter::writeRecord(std::span<const std::string> fields)
{
    // Only what reads back exactly as it stands is written.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!isStorableText(fields[i]))
            return failure(i);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_text += ',';
        m_text += '"';
        std::string_view rest = fields[i];
        while (!rest.empty()) {
            const auto* quote = static_cast<const char*>(std::memchr(rest.data(), '"', rest.size()));
            const std::size_t run = quote ? static_cast<std::size_t>(quote - rest.data()) + 1 : rest.size();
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

Expected<std::string, FieldPlace> FieldWriter::bytes() const
{
    if (auto converted = toCp932(m_text))
        return std::move(*converted);
    // Every field was checked on the way in, so this is the converter failing: find where, walking the
    // lines as they were written (a quoted field, a comma or CR LF after it).
    FieldPlace at{1, 1};
    std::size_t begin = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice
            continue;
        }
        if (quoted || (c != ',' && c != '\r'))
            continue;
        if (!toCp932(std::string_view(m_text).substr(begin, i - begin)))
            return failure(at);
        if (c == ',') {
            ++at.field;
        } else {
            ++at.record, at.field = 1;
            ++i;  // the LF after the CR
        }
        begin = i + 1;
    }
    return failure(FieldPlace{});
}

}  // namespace harmona
