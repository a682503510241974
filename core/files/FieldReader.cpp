#include "core/files/FieldReader.h"

#include "core/text/Cp932.h"
#include "core/text/Utf8.h"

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
// reuses it; allocating it afresh for every read costs a tenth of the read (make bench). Beside the
// encoder's iconv descriptor (Cp932.cpp), it is all the file code keeps from one call to the next.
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
FieldReader::End FieldReader::consumeSeparator()
{
    if (!available(1))
        return End::fileEnd;
    if (at(0) == ',') {
        ++m_pos;
        return End::comma;
    }
    if (at(0) == '\r') {
        ++m_pos;
        if (available(1) && at(0) == '\n')
            ++m_pos;
    } else {
        ++m_pos;  // a lone LF
    }
    return End::lineEnd;
}

// Spreadsheets begin a UTF-8 file with a byte-order mark; it is no part of the first field.
void FieldReader::skipByteOrderMark()
{
    m_started = true;
    if (available(3) && at(0) == '\xEF' && at(1) == '\xBB' && at(2) == '\xBF') {
        m_pos += 3;
        m_byteOrderMark = true;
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
    if (!m_started)
        skipByteOrderMark();
    m_unclosed = false;
    m_end = End::fileEnd;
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
                m_end = consumeSeparator();
                return true;
            }
            out += '"';  // a lone quote inside the text, as older files wrote it
            ++m_pos;
        }
        m_unclosed = true;  // no closing quote: the field runs to the end of the file
        return !tooLong();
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
    m_end = consumeSeparator();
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
    // double-byte character, converted in one pass, and split again; a field that holds that byte
    // itself is refused as it is read.
    std::string& joined = scratch().joined;
    joined.clear();
    for (size_t i = 0; i < into.size(); ++i) {
        if (i > 0)
            joined += FieldJoin;
        const size_t before = joined.size();
        if (!appendRaw(joined)) {
            const bool tooLong = joined.size() - before > MaxFieldBytes || available(1);
            return failure(ReadError{tooLong ? ReadProblem::fieldTooLong : ReadProblem::fieldMissing, i + 1, 0, 0, 0, {}});
        }
        if (joined.find(FieldJoin, before) != std::string::npos)  // a control character no box shows
            return failure(ReadError{ReadProblem::notShiftJis, i + 1, 0, 0, 0, {}});
    }
    return storeDecoded(joined, into, {});
}

Expected<void, ReadError> FieldReader::readRecords(std::span<std::string* const> into,
                                                   std::span<const size_t> recordSizes)
{
    std::string& joined = scratch().joined;
    joined.clear();
    size_t field = 0;
    for (size_t r = 0; r < recordSizes.size(); ++r) {
        for (size_t f = 1; f <= recordSizes[r]; ++f) {
            auto refused = [&](ReadProblem problem, size_t found = 0) {
                return failure(ReadError{problem, field + 1, r + 1, f, found, {}});
            };
            if (field > 0)
                joined += FieldJoin;
            const size_t before = joined.size();
            if (!appendRaw(joined)) {
                const bool tooLong = joined.size() - before > MaxFieldBytes || available(1);
                return refused(tooLong ? ReadProblem::fieldTooLong : ReadProblem::fieldMissing);
            }
            if (joined.find(FieldJoin, before) != std::string::npos)  // a control character no box shows
                return refused(ReadProblem::notShiftJis);
            const bool last = f == recordSizes[r];
            if (m_end == End::fileEnd)  // a file of the program ends with the line end of its last record
                return refused(last && r + 1 == recordSizes.size() ? ReadProblem::cutShort : ReadProblem::fieldMissing);
            if (m_end == End::lineEnd && !last)
                return refused(ReadProblem::wrongFieldCount, f);
            if (m_end == End::comma && last)
                return refused(ReadProblem::wrongFieldCount, f + 1);
            if (field + 1 > into.size())
                return refused(ReadProblem::wrongFieldCount, f);
            ++field;
        }
    }
    return storeDecoded(joined, into.first(field), recordSizes);
}

