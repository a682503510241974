/*
 * Covers the horse table file: 80 records of 14 fields, written as quoted, comma-separated code
 * page 932 text with CRLF line ends. Encoding and decoding are tested as functions over bytes or a
 * ByteSource, and saving and loading through the atomic writer, so text the code page cannot hold,
 * or longer than a box, is refused before anything is written. Decoding counts fields rather than
 * lines, stops after the last field it needs, and refuses input that is short, undecodable, holds
 * control characters or never ends.
 */
#include "core/Cp932.h"
#include "tests/support/DataFiles.h"
#include "tests/support/FailingFileOps.h"
#include "core/HorseTableFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// An empty line is 14 empty quoted fields, 13 commas and CRLF: 28 + 13 + 2 = 43 bytes.
const std::string& emptyLine = emptyHorseLine;

HorseRecord sampleRecord()
{
    HorseRecord r;
    // One value for each of the 14 fields, in file order, so the expected line can be written out
    // byte by byte.
    r.fields = {"ハルモナ", "山田太郎", "牝４", "480", "3.5", "53", "佐藤", "絶好", "◎", "○", "▲", "△", "－", "メモ"};
    return r;
}

}  // namespace

TEST(HorseTableFile, EmptyTableIs80LinesOf14EmptyQuotedFields)
{
    const auto encoded = encodeHorseTable(HorseTable{});
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(emptyLine.size(), 43u);
    // 80 lines of 43 bytes give 3440 bytes.
    EXPECT_EQ(encoded->size(), 3440u);
    EXPECT_EQ(*encoded, repeat(emptyLine, 80));
}

TEST(HorseTableFile, RecordBytesInShiftJis)
{
    HorseTable table;
    // Records are numbered from 1, so record 2 is the second line.
    table.record(2) = sampleRecord();
    const auto bytes = *encodeHorseTable(table);
    const std::string line2 =
        "\"\x83\x6e\x83\x8b\x83\x82\x83\x69\",\"\x8e\x52\x93\x63\x91\xbe\x98\x59\",\"\x96\xc4\x82\x53\","
        "\"480\",\"3.5\",\"53\",\"\x8d\xb2\x93\xa1\",\"\x90\xe2\x8d\x44\",\"\x81\x9d\",\"\x81\x9b\","
        "\"\x81\xa3\",\"\x81\xa2\",\"\x81\x7c\",\"\x83\x81\x83\x82\"\r\n";
    EXPECT_EQ(bytes, emptyLine + line2 + repeat(emptyLine, 78));
}

TEST(HorseTableFile, RoundTripsAwkwardText)
{
    HorseTable table;
    table.record(1) = sampleRecord();
    // Blanks at both ends, a comma, a CRLF inside a field and quotes must all survive encoding and
    // decoding unchanged.
    table.record(40)[HorseField::horseName] = " 前後に空白 ";
    table.record(40)[HorseField::ownerName] = "a,b";
    table.record(40)[HorseField::note] = "二行\r\nの備考";
    table.record(80)[HorseField::jockey] = "\"引用\"";
    table.record(80)[HorseField::condition] = " //";
    table.record(80)[HorseField::mark5] = "\"";
    const auto decoded = decodeHorseTable(*encodeHorseTable(table));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, table);
}

TEST(HorseTableFile, ReadsFieldsNotLines)
{
    // All 1,120 fields bare and on one line, then extra fields that are ignored.
    std::string bytes;
    for (int i = 0; i < 1120; ++i)
        bytes += (i % 14 == 0 ? "name" + std::to_string(i / 14 + 1) : std::string()) + ",";
    // Fields after the 1,120th are never assigned.
    bytes += "extra,extra\r\n";
    const auto decoded = decodeHorseTable(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->record(1)[HorseField::horseName], "name1");
    EXPECT_EQ(decoded->record(80)[HorseField::horseName], "name80");
    EXPECT_EQ(decoded->record(80)[HorseField::note], "");
}

TEST(HorseTableFile, FifteenFieldsShiftTheNextRecord)
{
    // The 15th field on the first line becomes the first field of record 2, so the last line's
    // final field is the one left over and ignored.
    std::string bytes = "\"a\"" + repeat(",\"\"", 13) + ",\"spill\"\r\n" + repeat(emptyLine, 79);
    const auto decoded = decodeHorseTable(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->record(2)[HorseField::horseName], "spill");
}

