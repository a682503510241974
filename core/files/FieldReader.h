#pragma once
// Reads the comma-separated, double-quoted fields of the program's data files, one field at a time.
//
// A file is a run of records, each of fields separated by commas and ended by a line end (CR LF, a
// lone CR or a lone LF). Blanks (ASCII spaces, not tabs) before a field
// are skipped. A quoted field runs to its closing quote: two quotes inside it stand for one, and a
// lone quote that is not followed (after blanks) by a separator or the end of the file is kept as
// text, so older files that did not double their quotes keep their text. A bare field runs to the
// next separator and loses its trailing blanks. A last field without a line end runs to the end of
// the file.
//
// The program writes Shift_JIS, and an editor may have saved a file as UTF-8. A file that begins with a
// UTF-8 byte-order mark is UTF-8. Otherwise the fields are read both ways: bytes that are only one of
// the two are that one; bytes that are both are Shift_JIS when the UTF-8 reading holds no character of
// three bytes (no Japanese), or holds a character no box holds and no Japanese that a box holds; otherwise
// the two readings are handed back to the caller to choose between (twoReadings): either may be meant, a
// table the program saved must never come back changed, and a UTF-8 file must never be read as garbage.
// A caller that knows the encoding names it.
//
// The reader takes bytes from its source only as far as the fields asked for need them, so whatever
// follows the last of them is never read. A field longer than the program can write (MaxFieldBytes,
// or MaxFieldCharacters once decoded), or a run of blanks that long, ends the reading: no file of the
// program holds one, and reading on could take without bound.
#include "core/Expected.h"

#include <cstddef>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harmona {

// How a file's bytes are taken as text.
enum class TextEncoding {
    undecided,  // as the bytes show (see above)
    shiftJis,
    utf8,
};

// Why the fields of a file could not be read.
enum class ReadProblem {
    notAFile,         // not a regular file that can be read
    fieldMissing,     // the file ends before the field
    fieldTooLong,     // longer than any field the program writes, or a run of blanks that long
    notShiftJis,      // bytes that are not Shift_JIS, or a control character that no box shows
    wrongFieldCount,  // a record holds fewer or more fields than it should
    cutShort,         // the file ends inside `record`: before its line end, or inside a field of it
    linesMissing,     // the file ends at the line end before `record`: it and the records after it are missing
    utf8NotHeld,      // UTF-8 text with a character that no box can hold (`character`)
    twoReadings,      // text both as Shift_JIS and as UTF-8, and the two differ: `field` is the first field
                      // where they do, `shiftJisText` and `utf8Text` its two readings
};

struct ReadError {
    ReadProblem problem = ReadProblem::fieldMissing;
    std::size_t field = 0;   // the field's place among those read, from 1; 0 when no field is to blame
    std::size_t record = 0;  // for records: the record, from 1, and the field's place in it
    std::size_t fieldInRecord = 0;
    std::size_t fieldsFound = 0;  // wrongFieldCount: how many the record has (one more than it may, at most)
    std::string character;        // utf8NotHeld: the character, as UTF-8
    std::string shiftJisText, utf8Text;  // twoReadings: the first field that differs, read each way
};

// Where the reader's bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`: how many, 0 at the end, nullopt when reading failed.
    virtual std::optional<size_t> read(char* buffer, size_t size) = 0;
};

class FieldReader {
public:
    // The reader looks at the raw bytes; separators and quotes never occur inside a double-byte
    // Shift_JIS character, so the fields are found before the text is decoded. Bytes in memory are
    // read where they are; a source is read a chunk at a time into a buffer of the reader's own.
    explicit FieldReader(std::string_view bytes, TextEncoding encoding = TextEncoding::undecided);
    explicit FieldReader(ByteSource& source, TextEncoding encoding = TextEncoding::undecided);
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // The next field's raw bytes, or nullopt when the file ends before a field begins, the field is
    // too long or the source failed.
    std::optional<std::string> nextRaw();

    // The next field decoded from CP932 to UTF-8; nullopt as above, or when the field's bytes are not
    // valid Shift_JIS or hold a character no box can show (a control character other than tab, CR, LF).
    std::optional<std::string> next();

    // The next `count` fields decoded, as next() gives them one by one, but converted together in one
    // pass; fails when any of them is missing or is not one the program could have written, saying
    // which.
    Expected<std::vector<std::string>, ReadError> nextFields(size_t count);

    // The same, each field going straight into its place: `into[i]` gets the i-th field. Nothing is
    // changed when the read fails.
    Expected<void, ReadError> readFields(std::span<std::string* const> into);

    // Whole records: record r holds exactly recordSizes[r] fields and ends with a line end; `into` has a
    // place for every field, record after record. A record of another size, a last record without its
    // line end or a last quoted field that never closes fails the read, and nothing is changed.
    Expected<void, ReadError> readRecords(std::span<std::string* const> into, std::span<const size_t> recordSizes);

    // True when no byte follows what has been read (one more byte is looked for, no more).
    bool atEnd() { return !available(1); }

private:
    // How the last field read ended.
    enum class End { comma, lineEnd, fileEnd };
    bool appendRaw(std::string& out);  // nextRaw, appending the field to `out`
    Expected<void, ReadError> storeDecoded(std::string_view joined, std::span<std::string* const> into,
                                           std::span<const size_t> recordSizes);
    // At least `count` bytes from the current one on; reads from the source as needed.
    bool available(size_t count) { return m_size - m_pos >= count || fill(count); }
    bool fill(size_t count);
    char at(size_t ahead) const { return m_data[m_pos + ahead]; }
    enum class Follows { Separator, Text, TooFar };
    Follows whatFollows(size_t ahead);
    bool skipBlanks();
    End consumeSeparator();
    void skipByteOrderMark();
    static size_t firstFieldNotDecoded(std::string_view joined);

    TextEncoding m_encoding = TextEncoding::undecided;
    ByteSource* m_source = nullptr;
    bool m_sourceEnded = true;
    const char* m_data = nullptr;  // the bytes in memory, or the reader's own buffer
    size_t m_size = 0;
    size_t m_pos = 0;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    End m_end = End::fileEnd;   // how the last field ended
    bool m_unclosed = false;    // the last field was quoted and the file ended before its closing quote
    bool m_started = false;     // the first field has been looked for (and a byte-order mark skipped)
    bool m_byteOrderMark = false;
};

// A whole file's records read into a fresh T from `input` (bytes in memory or a ByteSource):
// `fieldPlaces(staged)` lists where each field goes, in file order, and `recordSizes` how many fields each
// record has. What follows the last record is not read; on failure nothing was stored anywhere but the
// discarded T.
template <typename T, typename Input, typename FieldPlaces>
Expected<T, ReadError> readWhole(Input&& input, FieldPlaces fieldPlaces, std::span<const size_t> recordSizes,
                                 TextEncoding encoding = TextEncoding::undecided)
{
    FieldReader reader(std::forward<Input>(input), encoding);
    T staged;
    const auto into = fieldPlaces(staged);
    if (const auto read = reader.readRecords(into, recordSizes); !read)
        return failure(read.error());
    return staged;
}

}  // namespace harmona
