/*
 * Recognises a pasted table's heading row and converts its cells into the texts the register's
 * boxes hold. Headings are compared after foldedHeading strips width, blanks, arrows and bracketed
 * parts, against the fixed KnownHeadings list, and headingRowOf scores the first few rows by those
 * matches. The cell converters mostly begin with asciiWidth and joinedLines, and several fall back
 * to the cell's oneLine text when it lacks the shape they expect.
 */
#include "core/paste/Headings.h"

#include "core/text/Blanks.h"
#include "core/text/Utf8.h"
#include "core/text/Width.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace harmona {
namespace {

// A heading as compared: ASCII width, no blanks or line breaks, nothing in brackets, no sorting arrows.
std::string foldedHeading(std::string_view heading)
{
    const std::string ascii = asciiWidth(heading);
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < ascii.size();) {
        const size_t start = i;
        const char32_t c = utf8::decode(ascii, i);
        // Brackets nest: everything between an opener and its closer is dropped, so 馬体重(増減) folds
        // to 馬体重; a stray closer is ignored, and an opener never closed drops the rest of the
        // heading.
        if (c == U'(' || c == U'[' || c == U'【' || c == U'〔') {
            ++depth;
        } else if (c == U')' || c == U']' || c == U'】' || c == U'〕') {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != U'▲' && c != U'▼' &&
                   c != U'△' && c != U'▽' && c != U'↑' && c != U'↓' && c != U'・') {
            out.append(ascii, start, i - start);
        }
    }
    return out;
}

struct KnownHeading {
    std::string_view heading;
    PastedColumn column;
};

// Compared whole with a folded heading, so each entry must be written as folding leaves it: no
// blanks or brackets, and ASCII digits and letters (後3F).
constexpr KnownHeading KnownHeadings[] = {
    {"枠", PastedColumn::frame},           {"枠番", PastedColumn::frame},
    {"馬番", PastedColumn::number},        {"番", PastedColumn::number},         {"馬番号", PastedColumn::number},
    {"馬名", PastedColumn::horseName},     {"競走馬", PastedColumn::horseName},  {"競走馬名", PastedColumn::horseName},
    {"性齢", PastedColumn::sexAge},        {"性令", PastedColumn::sexAge},       {"性年齢", PastedColumn::sexAge},
    {"性別年齢", PastedColumn::sexAge},
    {"斤量", PastedColumn::burdenWeight},  {"負担重量", PastedColumn::burdenWeight}, {"重量", PastedColumn::burdenWeight},
    {"騎手", PastedColumn::jockey},        {"騎手名", PastedColumn::jockey},
    {"馬体重", PastedColumn::horseWeight}, {"体重", PastedColumn::horseWeight},  {"馬体重増減", PastedColumn::horseWeight},
    {"単勝", PastedColumn::winOdds},       {"オッズ", PastedColumn::winOdds},    {"単勝オッズ", PastedColumn::winOdds},
    {"予想オッズ", PastedColumn::winOdds}, {"単勝倍率", PastedColumn::winOdds},  {"倍率", PastedColumn::winOdds},
    {"人気", PastedColumn::popularity},    {"単勝人気", PastedColumn::popularity}, {"人気順", PastedColumn::popularity},
    {"馬主", PastedColumn::ownerName},     {"馬主名", PastedColumn::ownerName},  {"オーナー", PastedColumn::ownerName},
    {"調教師", PastedColumn::trainer},     {"厩舎", PastedColumn::trainer},      {"調教師名", PastedColumn::trainer},
    {"着順", PastedColumn::place},         {"着", PastedColumn::place},          {"順位", PastedColumn::place},
    {"タイム", PastedColumn::time},        {"走破タイム", PastedColumn::time},
    {"着差", PastedColumn::margin},
    {"上り", PastedColumn::lastThreeF},    {"上がり", PastedColumn::lastThreeF}, {"後3F", PastedColumn::lastThreeF},
    {"上り3F", PastedColumn::lastThreeF},  {"上がり3F", PastedColumn::lastThreeF}, {"推定上り", PastedColumn::lastThreeF},
    {"推定上がり", PastedColumn::lastThreeF}, {"3F", PastedColumn::lastThreeF}, {"後半3F", PastedColumn::lastThreeF},
    {"調子", PastedColumn::condition},
    {"備考", PastedColumn::note},
};

// The rows a heading row may be among: sites put a caption or a second heading line above the data.
constexpr size_t HeadingRowsLookedAt = 5;

