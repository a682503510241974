// The table as a blog post's body: only what every blog's filter keeps, and texts no text filter rewrites.
// (That WordPress keeps it byte for byte, and a browser shows the file's texts, is checked on a real
// WordPress in tests/blog/.)
#include "core/publish/BlogBody.h"
#include "core/race/Registration.h"
#include "core/race/TableFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace harmona;

namespace {

// A caption cell spanning two columns holds a right-aligned inner table, followed by a row with a
// heading cell and a right-aligned data cell. This covers the nested, colspan and alignment cases
// of the byte-for-byte test.
HtmlTable smallTable()
{
    HtmlTable inner;
    inner.align = HtmlCell::Align::right;
    inner.rows = {{HtmlCell{false, 1, HtmlCell::Align::none, "3F 35.2", {}}}};
    HtmlTable t;
    t.border = 2;
    t.rows = {{HtmlCell{true, 2, HtmlCell::Align::none, "みなと特別結果", {inner}}},
              {HtmlCell{true, 1, HtmlCell::Align::none, "1", {}}, HtmlCell{false, 1, HtmlCell::Align::right, "7.8", {}}}};
    return t;
}

// Each name gets its own slot from 1 upward, with the same row of fields. The second field holds
// quotes and a double hyphen, which text filters rewrite.
RaceSlots runnersNamed(const std::vector<std::string>& names)
{
    RaceSlots slots;
    int slot = 1;
    for (const std::string& name : names) {
        EditorValues v;
        v.record.fields = {name, "\"青山\" -- 牧場", "牝４", "480", "3.5", "53", "佐藤", "絶好", "◎", "○", "▲", "△", "－", ""};
        v.time = "1.34.6";
        v.points = "10";
        v.margin = "1 1/2";
        slots.setName(slot, name);
        slots.setRunner(slot++, {RegisteredRunner::Row::entry, v});
    }
    return slots;
}

// Character references and the three entities back to text, as a browser reads them.
std::string shown(const std::string& html)
{
    // Each decimal reference becomes the one char of that code, for example &#045; becomes '-'.
    // &amp;, &lt; and &gt; become their characters, and all other text is copied unchanged.
    std::string out;
    static const std::regex reference("&#([0-9]+);|&amp;|&lt;|&gt;");
    auto it = std::sregex_iterator(html.begin(), html.end(), reference);
    size_t at = 0;
    for (; it != std::sregex_iterator(); ++it) {
        out += html.substr(at, size_t(it->position()) - at);
        const std::string m = it->str();
        if (m == "&amp;")
            out += '&';
        else if (m == "&lt;")
            out += '<';
        else if (m == "&gt;")
            out += '>';
        else
            out += char(std::stoi((*it)[1]));
        // Moving past the match makes the next slice start after it. The text after the last match
        // is appended on return.
        at = size_t(it->position() + it->length());
    }
    return out + html.substr(at);
}

}  // namespace

// The outer table's border 2 becomes "2px outset", and its cells get a 1px inset border. The inner
// table has no border, so its cell gets only padding, and its right alignment becomes both
// align="right" and float:right. Heading cells are bold and centred.
TEST(BlogBody, ASmallTableByteForByte)
{
    EXPECT_EQ(blogBody(smallTable()),
              "<div style=\"overflow:auto;max-width:100%\">"
              "<table style=\"border:2px outset #808080;border-collapse:separate;border-spacing:2px;width:max-content;max-width:none;margin:0 auto\">"
              "<tr><th colspan=\"2\" nowrap=\"nowrap\" style=\"padding:1px 2px;border:1px inset #808080;font-weight:bold;text-align:center\">"
              "みなと特別結果"
              "<table align=\"right\" style=\"border:0;border-collapse:separate;border-spacing:2px;float:right\">"
              "<tr><td nowrap=\"nowrap\" style=\"padding:1px 2px\">3F 35.2</td></tr></table></th></tr>"
              "<tr><th nowrap=\"nowrap\" style=\"padding:1px 2px;border:1px inset #808080;font-weight:bold;text-align:center\">1</th>"
              "<td nowrap=\"nowrap\" style=\"padding:1px 2px;border:1px inset #808080;text-align:right\">7.8</td></tr>"
              "</table></div>");
}

