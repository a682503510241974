// The tables of a copy: cells as a browser shows them, whatever the markup holds around and inside them,
// and the text of a spreadsheet's copy; read in bounded time and memory however the bytes run.
#include "core/paste/PastedTable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows onlyTable(std::string_view html)
{
    const auto tables = tablesOfHtml(html);
    return tables.size() == 1 ? tables[0].rows : Rows{{"(" + std::to_string(tables.size()) + " tables)"}};
}

std::string copied(const std::string& name)
{
    return TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/" + name);
}

}  // namespace

TEST(PastedTable, CellsReadAsABrowserShowsThem)
{
    const struct {
        const char* what;
        std::string html;
        Rows rows;
    } cases[] = {
        {"plain", "<table><tr><th>馬番<th>馬名<tr><td>1<td>アオバ</table>", {{"馬番", "馬名"}, {"1", "アオバ"}}},
        {"blanks folded, ends trimmed", "<table><tr><td>\n  ア  オ\tバ \r\n</td></tr></table>", {{"ア オ バ"}}},
        {"a line break inside a cell", "<table><tr><td>馬体重<br><small>(増減)</small></td></tr></table>", {{"馬体重\n(増減)"}}},
        {"blocks part lines, never two empty", "<table><tr><td><div>6</div><div><p>1</p></div><br><br>8</td></tr></table>",
         {{"6\n1\n8"}}},
        {"links, spans and icons", "<table><tr><td><a href=\"/h/1\" title=\"x\">アオバ</a><img src=b.png>B</td></tr></table>",
         {{"アオバ B"}}},
        {"entities", "<table><tr><td>A&amp;B &lt;1&gt; &#9678;&#x25CB; &nbsp;x &unknown; &</td></tr></table>",
         {{"A&B <1> ◎○ x &unknown; &"}}},
        {"a character reference to nothing", "<table><tr><td>&#0;&#xD800;&#99999999;</td></tr></table>",
         {{"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}},
        {"scripts, styles and comments shown by nothing",
         "<table><tr><td>1<script>document.write('<td>2')</script><style>td{}</style><!-- <td>3 -->4</td></tr></table>",
         {{"14"}}},
        {"a column span is followed by its empty cells", "<table><tr><td colspan=\"3\">着順</td><td>x</td></tr></table>",
         {{"着順", "", "", "x"}}},
        {"upper case and unclosed cells", "<TABLE><TR><TD>1<TD>2<TR><TD>3</TABLE>", {{"1", "2"}, {"3"}}},
        {"rows without any cell are none", "<table><tr></tr><tbody><tr><td>1</td></tr></tbody><tr> </tr></table>", {{"1"}}},
        {"a cell outside a row starts one", "<table><td>1</td><td>2</td></table>", {{"1", "2"}}},
        {"text outside the cells is nobody's", "<table>見出し<tr><td>1</td></tr>後</table>", {{"1"}}},
        {"a less-than that opens no tag", "<table><tr><td>1 < 2 <3</td></tr></table>", {{"1 < 2 <3"}}},
        {"a table never closed", "<table><tr><td>1<td>2", {{"1", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(onlyTable(c.html), c.rows);
    }
}

// Each table of a page stands alone, in the order it begins; one inside another's cell is its own, and a
// table holding no text (a page's layout) is none.
TEST(PastedTable, TablesOfAPageEachStandAlone)
{
    const auto tables = tablesOfHtml(
        "<table><tr><td>外<table><tr><td>内1</td></tr><tr><td>内2</td></tr></table>外の後</td><td>x</td></tr></table>"
        "<table><tr><td> </td></tr></table><p>本文</p><table><tr><td>最後</td></tr></table>");
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].rows, (Rows{{"外\n外の後", "x"}}));
    EXPECT_EQ(tables[1].rows, (Rows{{"内1"}, {"内2"}}));
    EXPECT_EQ(tables[2].rows, (Rows{{"最後"}}));
    EXPECT_TRUE(tablesOfHtml("<p>表はありません</p>").empty());
}

// What Chromium put on the clipboard when the test pages' tables were selected and copied (the pages are
// tests/paste/pages, the copies tests/paste/copies, made by tests/paste/check-browser-paste.py).
TEST(PastedTable, ABrowsersCopyOfARaceSitesTables)
{
    const auto entries = tablesOfHtml(copied("entries.html"));
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].rows.size(), 17u);
    EXPECT_EQ(entries[0].rows[0], (std::vector<std::string>{"枠", "馬番", "印", "馬名", "性齢", "斤量", "騎手", "厩舎",
                                                            "馬体重\n(増減)", "オッズ\n更新", "人気"}));
    EXPECT_EQ(entries[0].rows[1][3], "アオバハルカ\nB父:キタサンブラック");
    EXPECT_EQ(entries[0].rows[1][8], "480(+4)");
    EXPECT_EQ(entries[0].rows[5][9], "取消");

    const auto payouts = tablesOfHtml(copied("payouts.html"));
    ASSERT_EQ(payouts.size(), 2u);
    EXPECT_EQ(payouts[0].rows[1], (std::vector<std::string>{"複勝", "6\n1\n8\n3", "190円\n150円\n220円\n240円", "2人気1人気3人気4人気"}));
    EXPECT_EQ(payouts[1].rows[0][1], "1\n6\n6\n8\n1\n8\n3\n6\n1\n3");

    EXPECT_EQ(tablesOfHtml(copied("two-tables.html")).size(), 2u);

    // A <pre> of tab-separated text, as a spreadsheet's copy pasted into a page: its HTML holds no table,
    // so its text is read.
    const auto odds = readClipboardTables(copied("odds-text.html"), copied("odds-text.txt"));
    ASSERT_TRUE(odds);
    EXPECT_FALSE(odds->fromHtml);
    ASSERT_EQ(odds->tables[0].rows.size(), 17u);
    EXPECT_EQ(odds->tables[0].rows[5], (std::vector<std::string>{"5", "オーロラフラッシュ", "取消", ""}));
}

TEST(PastedTable, ASpreadsheetsCopyIsReadAsItsText)
{
    const struct {
        const char* what;
        std::string text;
        Rows rows;
    } cases[] = {
        {"tabs and line ends", "馬番\t馬名\r\n1\tアオバ\r\n2\tイチバン\r\n", {{"馬番", "馬名"}, {"1", "アオバ"}, {"2", "イチバン"}}},
        {"LF alone, no end", "a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"empty cells kept", "a\t\tc\n\t\t\n", {{"a", "", "c"}}},
        {"a quoted cell holds lines, tabs and quotes", "\"480\n(+4)\"\t\"a\tb\"\t\"say \"\"hi\"\"\"\nx",
         {{"480\n(+4)", "a\tb", "say \"hi\""}, {"x"}}},
        {"a quote inside a cell is text", "5\"\tx\"y", {{"5\"", "x\"y"}}},
        {"a quote never closed is text", "\"open\tx\nnext", {{"\"open", "x"}, {"next"}}},
        {"a quoted cell with text after its quote", "\"ab\"c\td", {{"\"ab\"c", "d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tableOfText(c.text).rows, c.rows);
    }
}

// HTML first; its text where the HTML holds no table (a copy from a spreadsheet or a <pre>); refused, saying
// why, when there is nothing, too much, or no table at all.
TEST(PastedTable, TheClipboardGivesItsHtmlTablesOrElseItsText)
{
    const auto html = readClipboardTables("<table><tr><td>馬名</td></tr></table>", "馬名\tx");
    ASSERT_TRUE(html);
    EXPECT_TRUE(html->fromHtml);
    const auto text = readClipboardTables("<pre>馬名\tx</pre>", "馬名\tx\n");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->fromHtml);
    EXPECT_EQ(text->tables[0].rows, (Rows{{"馬名", "x"}}));

    using P = ClipboardProblem;
    const std::pair<std::pair<std::string, std::string>, P> refusals[] = {
        {{"", ""}, P::empty},
        {{" \n", "\t \r\n"}, P::empty},
        {{"<p>文章</p>", "文章だけ"}, P::noTable},
        {{"", "タブのない\n行"}, P::noTable},
        {{std::string(MostPastedBytes + 1, 'x'), ""}, P::tooLarge},
    };
    for (const auto& [input, problem] : refusals) {
        const auto read = readClipboardTables(input.first, input.second);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), problem);
    }
}

// 10 MB of rows, tables inside tables a hundred thousand deep, unclosed comments and tags, character
// references by the million: each read in one pass, its tables bounded in depth, cells, columns and text.
TEST(PastedTable, HostileMarkupIsReadWithinBounds)
{
    std::string rows = "<table>";
    while (rows.size() < 10'000'000)
        rows += "<tr><td>1<td>アオバハルカ<td>牡4<td>57.0</tr>";
    const auto many = tablesOfHtml(rows);
    ASSERT_EQ(many.size(), 1u);
    size_t cells = 0;
    for (const auto& row : many[0].rows)
        cells += row.size();
    EXPECT_LE(cells, MostPastedCells);

    std::string deep;
    for (int i = 0; i < 100'000; ++i)
        deep += "<table><tr><td>" + std::to_string(i);
    const auto nested = tablesOfHtml(deep);
    EXPECT_EQ(nested.size(), MostTableDepth);

    const std::string wide = "<table><tr>" + [] {
        std::string s;
        for (int i = 0; i < 1000; ++i)
            s += "<td colspan=999>x";
        return s;
    }() + "</table>";
    EXPECT_EQ(tablesOfHtml(wide)[0].rows[0].size(), MostPastedColumns);

    // Each of these is one table of one cell, however long the text runs.
    for (const std::string& broken : {std::string("<table><tr><td><!-- ") + std::string(1'000'000, 'x'),
                                      "<table><tr><td>1<a href=\"" + std::string(1'000'000, 'x'),
                                      "<table><tr><td>" + std::string(5'000'000, '<'),
                                      "<table><tr><td>" + [] {
                                          std::string s;
                                          for (int i = 0; i < 500'000; ++i)
                                              s += "&#x41;&amp";
                                          return s;
                                      }()}) {
        const auto tables = tablesOfHtml(broken);
        ASSERT_LE(tables.size(), 1u);
        if (!tables.empty()) {
            EXPECT_LE(tables[0].rows[0][0].size(), 256u * 1024);
        }
    }
    EXPECT_TRUE(tablesOfHtml("<script>" + std::string(1'000'000, '<') + "</scrip").empty());
}
