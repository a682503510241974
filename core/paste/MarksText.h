#pragma once
// The predictors' marks as text, the way they send and post them: a line a predictor, each mark before the
// horses it goes to, by 馬番 or by name ("◎3 ○7 ▲12 △1 △5", "◎3○7▲12△1,5", "山田 ◎ハルカゼ ○ミナト"). Read
// against the runners of the race card being built, and written back from them.
#include "core/Expected.h"
#include "core/race/RaceSlots.h"

#include <array>
#include <string>
#include <string_view>

namespace harmona {

inline constexpr int MarkPredictors = 5;

// Each predictor's mark for each slot (馬番 1 to 18: index 0 to 17); "" where the line gave the runner
// none. Only the first `predictors` predictors have a line.
struct MarksGrid {
    int predictors = 0;
    std::array<std::array<std::string, RaceSlots::Count>, MarkPredictors> marks;  // no {} here: clang 14 crashes on it beside the defaulted ==
    bool operator==(const MarksGrid& other) const = default;
};

struct MarksTextProblem {
    enum class Why {
        noMarks,        // no line holds a mark at all
        tooManyLines,   // more lines of marks than predictors
        unknownHorse,   // no runner has that 馬番 or name (`horse`)
        twoMarks,       // one predictor gave the runner (`horse`) two marks
    };
    Why why = Why::noMarks;
    int line = 0;  // from 1, among the lines that are not blank
    std::string horse;
    bool operator==(const MarksTextProblem& other) const = default;
};

// The marks of the text for the runners of the slots (those registered from the record editor). Each line
// that is not blank is a predictor's, in order, a line without a mark one who gave none; what stands before
// a line's first mark is its predictor's name.
// `predictorsShown` is how many predictors the race card has (four with twelve runners).
Expected<MarksGrid, MarksTextProblem> readMarksText(std::string_view text, const RaceSlots& slots, int predictorsShown);

// The runners' marks as such text: a line a predictor with its name, the marks in the order ◎ ○ ▲ △, each
// before a 馬番 ("予想1 ◎3 ○7 ▲12 △1 △5"). A predictor who gave no mark has a line with its name alone.
std::string marksText(const RaceSlots& slots, const std::array<std::string, MarkPredictors>& names, int predictorsShown);

}  // namespace harmona
