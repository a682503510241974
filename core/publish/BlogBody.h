#pragma once
// A race table as the body of a blog post. Blogs filter what their users post: WordPress takes from an
// author's HTML every <style> and <script> (the CSS text of a <style> staying visible) and the inline
// properties it does not know (overflow-x, white-space, position), and its text filters turn quotes
// into curly ones, "--" into a dash, "3x4" into a multiplication sign, ":)" into a smiley and [name]
// into whatever a plugin makes of it. The body is made so that none of that changes it: only elements,
// attributes and inline properties that every filter keeps, written as WordPress's own filter writes
// them back, and the table's texts escaped so that no text filter finds anything to rewrite.
#include "core/publish/TableHtml.h"

#include <string>
#include <string_view>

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

}  // namespace harmona
