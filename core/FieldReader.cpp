#include "core/FieldReader.h"

#include "core/Cp932.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace harmona {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || isLineEnd(c); }
constexpr size_t ChunkSize = 64 * 1024;

// The memory a whole-file read works in: the raw fields joined, their decoded text, and where each field
// lies in it. A read needs it only while it runs and reads never nest, so each thread keeps one and
// reuses it; allocating it afresh for every read costs a tenth of the read (make bench). It is the only
// memory the codec keeps from one call to the next.
struct ReadScratch {
    std::string joined;
    Cp932Decoder decoder;
    std::vector<std::string_view> found;
};

ReadScratch& scratch()
{
    thread_local ReadScratch s;
    return s;
}

}  // namespace

FieldReader::FieldReader(std::string_view bytes) : m_data(bytes.data()), m_size(bytes.size()) {}

FieldReader::FieldReader(ByteSource& source) : m_source(&source), m_sourceEnded(false) {}

FieldReader::~FieldReader() = default;

bool FieldReader::fill(size_t count)
{
    while (m_size - m_pos < count) {
        if (m_sourceEnded)
            return false;
        // What has been read goes; what is left moves to the front of a buffer with room for a chunk.
        const size_t left = m_size - m_pos;
        if (m_capacity < left + ChunkSize) {
            auto grown = std::make_unique<char[]>(left + ChunkSize);
            if (left > 0)
                std::memcpy(grown.get(), m_data + m_pos, left);
            m_buffer = std::move(grown);
            m_capacity = left + ChunkSize;
        } else if (left > 0) {
            std::memmove(m_buffer.get(), m_data + m_pos, left);
        }
        m_data = m_buffer.get();
        m_pos = 0;
        m_size = left;
        const auto n = m_source->read(m_buffer.get() + left, ChunkSize);
        if (!n || *n == 0)
            m_sourceEnded = true;
        else
            m_size += *n;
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
    std::string field;
    if (!appendRaw(field))
        return std::nullopt;
    return field;
}

bool FieldReader::appendRaw(std::string& out)
{
    if (!skipBlanks() || !available(1))
        return false;

    const size_t begin = out.size();
    auto tooLong = [&] { return out.size() - begin > MaxFieldBytes; };
    if (at(0) == '"') {
        ++m_pos;
        while (available(1)) {
            // Everything up to the next quote is text.
            const char* start = m_data + m_pos;
            const size_t left = m_size - m_pos;
            const auto* quote = static_cast<const char*>(std::memchr(start, '"', left));
            const size_t run = quote ? static_cast<size_t>(quote - start) : left;
            out.append(start, run);
            m_pos += run;
            if (tooLong())
                return false;
            if (!quote)
                continue;
            if (available(2) && at(1) == '"') {  // a doubled quote stands for one
                out += '"';
                m_pos += 2;
                continue;
            }
            const Follows follows = whatFollows(1);
            if (follows == Follows::TooFar)
                return false;
            if (follows == Follows::Separator) {  // the closing quote
                ++m_pos;
                skipBlanks();
                consumeSeparator();
                return true;
            }
            out += '"';  // a lone quote inside the text, as older files wrote it
            ++m_pos;
        }
        return !tooLong();  // no closing quote: the field runs to the end of the file
    }

    while (available(1)) {
        const char* start = m_data + m_pos;
        const char* end = m_data + m_size;
        const char* stop = std::find_if(start, end, isSeparator);
        out.append(start, stop);
        m_pos += static_cast<size_t>(stop - start);
        if (tooLong())
            return false;
        if (stop != end)
            break;
    }
    consumeSeparator();
    const size_t last = out.find_last_not_of(' ');
    out.erase(last == std::string::npos || last < begin ? begin : last + 1);
    return true;
}

std::optional<std::string> FieldReader::next()
{
    auto fields = nextFields(1);
    if (!fields)
        return std::nullopt;
    return std::move(fields->front());  // the end of the file and a field no box holds alike end a read
}

Expected<std::vector<std::string>, ReadError> FieldReader::nextFields(size_t count)
{
    std::vector<std::string> fields(count);
    std::vector<std::string*> into;
    into.reserve(count);
    for (std::string& field : fields)
        into.push_back(&field);
    const auto read = readFields(into);
    if (!read)
        return failure(read.error());
    return fields;
}

Expected<void, ReadError> FieldReader::readFields(std::span<std::string* const> into)
{
    // The raw fields are joined by a byte that no field may hold and that never occurs inside a
    // double-byte character, converted in one pass, and split again. A field that held the joining
    // byte itself shows up as one field too many.
    const size_t count = into.size();
    auto& [joined, decoder, found] = scratch();
    joined.clear();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            joined += FieldJoin;
        const size_t before = joined.size();
        if (!appendRaw(joined)) {
            const bool tooLong = joined.size() - before > MaxFieldBytes || available(1);
            return failure(ReadError{tooLong ? ReadProblem::fieldTooLong : ReadProblem::fieldMissing, i + 1});
        }
    }
    const auto text = decoder.decodeFields(joined);
    if (!text)
        return failure(ReadError{ReadProblem::notShiftJis, firstFieldNotDecoded(joined)});

    // Every field is checked before any is stored, so a failure changes nothing.
    found.clear();
    const char* p = text->data();
    const char* end = p + text->size();
    for (size_t i = 0; i < count; ++i) {
        const char* stop = static_cast<const char*>(std::memchr(p, FieldJoin, static_cast<size_t>(end - p)));
        if (!stop)
            stop = end;
        if ((stop == end) != (i + 1 == count))  // a field held the joining byte
            return failure(ReadError{ReadProblem::notShiftJis, i + 1});
        const std::string_view field(p, static_cast<size_t>(stop - p));
        // Bytes are never fewer than characters, so only a long field needs counting.
        if (field.size() > MaxFieldCharacters && utf8::count(field) > MaxFieldCharacters)
            return failure(ReadError{ReadProblem::fieldTooLong, i + 1});
        found.push_back(field);
        p = stop + (stop < end ? 1 : 0);
    }
    for (size_t i = 0; i < count; ++i)
        into[i]->assign(found[i]);
    return {};
}

// After a failed conversion of the joined fields: the first of them (from 1) that does not convert alone.
size_t FieldReader::firstFieldNotDecoded(std::string_view joined)
{
    std::string_view rest = joined;
    Cp932Decoder one;
    for (size_t field = 1;; ++field) {
        const size_t join = rest.find(FieldJoin);
        if (!one.decodeFields(rest.substr(0, join)) || join == std::string_view::npos)
            return field;
        rest.remove_prefix(join + 1);
    }
}

}  // namespace harmona