TEST(BlogBody, OnlyWhatAnAuthorsPostKeepsAndTheFilesOwnTexts)
{
    // Each name holds something a blog's text filters rewrite: a tag, quotes, a double hyphen,
    // three dots, a digit-x-digit, a smiley, a shortcode's brackets and (tm).
    const std::vector<std::string> names = {"<b>ハルカゼ</b>", "It's \"8O\"", "A--B ... 3x4", ":) [gallery] (tm)"};
    for (const auto& text : {assembleRaceCard("みなと特別 & <G1>", runnersNamed(names)),
                             assembleResults("みなと特別結果", "35.2", runnersNamed(names))}) {
        const auto table = parseTableText(text);
        ASSERT_TRUE(table.has_value());
        // The text before the table has a line break and quotes, so the paragraph path is
        // exercised too.
        const std::string body = blogBody(*table, "本命は\n\"ハルカゼ\"", "");

        // The whole body is one line, so the line break in the text before must come out as a tag
        // rather than a newline.
        EXPECT_EQ(body.find('\n'), std::string::npos);
        for (const char* dropped : {"<style", "<script", "white-space", "overflow-x", "position", "class="})
            EXPECT_EQ(body.find(dropped), std::string::npos) << dropped;
        // Inline properties of the kinds every filter keeps, and no others.
        const std::set<std::string> kept = {"border", "border-collapse", "border-spacing", "float", "width", "max-width",
                                            "margin", "padding", "font-weight", "text-align", "overflow"};
        static const std::regex style("style=\"([^\"]*)\"");
        // Every style attribute is split into declarations, and each property name before a colon
        // must be in the kept set.
        for (auto s = std::sregex_iterator(body.begin(), body.end(), style); s != std::sregex_iterator(); ++s) {
            const std::string declarations = (*s)[1];
            static const std::regex property("([a-z-]+):");
            for (auto p = std::sregex_iterator(declarations.begin(), declarations.end(), property); p != std::sregex_iterator(); ++p)
                EXPECT_TRUE(kept.count((*p)[1])) << (*p)[1];
        }
        // Every cell's text, and nothing a text filter reads: no quote, hyphen, colon, bracket, "...", "3x".
        std::vector<std::string> cells;
        // The capture stops at the first '<', so a caption's text is taken without the inner table
        // that follows it.
        static const std::regex cell("<t[hd][^>]*>([^<]*)");
        for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c) {
            const std::string raw = (*c)[1];
            static const std::regex reference("&[#a-z0-9]+;");
            // Each reference shrinks to a bare '&', so the checks below see only characters
            // written raw. A ';' may appear only as the end of a reference.
            const std::string bare = std::regex_replace(raw, reference, "&");
            EXPECT_EQ(bare.find_first_of("\"'`-:;[]"), std::string::npos) << raw;
            for (const char* sequence : {"..", "3x", "(tm)", "8O"})
                EXPECT_EQ(bare.find(sequence), std::string::npos) << raw;
            // Decoded, each cell must read exactly as the parsed table's own text.
            cells.push_back(shown(raw));
        }
        std::vector<std::string> expected;
        // Walks cells in document order, each cell's text before its inner tables, which is the
        // order the regex meets them in the body. CR and LF become spaces, as blogText turns them.
        auto collect = [&](auto& self, const HtmlTable& t) -> void {
            for (const auto& row : t.rows) {
                for (const HtmlCell& c : row) {
                    std::string text = c.text;
                    for (char& ch : text) {
                        if (ch == '\r' || ch == '\n')
                            ch = ' ';
                    }
                    expected.push_back(text);
                    for (const HtmlTable& inner : c.inner)
                        self(self, inner);
                }
            }
        };
        collect(collect, *table);
        EXPECT_EQ(cells, expected);
    }
}

