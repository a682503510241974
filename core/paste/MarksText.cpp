/*
 * Reads the predictors' marks from pasted text into a grid of one row per predictor and one column
 * per slot, and writes the marks held by the registered runners back out as such text. Each text
 * line is scanned character by character: a mark starts a group, and the tokens that follow it up
 * to the next mark are matched to slots by 馬番 or by name. A line's number among the non-blank
 * lines is its predictor, and reading stops at the first line that breaks a rule.
 */
#include "core/paste/MarksText.h"

#include "core/race/HorseTable.h"
#include "core/text/Blanks.h"
#include "core/text/Utf8.h"
#include "core/text/Width.h"

#include <charconv>

namespace harmona {
namespace {

// The marks a predictor gives, as the lists offer them; 〇 and ◯ are written for ○ too.
std::string markOf(char32_t c)
{
    switch (c) {
    case U'◎': return "◎";
    case U'○':
    case U'〇':
    case U'◯': return "○";
    case U'▲': return "▲";
    case U'△': return "△";
    default: return {};
    }
}

// The characters that end a token, in their ASCII and full-width forms; a mark ends one too, so
// "◎3○7" needs none of these.
bool separates(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U',' || c == U'、' || c == U'，' || c == U'・' || c == U'/' || c == U'／' ||
           c == U'　';
}

// The slot (1 to 18) of the runner a token names: its 馬番, or the name in its slot.
int slotOf(const std::string& token, const RaceSlots& slots)
{
    // A token counts as a 馬番 only when all of it parses: "12" gives slot 12 if a runner stands
    // there, while "19" or a number at an empty slot gives 0 at once and is never looked up as a
    // name.
    const std::string ascii = asciiWidth(token);
    int number = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    if (error == std::errc() && end == ascii.data() + ascii.size())
        return number >= 1 && number <= RaceSlots::Count && slots.runner(number) ? number : 0;
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        if (slots.runner(n) && slots.name(n) == token)
            return n;
    }
    return 0;
}

}  // namespace

Expected<MarksGrid, MarksTextProblem> readMarksText(std::string_view text, const RaceSlots& slots, int predictorsShown)
{
    MarksGrid grid;
    int line = 0;
    bool anyMark = false;
    size_t start = 0;
    // The `<=` lets a last line without a line end be read; a text ending in '\n' gives one more
    // empty row, and blank rows are skipped below.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view row = text.substr(start, end - start);
        start = end + 1;
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        // The line's marks, each with the tokens after it up to the next mark.
        std::vector<std::pair<std::string, std::vector<std::string>>> marked;
        std::string token;
        // A token ends only inside a mark's group, so what stands before the line's first mark
        // (the predictor's name) is dropped.
        auto endToken = [&] {
            const std::string t(trimBlanks(token));
            if (!t.empty() && !marked.empty())
                marked.back().second.push_back(t);
            token.clear();
        };
        for (size_t i = 0; i < row.size();) {
            const size_t from = i;
            const char32_t c = utf8::decode(row, i);
            if (const std::string mark = markOf(c); !mark.empty()) {
                endToken();
                marked.push_back({mark, {}});
            } else if (separates(c)) {
                endToken();
            } else if (!marked.empty()) {
                token.append(row.substr(from, i - from));
            }
        }
        endToken();
        // Blank rows are dropped only after scanning, so they take no predictor's place.
        if (trimBlanks(row).empty())
            continue;
        if (++line > std::min(predictorsShown, MarkPredictors))
            return failure(MarksTextProblem{MarksTextProblem::Why::tooManyLines, line, {}});
        auto& marks = grid.marks[size_t(line - 1)];
        for (const auto& [mark, horses] : marked) {
            for (const std::string& horse : horses) {
                const int slot = slotOf(horse, slots);
                if (slot == 0)
                    return failure(MarksTextProblem{MarksTextProblem::Why::unknownHorse, line, horse});
                std::string& given = marks[size_t(slot - 1)];
                // A slot already marked on this same line is refused; the other predictors' rows
                // are separate arrays.
                if (!given.empty())
                    return failure(MarksTextProblem{MarksTextProblem::Why::twoMarks, line, horse});
                given = mark;
            }
        }
        // A non-blank line with no mark still counts as a predictor, one who gave no marks.
        grid.predictors = line;
        anyMark = anyMark || !marked.empty();
    }
    // A text of names alone, or of lines with no mark, is refused as a whole.
    if (!anyMark)
        return failure(MarksTextProblem{MarksTextProblem::Why::noMarks, 0, {}});
    return grid;
}

std::string marksText(const RaceSlots& slots, const std::array<std::string, MarkPredictors>& names, int predictorsShown)
{
    static constexpr HorseField Marks[] = {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4,
                                           HorseField::mark5};
    std::string text;
    for (int p = 0; p < std::min(predictorsShown, MarkPredictors); ++p) {
        std::string line = names[size_t(p)];
        for (const char* mark : {"◎", "○", "▲", "△"}) {
            for (int n = 1; n <= RaceSlots::Count; ++n) {
                const auto& runner = slots.runner(n);
                // Only the four mark symbols match, so a runner holding "－" or nothing adds
                // nothing, and the line keeps its name alone.
                if (runner && runner->values[Marks[p]] == mark)
                    line += std::string(line.empty() ? "" : " ") + mark + std::to_string(n);
            }
        }
        text += line + "\n";
    }
    return text;
}

}  // namespace harmona