namespace {

// Where field `index` (from 0) lies in records of the given sizes: its record and its place in it, from 1.
std::pair<size_t, size_t> placeOf(size_t index, std::span<const size_t> recordSizes)
{
    for (size_t r = 0; r < recordSizes.size(); ++r) {
        if (index < recordSizes[r])
            return {r + 1, index + 1};
        index -= recordSizes[r];
    }
    return {0, 0};
}

// What the fields' bytes are: UTF-8 when the file began with a byte-order mark, or when they are
// well-formed UTF-8 holding a three-byte character, as Japanese text in UTF-8 always does. Shift_JIS
// that is well-formed UTF-8 as well is rare (its kana and most kanji begin with bytes that no UTF-8
// character begins with). Without a three-byte character it is always Shift_JIS: half-width kana pair
// up into two-byte UTF-8 characters (ﾎｱ is α), and a table the program saved must read back as it was.
enum class Encoding { shiftJis, utf8 };
Encoding encodingOf(std::string_view joined, bool byteOrderMark)
{
    if (byteOrderMark)
        return Encoding::utf8;
    bool threeBytes = false;
    for (size_t i = 0; i < joined.size();) {
        const char32_t c = utf8::decode(joined, i);
        if (c == utf8::Malformed)
            return Encoding::shiftJis;
        threeBytes = threeBytes || c >= 0x800;
    }
    return threeBytes ? Encoding::utf8 : Encoding::shiftJis;
}

}  // namespace

bool readsAsUtf8(std::string_view bytes)
{
    return encodingOf(bytes, false) == Encoding::utf8;
}

// Decodes the joined fields and stores each into its place; every field is checked before any is stored,
// so a failure changes nothing.
Expected<void, ReadError> FieldReader::storeDecoded(std::string_view joined, std::span<std::string* const> into,
                                                    std::span<const size_t> recordSizes)
{
    const size_t count = into.size();
    auto refused = [&](ReadProblem problem, size_t field, std::string character = {}) {
        const auto [record, inRecord] = placeOf(field - 1, recordSizes);
        return failure(ReadError{problem, field, record, inRecord, 0, std::move(character)});
    };
    auto& [unused, decoder, found] = scratch();
    found.clear();

    const bool asUtf8 = encodingOf(joined, m_byteOrderMark) == Encoding::utf8;
    std::string heldText;  // UTF-8 fields as the boxes hold them
    if (asUtf8) {
        // Each field as a box would hold it: the look-alikes the file keeps, or the first character none holds.
        for (size_t field = 1, begin = 0; begin <= joined.size(); ++field) {
            const size_t join = std::min(joined.find(FieldJoin, begin), joined.size());
            const std::string_view raw = joined.substr(begin, join - begin);
            if (auto held = textForBox(raw)) {
                heldText += *held;
            } else {
                std::string character = firstCharacterNotKept(raw);
                if (character.empty())
                    return refused(ReadProblem::fieldTooLong, field);
                return refused(ReadProblem::utf8NotHeld, field, character);
            }
            if (join < joined.size())
                heldText += FieldJoin;
            begin = join + 1;
        }
    }
    std::string_view text = heldText;
    if (!asUtf8) {
        const auto decoded = decoder.decodeFields(joined);
        if (!decoded)
            return refused(ReadProblem::notShiftJis, firstFieldNotDecoded(joined));
        text = *decoded;
    }

    const char* p = text.data();
    const char* end = p + text.size();
    for (size_t i = 0; i < count; ++i) {
        const char* stop = static_cast<const char*>(std::memchr(p, FieldJoin, static_cast<size_t>(end - p)));
        if (!stop)
            stop = end;
        if ((stop == end) != (i + 1 == count))  // cannot be: no field holds the joining byte
            return refused(ReadProblem::notShiftJis, i + 1);
        const std::string_view field(p, static_cast<size_t>(stop - p));
        // Bytes are never fewer than characters, so only a long field needs counting.
        if (field.size() > MaxFieldCharacters && utf8::count(field) > MaxFieldCharacters)
            return refused(ReadProblem::fieldTooLong, i + 1);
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
