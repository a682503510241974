#pragma once
// Reads the comma-separated, double-quoted fields of the program's data files, one field at a time.
//
// A file is a run of fields separated by commas or line ends (CR LF, a lone CR or a lone LF);
// records are made by counting fields, not lines. Blanks (ASCII spaces, not tabs) before a field
// are skipped. A quoted field runs to its closing quote: two quotes inside it stand for one, and a
// lone quote that is not followed (after blanks) by a separator or the end of the file is kept as
// text, so older files that did not double their quotes keep their text. A bare field runs to the
// next separator and loses its trailing blanks. A last field without a line end runs to the end of
// the file.
#include <optional>
#include <string>
#include <string_view>

namespace harmona {

class FieldReader {
public:
    // The reader looks at the raw bytes; separators and quotes never occur inside a double-byte
    // Shift_JIS character, so the fields are found before the text is decoded.
    explicit FieldReader(std::string_view bytes) : m_bytes(bytes) {}

    // The next field's raw bytes, or nullopt when the file ends before a field begins.
    std::optional<std::string> nextRaw();

    // The next field decoded from CP932 to UTF-8; nullopt at the end of the file or when the
    // field's bytes are not valid Shift_JIS.
    std::optional<std::string> next();

private:
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    char peek(size_t ahead = 0) const { return m_bytes[m_pos + ahead]; }
    bool separatorFollows(size_t from) const;
    void skipBlanks();
    void consumeSeparator();

    std::string_view m_bytes;
    size_t m_pos = 0;
};

}  // namespace harmona
