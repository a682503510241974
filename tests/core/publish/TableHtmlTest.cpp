// The table of a table file, read from the very text CHANGE writes, and the forms it takes for the
// clipboard and a web page.
#include "core/race/Registration.h"
#include "core/race/TableFile.h"
#include "core/publish/TableHtml.h"

#include <gtest/gtest.h>

using namespace harmona;

namespace {

// The owner field holds an '&' so that escaping shows in the outputs. A margin is given only when
// asked for, and the time and points are the same for every runner.
EditorValues editorRow(const std::string& name, const std::string& margin = "")
{
    EditorValues v;
    v.record.fields = {name, "山田 & 子", "牝４", "480", "3.5", "53", "佐藤", "絶好", "◎", "○", "▲", "△", "－", ""};
    v.time = "1.34.6";
    v.points = "10";
    v.margin = margin;
    return v;
}

RaceSlots twoRunners(RegisteredRunner::Row row)
{
    RaceSlots slots;
    slots.setName(1, "ハルモナ");
    slots.setRunner(1, {row, editorRow("<b>ハルモナ</b>")});
    // Slot 2 has a name but no runner, so it yields no row. The second runner row in the table is
    // therefore slot 3.
    slots.setName(2, "手入力");  // a name without a row
    slots.setName(3, "ベータ");
    slots.setRunner(3, {row, editorRow("ベータ", "クビ")});
    return slots;
}

std::vector<std::string> texts(const std::vector<HtmlCell>& row)
{
    std::vector<std::string> out;
    for (const HtmlCell& c : row)
        out.push_back(c.text);
    return out;
}

}  // namespace

TEST(TableHtml, ReadsTheRaceCardAsItsFileHoldsIt)
{
    const auto table = parseTableText(assembleRaceCard("みなと<特別>", twoRunners(RegisteredRunner::Row::entry)));
    ASSERT_TRUE(table.has_value()) << table.error();
    EXPECT_EQ(table->border, 2);
    // The caption row's single cell spans all ten heading columns, as the colspan check below
    // confirms.
    ASSERT_EQ(table->rows.size(), 4u);  // caption, headings, two runners
    ASSERT_EQ(table->rows[0].size(), 1u);
    EXPECT_TRUE(table->rows[0][0].heading);
    EXPECT_EQ(table->rows[0][0].colspan, 10);
    EXPECT_EQ(table->rows[0][0].text, "みなと<特別>");
    EXPECT_EQ(texts(table->rows[1]),
              (std::vector<std::string>{"馬番", "馬名", "予想", "性齢", "馬体重", "斤量", "騎手", "単勝", "状態", "馬主名"}));
    // The five mark fields are joined into the single 予想 cell. Parsing gives back the raw
    // "<b>…</b>" as text, not markup.
    EXPECT_EQ(texts(table->rows[2]), (std::vector<std::string>{"1", "<b>ハルモナ</b>", "◎○▲△－", "牝４", "480", "53", "佐藤",
                                                             "3.5", "絶好", "山田 & 子"}));
    // The 馬番 cell is a heading cell. 性齢 is centred and 単勝 right-aligned.
    EXPECT_TRUE(table->rows[2][0].heading);
    EXPECT_EQ(table->rows[2][3].align, HtmlCell::Align::center);
    EXPECT_EQ(table->rows[2][7].align, HtmlCell::Align::right);
    EXPECT_EQ(table->rows[3][0].text, "3");
}

TEST(TableHtml, ReadsTheResultsWithTheFinalThreeFurlongsInTheCaption)
{
    const auto table = parseTableText(assembleResults("みなと特別結果", "35.2", twoRunners(RegisteredRunner::Row::result)));
    ASSERT_TRUE(table.has_value()) << table.error();
    const HtmlCell& caption = table->rows[0][0];
    EXPECT_EQ(caption.text, "みなと特別結果");
    ASSERT_EQ(caption.inner.size(), 1u);
    // The final three furlongs sit in a right-aligned table inside the caption cell, written as
    // "3F " followed by the time.
    EXPECT_EQ(caption.inner[0].align, HtmlCell::Align::right);
    EXPECT_EQ(caption.inner[0].rows[0][0].text, "3F 35.2");
    ASSERT_EQ(table->rows.size(), 4u);
    // Column 7 holds the time for the first runner and the margin for the next.
    EXPECT_EQ(table->rows[2][7].text, "1.34.6");  // the winner's time where the others have a margin
    EXPECT_EQ(table->rows[3][7].text, "クビ");
}