std::string trimmedText(std::string_view s)
{
    return std::string(trimBlanks(s));
}

// The cell without its line breaks: the parts of the lines joined by nothing (a figure split by a <br>).
std::string joinedLines(std::string_view cell)
{
    std::string out;
    // Only '\n' is removed: 480\n(+4) becomes 480(+4), and blanks inside the cell stay.
    for (const char c : cell) {
        if (c != '\n')
            out += c;
    }
    return trimmedText(out);
}

bool isDecimal(std::string_view s)
{
    // Digits with at most one dot, neither first nor last: 3.5 passes, while .5, 54. and ---.-
    // fail.
    if (s.empty() || s.front() == '.' || s.back() == '.')
        return false;
    int dots = 0;
    for (const char c : s) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots <= 1;
}

}  // namespace

PastedColumn columnOfHeading(std::string_view heading)
{
    // The whole heading ("単勝\nオッズ"), else its first line: a heading may have a note of its own below
    // ("オッズ\n更新").
    const size_t lineEnd = heading.find('\n');
    // Folding drops line breaks, so 単勝\nオッズ is tried whole as 単勝オッズ; オッズ\n更新 fails whole and is
    // known by its first line オッズ. A one-line heading is tried only once.
    for (const std::string& folded : {foldedHeading(heading), foldedHeading(heading.substr(0, lineEnd))}) {
        for (const KnownHeading& known : KnownHeadings) {
            if (folded == known.heading)
                return known.column;
        }
        if (lineEnd == std::string_view::npos)
            break;
    }
    return PastedColumn::none;
}

std::optional<size_t> headingRowOf(const PastedTable& table)
{
    std::optional<size_t> best;
    size_t bestCount = 0;
    // Only the first HeadingRowsLookedAt rows are scored. A row counts only if a cell names 馬名,
    // and must beat the best so far strictly, so on a tie the upper row wins; repeated known
    // headings each count.
    for (size_t r = 0; r < std::min(table.rows.size(), HeadingRowsLookedAt); ++r) {
        size_t known = 0;
        bool name = false;
        for (const std::string& cell : table.rows[r]) {
            const PastedColumn c = columnOfHeading(cell);
            known += c != PastedColumn::none;
            name = name || c == PastedColumn::horseName;
        }
        if (name && known > bestCount) {
            best = r;
            bestCount = known;
        }
    }
    return best;
}

std::string_view cellIn(const std::vector<std::string>& row, std::optional<size_t> column)
{
    return column && *column < row.size() ? std::string_view(row[*column]) : std::string_view();
}

PastedStatus statusOfCell(std::string_view cell)
{
    // The whole joined cell must be one of these words: 取消 inside a longer text does not count.
    const std::string text = joinedLines(asciiWidth(cell));
    if (text == "取消" || text == "出走取消" || text == "取り消し" || text == "取")
        return PastedStatus::scratched;
    if (text == "除外" || text == "競走除外" || text == "除")
        return PastedStatus::excluded;
    if (text == "中止" || text == "競走中止" || text == "止")
        return PastedStatus::stopped;
    if (text == "失格" || text == "失")
        return PastedStatus::disqualified;
    return PastedStatus::none;
}

std::string firstLine(std::string_view cell)
{
    size_t start = 0;
    // Walks line by line until one is non-blank after trimming; the last line ends at the cell's
    // end and start then passes size, so an empty or all-blank cell gives an empty text.
    while (start <= cell.size()) {
        const size_t end = std::min(cell.find('\n', start), cell.size());
        const std::string line = trimmedText(cell.substr(start, end - start));
        if (!line.empty())
            return line;
        start = end + 1;
    }
    return {};
}

std::string oneLine(std::string_view cell)
{
    std::string out;
    for (const char c : cell)
        out += c == '\n' ? ' ' : c;
    return trimmedText(out);
}

