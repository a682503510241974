/*
 * Checks how the race card and results tables are put together from the slots, and how a table is
 * written to a file. Assembly wraps the rows in a caption and a header, and escapes the caption
 * and the final three furlongs as it escapes the cells. Before a write, tableFileTarget classes
 * whatever already sits at the name. writeTableFile converts the text to Shift_JIS and refuses bad
 * names, unencodable text and failed file steps, leaving the earlier file as it was.
 */
#include "tests/support/FailingFileOps.h"
#include "core/race/Registration.h"
#include "core/race/TableFile.h"
#include "tests/support/DataFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace harmona;
using namespace harmona::testing_support;

TEST(TableFile, RaceCardWithoutRunners)
{
    // With no runners, only the caption row and the ten-column header appear between the table
    // tags.
    EXPECT_EQ(assembleRaceCard("レースA", RaceSlots{}),
              "<TABLE  border=2>\r\n"
              "<TR><TH colspan=10>レースA</TR>\r\n"
              "<TR>\r\n"
              "<TH>馬番<TH>馬名<TH>予想<TH>性齢<TH>馬体重\r\n"
              "<TH>斤量<TH>騎手<TH>単勝<TH>状態<TH>馬主名</TR>\r\n"
              "</TABLE>\r\n");
}

TEST(TableFile, ResultsRowsInSlotOrderWithoutGaps)
{
    // The slots are filled out of order, 3, 17 and then 1, to show that the output follows the
    // slot number.
    RaceSlots slots;
    auto runner = [](const char* name) {
        RegisteredRunner r{RegisteredRunner::Row::result, {}};
        r.values.record[HorseField::horseName] = name;
        return r;
    };
    slots.setName(3, "C");
    slots.setRunner(3, runner("C"));
    slots.setName(17, "Q");  // hidden by the twelve-runner layout, written all the same
    slots.setRunner(17, runner("Q"));
    slots.setName(1, "A");
    slots.setRunner(1, runner("A"));
    // An empty final three furlongs still writes "3F " with its space. Empty slots give no row at
    // all, so the rows run 1, 3, 17 with no gaps.
    EXPECT_EQ(assembleResults("レースA結果", "", slots),
              "<TABLE  border=2>\r\n"
              "<TR><TH colspan=10>レースA結果<TABLE border=0 align=right>\r\n"
              "<TR><TD>3F </TR>\r\n"
              "</TABLE>\r\n"
              "<TR>\r\n"
              "<TH>着順<TH>馬名<TH>性齢<TH>馬体重\r\n"
              "<TH>騎手<TH>斤量<TH>単勝<TH>着差<TH>馬主名<TH>ポイント</TR>\r\n"
              + buildResultRow(slots.runner(1)->values, 1) + buildResultRow(slots.runner(3)->values, 3) +
                  buildResultRow(slots.runner(17)->values, 17) +
              "</TABLE>\r\n");
}

TEST(TableFile, TheCaptionAndTheFinalThreeFurlongsAreEscaped)
{
    const std::string card = assembleRaceCard("<b>A&B</b>", RaceSlots{});
    EXPECT_NE(card.find("<TH colspan=10>&lt;b&gt;A&amp;B&lt;/b&gt;</TR>"), std::string::npos) << card;
    const std::string results = assembleResults("R<結果", "35.1<", RaceSlots{});
    EXPECT_NE(results.find("<TH colspan=10>R&lt;結果<TABLE"), std::string::npos) << results;
    EXPECT_NE(results.find("<TR><TD>3F 35.1&lt;</TR>"), std::string::npos) << results;
}

// CHANGE replaces without a word only a table file the program wrote: a file that begins as its tables
// begin. Anything else of that name is another file; a name with nothing under it, or a folder, is not.
TEST(TableFile, TellsATableFileFromAnotherFile)
{
    TempDir dir;
    // The file begins exactly as assembled tables begin, with the two spaces before border, so it
    // counts as a table the program wrote.
    TempDir::write(dir.file("old race"), "<TABLE  border=2>\r\n<TR>...");
    TempDir::write(dir.file("horses.csv"), "\"\",\"\"\r\n");
    // A file shorter than that beginning is another file, even though it starts the same way.
    TempDir::write(dir.file("short"), "<TABLE");
    std::filesystem::create_directory(fsPath(dir.file("folder")));
    const std::pair<const char*, TableFileTarget> cases[] = {
        {"old race", TableFileTarget::programTable}, {"horses.csv", TableFileTarget::otherFile},
        {"short", TableFileTarget::otherFile},       {"missing", TableFileTarget::nothing},
        {"folder", TableFileTarget::nothing},         {"../x", TableFileTarget::nothing},
    };
    for (const auto& [name, target] : cases)
        EXPECT_EQ(tableFileTarget(dir.path(), name), target) << name;
}

TEST(TableFile, WritesShiftJisIntoTheFolderOrRefuses)
{
    TempDir dir;
    EXPECT_TRUE(writeTableFile(dir.path(), "レース", "<TH>馬番\r\n"));
    // The bytes on disk are the Shift_JIS conversion, not the UTF-8 text that was passed in.
    EXPECT_EQ(TempDir::read(dir.file("レース")), "<TH>\x94\x6e\x94\xd4\r\n");

    const auto slash = writeTableFile(dir.path(), "../escape", "x");
    ASSERT_FALSE(slash.has_value());
    EXPECT_EQ(slash.error().problem, TableFileError::Problem::nameNotBare);
    for (const char* dots : {".", ".."})
        EXPECT_EQ(writeTableFile(dir.path(), dots, "x").error().problem, TableFileError::Problem::nameIsFolder) << dots;
    EXPECT_EQ(writeTableFile(dir.path(), "二\n行", "x").error().problem, TableFileError::Problem::nameHasControl);
    // A name of 87 characters is refused as too long.
    EXPECT_EQ(writeTableFile(dir.path(), repeat("馬", 85) + "結果", "x").error().problem,
              TableFileError::Problem::nameTooLong);

    const auto unencodable = writeTableFile(dir.path(), "レース", "😀");
    ASSERT_FALSE(unencodable.has_value());
    EXPECT_EQ(unencodable.error().problem, TableFileError::Problem::characterNotKept);
    // The error names the first character that Shift_JIS cannot hold.
    EXPECT_EQ(unencodable.error().character, "😀");
    const auto malformed = writeTableFile(dir.path(), "レース", "\xE3\x83");  // not UTF-8: written nowhere
    ASSERT_FALSE(malformed.has_value());
    // A cut-off UTF-8 sequence is refused, and the error holds its first byte.
    EXPECT_EQ(malformed.error().character, "\xE3");
    // Neither refused write touched the file written earlier.
    EXPECT_EQ(TempDir::read(dir.file("レース")), "<TH>\x94\x6e\x94\xd4\r\n");

    FailingFileOps ops(FailingFileOps::Step::Rename);
    const auto failed = writeTableFile(dir.path(), "レース", "new", ops);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().problem, TableFileError::Problem::writeFailed);
    // The failure names the file it was writing.
    EXPECT_EQ(failed.error().file.path, dir.file("レース"));
    EXPECT_EQ(TempDir::read(dir.file("レース")), "<TH>\x94\x6e\x94\xd4\r\n");
    // Only the original file remains in the folder; the failed write left no other entry behind.
    EXPECT_EQ(dir.entryCount(), 1u);
}
