// The race history at the size of a busy site's decades: 50,000 races of 18 runners with every race's
// payouts entered, generated here. Each figure is timed as the program does it and against the least
// SQLite itself pays for the same rows in the same run. Prints one line a figure: the median, its ratio to
// that baseline, the targets.
#include "bench/Timing.h"
#include "core/text/Cp932.h"
#include "core/history/Import.h"
#include "core/history/PayoutImport.h"
#include "core/history/RaceRules.h"
#include "core/race/TableFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace harmona;

namespace {

constexpr int Races = 50000;
constexpr int Runners = 18;
constexpr int ImportedPairs = 10000;
constexpr int PayoutRaces = 4000;

using harmona::bench::median;
using harmona::bench::milliseconds;

double medianOf(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(milliseconds(work));
    return median(times);
}

void report(const char* name, double ms, double baselineMs, const char* baseline, double targetMs, double targetRatio)
{
    const double ratio = ms / baselineMs;
    const bool met = ms <= targetMs && ratio <= targetRatio;
    std::printf("%s %.1f ms, ratio %.2f to %s (targets <= %.0f ms, ratio <= %.1f)%s\n", name, ms, ratio, baseline,
                targetMs, targetRatio, met ? "" : "  NOT MET");
}

const char* const Marks[] = {"◎", "○", "▲", "△", "－"};
const char* const RaceNames[] = {"みなと特別", "すみれ賞", "桜花賞", "ハルモナカップ", "新馬戦", "未勝利戦"};

// A race of 18 runners with five predictors' marks and a full results order, as a day of racing gives.
RaceRecord generatedRace(std::mt19937& random, int index)
{
    RaceRecord race;
    race.name = std::string(RaceNames[index % std::size(RaceNames)]) + std::to_string(index % 97);
    const int day = index / 5;  // five races a day, from 1990 on
    race.day = std::to_string(1990 + day / 336) + "-" + (day / 28 % 12 < 9 ? "0" : "") +
               std::to_string(day / 28 % 12 + 1) + "-" + (day % 28 < 9 ? "0" : "") + std::to_string(day % 28 + 1);
    race.finalThreeF = "34.5";
    std::vector<int> order(Runners);
    for (int i = 0; i < Runners; ++i)
        order[size_t(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), random);
    for (int n = 1; n <= Runners; ++n) {
        RecordedRunner runner;
        runner.number = n;
        runner.name = "ホース" + std::to_string(index % 1000) + "-" + std::to_string(n);
        for (auto& mark : runner.marks)
            mark = Marks[random() % 5];
        runner.place = order[size_t(n - 1)] <= 16 ? order[size_t(n - 1)] : 0;
        runner.winPayout = 110 + long(random() % 5000);
        race.runners.push_back(std::move(runner));
    }
    return race;
}

// The same race with a horse scratched in one race of ten, and the payouts of every kind entered.
RaceRecord withPayouts(RaceRecord race, std::mt19937& random)
{
    if (random() % 10 == 0) {
        for (RecordedRunner& runner : race.runners) {
            if (runner.place == 0) {
                runner.status = RunnerStatus::scratched;
                break;
            }
        }
    }
    for (Payout payout : payingCombinations(race)) {
        payout.amount = 110 + long(random() % 100000);
        payout.popularity = 1 + int(random() % 18);
        race.payouts.push_back(payout);
    }
    return race;
}

// A payouts file as a results site gives it: a line a combination of each race.
std::string payoutFile(const std::vector<RaceRecord>& races, std::mt19937& random)
{
    static const char* const kinds[] = {"", "単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "3連複", "3連単"};
    std::string text = "日付,レース名,券種,組番,払戻金,人気\r\n";
    for (const RaceRecord& race : races) {
        for (const Payout& payout : payingCombinations(race)) {
            std::string numbers;
            for (int i = 0; i < numbersOf(payout.kind); ++i)
                numbers += (i ? "-" : "") + std::to_string(payout.numbers[size_t(i)]);
            const long amount = 110 + long(random() % 100000);
            text += race.day + "," + race.name + "," + kinds[int(payout.kind)] + "," + numbers + ",\"" +
                    (amount >= 1000 ? std::to_string(amount / 1000) + "," + std::to_string(amount % 1000 + 1000).substr(1)
                                    : std::to_string(amount)) +
                    "円\"," + std::to_string(1 + random() % 18) + "\r\n";
        }
    }
    return text;
}

// The table files of a race, as CHANGE writes them.
void writePair(const std::string& folder, const RaceRecord& race)
{
    RaceSlots card, results;
    for (const RecordedRunner& r : race.runners) {
        EditorValues v;
        std::string marks;
        for (const auto& m : r.marks)
            marks += m;
        v.record.fields = {r.name, "馬主", "牡４", "480", "12.3", "56", "騎手", "良", marks, "", "", "", "", ""};
        card.setName(r.number, r.name);
        card.setRunner(r.number, {RegisteredRunner::Row::entry, v});
        if (r.place > 0) {
            v.record.fields[4] = std::to_string(*r.winPayout / 100) + "." + std::to_string(*r.winPayout / 10 % 10);
            v.margin = "クビ";
            v.time = "1.34.5";
            results.setName(r.place, r.name);
            results.setRunner(r.place, {RegisteredRunner::Row::result, v});
        }
    }
    std::ofstream(folder + "/" + race.name, std::ios::binary) << *toCp932(assembleRaceCard(race.name, card));
    std::ofstream(folder + "/" + race.name + "結果", std::ios::binary)
        << *toCp932(assembleResults(race.name + "結果", race.finalThreeF, results));
}

// SQLite alone: the same rows read, or written, with nothing made of them.
double bareScan(const std::string& path, const char* sql, int runs)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const double ms = medianOf(runs, [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        long bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(statement, 0);
        sqlite3_finalize(statement);
        if (bytes < 0)
            std::abort();
    });
    sqlite3_close(db);
    return ms;
}

}  // namespace

