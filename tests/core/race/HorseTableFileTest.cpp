#include "core/text/Cp932.h"
#include "tests/support/DataFiles.h"
#include "tests/support/FailingFileOps.h"
#include "core/race/HorseTableFile.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

const std::string& emptyLine = emptyHorseLine;

HorseRecord sampleRecord()
{
    HorseRecord r;
    r.fields = {"ハルモナ", "山田太郎", "牝４", "480", "3.5", "53", "佐藤", "絶好", "◎", "○", "▲", "△", "－", "メモ"};
    return r;
}

}  // namespace

TEST(HorseTableFile, EmptyTableIs80LinesOf14EmptyQuotedFields)
{
    const auto encoded = encodeHorseTable(HorseTable{});
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(emptyLine.size(), 43u);
    EXPECT_EQ(encoded->size(), 3440u);
    EXPECT_EQ(*encoded, repeat(emptyLine, 80));
}

TEST(HorseTableFile, RecordBytesInShiftJis)
{
    HorseTable table;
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

// A table is 80 records of exactly 14 fields, each ended by a line end, counted by records: a file of
// another shape is refused and says where, whatever fields it has in all; a file cut anywhere names the
// first line it cuts or leaves out.
TEST(HorseTableFile, RefusesFilesOfAnotherShape)
{
    const std::string line13 = repeat("\"\",", 12) + "\"\"\r\n";
    const std::string line15 = repeat("\"\",", 14) + "\"\"\r\n";
    std::string oneLine;  // all 1,120 fields on one line
    for (int i = 0; i < 1120; ++i)
        oneLine += i + 1 < 1120 ? "x," : "x\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        ReadProblem problem;
        size_t record, fieldsFound;
    };
    const Case cases[] = {
        {"fifteen_fields_a_line", line15 + repeat(emptyLine, 79), ReadProblem::wrongFieldCount, 1, 15},
        {"thirteen_in_record_40", repeat(emptyLine, 39) + line13 + repeat(emptyLine, 40), ReadProblem::wrongFieldCount, 40, 13},
        {"all_on_one_line", oneLine, ReadProblem::wrongFieldCount, 1, 15},
        {"blank_lines", repeat("\r\n", 1200), ReadProblem::wrongFieldCount, 1, 1},
        {"english_prose", "It was a bright cold day in April, and the clocks were striking thirteen.\n",
         ReadProblem::wrongFieldCount, 1, 2},
        {"a_runner_list", "\"owner\",\"h2\",\"h3\"\r\n" + repeat(line13, 30), ReadProblem::wrongFieldCount, 1, 3},
        {"last_line_without_its_line_end", repeat(emptyLine, 79) + emptyLine.substr(0, 41), ReadProblem::cutShort, 80, 0},
        {"last_note_never_closes", repeat(emptyLine, 79) + repeat("\"\",", 13) + "\"the note, cut sh",
         ReadProblem::cutShort, 80, 0},
        {"cut_after_a_comma_of_record_79", repeat(emptyLine, 78) + repeat("\"\",", 5), ReadProblem::cutShort, 79, 0},
        {"cut_inside_a_field_of_record_41", repeat(emptyLine, 40) + "\"\",\"ab", ReadProblem::cutShort, 41, 0},
        {"cut_inside_a_bare_field_of_record_41", repeat(emptyLine, 40) + "\"\",ab", ReadProblem::cutShort, 41, 0},
        {"record_41_without_its_line_end", repeat(emptyLine, 40) + emptyLine.substr(0, 41), ReadProblem::cutShort, 41, 0},
        {"cut_after_record_40", repeat(emptyLine, 40), ReadProblem::linesMissing, 41, 0},
        {"cut_after_record_79", repeat(emptyLine, 79), ReadProblem::linesMissing, 80, 0},
        {"blanks_after_record_40", repeat(emptyLine, 40) + "  ", ReadProblem::linesMissing, 41, 0},
        {"empty", "", ReadProblem::linesMissing, 1, 0},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeHorseTable(c.bytes);
        ASSERT_FALSE(decoded.has_value()) << c.name;
        EXPECT_EQ(decoded.error().problem, c.problem) << c.name;
        EXPECT_EQ(decoded.error().record, c.record) << c.name;
        if (c.problem == ReadProblem::wrongFieldCount) {
            EXPECT_EQ(decoded.error().fieldsFound, c.fieldsFound) << c.name;
        }
    }
}

