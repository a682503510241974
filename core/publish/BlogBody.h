#pragma once
// A race table as the body of a blog post. Blogs filter what their users post: WordPress takes from an
// author's HTML every <style> and <script> (the CSS text of a <style> staying visible) and the inline
// properties it does not know (overflow-x, white-space, position), and its text filters turn quotes
// into curly ones, "--" into a dash, "3x4" into a multiplication sign, ":)" into a smiley and [name]
// into whatever a plugin makes of it. The body is made so that none of that changes it: only elements,
// attributes and inline properties that every filter keeps, written as WordPress's own filter writes
// them back, and the table's texts escaped so that no text filter finds anything to rewrite.
#include "core/Expected.h"
#include "core/publish/TableHtml.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// The body: the text before the table, the table in a wrapper as wide as the screen that scrolls
// sideways rather than let a cell wrap, and the text after it. The texts are the user's plain text:
// a blank line starts a paragraph, a line end breaks the line; nothing in them becomes markup. UTF-8,
// on one line (some blogs read line ends in a body as breaks of their own).
std::string blogBody(const HtmlTable& table, std::string_view textBefore = {}, std::string_view textAfter = {});

// A text as the body writes it: "&", "<", ">" as entities, and the characters that the blogs' text filters
// read (quotes, hyphens, "..." and the like) as character references, so that a browser shows exactly
// the text. Line ends and tabs become blanks.
std::string blogText(std::string_view text);

// A race of a day's post: its heading, its race card and, once written, its results.
struct DayPostRace {
    std::string cardName;  // the race card's file name: the race's key in the post
    std::string heading;   // shown above its tables
    std::optional<HtmlTable> card, results;
};

// The id that marks a race's parts in a post, from its race card's name: ASCII, the same every time, so that
// the program finds the parts it added in the post as the blog holds it now, whatever else changed.
std::string racePartId(std::string_view cardName, bool results);

// A day's post: the text before, each race under an <h3> heading (which every blog keeps) with its race card
// and its results, each table in the wrapper blogBody puts it in, and the text after. Each wrapper carries
// the id of its part (an attribute every blog's filter keeps and nobody sees).
std::string dayPostBody(const std::vector<DayPostRace>& races, std::string_view textBefore = {},
                        std::string_view textAfter = {});

// Why a race's results cannot go into a post as the blog holds it now.
enum class ResultsPlaceProblem {
    raceGone,  // neither the race's card nor results the program added are in it any more
};
// The post's body with the race's results put in: in place of the results the program added before, else
// right after its race card. Everything else in the body stays byte for byte; the same results added again
// give the same body.
Expected<std::string, ResultsPlaceProblem> withRaceResults(std::string_view body, std::string_view cardName,
                                                           const HtmlTable& results);

}  // namespace harmona
