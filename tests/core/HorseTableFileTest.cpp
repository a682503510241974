#include "FailingFileOps.h"
#include "HorseTableFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

const std::string emptyLine = "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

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
    ASSERT_TRUE(encoded.bytes.has_value());
    EXPECT_EQ(emptyLine.size(), 43u);
    EXPECT_EQ(encoded.bytes->size(), 3440u);
    EXPECT_EQ(*encoded.bytes, repeat(emptyLine, 80));
}

TEST(HorseTableFile, RecordBytesInShiftJis)
{
    HorseTable table;
    table.record(2) = sampleRecord();
    const auto bytes = *encodeHorseTable(table).bytes;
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
    const auto decoded = decodeHorseTable(*encodeHorseTable(table).bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, table);
}

TEST(HorseTableFile, ReadsFieldsNotLines)
{
    // All 1,120 fields bare and on one line, then extra fields that are ignored.
    std::string bytes;
    for (int i = 0; i < 1120; ++i)
        bytes += (i % 14 == 0 ? "name" + std::to_string(i / 14 + 1) : std::string()) + ",";
    bytes += "extra,extra\r\n";
    const auto decoded = decodeHorseTable(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->record(1)[HorseField::horseName], "name1");
    EXPECT_EQ(decoded->record(80)[HorseField::horseName], "name80");
    EXPECT_EQ(decoded->record(80)[HorseField::note], "");
}

TEST(HorseTableFile, FifteenFieldsShiftTheNextRecord)
{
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
    const auto message = saveHorseTable(path, table);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find("レコード 7 の「騎手」"), std::string::npos) << *message;
    EXPECT_NE(message->find("😀"), std::string::npos);
    EXPECT_EQ(TempDir::read(path), "old");
}

TEST(HorseTableFile, FailedSaveKeepsTheOldFileAndNamesIt)
{
    TempDir dir;
    const auto path = dir.file("horses.csv");
    TempDir::write(path, "old");
    HorseTable table;
    table.record(1) = sampleRecord();
    FailingFileOps ops(FailingFileOps::Step::Write, 3);
    const auto message = saveHorseTable(path, table, ops);
    ASSERT_TRUE(message.has_value());
    EXPECT_NE(message->find(path), std::string::npos);
    EXPECT_NE(message->find("ディスクの空き容量が足りません。"), std::string::npos);
    EXPECT_EQ(TempDir::read(path), "old");
    EXPECT_EQ(dir.entryCount(), 1u);

    EXPECT_EQ(saveHorseTable(path, table), std::nullopt);
    EXPECT_EQ(loadHorseTable(path), std::optional<HorseTable>(table));
}
