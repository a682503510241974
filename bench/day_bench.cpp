// A race day of 36 races on its way out: the one page of every race's table and the one post's body, built
// from the tables as the day window has them, against writing the same bytes alone (appending them to an
// empty text, table by table). Prints one line a figure: time, ratio, target.
#include "bench/Timing.h"
#include "core/publish/BlogBody.h"
#include "core/publish/TableHtml.h"
#include "core/race/TableFile.h"

#include <cstdio>
#include <string>

using namespace harmona;
using namespace harmona::bench;

namespace {

// A race card of 18 runners, as CHANGE writes it and the day window reads it back.
HtmlTable raceCard(const std::string& race)
{
    RaceSlots slots;
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        EditorValues v;
        const std::string name = "サクラハルモナ" + std::to_string(n);
        v.record.fields = {name, "山田 & 子", "牝４", "480", "12.5", "55", "佐藤一郎", "良", "◎○▲△－", "", "", "", "", ""};
        slots.setName(n, name);
        slots.setRunner(n, {RegisteredRunner::Row::entry, v});
    }
    return *parseTableText(assembleRaceCard(race, slots));
}

void figure(const char* name, const std::function<std::string()>& build, double mostMs)
{
    const std::string once = build();
    std::vector<double> program, baseline;
    volatile size_t sink = 0;
    for (int i = 0; i < 21; ++i) {
        program.push_back(milliseconds([&] { sink = sink + build().size(); }));
        baseline.push_back(milliseconds([&] {
            std::string out;
            out.reserve(once.size());
            const size_t part = once.size() / 36;
            for (size_t at = 0; at < once.size(); at += part)
                out.append(once, at, part);
            sink = sink + out.size();
        }));
    }
    const double p = median(program), b = median(baseline);
    std::printf("%s (%.0f KB) %.2f ms, ratio %.1f to writing the same bytes alone (target <= %.0f ms)%s\n", name,
                double(once.size()) / 1024, p, p / b, mostMs, p <= mostMs ? "" : "  NOT MET");
}

}  // namespace

int main()
{
    std::vector<DayPostRace> races;
    for (int n = 1; n <= 36; ++n) {
        const std::string name = (n <= 12 ? "中山" : n <= 24 ? "阪神" : "中京") + std::to_string((n - 1) % 12 + 1) + "R";
        races.push_back({name, name, raceCard(name), raceCard(name + "結果")});
    }
    std::vector<HeadedTable> tables;
    for (const DayPostRace& race : races)
        tables.push_back({race.heading, &*race.card});
    figure("a day's page of 36 races", [&] { return dayPage(tables, "12月14日 中山・阪神・中京 出走表"); }, 100);
    figure("a day's post of 36 races with their results",
           [&] { return dayPostBody(races, "今日の予想です。", "以上"); }, 100);
    return 0;
}
