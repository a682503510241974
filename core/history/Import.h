#pragma once
// Past races taken into the history from the table files of a folder, a race card and its results table
// at a time.
#include "core/history/History.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace harmona {

// What an import of a folder's table files did.
struct ImportReport {
    struct Skipped {
        std::string file;  // the race card's name (the results file's for a results table alone)
        PairProblem problem;
    };
    long recorded = 0;  // added or replaced
    long replaced = 0;
    long unchanged = 0;
    long removedBefore = 0;
    std::vector<Skipped> skipped;
    bool cancelled = false;
    std::optional<HistoryError> error;  // the history failed: the import stopped there
};

// Every race card in `folder` whose results table is beside it, by file name, with the table files that
// have no partner (a race card without results, results without a race card) as skipped.
struct FolderPairs {
    std::vector<std::string> raceCards;
    std::vector<ImportReport::Skipped> alone;
};
FolderPairs findRacePairs(const std::string& folder);

// Records every pair of `pairs` found in `folder`, each race whole. `goOn` hears how many pairs are done
// of how many before each one; false stops the import there.
ImportReport importRacePairs(History& history, const std::string& folder, const FolderPairs& pairs,
                             const std::function<bool(size_t done, size_t total)>& goOn);

}  // namespace harmona
