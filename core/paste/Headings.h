#pragma once
// What a pasted table's columns are, known by their headings as race sites and organisers write them, in
// whatever order and among whatever else the table holds; and the cells' texts as the register holds them.
#include "core/paste/PastedTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

enum class PastedColumn {
    none,  // a heading the program has no use for (印, 父, 母, 賞金, …), or no heading
    frame,        // 枠, 枠番
    number,       // 馬番
    horseName,    // 馬名
    sexAge,       // 性齢
    burdenWeight, // 斤量, 負担重量
    jockey,       // 騎手
    horseWeight,  // 馬体重, 馬体重(増減)
    winOdds,      // 単勝, オッズ, 単勝オッズ
    popularity,   // 人気
    ownerName,    // 馬主, 馬主名
    trainer,      // 調教師, 厩舎
    place,        // 着順
    time,         // タイム
    margin,       // 着差
    lastThreeF,   // 上り, 上がり, 後3F
    condition,    // 調子
    note,         // 備考
};

// The column a heading names, whole or by its first line; none when it names no column the program knows.
// Blanks, line breaks, what stands in brackets ("馬体重(増減)") and the width of letters and digits do not
// matter.
PastedColumn columnOfHeading(std::string_view heading);

// The row of a table that holds its headings: of its first few rows, the one that names the most known
// columns, a 馬名 among them; nullopt when no such row names a 馬名.
std::optional<size_t> headingRowOf(const PastedTable& table);

// A table's columns and where each goes: its headings as pasted (one line each) and a target a column,
// the one given where the user chose, else the usual one for its heading.
template <typename Target>
struct ColumnTargets {
    std::vector<std::string> headings;
    std::vector<Target> targets;

    // The first column sent to `target`; nullopt for none.
    std::optional<size_t> columnOf(Target target) const
    {
        for (size_t c = 0; c < targets.size(); ++c) {
            if (targets[c] == target)
                return c;
        }
        return std::nullopt;
    }
};
template <typename Target>
ColumnTargets<Target> columnTargets(const std::vector<std::string>& headingCells, const std::optional<std::vector<Target>>& given,
                                    Target (*usual)(PastedColumn));

// A row's cell in a column, empty where the row is short or there is no such column.
std::string_view cellIn(const std::vector<std::string>& row, std::optional<size_t> column);

// How a runner took part, as a results or entries page says it in any of its cells.
enum class PastedStatus { none, scratched, excluded, stopped, disqualified };
PastedStatus statusOfCell(std::string_view cell);

// The cells' texts as the register holds them. Each takes a cell as pasted (its lines, blanks at either end)
// and gives what the box would hold when typed.
std::string firstLine(std::string_view cell);            // a name: its first line (a link's text), trimmed
std::string oneLine(std::string_view cell);              // the lines joined by a blank, trimmed
std::string sexAgeText(std::string_view cell);           // 牝3 → 牝３, セ5 → 騙５
std::string burdenWeightText(std::string_view cell);     // 54.0 → 54, ☆52.5 → 52.5
std::string horseWeightText(std::string_view cell);      // 480(+4) → 480
std::string winOddsText(std::string_view cell);          // 3.5; "" where no odds stand (---.-, 取消)
std::string timeText(std::string_view cell);             // 1:34.6 → 1.34.6
std::string lastThreeFText(std::string_view cell);       // 35.2
std::string marginText(std::string_view cell);           // 1.1/4 → １ 1/4, 3 → ３, 大 → 大差
// A number of one or two digits (half- or full-width) standing alone or at the start of the cell (着順
// "4(降)"); nullopt otherwise.
std::optional<int> leadingNumber(std::string_view cell);

template <typename Target>
ColumnTargets<Target> columnTargets(const std::vector<std::string>& headingCells, const std::optional<std::vector<Target>>& given,
                                    Target (*usual)(PastedColumn))
{
    ColumnTargets<Target> columns;
    for (size_t c = 0; c < headingCells.size(); ++c) {
        columns.headings.push_back(oneLine(headingCells[c]));
        columns.targets.push_back(given && c < given->size() ? (*given)[c] : usual(columnOfHeading(headingCells[c])));
    }
    return columns;
}

}  // namespace harmona
