#include "core/files/FieldReader.h"
#include "core/files/FieldWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using harmona::FieldReader;
using harmona::FieldWriter;

namespace {

// Every field the reader finds before the end of the input.
std::vector<std::string> readAll(const std::string& bytes)
{
    FieldReader reader(bytes);
    std::vector<std::string> fields;
    while (auto f = reader.nextRaw())
        fields.push_back(*f);
    return fields;
}

struct ReaderCase {
    const char* name;
    std::string input;
    std::vector<std::string> fields;
};

class FieldReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(FieldReaderCases, ReadsFields)
{
    EXPECT_EQ(readAll(GetParam().input), GetParam().fields) << GetParam().name;
}

const ReaderCase readerCases[] = {
    {"quoted_fields_on_lines", "\"a\",\"b\"\r\n\"c\"\r\n", {"a", "b", "c"}},
    {"quoted_keeps_commas_blanks_line_ends", "\"x, y\",\" z \",\"1\r\n2\"\r\n", {"x, y", " z ", "1\r\n2"}},
    {"empty_quoted_fields", "\"\",\"\"\r\n", {"", ""}},
    {"bare_fields_lose_outer_blanks", "  ab c  ,d\r\n", {"ab c", "d"}},
    {"two_commas_give_an_empty_field", "a,,b\r\n", {"a", "", "b"}},
    {"comma_before_line_end_gives_empty_field", "a,\r\nb\r\n", {"a", "", "b"}},
    {"empty_line_is_one_empty_field", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    {"lone_lf_and_lone_cr_end_fields", "a\nb\rc\r\n", {"a", "b", "c"}},
    {"tab_is_not_a_blank", "\ta\t,\"b\"\r\n", {"\ta\t", "b"}},
    {"blanks_around_quoted_field", "  \"a\"  ,\"b\"\r\n", {"a", "b"}},
    {"last_bare_field_without_line_end", "a,bc", {"a", "bc"}},
    {"last_quoted_field_without_line_end", "\"a\",\"bc\"", {"a", "bc"}},
    {"unclosed_quote_runs_to_end", "\"a\",\"b,c\r\n", {"a", "b,c\r\n"}},
    {"doubled_quote_is_one_quote", "\"say \"\"hi\"\"\",\"\"\"\"\r\n", {"say \"hi\"", "\""}},
    {"lone_inner_quote_is_kept", "\"12\"3\",\"x\"\r\n", {"12\"3", "x"}},
    {"records_spread_over_lines", "\"a\",\"b\",\"c\"\r\n\"d\"\r\n", {"a", "b", "c", "d"}},
    {"nothing_but_blanks", "   ", {}},
    {"empty_input", "", {}},
    {"shift_jis_bytes_untouched", "\"\x83\x5c\",\x95\x5c\r\n", {"\x83\x5c", "\x95\x5c"}},
};

INSTANTIATE_TEST_SUITE_P(Table, FieldReaderCases, testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldReader, DecodesShiftJisAndRefusesInvalidBytes)
{
    FieldReader reader("\"\x83\x6E\x83\x8B\",\"\x81\"\r\n");  // ハル, then a cut double-byte character
    EXPECT_EQ(reader.next(), std::optional<std::string>("ハル"));
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(FieldWriter, WritesQuotedFieldsAndDoublesQuotes)
{
    FieldWriter writer;
    ASSERT_TRUE(writer.writeRecord(std::vector<std::string>{"", "a,b", "say \"hi\"", "◎"}));
    EXPECT_EQ(*writer.bytes(), "\"\",\"a,b\",\"say \"\"hi\"\"\",\"\x81\x9d\"\r\n");
}

TEST(FieldWriter, RefusesTextShiftJisCannotHoldAndWritesNothing)
{
    FieldWriter writer;
    const auto written = writer.writeRecord(std::vector<std::string>{"ok", "emoji 😀"});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), 1u);
    EXPECT_EQ(*writer.bytes(), "");
}

TEST(FieldWriterAndReader, RoundTripAwkwardFields)
{
    const std::vector<std::string> fields = {
        "", " lead", "trail ", "a,b", "line\r\nbreak", "lf\nonly", "\"", "\"\"", "x\",y", "\"quoted\"",
        "end\"", "◎○▲△－", "１２３～", "  ", ",", "\r\n",
    };
    FieldWriter writer;
    ASSERT_TRUE(writer.writeRecord(fields));
    const std::string bytes = *writer.bytes();
    FieldReader reader(bytes);
    for (const auto& expected : fields)
        EXPECT_EQ(reader.next(), std::optional<std::string>(expected));
    EXPECT_EQ(reader.next(), std::nullopt);
}

}  // namespace

// Whether fields are Shift_JIS or UTF-8: bytes that are only one are that one, and a byte-order mark
// makes them UTF-8. Bytes that are both are Shift_JIS where the UTF-8 reading cannot be a box's text (a
// character no box holds, or no Japanese: half-width kana pair up into α or ч); otherwise both readings
// come back, from the first field in which they differ, for the user to choose between, and a reader
// told the encoding reads so.
TEST(FieldReader, TellsShiftJisFromUtf8OrHandsBackBothReadings)
{
    const struct {
        std::string bytes;
        std::vector<std::string> read;
    } cases[] = {
        {"\"ハルモナ\",\"山田\"", {"ハルモナ", "山田"}},             // UTF-8 only
        {"\"\x83\x6E\x83\x8B\x83\x82\x83\x69\"", {"ハルモナ"}},  // Shift_JIS only
        {"\xEF\xBB\xBF\"山田\"", {"山田"}},
        {"\"\xCE\xB1\"", {"ﾎｱ"}},        // α in UTF-8
        {"\"\xD1\x87\x58\"", {"ﾑⅤ"}},  // чX in UTF-8: what the program writes for ﾑⅤ
        {"\"plain, ASCII\"", {"plain, ASCII"}},
        {"\"\xE2\xBE\x91\x49\"", {"篝選"}},  // ⾑I in UTF-8: a radical no box holds
    };
    for (const auto& c : cases) {
        FieldReader reader(c.bytes);
        EXPECT_EQ(reader.nextFields(c.read.size()).value(), c.read) << c.bytes;
    }

    const std::string both = "\"ok\",\"\xE6\xAC\x9D\x76\",\"\xE6\xAC\x9D\x76\"\r\n";  // 谺掀 is 欝v in UTF-8
    FieldReader undecided(both);
    const auto refused = undecided.nextFields(3);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().problem, harmona::ReadProblem::twoReadings);
    EXPECT_EQ(refused.error().field, 2u);
    EXPECT_EQ(refused.error().shiftJisText, "谺掀");
    EXPECT_EQ(refused.error().utf8Text, "欝v");
    FieldReader asShiftJis(both, harmona::TextEncoding::shiftJis), asUtf8(both, harmona::TextEncoding::utf8);
    EXPECT_EQ(*asShiftJis.nextFields(3), (std::vector<std::string>{"ok", "谺掀", "谺掀"}));
    EXPECT_EQ(*asUtf8.nextFields(3), (std::vector<std::string>{"ok", "欝v", "欝v"}));
}