TEST(HorseTableFile, RefusesShortAndUndecodableFiles)
{
    const std::string full = repeat(emptyLine, 80);
    const std::string cases[] = {
        "",
        repeat(emptyLine, 79),
        full.substr(0, full.size() - 4),  // the last record cut short
        repeat(emptyLine, 79) + "\"\x82\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(decodeHorseTable(bytes).has_value()) << bytes.size();
}

TEST(HorseTableFile, SaveRefusesTextShiftJisCannotHoldAndWritesNothing)
{
    TempDir dir;
    const auto path = dir.file("horses.csv");
    TempDir::write(path, "old");
    HorseTable table;
    table.record(7)[HorseField::jockey] = "騎手😀";
    const auto saved = saveHorseTable(path, table);
    ASSERT_FALSE(saved.has_value());
    // Save errors are a variant: BadField for content, FileError for the file system.
    const auto* bad = std::get_if<BadField>(&saved.error());
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->record, 7);
    EXPECT_EQ(bad->field, HorseField::jockey);
    EXPECT_EQ(bad->problem, BadField::Problem::notKept);
    EXPECT_EQ(bad->character, "😀");
    // The field was refused before writing, so the old file is untouched.
    EXPECT_EQ(TempDir::read(path), "old");
}

TEST(HorseTableFile, FailedSaveKeepsTheOldFileAndNamesIt)
{
    TempDir dir;
    const auto path = dir.file("horses.csv");
    TempDir::write(path, "old");
    HorseTable table;
    table.record(1) = sampleRecord();
    // The third write call fails.
    FailingFileOps ops(FailingFileOps::Step::Write, 3);
    const auto saved = saveHorseTable(path, table, ops);
    ASSERT_FALSE(saved.has_value());
    const auto* file = std::get_if<FileError>(&saved.error());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->path, path);
    EXPECT_EQ(file->errorNumber, ENOSPC);
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_EQ(dir.entryCount(), 1u);

    // After the failure the same table saves with the real system calls and loads back equal.
    EXPECT_TRUE(saveHorseTable(path, table));
    EXPECT_EQ(*loadHorseTable(path), table);
}

namespace {

// A source that repeats a pattern without end, counting what it gave: /dev/zero, a FIFO that keeps
// talking, or a gigabyte file, without making one.
class EndlessSource : public ByteSource {
public:
    EndlessSource(std::string head, std::string pattern) : m_head(std::move(head)), m_pattern(std::move(pattern)) {}
    std::optional<size_t> read(char* buffer, size_t size) override
    {
        // The head comes first, then the pattern repeats by absolute position: head "ab" and
        // pattern "xy" give a, b, x, y, x and so on.
        for (size_t i = 0; i < size; ++i, ++given)
            buffer[i] = given < m_head.size() ? m_head[given] : m_pattern[(given - m_head.size()) % m_pattern.size()];
        // The whole buffer is always filled, so this source never reports an end.
        return size;
    }
    // Counts every byte handed out, to bound how far the decoder read.
    size_t given = 0;

private:
    std::string m_head, m_pattern;
};

}  // namespace

// Whatever a source holds, the reader answers after a bounded number of bytes: a table loads without
// reading what follows its last field, and endless or oversized content is not a table.
TEST(HorseTableFile, ReadsNoFurtherThanItNeeds)
{
    const std::string table = repeat(emptyLine, 80);
    // The longest field of two-byte characters; put before a table it shifts every field by one,
    // so the table's last field is the one left unread.
    const std::string quotedMax = "\"" + repeat("\x82\xa0", MaxFieldCharacters) + "\",";
    struct Case {
        const char* name;
        std::string head, pattern;
        bool loads;
    };
    const Case cases[] = {
        {"table_then_endless_junk", table, "\xff\x82junk", true},
        {"zeros", "", std::string(1, '\0'), false},
        {"blanks", "", " ", false},
        {"one_open_quoted_field", "\"", "x", false},
        {"one_endless_bare_field", "", "x", false},
        {"quote_then_endless_blanks", "\"a\"", " ", false},
        {"largest_field_then_endless_junk", quotedMax + table, "\xff", true},
        {"a_field_one_byte_too_long", "\"" + std::string(MaxFieldBytes + 1, 'x') + "\"," + table, "", false},
    };
    for (const auto& c : cases) {
        // An empty pattern would make the modulo divide by zero, so "," takes its place.
        EndlessSource source(c.head, c.pattern.empty() ? std::string(",") : c.pattern);
        EXPECT_EQ(decodeHorseTable(source).has_value(), c.loads) << c.name;
        // The bound allows the head, two largest fields and 256 KiB of read-ahead; a reader that
        // ran on through the endless input would pass it.
        EXPECT_LT(source.given, c.head.size() + 2 * MaxFieldBytes + 256 * 1024) << c.name;
    }
}

