// Reading a paste against reading the same bytes alone: an 18-runner 出馬表 as a browser's copy puts it on
// the clipboard (every cell with the inline style Chromium writes), and 10 MB of such rows. The paste is
// read as the program reads it (its tables, then the entries of the one that names a 馬名); the baseline
// is one pass over the same bytes that checks them as UTF-8. Prints one line a figure: time, ratio, target.
#include "bench/Timing.h"
#include "core/paste/EntriesPaste.h"
#include "core/text/Utf8.h"

#include <cstdio>
#include <string>

using namespace harmona;
using namespace harmona::bench;

namespace {

const std::string CellStyle = " style=\"border: 1px solid rgb(153, 153, 153); padding: 2px 4px;\"";

std::string row(int n)
{
    auto cell = [](const std::string& text) { return "<td" + CellStyle + ">" + text + "</td>"; };
    return "<tr class=\"HorseList\">" + cell("<span>" + std::to_string((n + 1) / 2) + "</span>") + cell(std::to_string(n)) +
           cell("<select><option value=\"0\">--</option><option value=\"1\">◎</option></select>") +
           cell("<span class=\"HorseName\"><a href=\"/horse/" + std::to_string(2020100000 + n) + "\" title=\"サクラハルモナ\">サクラハルモナ" +
                std::to_string(n) + "</a></span><br><span class=\"Father\">父:キタサンブラック</span>") +
           cell("牝4") + cell("55.0") + cell("<a href=\"/jockey/1\">佐藤一郎</a>") +
           cell("<span class=\"Label\">東</span><a href=\"/trainer/1\">国枝栄</a>") + cell("480<small>(+4)</small>") +
           cell("<span class=\"Odds\">12.5</span>") + cell("<span class=\"Popular\">3</span>") + "</tr>";
}

std::string table(int rows)
{
    std::string t = "<table class=\"Shutuba_Table\" style=\"border-collapse: collapse; color: rgb(0, 0, 0);\"><thead><tr>";
    for (const char* h : {"枠", "馬番", "印", "馬名", "性齢", "斤量", "騎手", "厩舎", "馬体重<br><small>(増減)</small>", "オッズ", "人気"})
        t += "<th" + CellStyle + ">" + h + "</th>";
    t += "</tr></thead><tbody>";
    for (int n = 1; n <= rows; ++n)
        t += row((n - 1) % 18 + 1);
    return t + "</tbody></table>";
}

// The paste as the program reads it.
size_t readPaste(const std::string& html)
{
    size_t horses = 0;
    const auto read = readClipboardTables(html, {});
    if (!read)
        return 0;
    for (const PastedTable& t : read->tables) {
        if (const auto entries = readEntries(t))
            horses += entries->rows.size();
    }
    return horses;
}

void figure(const char* name, const std::string& html, int repeats, double target, double mostMs)
{
    std::vector<double> program, baseline;
    volatile size_t sink = 0;
    for (int i = 0; i < 21; ++i) {
        program.push_back(milliseconds([&] {
            for (int r = 0; r < repeats; ++r)
                sink = sink + readPaste(html);
        }) / repeats);
        baseline.push_back(milliseconds([&] {
            for (int r = 0; r < repeats; ++r)
                sink = sink + utf8::isWellFormed(html);
        }) / repeats);
    }
    const double p = median(program), b = median(baseline), ratio = p / b;
    std::printf("%s (%.0f KB) %.3f ms, ratio %.2f to checking the same bytes as UTF-8 (targets <= %.0f ms, ratio <= %.1f)%s\n",
                name, double(html.size()) / 1024, p, ratio, mostMs, target, ratio <= target && p <= mostMs ? "" : "  NOT MET");
}

}  // namespace

int main()
{
    // Both answer at once, as any paste must: the 10 MB one within the blink a window takes to open.
    figure("reading a paste of 18 runners", table(18), 200, 15.0, 50);
    std::string large = table(1);
    while (large.size() < 10 * 1024 * 1024)
        large += table(300);
    figure("reading a paste of 10 MB", large, 1, 15.0, 1000);
    return 0;
}
