#include "FieldReader.h"

#include "Cp932.h"

namespace harmona {

namespace {
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void FieldReader::skipBlanks()
{
    while (!atEnd() && peek() == ' ')
        ++m_pos;
}

// Comma, CR LF, lone CR or lone LF; nothing at the end of the file.
void FieldReader::consumeSeparator()
{
    if (atEnd())
        return;
    if (peek() == ',') {
        ++m_pos;
    } else if (peek() == '\r') {
        ++m_pos;
        if (!atEnd() && peek() == '\n')
            ++m_pos;
    } else if (peek() == '\n') {
        ++m_pos;
    }
}

// True when, after blanks, the bytes from `from` on hold a separator or nothing at all.
bool FieldReader::separatorFollows(size_t from) const
{
    size_t i = from;
    while (i < m_bytes.size() && m_bytes[i] == ' ')
        ++i;
    return i >= m_bytes.size() || m_bytes[i] == ',' || isLineEnd(m_bytes[i]);
}

std::optional<std::string> FieldReader::nextRaw()
{
    skipBlanks();
    if (atEnd())
        return std::nullopt;

    std::string field;
    if (peek() == '"') {
        ++m_pos;
        while (!atEnd()) {
            const char c = peek();
            if (c != '"') {
                field += c;
                ++m_pos;
                continue;
            }
            if (m_pos + 1 < m_bytes.size() && peek(1) == '"') {  // a doubled quote stands for one
                field += '"';
                m_pos += 2;
                continue;
            }
            if (separatorFollows(m_pos + 1)) {  // the closing quote
                ++m_pos;
                skipBlanks();
                consumeSeparator();
                return field;
            }
            field += c;  // a lone quote inside the text, as older files wrote it
            ++m_pos;
        }
        return field;  // no closing quote: the field runs to the end of the file
    }

    while (!atEnd() && peek() != ',' && !isLineEnd(peek())) {
        field += peek();
        ++m_pos;
    }
    consumeSeparator();
    const size_t end = field.find_last_not_of(' ');
    field.erase(end == std::string::npos ? 0 : end + 1);
    return field;
}

std::optional<std::string> FieldReader::next()
{
    auto raw = nextRaw();
    if (!raw)
        return std::nullopt;
    return fromCp932(*raw);
}

}  // namespace harmona