std::string sexAgeText(std::string_view cell)
{
    const std::string text = joinedLines(asciiWidth(cell));
    // The sex as the register writes it, then the age in full-width digits as the hiragana box types it.
    static constexpr std::pair<std::string_view, std::string_view> Sexes[] = {
        {"牡", "牡"}, {"牝", "牝"}, {"セン", "騙"}, {"せん", "騙"}, {"セ", "騙"}, {"騸", "騙"}, {"騙", "騙"}, {"ｾ", "騙"},
    };
    // The first prefix followed by an age of one or two ASCII digits gives the sex's register form
    // and the age; 牡 alone or 牡10歳 falls back to the cell's one-line text.
    for (const auto& [written, sex] : Sexes) {
        if (text.compare(0, written.size(), written) != 0)
            continue;
        const std::string_view age = std::string_view(text).substr(written.size());
        if (!age.empty() && age.size() <= 2 && std::all_of(age.begin(), age.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::string(sex) + fullWidthDigits(age);
    }
    return trimmedText(oneLine(cell));
}

std::string burdenWeightText(std::string_view cell)
{
    std::string text = joinedLines(asciiWidth(cell));
    // An apprentice's allowance mark before the weight (☆ ▲ △ ★ ◇) is the jockey's, not the weight's.
    const size_t digit = text.find_first_of("0123456789");
    if (digit != std::string::npos && digit > 0)
        text.erase(0, digit);
    if (!isDecimal(text))
        return trimmedText(oneLine(cell));
    // Only a fraction of all zeros is cut, so 52.5 stays and 55.00 becomes 55.
    if (const size_t dot = text.find('.'); dot != std::string::npos && text.find_first_not_of('0', dot + 1) == std::string::npos)
        text.erase(dot);  // 54.0 → 54
    return text;
}

std::string horseWeightText(std::string_view cell)
{
    const std::string text = joinedLines(asciiWidth(cell));
    size_t digits = 0;
    // Only the leading ASCII digits count, so 480(+4) gives 480; a cell starting with no digit
    // keeps its one-line text.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return digits > 0 ? text.substr(0, digits) : trimmedText(oneLine(cell));
}

std::string winOddsText(std::string_view cell)
{
    const std::string text = joinedLines(asciiWidth(cell));
    // No fallback here: anything not a plain decimal, such as ---.- or 取消, gives an empty value.
    return isDecimal(text) ? text : std::string();
}

std::string timeText(std::string_view cell)
{
    std::string text = joinedLines(asciiWidth(cell));
    std::replace(text.begin(), text.end(), ':', '.');  // 1:34.6 as the time box writes it, 1.34.6
    return text;
}

std::string lastThreeFText(std::string_view cell)
{
    return joinedLines(asciiWidth(cell));
}

std::string marginText(std::string_view cell)
{
    std::string text = joinedLines(asciiWidth(cell));
    if (text == "大")
        return "大差";
    if (text == "同" || text == "同着")
        return "同着";
    if (text == "ハナ" || text == "アタマ" || text == "クビ" || text == "大差")
        return text;
    // Lengths: a whole part in full-width digits, a fraction after a half-width blank ("１ 1/4"), as the
    // margin box's list writes them. Sites write 1.1/4, 1 1/4 or 1+1/4.
    std::string whole = text, fraction;
    // The whole part ends at the last '.', blank or '+' before the slash: 1.1/4 and 1+1/4 split
    // into 1 and 1/4, and 3/4 with no such mark is all fraction.
    if (const size_t slash = text.find('/'); slash != std::string::npos) {
        const size_t cut = text.find_last_of(". +", slash);
        whole = cut == std::string::npos ? std::string() : text.substr(0, cut);
        fraction = text.substr(cut == std::string::npos ? 0 : cut + 1);
    }
    auto digitsOnly = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const bool fractionRight = fraction.empty() || fraction == "1/4" || fraction == "1/2" || fraction == "3/4";
    // The fraction must be 1/4, 1/2 or 3/4, and the whole part digits, empty only when a fraction
    // stands. 3 gives ３ and 3/4 gives 3/4, while 1.5 and an empty cell come back as they are.
    if (!fractionRight || !(whole.empty() ? !fraction.empty() : digitsOnly(whole)))
        return text;  // not a length: as it stands
    if (whole.empty())
        return fraction;
    return fraction.empty() ? fullWidthDigits(whole) : fullWidthDigits(whole) + " " + fraction;
}

std::optional<int> leadingNumber(std::string_view cell)
{
    const std::string text = joinedLines(asciiWidth(cell));
    int value = 0;
    // from_chars reads the digits at the start: 4(降) gives 4, while none or more than two of them
    // (123) give nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const size_t used = size_t(end - text.data());
    if (error != std::errc() || used == 0 || used > 2)
        return std::nullopt;
    if (used < text.size() && text[used] >= '0' && text[used] <= '9')
        return std::nullopt;
    return value;
}

}  // namespace harmona
