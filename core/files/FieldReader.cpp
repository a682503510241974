#include "core/files/FieldReader.h"

#include "core/text/Cp932.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace harmona {

namespace {

ReadError readError(ReadProblem problem, size_t field, size_t record = 0, size_t fieldInRecord = 0, size_t found = 0)
{
    ReadError error;
    error.problem = problem;
    error.field = field;
    error.record = record;
    error.fieldInRecord = fieldInRecord;
    error.fieldsFound = found;
    return error;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || isLineEnd(c); }
constexpr size_t ChunkSize = 64 * 1024;

// The memory a whole-file read works in: the raw fields joined, their decoded text, and where each field
// lies in it. A read needs it only while it runs and reads never nest, so each thread keeps one and
// reuses it; allocating it afresh for every read costs a tenth of the read (make bench). It is all the
// file code keeps from one call to the next.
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

FieldReader::FieldReader(std::string_view bytes, TextEncoding encoding)
    : m_encoding(encoding), m_data(bytes.data()), m_size(bytes.size())
{
}

FieldReader::FieldReader(ByteSource& source, TextEncoding encoding)
    : m_encoding(encoding), m_source(&source), m_sourceEnded(false)
{
}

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
            return failure(readError(tooLong ? ReadProblem::fieldTooLong : ReadProblem::fieldMissing, i + 1));
        }
        if (joined.find(FieldJoin, before) != std::string::npos)  // a control character no box shows
            return failure(readError(ReadProblem::notShiftJis, i + 1));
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
                return failure(readError(problem, field + 1, r + 1, f, found));
            };
            if (field > 0)
                joined += FieldJoin;
            const size_t before = joined.size();
            if (!appendRaw(joined)) {
                if (joined.size() - before > MaxFieldBytes || available(1))
                    return refused(ReadProblem::fieldTooLong);
                // The file ends where the field should begin: after a line end the line is missing, and
                // every one after it; after a comma the line is cut.
                return refused(f == 1 ? ReadProblem::linesMissing : ReadProblem::cutShort);
            }
            if (joined.find(FieldJoin, before) != std::string::npos)  // a control character no box shows
                return refused(ReadProblem::notShiftJis);
            const bool last = f == recordSizes[r];
            if (m_end == End::fileEnd)  // a file of the program ends with the line end of its last record
                return refused(ReadProblem::cutShort);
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

enum class Encoding { shiftJis, utf8 };

// True when well-formed UTF-8 text holds a character of three bytes or more (Japanese) that a box holds.
bool hasHeldJapanese(std::string_view utf8Text)
{
    for (size_t i = 0; i < utf8Text.size();) {
        const size_t start = i;
        (void)utf8::decode(utf8Text, i);
        if (i - start >= 3 && textForBox(utf8Text.substr(start, i - start)))
            return true;
    }
    return false;
}

// True when bytes that are well-formed UTF-8 hold a character of three bytes or more.
bool hasLongerCharacter(std::string_view utf8Text)
{
    return std::any_of(utf8Text.begin(), utf8Text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

// The first field, from 1, whose text differs between `a` and `b` (fields joined by FieldJoin), with its
// two texts; field 0 when none does.
struct Difference {
    size_t field = 0;
    std::string_view a, b;
};
Difference firstDifference(std::string_view a, std::string_view b)
{
    for (size_t field = 1;; ++field) {
        const size_t endA = std::min(a.find(FieldJoin), a.size()), endB = std::min(b.find(FieldJoin), b.size());
        if (a.substr(0, endA) != b.substr(0, endB))
            return {field, a.substr(0, endA), b.substr(0, endB)};
        if (endA == a.size() || endB == b.size())
            return {};
        a.remove_prefix(endA + 1);
        b.remove_prefix(endB + 1);
    }
}

}  // namespace

// Decodes the joined fields and stores each into its place; every field is checked before any is stored,
// so a failure changes nothing.
Expected<void, ReadError> FieldReader::storeDecoded(std::string_view joined, std::span<std::string* const> into,
                                                    std::span<const size_t> recordSizes)
{
    const size_t count = into.size();
    auto refused = [&](ReadProblem problem, size_t field, std::string character = {}) {
        const auto [record, inRecord] = placeOf(field - 1, recordSizes);
        ReadError error = readError(problem, field, record, inRecord);
        error.character = std::move(character);
        return failure(std::move(error));
    };
    auto& [unused, decoder, found] = scratch();
    found.clear();

    // Each field as a box would hold it when the bytes are UTF-8: the look-alikes the file keeps, or the
    // first character none holds.
    std::string heldText;
    auto readAsUtf8 = [&]() -> Expected<void, ReadError> {
        heldText.clear();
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
        return {};
    };

    const bool mayBeShiftJis = m_encoding != TextEncoding::utf8 && !m_byteOrderMark;
    const std::optional<std::string_view> shiftJis = mayBeShiftJis ? decoder.decodeFields(joined) : std::nullopt;
    Encoding encoding = Encoding::shiftJis;
    if (m_byteOrderMark) {
        if (m_encoding == TextEncoding::shiftJis)
            return refused(ReadProblem::notShiftJis, 1);  // a byte-order mark is no Shift_JIS
        encoding = Encoding::utf8;
    } else if (m_encoding != TextEncoding::undecided) {
        encoding = m_encoding == TextEncoding::utf8 ? Encoding::utf8 : Encoding::shiftJis;
    } else if (hasLongerCharacter(joined) && utf8::isWellFormed(joined)) {
        // Shift_JIS is seldom well-formed UTF-8 (its kana and most kanji begin with bytes that begin no
        // UTF-8 character), but a few pairings are, even in text the program wrote. Then a UTF-8 reading
        // that is not the one meant shows itself: a character no box could have held, or no Japanese at
        // all (Japanese in UTF-8 has characters of three bytes; half-width kana pair up into two-byte ones,
        // ﾎｱ into α). When both readings could be meant, only the user knows which.
        auto bothReadings = [&](std::string_view utf8Text) -> std::optional<ReadError> {
            const Difference d = firstDifference(*shiftJis, utf8Text);
            if (d.field == 0)
                return std::nullopt;
            ReadError error = refused(ReadProblem::twoReadings, d.field).error;
            error.shiftJisText = d.a;
            error.utf8Text = d.b;
            return error;
        };
        if (!shiftJis) {
            encoding = Encoding::utf8;
        } else if (readAsUtf8()) {
            if (auto both = bothReadings(heldText))
                return failure(std::move(*both));
        } else if (hasHeldJapanese(joined)) {
            // A character no box holds beside Japanese that boxes do hold: a UTF-8 file with one foreign
            // character in it as likely as Shift_JIS, and read the wrong way every field is garbage. The
            // user says which; as UTF-8 it is then refused, naming the character.
            if (auto both = bothReadings(joined))
                return failure(std::move(*both));
        }
    }
    std::string_view text;
    if (encoding == Encoding::utf8) {
        if (auto held = readAsUtf8(); !held)
            return held;
        text = heldText;
    } else {
        if (!shiftJis)
            return refused(ReadProblem::notShiftJis, firstFieldNotDecoded(joined));
        text = *shiftJis;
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