// A field the program could not have written is not a table: a control character no box can show, or
// more characters than a box holds. Tab, CR and LF inside a quoted field are text.
TEST(HorseTableFile, RefusesFieldsNoBoxCanHold)
{
    // 79 empty lines and 13 empty fields, so each case's field is the 1,120th and last.
    const std::string rest = repeat(emptyLine, 79) + repeat("\"\",", 13);
    struct Case {
        const char* name;
        std::string field;
        bool loads;
    };
    const Case cases[] = {
        {"nul", std::string("\"A\0B\"", 5), false},
        {"escape", "\"A\x1b\"", false},
        {"delete", "\"A\x7f\"", false},
        {"tab_cr_lf", "\"A\tB\r\nC\"", true},
        {"largest_double_byte_field", "\"" + repeat("\x82\xa0", MaxFieldCharacters) + "\"", true},
        {"largest_single_byte_field", "\"" + std::string(MaxFieldCharacters, 'x') + "\"", true},
        {"one_character_too_many", "\"" + std::string(MaxFieldCharacters + 1, 'x') + "\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeHorseTable(rest + c.field + "\r\n").has_value(), c.loads) << c.name;
}

// Whatever the boxes hold saves and loads again: the longest field, and fields that stand for
// nothing but quotes.
TEST(HorseTableFile, TheLongestFieldsSaveAndLoadBack)
{
    TempDir dir;
    HorseTable table;
    table.record(1)[HorseField::horseName] = repeat("あ", MaxFieldCharacters);
    // A field made only of quotes, at the length limit, must load back as it was.
    table.record(80)[HorseField::note] = std::string(MaxFieldCharacters, '"');
    ASSERT_TRUE(saveHorseTable(dir.file("t.csv"), table));
    EXPECT_EQ(*loadHorseTable(dir.file("t.csv")), table);

    // One character over the limit: the save is refused as tooLong, naming the record and the
    // field.
    table.record(2)[HorseField::ownerName] = std::string(MaxFieldCharacters + 1, 'x');
    const auto saved = saveHorseTable(dir.file("t.csv"), table);
    ASSERT_FALSE(saved.has_value());
    const auto* bad = std::get_if<BadField>(&saved.error());
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->record, 2);
    EXPECT_EQ(bad->field, HorseField::ownerName);
    EXPECT_EQ(bad->problem, BadField::Problem::tooLong);
}

TEST(HorseTableFile, LoadsOnlyRegularFiles)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    // A FIFO would block and /dev/zero never ends; both are refused as non-regular, like the
    // folder.
    for (const std::string& path : {dir.file("pipe"), std::string("/dev/zero"), dir.path()})
        EXPECT_FALSE(loadHorseTable(path).has_value()) << path;
}

TEST(HorseTableFile, FailedSaveTellsWhetherThereWasAnOldFile)
{
    TempDir dir;
    HorseTable table;
    // Rename is the last step, so the temporary file is complete and only putting it in place
    // fails.
    FailingFileOps ops(FailingFileOps::Step::Rename);
    const auto fresh = saveHorseTable(dir.file("new.csv"), table, ops);
    ASSERT_FALSE(fresh.has_value());
    EXPECT_FALSE(std::get<FileError>(fresh.error()).oldFileKept);
    TempDir::write(dir.file("old.csv"), "old");
    const auto replacing = saveHorseTable(dir.file("old.csv"), table, ops);
    ASSERT_FALSE(replacing.has_value());
    // The same failure reports the old file kept only when one existed.
    EXPECT_TRUE(std::get<FileError>(replacing.error()).oldFileKept);
}