int main()
{
    const std::string folder = (std::filesystem::temp_directory_path() / "harmona-history-bench").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/tables");
    const std::string path = folder + "/" + std::string(HistoryFileName);

    auto opened = History::open(path);
    if (!opened) {
        std::fprintf(stderr, "history: %s\n", opened.error().detail.c_str());
        return 1;
    }
    History& history = *opened;
    std::mt19937 random(2026);
    std::vector<RaceRecord> paidFor;  // the races whose payouts the file below gives again
    const double buildMs = milliseconds([&] {
        auto batch = history.batch();
        for (int i = 0; i < Races; ++i) {
            RaceRecord race = withPayouts(generatedRace(random, i), random);
            if (!history.record(race))
                std::abort();
            if (i % (Races / PayoutRaces) == 0 && paidFor.size() < PayoutRaces)
                paidFor.push_back(std::move(race));
        }
        if (!batch || !batch->commit())
            std::abort();
    });
    std::printf("history of %d races of %d runners, payouts entered, built in %.1f s\n", Races, Runners, buildMs / 1000);

    // The scoreboard, the tickets table and the chart: the whole history, a year of it (the races run from
    // 1990 to 2019), three months cutting through two months, the races of a name (a sixth of them) and
    // of a name in a year.
    const std::pair<const char*, RaceFilter> periods[] = {
        {"all", {}},
        {"a year", {"2010-01-01", "2010-12-31", ""}},
        {"three months", {"2010-03-20", "2010-06-19", ""}},
        {"a name", {"", "", "みなと"}},
        {"a name in a year", {"2010-01-01", "2010-12-31", "みなと"}},
    };
    // The least the tallies and the facts cost: SQLite reading the month tallies and the runners and
    // payouts of a month's races (what a period cutting through a month reads of them at least).
    const double tallyMs =
        bareScan(path, "SELECT predictor, mark, month, runners, first, second, third, win_return, place_runners, "
                       "place_return FROM tally_marks_by_month", 9) +
        bareScan(path, "SELECT u.name, u.place, u.mark1, u.mark5 FROM race r JOIN runner u ON u.race_id = r.id "
                       "WHERE NOT r.removed AND r.day BETWEEN '2010-04-01' AND '2010-04-30'", 9) +
        bareScan(path, "SELECT p.amount FROM race r JOIN payout p ON p.race_id = r.id "
                       "WHERE NOT r.removed AND r.day BETWEEN '2010-04-01' AND '2010-04-30'", 9);
    const auto eachFilter = [&](const char* figureName, const std::function<bool(const RaceFilter&)>& work) {
        double worst = 0;
        std::string each;
        for (const auto& [what, filter] : periods) {
            const double ms = medianOf(9, [&] {
                if (!work(filter))
                    std::abort();
            });
            worst = std::max(worst, ms);
            char figure[80];
            std::snprintf(figure, sizeof figure, "%s%s %.2f", each.empty() ? "" : ", ", what, ms);
            each += figure;
        }
        report(figureName, worst, tallyMs, "SQLite reading a month's facts and the month tallies", 100, 10);
        std::printf("  (%s ms)\n", each.c_str());
    };
    eachFilter("scoreboard with payouts of 50,000 races (slowest period)",
               [&](const RaceFilter& f) { return bool(history.scoreboard(f)); });
    eachFilter("tickets table of 50,000 races (slowest period)", [&](const RaceFilter& f) { return bool(history.tickets(f)); });
    eachFilter("chart of the returns of 50,000 races (slowest period)",
               [&](const RaceFilter& f) { return bool(history.returnCurves(f)); });

    // The race list as the window reads it: the order of every race, and the rows it shows and measures
    // its columns by (the first thousand).
    const double listMs = medianOf(5, [&] {
        const auto keys = history.raceKeys({});
        if (!keys || keys->empty() || !history.races({}, keys->front(), 1000))
            std::abort();
    });
    const double keysMs = bareScan(path, "SELECT id, day FROM race", 5);
    report("race list of 50,000 races", listMs, keysMs, "SQLite reading the races' ids and days", 300, 20);
    const double wholeListMs = medianOf(3, [&] {
        if (!history.races({}))
            std::abort();
    });
    std::printf("  (every row of the list at once: %.1f ms)\n", wholeListMs);

    // Recording one more race, committed on its own, into the full history.
    std::vector<RaceRecord> more;
    for (int i = 0; i < 31; ++i)
        more.push_back(withPayouts(generatedRace(random, Races + i), random));
    size_t next = 0;
    const double recordMs = medianOf(31, [&] {
        if (!history.record(more[next++]))
            std::abort();
    });
    // The rows a race writes: itself, its runners, its payouts (a dozen), a row in the month's and the
    // name's tallies for each predictor and mark it was given (five of each here) and ticket (seven), and
    // its own figures.
    constexpr int RowsARace = 1 + Runners + 12 + 2 * (5 * 5 + 5 * 7) + 1;
    double bareInsertMs = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL; CREATE TEMP TABLE plain (a INTEGER, b TEXT, c TEXT)", nullptr,
                     nullptr, nullptr);
        bareInsertMs = medianOf(31, [&] {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO plain VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
            for (int n = 0; n < RowsARace; ++n) {
                sqlite3_bind_int(insert, 1, n);
                sqlite3_bind_text(insert, 2, "ホース", -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 3, "◎○▲△－", -1, SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
        sqlite3_close(db);
    }
    report("recording one race", recordMs, bareInsertMs, "SQLite storing as many plain rows", 20, 20);

    // Importing a payouts file of 4,000 races and 8 kinds of ticket, replacing what they had.
    {
        const std::string file = payoutFile(paidFor, random);
        PayoutImportReport imported;
        const double importMs = milliseconds([&] { imported = importPayouts(history, file); });
        if (imported.error || imported.fileProblem || imported.races != PayoutRaces || !imported.skipped.empty()) {
            std::fprintf(stderr, "payouts imported for %ld of %d races\n", imported.races, PayoutRaces);
            return 1;
        }
        const double readMs = medianOf(3, [&] {
            if (!readPayoutFile(file))
                std::abort();
        });
        char name[96];
        std::snprintf(name, sizeof name, "importing the payouts of 4,000 races (%ld lines)", imported.lines);
        report(name, importMs, readMs, "reading the file alone", 5000, 50);
    }

    // Opening the history as the scoreboard does, with its check of every page.
    const double openMs = medianOf(3, [&] {
        if (!History::open(path))
            std::abort();
    });
    // The check goes through every page, of the facts above all: no less than SQLite reading each of their
    // rows (races, runners, payouts).
    const double factRowsMs = bareScan(path, "SELECT name, day FROM race", 3) + bareScan(path, "SELECT name FROM runner", 3) +
                              bareScan(path, "SELECT amount FROM payout", 3);
    report("opening the history of 50,000 races", openMs, factRowsMs, "SQLite reading every row of the facts", 1000, 10);
    std::printf("  (the history file: %.0f MiB)\n", double(std::filesystem::file_size(path)) / (1 << 20));

    // The tallies made again from the facts, as a file of an earlier layout or tallies does on opening.
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "UPDATE tally_definition SET version = 0", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const double rebuildMs = milliseconds([&] {
            if (!History::open(path))
                std::abort();
        });
        std::printf("tallies of 50,000 races made again from the facts on opening: %.1f s\n", rebuildMs / 1000);
    }

    // Importing a folder of 10,000 pairs into a new history.
    const std::string tables = folder + "/tables";
    for (int i = 0; i < ImportedPairs; ++i) {
        RaceRecord race = generatedRace(random, i);
        race.name = "取込" + std::to_string(i);
        writePair(tables, race);
    }
    const std::string importedPath = folder + "/imported.sqlite";
    long recorded = 0;
    const double importMs = milliseconds([&] {
        auto imported = History::open(importedPath);
        if (!imported)
            std::abort();
        const FolderPairs pairs = findRacePairs(tables);
        recorded = importRacePairs(*imported, tables, pairs, [](size_t, size_t) { return true; }).recorded;
    });
    const double readMs = milliseconds([&] {
        for (const auto& entry : std::filesystem::directory_iterator(tables)) {
            if (!readSmallFile(entry.path().string(), 1 << 20))
                std::abort();
        }
    });
    if (recorded != ImportedPairs) {
        std::fprintf(stderr, "imported %ld of %d pairs\n", recorded, ImportedPairs);
        return 1;
    }
    report("importing 10,000 pairs of table files", importMs, readMs, "reading the files alone", 20000, 50);

    std::filesystem::remove_all(folder);
    return 0;
}
