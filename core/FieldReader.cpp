#include "FieldReader.h"

#include "Cp932.h"

#include <algorithm>
#include <cstring>

namespace harmona {

namespace {
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || isLineEnd(c); }
constexpr size_t ChunkSize = 64 * 1024;
}  // namespace

std::optional<size_t> MemorySource::read(char* buffer, size_t size)
{
    const size_t n = std::min(size, m_rest.size());
    std::memcpy(buffer, m_rest.data(), n);
    m_rest.remove_prefix(n);
    return n;
}

FieldReader::FieldReader(std::string_view bytes) : m_ownSource(std::in_place, bytes), m_source(*m_ownSource) {}

FieldReader::FieldReader(ByteSource& source) : m_source(source) {}

FieldReader::~FieldReader() = default;

bool FieldReader::available(size_t count)
{
    while (m_buffer.size() - m_pos < count) {
        if (m_sourceEnded)
            return false;
        if (m_pos >= ChunkSize) {  // drop what has been read, so the buffer stays small
            m_buffer.erase(0, m_pos);
            m_pos = 0;
        }
        const size_t old = m_buffer.size();
        m_buffer.resize(old + ChunkSize);
        const auto n = m_source.read(m_buffer.data() + old, ChunkSize);
        m_buffer.resize(old + n.value_or(0));
        if (!n || *n == 0)
            m_sourceEnded = true;
    }
    return true;
}

// A run of blanks longer than any field stops the reading: it is not one of the program's files.
bool FieldReader::skipBlanks()
{
    for (size_t skipped = 0; available(1) && at(0) == ' '; ++skipped) {
        if (skipped > MaxFieldBytes)
            return false;
        ++m_pos;
    }
    return true;
}

// Comma, CR LF, lone CR or lone LF; nothing at the end of the file.
void FieldReader::consumeSeparator()
{
    if (!available(1))
        return;
    if (at(0) == ',' || at(0) == '\n') {
        ++m_pos;
    } else if (at(0) == '\r') {
        ++m_pos;
        if (available(1) && at(0) == '\n')
            ++m_pos;
    }
}

// What the bytes from `ahead` on hold after blanks: a separator or the end of the file, or text.
FieldReader::Follows FieldReader::whatFollows(size_t ahead)
{
    size_t i = ahead;
    while (available(i + 1) && at(i) == ' ') {
        if (++i - ahead > MaxFieldBytes)
            return Follows::TooFar;
    }
    return !available(i + 1) || isSeparator(at(i)) ? Follows::Separator : Follows::Text;
}

std::optional<std::string> FieldReader::nextRaw()
{
    if (!skipBlanks() || !available(1))
        return std::nullopt;

    std::string field;
    if (at(0) == '"') {
        ++m_pos;
        while (available(1)) {
            // Everything up to the next quote is text.
            const char* start = m_buffer.data() + m_pos;
            const size_t left = m_buffer.size() - m_pos;
            const auto* quote = static_cast<const char*>(std::memchr(start, '"', left));
            const size_t run = quote ? static_cast<size_t>(quote - start) : left;
            field.append(start, run);
            m_pos += run;
            if (field.size() > MaxFieldBytes)
                return std::nullopt;
            if (!quote)
                continue;
            if (available(2) && at(1) == '"') {  // a doubled quote stands for one
                field += '"';
                m_pos += 2;
                continue;
            }
            const Follows follows = whatFollows(1);
            if (follows == Follows::TooFar)
                return std::nullopt;
            if (follows == Follows::Separator) {  // the closing quote
                ++m_pos;
                skipBlanks();
                consumeSeparator();
                return field;
            }
            field += '"';  // a lone quote inside the text, as older files wrote it
            ++m_pos;
        }
        return field.size() > MaxFieldBytes ? std::nullopt : std::optional(field);  // no closing quote
    }

    while (available(1)) {
        const char* start = m_buffer.data() + m_pos;
        const char* end = start + (m_buffer.size() - m_pos);
        const char* stop = std::find_if(start, end, isSeparator);
        field.append(start, stop);
        m_pos += static_cast<size_t>(stop - start);
        if (field.size() > MaxFieldBytes)
            return std::nullopt;
        if (stop != end)
            break;
    }
    consumeSeparator();
    const size_t last = field.find_last_not_of(' ');
    field.erase(last == std::string::npos ? 0 : last + 1);
    return field;
}

std::optional<std::string> FieldReader::next()
{
    auto raw = nextRaw();
    if (!raw)
        return std::nullopt;
    auto text = fromCp932(*raw);
    if (!text || !isStorableText(*text))
        return std::nullopt;
    return text;
}

}  // namespace harmona