// Any line end ends a record, and nothing after the 80th record is read.
TEST(HorseTableFile, TakesEveryLineEndAndStopsAfterTheLastRecord)
{
    std::string lf = repeat(emptyLine, 80);
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.replace(at, 2, "\n");
    EXPECT_EQ(*decodeHorseTable(lf), HorseTable{});
    EXPECT_EQ(*decodeHorseTable(repeat(emptyLine, 80) + "more,than,a,table"), HorseTable{});
}

// A UTF-8 file, as today's spreadsheets save one, is read as UTF-8 (with or without a byte-order mark)
// when every character is one a box holds, the look-alikes as the boxes take them; else it is refused,
// naming the record, the field and the character.
TEST(HorseTableFile, ReadsUtf8FilesOrSaysWhatNoBoxHolds)
{
    HorseTable table;
    table.record(1) = sampleRecord();
    table.record(80)[HorseField::note] = "最後の備考";
    const std::string text = *fromCp932(*encodeHorseTable(table));  // the same table, in UTF-8
    for (const std::string& utf8 : {text, "\xEF\xBB\xBF" + text}) {
        const auto decoded = decodeHorseTable(utf8);
        ASSERT_TRUE(decoded.has_value()) << static_cast<int>(decoded.error().problem);
        EXPECT_EQ(*decoded, table);
    }

    std::string wave = text;
    wave.replace(wave.find("ハルモナ"), std::string("ハルモナ").size(), "ハル〜");
    EXPECT_EQ(decodeHorseTable(wave)->record(1)[HorseField::horseName], "ハル～");

    std::string emoji = text;
    emoji.replace(emoji.find("最後の備考"), std::string("最後").size(), "😀");
    const auto refused = decodeHorseTable(emoji);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().problem, ReadProblem::utf8NotHeld);
    EXPECT_EQ(refused.error().record, 80u);
    EXPECT_EQ(refused.error().fieldInRecord, 14u);
    EXPECT_EQ(refused.error().character, "😀");
}

// A table the program saved never comes back changed, even where its Shift_JIS is well-formed UTF-8:
// read as saved when the UTF-8 reading could not be a box's text (no Japanese in it: half-width kana pair up
// into "α"; a character no box holds), else both readings are handed back, the Shift_JIS one as saved.
TEST(HorseTableFile, ASavedTableNeverComesBackChanged)
{
    const struct {
        std::string name, utf8Reading;  // the second empty when the table is read at once
    } cases[] = {
        {"ﾎｱ", ""},      // "α" in UTF-8
        {"篝選", ""},    // "⾑I" in UTF-8: a radical no box holds
        {"谺掀", "欝v"},  // both could be meant
        {"ｱ谺掀", ""},   // not UTF-8 at all
    };
    for (const auto& c : cases) {
        HorseTable table;
        table.record(3)[HorseField::horseName] = c.name;
        const auto bytes = *encodeHorseTable(table);
        const auto decoded = decodeHorseTable(bytes);
        if (c.utf8Reading.empty()) {
            ASSERT_TRUE(decoded.has_value()) << c.name;
            EXPECT_EQ(*decoded, table) << c.name;
            continue;
        }
        ASSERT_FALSE(decoded.has_value()) << c.name;
        EXPECT_EQ(decoded.error().problem, ReadProblem::twoReadings);
        EXPECT_EQ(decoded.error().record, 3u);
        EXPECT_EQ(decoded.error().fieldInRecord, 1u);
        EXPECT_EQ(decoded.error().shiftJisText, c.name);
        EXPECT_EQ(decoded.error().utf8Text, c.utf8Reading);
        EXPECT_EQ(*decodeHorseTable(bytes, TextEncoding::shiftJis), table);
        EXPECT_EQ(decodeHorseTable(bytes, TextEncoding::utf8)->record(3)[HorseField::horseName], c.utf8Reading);
    }
}

// A UTF-8 table with a character no box holds beside its Japanese may also be well-formed Shift_JIS,
// every field then garbage ("馬" reads "鬥ｬ"): it is never read so without a word. The user is asked, and
// as UTF-8 the table is refused, naming the character.
TEST(HorseTableFile, AUtf8TableWithAForeignCharacterIsAskedAboutNotReadAsGarbage)
{
    std::string utf8;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        const std::string name = n <= 10 ? "馬" + std::to_string(n) + "-1" : n == 11 ? "Mädchen" : "";
        utf8 += "\"" + name + "\"";
        for (int f = 1; f < HorseRecord::FieldCount; ++f)
            utf8 += ",\"\"";
        utf8 += "\r\n";
    }
    const auto asked = decodeHorseTable(utf8);
    ASSERT_FALSE(asked.has_value());
    EXPECT_EQ(asked.error().problem, ReadProblem::twoReadings);
    EXPECT_EQ(asked.error().record, 1u);
    EXPECT_EQ(asked.error().shiftJisText, "鬥ｬ1-1");
    EXPECT_EQ(asked.error().utf8Text, "馬1-1");

    const auto refused = decodeHorseTable(utf8, TextEncoding::utf8);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().problem, ReadProblem::utf8NotHeld);
    EXPECT_EQ(refused.error().record, 11u);
    EXPECT_EQ(refused.error().fieldInRecord, 1u);
    EXPECT_EQ(refused.error().character, "ä");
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
    const auto* bad = std::get_if<BadField>(&saved.error());
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->record, 7);
    EXPECT_EQ(bad->field, HorseField::jockey);
    EXPECT_EQ(bad->problem, BadField::Problem::notKept);
    EXPECT_EQ(bad->character, "😀");
    EXPECT_EQ(TempDir::read(path), "old");
}

