/*
 * Finds the race card and results table pairs among a folder's table files and records each pair's
 * race into a History. findRacePairs pairs each table file with the one that resultsFileName names
 * for it, and reports the files left over as alone. importRacePairs reads each pair in turn and
 * records it inside a batch that is committed every RacesACommit races. Counts go to a pending
 * report that is merged only once its commit succeeds, and skipped and alone files end up
 * together, sorted by name.
 */
#include "core/history/Import.h"

#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "core/race/TableFile.h"

#include <algorithm>
#include <cerrno>

namespace harmona {

FolderPairs findRacePairs(const std::string& folder)
{
    FolderPairs found;
    std::error_code ec;
    // The error_code form means an unreadable folder yields empty pairs instead of throwing.
    std::filesystem::directory_iterator dir(fsPath(folder), ec);
    if (ec)
        return found;
    // The table files: the files that begin as the program begins them.
    std::vector<std::string> tables;
    // An error partway through the listing ends the loop, and the tables found up to then are
    // still paired.
    for (std::filesystem::directory_iterator end; !ec && dir != end; dir.increment(ec)) {
        const std::string name = utf8Path(dir->path().filename());
        if (beginsAsATableFile(folder + "/" + name))
            tables.push_back(name);
    }
    // Sorting lets indexOf binary-search the names and puts raceCards in name order.
    std::sort(tables.begin(), tables.end());

    const std::string suffix = resultsFileName("");
    std::vector<bool> paired(tables.size(), false);
    auto indexOf = [&](const std::string& name) {
        const auto at = std::lower_bound(tables.begin(), tables.end(), name);
        return at != tables.end() && *at == name ? std::optional<size_t>(size_t(at - tables.begin())) : std::nullopt;
    };
    for (size_t i = 0; i < tables.size(); ++i) {
        // Both files are marked, so a results table that has its race card is never reported
        // alone.
        if (const auto results = indexOf(resultsFileName(tables[i]))) {
            found.raceCards.push_back(tables[i]);
            paired[i] = paired[*results] = true;
        }
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        if (paired[i])
            continue;
        // A file is results when its name ends in the suffix resultsFileName("") gives. A name
        // that is only the suffix is taken as a race card without results.
        const bool isResults = tables[i].size() > suffix.size() && tables[i].ends_with(suffix);
        const auto kind = isResults ? PairProblem::Kind::noRaceCard : PairProblem::Kind::noResults;
        const auto file = isResults ? PairProblem::File::results : PairProblem::File::raceCard;
        found.alone.push_back({tables[i], PairProblem{kind, file, {}, 0}});
    }
    return found;
}

namespace {

// How many races go into one transaction. Each race is still recorded whole, in a unit of its own inside
// it; one commit for many spares writing the same pages of the tallies again and again, and a kill loses
// at most the races since the last one (an import again records them).
constexpr int RacesACommit = 100;

void count(ImportReport& report, Recorded recorded)
{
    switch (recorded) {
    case Recorded::replaced:
        ++report.replaced;
        // A replaced race is counted both as replaced and as recorded, since recorded covers added
        // and replaced alike.
        [[fallthrough]];
    case Recorded::added:
        ++report.recorded;
        break;
    case Recorded::unchanged:
        ++report.unchanged;
        break;
    case Recorded::removedBefore:
        ++report.removedBefore;
        break;
    }
}

}  // namespace

ImportReport importRacePairs(History& history, const std::string& folder, const FolderPairs& pairs,
                             const std::function<bool(size_t done, size_t total)>& goOn)
{
    ImportReport report;
    // What the transaction open now holds: told only once it is committed.
    ImportReport pending;
    std::optional<History::Batch> batch;
    int inBatch = 0;
    auto commit = [&] {
        if (!batch)
            return;
        auto done = batch->commit();
        batch.reset();
        inBatch = 0;
        // A failed commit drops the pending counts, since none of those races can be reported as
        // recorded. Only the first error is kept.
        if (!done) {
            if (!report.error)
                report.error = done.error();
            pending = {};
            return;
        }
        report.recorded += pending.recorded;
        report.replaced += pending.replaced;
        report.unchanged += pending.unchanged;
        report.removedBefore += pending.removedBefore;
        pending = {};
    };
    const size_t total = pairs.raceCards.size();
    for (size_t i = 0; i < total && !report.error; ++i) {
        if (!goOn(i, total)) {
            report.cancelled = true;
            break;
        }
        const std::string& card = pairs.raceCards[i];
        auto race = readRacePairFiles(folder, card);
        if (!race) {
            report.skipped.push_back({card, race.error()});
            continue;
        }
        // The batch opens only once a pair reads well, so a folder of unreadable pairs never
        // begins a transaction.
        if (!batch) {
            auto begun = history.batch();
            if (!begun) {
                report.error = begun.error();
                break;
            }
            batch.emplace(std::move(*begun));
        }
        auto recorded = history.record(*race, RecordedFrom::import);
        if (!recorded) {
            report.error = recorded.error();
            break;
        }
        count(pending, *recorded);
        // With 250 races, commits follow the 100th and 200th. The last 50 commit below.
        if (++inBatch == RacesACommit)
            commit();
    }
    // Runs after a cancel or a history error too, so races already recorded in the open batch are
    // committed and counted.
    commit();
    // The final progress call is made only when every pair was tried, and its answer is ignored.
    if (!report.cancelled && !report.error)
        goOn(total, total);
    report.skipped.insert(report.skipped.end(), pairs.alone.begin(), pairs.alone.end());
    std::sort(report.skipped.begin(), report.skipped.end(),
              [](const auto& a, const auto& b) { return a.file < b.file; });
    return report;
}

}  // namespace harmona