// The clipboard's HTML: the table alone, every tag closed, nothing a blog refuses, no cell that wraps,
// and the texts still escaped; the plain text a line a row, cells between tabs.
TEST(TableHtml, FragmentAndTextForTheClipboard)
{
    const auto table = *parseTableText(assembleResults("R結果", "35.2", twoRunners(RegisteredRunner::Row::result)));
    const std::string html = tableFragment(table);
    EXPECT_EQ(html.rfind("<table", 0), 0u);
    EXPECT_EQ(html.substr(html.size() - 8), "</table>");
    for (const char* refused : {"<html", "<head", "<body", "<meta", "<script", "<iframe", "<style", "<TD", "<TR"})
        EXPECT_EQ(html.find(refused), std::string::npos) << refused;
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t at = html.find(s); at != std::string::npos; at = html.find(s, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<td"), count("</td>"));
    EXPECT_EQ(count("<th"), count("</th>"));
    EXPECT_EQ(count("<tr>"), count("</tr>"));
    // There are two tables: the outer one and the caption's inner 3F table.
    EXPECT_EQ(count("<table"), 2u);
    // Every th and td carries white-space:nowrap exactly once, so no cell wraps.
    EXPECT_EQ(count("<td") + count("<th"), count("white-space:nowrap"));
    // The name's tag is written as escaped text, not as markup.
    EXPECT_NE(html.find("&lt;b&gt;ハルモナ&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(html.find("<th colspan=\"10\""), std::string::npos);
    // Making the fragment leaves the table unchanged: parsing the same text again gives an equal
    // table.
    EXPECT_EQ(*parseTableText(assembleResults("R結果", "35.2", twoRunners(RegisteredRunner::Row::result))), table);

    const std::string text = tableText(table);
    // The caption line is the caption text and the inner table's text joined by a space, followed
    // by nine tabs that fill the ten columns.
    EXPECT_EQ(text.substr(0, text.find('\n')), "R結果 3F 35.2\t\t\t\t\t\t\t\t\t");
    // A results row's fields come in this order, with the time in place of a margin for the winner
    // and the points last.
    EXPECT_NE(text.find("\n1\t<b>ハルモナ</b>\t牝４\t480\t佐藤\t53\t3.5\t1.34.6\t山田 & 子\t10\n"), std::string::npos) << text;
}

TEST(TableHtml, AWholeUtf8PageAroundTheTable)
{
    // With no runners the card still parses. The title's '&' is escaped in the page's title
    // element.
    const auto table = *parseTableText(assembleRaceCard("A&B", RaceSlots{}));
    const std::string page = tablePage(table, "A&B");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
    EXPECT_NE(page.find("<title>A&amp;B</title>"), std::string::npos);
    EXPECT_NE(page.find("<div style=\"overflow-x:auto;max-width:100%\">\n" + tableFragment(table)), std::string::npos);
}

// It reads the program's own markup only: anything else is refused, not guessed at.
TEST(TableHtml, RefusesWhatTheProgramDoesNotWrite)
{
    // The inputs are an empty text, an unclosed table, a script in a cell, text before the table,
    // a cell outside a row, two tables, and a border that is not a number.
    for (const char* other : {"", "<TABLE border=2>", "<TABLE><TR><TD>a<script>x</script></TABLE>", "text<TABLE></TABLE>",
                              "<TABLE><TD>no row</TABLE>", "<TABLE></TABLE><TABLE></TABLE>", "<TABLE border=x></TABLE>"})
        EXPECT_FALSE(parseTableText(other).has_value()) << other;
}

TEST(TablePage, ADayOfTablesOnOnePageEachUnderItsHeading)
{
    HtmlTable first, second;
    first.rows = {{HtmlCell{false, 1, HtmlCell::Align::none, "one", {}}}};
    second.rows = {{HtmlCell{false, 1, HtmlCell::Align::none, "two", {}}}};
    const std::string page = dayPage({{"11R <みなと特別>", &first}, {"12R", &second}}, "12月14日 中山 出走表");
    // The day page begins exactly like a single-table page with the same title, up to and
    // including "<body>\n", which is 7 characters.
    EXPECT_TRUE(page.starts_with(tablePage(first, "12月14日 中山 出走表").substr(0, page.find("<body>\n") + 7)));
    // The title becomes an h1. Each table gets an h2 with its heading escaped, then the same
    // overflow wrapper that tablePage uses.
    EXPECT_NE(page.find("<h1>12月14日 中山 出走表</h1>\n<h2>11R &lt;みなと特別&gt;</h2>\n<div style=\"overflow-x:auto;max-width:100%\">\n" +
                        tableFragment(first) + "\n</div>\n<h2>12R</h2>\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with(tableFragment(second) + "\n</div>\n</body>\n</html>\n"));
}

TEST(TablePage, ADayOfTablesOnTheClipboardEachUnderItsHeading)
{
    HtmlTable first, second;
    first.rows = {{HtmlCell{false, 1, HtmlCell::Align::none, "one", {}}}};
    second.rows = {{HtmlCell{false, 1, HtmlCell::Align::none, "two", {}}}};
    const std::vector<HeadedTable> day = {{"1R <新馬>", &first}, {"2R", &second}};
    // In the fragment, headings are escaped h2s with a newline after each table. In the text,
    // headings stay raw and nothing follows the last table's text.
    EXPECT_EQ(dayFragment(day), "<h2>1R &lt;新馬&gt;</h2>\n" + tableFragment(first) + "\n<h2>2R</h2>\n" + tableFragment(second) + "\n");
    EXPECT_EQ(dayText(day), "1R <新馬>\n" + tableText(first) + "\n2R\n" + tableText(second));
}