// Text that is not UTF-8 cannot come from a box, but a save of it from core is refused like any text the
// file cannot hold, naming the record and field, and nothing is written.
TEST(HorseTableFile, SaveRefusesMalformedText)
{
    TempDir dir;
    TempDir::write(dir.file("t.csv"), "old");
    HorseTable table;
    table.record(12)[HorseField::note] = "ok\xFF";
    const auto saved = saveHorseTable(dir.file("t.csv"), table);
    ASSERT_FALSE(saved.has_value());
    const auto& bad = std::get<BadField>(saved.error());
    EXPECT_EQ(bad.record, 12);
    EXPECT_EQ(bad.field, HorseField::note);
    EXPECT_EQ(TempDir::read(dir.file("t.csv")), "old");
}

TEST(HorseTableFile, FailedSaveKeepsTheOldFileAndNamesIt)
{
    TempDir dir;
    const auto path = dir.file("horses.csv");
    TempDir::write(path, "old");
    HorseTable table;
    table.record(1) = sampleRecord();
    FailingFileOps ops(FailingFileOps::Step::Write, 3);
    const auto saved = saveHorseTable(path, table, ops);
    ASSERT_FALSE(saved.has_value());
    const auto* file = std::get_if<FileError>(&saved.error());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->path, path);
    EXPECT_EQ(file->errorNumber, ENOSPC);
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_EQ(dir.entryCount(), 1u);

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
        for (size_t i = 0; i < size; ++i, ++given)
            buffer[i] = given < m_head.size() ? m_head[given] : m_pattern[(given - m_head.size()) % m_pattern.size()];
        return size;
    }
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
    const std::string quotedMax = "\"" + repeat("\x82\xa0", MaxFieldCharacters) + "\",";  // a first field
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
        {"largest_field_then_endless_junk", quotedMax + table.substr(3), "\xff", true},
        {"a_field_one_byte_too_long", "\"" + std::string(MaxFieldBytes + 1, 'x') + "\"," + table, "", false},
    };
    for (const auto& c : cases) {
        EndlessSource source(c.head, c.pattern.empty() ? std::string(",") : c.pattern);
        EXPECT_EQ(decodeHorseTable(source).has_value(), c.loads) << c.name;
        EXPECT_LT(source.given, c.head.size() + 2 * MaxFieldBytes + 256 * 1024) << c.name;
    }
}

// A field the program could not have written is not a table: a control character no box can show, or
// more characters than a box holds. Tab, CR and LF inside a quoted field are text.
TEST(HorseTableFile, RefusesFieldsNoBoxCanHold)
{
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
    table.record(80)[HorseField::note] = std::string(MaxFieldCharacters, '"');
    ASSERT_TRUE(saveHorseTable(dir.file("t.csv"), table));
    EXPECT_EQ(*loadHorseTable(dir.file("t.csv")), table);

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
    EXPECT_FALSE(loadHorseTable(dir.path()).has_value());
    for (const std::string& path : notRegularFiles(dir))
        EXPECT_FALSE(loadHorseTable(path).has_value()) << path;
}

TEST(HorseTableFile, FailedSaveTellsWhetherThereWasAnOldFile)
{
    TempDir dir;
    HorseTable table;
    FailingFileOps ops(FailingFileOps::Step::Rename);
    const auto fresh = saveHorseTable(dir.file("new.csv"), table, ops);
    ASSERT_FALSE(fresh.has_value());
    EXPECT_FALSE(std::get<FileError>(fresh.error()).oldFileKept);
    TempDir::write(dir.file("old.csv"), "old");
    const auto replacing = saveHorseTable(dir.file("old.csv"), table, ops);
    ASSERT_FALSE(replacing.has_value());
    EXPECT_TRUE(std::get<FileError>(replacing.error()).oldFileKept);
}