// Only what a filter would rewrite is encoded. Single dots, "x5", "3 x 4", "80" and "(有)" stay as
// typed. "..." becomes three &#046;, the 'x' in "3x4" is encoded, and so is the 'O' in "8O".
// "(tm)" loses only its opening paren.
TEST(BlogBody, TextsAreKeptAsTypedByEveryFilter)
{
    struct Case {
        std::string typed;
        std::string written;
    };
    // The last case shows \r\n counting as one space, and a tab and a trailing \n becoming one
    // space each.
    const Case cases[] = {
        {"ハルカゼ", "ハルカゼ"},
        {"A & <B>", "A &amp; &lt;B&gt;"},
        {"\"本命\" '穴'", "&#034;本命&#034; &#039;穴&#039;"},
        {"1 - 2 -- 3", "1 &#045; 2 &#045;&#045; 3"},
        {"1.34.6 ... 2.4.", "1.34.6 &#046;&#046;&#046; 2.4."},
        {"3x4 x5 3 x 4", "3&#120;4 x5 3 x 4"},
        {":) ;) 8O 80", "&#058;) &#059;) 8&#079; 80"},
        {"[gallery] (tm) (有)", "&#091;gallery&#093; &#040;tm) (有)"},
        {"``a``", "&#096;&#096;a&#096;&#096;"},
        {"牡５\r\n牝\t4\n", "牡５ 牝 4 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blogText(c.typed), c.written) << c.typed;
}

TEST(BlogBody, TheTextsBeforeAndAfterAreParagraphsOfPlainText)
{
    HtmlTable empty;
    const std::string table = "<table style=\"border:0;border-collapse:separate;border-spacing:2px;width:max-content;max-width:none;margin:0 auto\"></table>";
    // Blank lines, including one holding only a space, split paragraphs. A single line break, \r\n
    // counted as one, becomes <br />. The trailing newline of "以上\n" leaves no empty paragraph.
    EXPECT_EQ(blogBody(empty, "今日の<予想>です。\n本命は \"ハルカゼ\"\r\n\n \n\n次の段落", "以上\n"),
              "<p>今日の&lt;予想&gt;です。<br />本命は &#034;ハルカゼ&#034;</p><p>次の段落</p>"
              "<div style=\"overflow:auto;max-width:100%\">" + table + "</div><p>以上</p>");
    // An empty text before and a whitespace-only text after add no paragraphs, leaving only the
    // wrapped table.
    EXPECT_EQ(blogBody(empty, "", "\n  \n"), "<div style=\"overflow:auto;max-width:100%\">" + table + "</div>");
}

namespace {

HtmlTable oneCellTable(const std::string& text)
{
    HtmlTable t;
    t.border = 2;
    t.rows = {{HtmlCell{false, 1, HtmlCell::Align::none, text, {}}}};
    return t;
}

// Two races are passed to dayPostBody, each with its title given twice, a one-cell table and
// std::nullopt as the last member.
std::string bodyOfTwoRaces()
{
    return dayPostBody({{"11R みなと特別", "11R みなと特別", oneCellTable("card 11"), std::nullopt},
                        {"12R すみれ賞", "12R すみれ賞", oneCellTable("card 12"), std::nullopt}},
                       "今日の予想です。", "以上");
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search restarts one past each match, so overlapping matches are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(DayPost, EachRaceUnderItsHeadingWithItsPartsMarked)
{
    const std::string body = bodyOfTwoRaces();
    // The body must begin with the text before, then the race's h3, then a div carrying the card's
    // part id with the overflow wrapper.
    EXPECT_EQ(body.find("<p>今日の予想です。</p><h3>11R みなと特別</h3><div id=\"" + racePartId("11R みなと特別", false) +
                            "\" style=\"overflow:auto;max-width:100%\"><table"),
              0u);
    EXPECT_LT(body.find("card 11"), body.find("<h3>12R すみれ賞</h3>"));
    EXPECT_TRUE(body.ends_with("</table></div><p>以上</p>"));
    // A part's id is ASCII, the same every time, and differs between races and between a card and results.
    const std::set<std::string> ids{racePartId("11R みなと特別", false), racePartId("11R みなと特別", true),
                                    racePartId("12R すみれ賞", false), racePartId("12R すみれ賞", true)};
    // The race title and whether the part is results both change the id, so all four ids are
    // distinct. Each is "harmona-card-" or "harmona-results-" followed by 16 lowercase hex digits.
    EXPECT_EQ(ids.size(), 4u);
    for (const std::string& id : ids)
        EXPECT_TRUE(std::regex_match(id, std::regex("harmona-(card|results)-[0-9a-f]{16}"))) << id;
    // The same title passed as a literal or as a std::string gives the same id.
    EXPECT_EQ(racePartId("11R みなと特別", true), racePartId(std::string("11R みなと特別"), true));
}

TEST(DayPost, ResultsGoUnderTheirRacesCardAndReplaceWhatWasAddedBefore)
{
    const std::string body = bodyOfTwoRaces();
    // The results are inserted after the race's card and before the next race's heading.
    const auto once = withRaceResults(body, "11R みなと特別", oneCellTable("results 11"));
    ASSERT_TRUE(once);
    EXPECT_LT(once->find("card 11"), once->find("results 11"));
    EXPECT_LT(once->find("results 11"), once->find("<h3>12R すみれ賞</h3>"));
    // Added again: nothing changes. Changed: the old results give way, nothing else moves.
    EXPECT_EQ(*withRaceResults(*once, "11R みなと特別", oneCellTable("results 11")), *once);
    const auto corrected = withRaceResults(*once, "11R みなと特別", oneCellTable("results 11 corrected"));
    ASSERT_TRUE(corrected);
    // "results 11" occurs once, as the start of "results 11 corrected", so the old table is gone
    // and only one results wrapper remains.
    EXPECT_EQ(occurrences(*corrected, racePartId("11R みなと特別", true)), 1u);
    EXPECT_EQ(occurrences(*corrected, "results 11"), 1u);
    EXPECT_NE(corrected->find("results 11 corrected"), std::string::npos);
    // The other race's results beside them.
    const auto both = withRaceResults(*corrected, "12R すみれ賞", oneCellTable("results 12"));
    ASSERT_TRUE(both);
    EXPECT_LT(both->find("card 12"), both->find("results 12"));
    // The last race's results still come before the closing paragraph.
    EXPECT_LT(both->find("results 12"), both->find("<p>以上</p>"));
}

TEST(DayPost, WhatTheUserChangedOnTheBlogStays)
{
    const std::string cardId = racePartId("11R みなと特別", false);
    const std::string resultsId = racePartId("11R みなと特別", true);
    struct Case {
        const char* what;
        std::string body;
    };
    // Each case is a body edited on the blog. The card's wrapper must still be found with
    // uppercase tags, single quotes, an unquoted id, a div nested inside it, or results that were
    // moved away from it.
    const std::vector<Case> cases = {
        {"a paragraph written between the races, another heading",
         "<p>edited</p><h3>本命はこの馬</h3><div id=\"" + cardId + "\" style=\"overflow:auto\"><table><tr><td>card 11</td></tr></table></div>"
         "<p>my own words</p><h3>12R</h3>"},
        {"the editor's capitals, single quotes and attributes in another order",
         "<DIV style='overflow:auto' ID='" + cardId + "'><TABLE><TR><TD>card 11</TD></TR></TABLE></DIV><p>my own words</p>"},
        {"a box of the user's inside the card's wrapper",
         "<div id=" + cardId + "><div class=\"note\">注</div><table><tr><td>card 11</td></tr></table></div><p>my own words</p>"},
        {"results added before, then moved by the user below a paragraph of theirs",
         "<div id=\"" + cardId + "\"><table><tr><td>card 11</td></tr></table></div><p>my own words</p><div id=\"" + resultsId +
             "\" style=\"overflow:auto\"><table><tr><td>old</td></tr></table></div><p>after</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto added = withRaceResults(c.body, "11R みなと特別", oneCellTable("results 11"));
        ASSERT_TRUE(added);
        EXPECT_NE(added->find("my own words"), std::string::npos);
        EXPECT_EQ(occurrences(*added, resultsId), 1u);
        EXPECT_EQ(added->find("old"), std::string::npos);
        // Only the results part differs: the body with it taken out is the body as the user left it.
        const size_t start = added->rfind("<div", added->find(resultsId));
        const size_t end = added->find("</div>", added->find("results 11")) + 6;
        std::string without = *added;
        without.erase(start, end - start);
        std::string left = c.body;
        // Only the fourth case has old results, written with a double-quoted id. Its first
        // "</div>" closes it, since the table inside holds no div.
        if (const size_t old = left.find("<div id=\"" + resultsId); old != std::string::npos)
            left.erase(old, left.find("</div>", old) + 6 - old);
        // Apart from the results, every byte the user left, capitals and quotes included, must be
        // unchanged.
        EXPECT_EQ(without, left);
    }
}

TEST(DayPost, APostWithoutTheRaceIsSaidSo)
{
    const std::string otherRace = bodyOfTwoRaces();
    // Each body lacks a usable card element for "1R": empty, rewritten, the id only as paragraph
    // text, an element never closed, or a post holding only other races.
    for (const std::string& body : {std::string(), std::string("<p>書き直しました</p>"),
                                    // The id as text, not an element's: the user quoted it in a paragraph.
                                    "<p>" + racePartId("1R", false) + "</p>",
                                    // An element begun and never ended.
                                    "<div id=\"" + racePartId("1R", false) + "\"><table>", otherRace}) {
        const auto added = withRaceResults(body, "1R", oneCellTable("results 1"));
        ASSERT_FALSE(added) << body;
        EXPECT_EQ(added.error(), ResultsPlaceProblem::raceGone);
    }
}
