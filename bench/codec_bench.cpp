// The Shift_JIS codec of the program's files against the iconv pass it is built on: encoding and
// decoding a full horse table and a full runner list, each against one glibc iconv pass over the same
// bytes, measured interleaved in one run. Prints one line a figure: name, ratio, target.
#include "core/text/Cp932.h"
#include "core/files/FieldWriter.h"
#include "core/race/HorseTableFile.h"
#include "core/files/RunnerList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iconv.h>
#include <string>
#include <vector>

using namespace harmona;

namespace {

// One iconv pass over the whole input through a descriptor opened beforehand.
class Pass {
public:
    Pass(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Pass() { iconv_close(m_cd); }
    size_t run(const std::string& input, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* o = out.data();
        size_t outLeft = out.size();
        iconv(m_cd, &in, &inLeft, &o, &outLeft);
        return out.size() - outLeft;
    }

private:
    iconv_t m_cd;
};

// Median time of `body`, in nanoseconds, with `other` run between the samples so that both see the
// same machine.
double medianRatio(const std::function<void()>& program, const std::function<void()>& baseline)
{
    constexpr int Samples = 201;
    constexpr int Repeats = 20;
    std::vector<double> a, b;
    auto time = [](const std::function<void()>& f) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < Repeats; ++i)
            f();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / Repeats;
    };
    for (int i = 0; i < 20; ++i) {  // warm up
        program();
        baseline();
    }
    for (int s = 0; s < Samples; ++s) {
        if (s % 2) {
            a.push_back(time(program));
            b.push_back(time(baseline));
        } else {
            b.push_back(time(baseline));
            a.push_back(time(program));
        }
    }
    std::nth_element(a.begin(), a.begin() + Samples / 2, a.end());
    std::nth_element(b.begin(), b.begin() + Samples / 2, b.end());
    return a[Samples / 2] / b[Samples / 2];
}

void report(const char* name, double ratio, double target)
{
    std::printf("%s ratio %.2f (target <= %.2f)%s\n", name, ratio, target, ratio <= target ? "" : "  NOT MET");
}

// A full table: every field of all 80 records holds typical text.
HorseTable fullHorseTable()
{
    HorseTable table;
    const char* marks[] = {"◎", "○", "▲", "△", "－"};
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        auto& r = table.record(n);
        r[HorseField::horseName] = "サクラハルモナ" + std::to_string(n);
        r[HorseField::ownerName] = "山田太郎ホールディングス";
        r[HorseField::sexAge] = "牝４";
        r[HorseField::horseWeight] = "４８０（＋２）";
        r[HorseField::winOdds] = "12.5";
        r[HorseField::burdenWeight] = "55";
        r[HorseField::jockey] = "佐藤一郎";
        r[HorseField::condition] = "絶好調";
        for (int m = 0; m < 5; ++m)
            r[static_cast<HorseField>(static_cast<int>(HorseField::mark1) + m)] = marks[(n + m) % 5];
        r[HorseField::note] = "前走は出遅れ、差して三着。距離延長は歓迎。";
    }
    return table;
}

std::string fullRunnerListBytes()
{
    std::string text = "\"あおやま牧場\",\"ヘッダ２\",\"ヘッダ３\"\r\n";
    for (int r = 1; r <= RunnerList::RecordCount; ++r) {
        for (int c = 1; c <= RunnerRecord::ColumnCount; ++c)
            text += std::string(c > 1 ? "," : "") + "\"" + (c == 1 ? "アオヤマハルカ" + std::to_string(r) : "項目の内容です") + "\"";
        text += "\r\n";
    }
    return *toCp932(text);
}

// The runner list written back with the program's field writer: its three headers on a line, then a
// line for each runner.
std::string encodeRunnerList(const RunnerList& list)
{
    FieldWriter writer;
    bool written = writer.writeRecord(std::vector<std::string>{list.ownerName, list.header2, list.header3}).has_value();
    for (const RunnerRecord& r : list.records)
        written = written && writer.writeRecord(r.columns).has_value();
    const auto bytes = writer.bytes();
    return written && bytes ? *bytes : std::string();
}

}  // namespace

int main()
{
    const HorseTable table = fullHorseTable();
    const std::string horseBytes = *encodeHorseTable(table);
    const std::string horseText = *fromCp932(horseBytes);
    const std::string runnerBytes = fullRunnerListBytes();
    const std::string runnerText = *fromCp932(runnerBytes);

    Pass toSjis("CP932", "UTF-8"), toUtf8("UTF-8", "CP932");
    std::string out(1 << 20, '\0');

    // Each result is kept where the optimiser must assume it is read.
    volatile size_t sink = 0;
    report("horse table decode",
           medianRatio([&] { sink = sink + decodeHorseTable(horseBytes).has_value(); },
                       [&] { sink = sink + toUtf8.run(horseBytes, out); }),
           2.0);
    report("horse table encode",
           medianRatio([&] { sink = sink + encodeHorseTable(table)->size(); },
                       [&] { sink = sink + toSjis.run(horseText, out); }),
           2.0);
    report("runner list decode",
           medianRatio([&] { sink = sink + decodeRunnerList(runnerBytes).has_value(); },
                       [&] { sink = sink + toUtf8.run(runnerBytes, out); }),
           2.0);
    const RunnerList list = *decodeRunnerList(runnerBytes);
    report("runner list encode",
           medianRatio([&] { sink = sink + encodeRunnerList(list).size(); },
                       [&] { sink = sink + toSjis.run(runnerText, out); }),
           2.0);
    std::printf("(a horse table is %zu bytes, a runner list %zu bytes; the program never writes runner lists, so\n"
                " their encoding is the field writer over the list's 393 fields)\n",
                horseBytes.size(), runnerBytes.size());
    return 0;
}
