#pragma once
// A race's results (レース結果) pasted from a race site: the finishers in finishing order with what the
// results table needs of each (the winner's time and last 3F, each later finisher's margin, the final
// odds and weight), the dead heats, and the runners that did not start or finish.
#include "core/Expected.h"
#include "core/paste/EntriesPaste.h"
#include "core/paste/Headings.h"

#include <optional>
#include <string>
#include <vector>

namespace harmona {

// Where a column of the results goes.
enum class ResultTarget {
    unused,
    place,   // 着順
    number,  // 馬番
    horseName,
    time,
    margin,
    lastThreeF,
    winOdds,
    horseWeight,
};
ResultTarget usualResultTarget(PastedColumn column);

// A runner of the results.
struct ResultRow {
    int line = 0;       // its row among the table's rows below the headings, from 1
    int place = 0;      // 着順; 0 for a runner that did not finish
    int number = 0;     // 馬番; 0 where the table has none
    std::string horseName;
    std::string time;        // as the time box writes it: 1.34.6
    std::string margin;      // as the margin box's list writes it; 同着 for a dead heat with the one above
    std::string lastThreeF;
    std::string winOdds;
    std::string horseWeight;
    PastedStatus status = PastedStatus::none;  // 取消, 除外, 中止 or 失格: not a finisher
    bool operator==(const ResultRow& other) const = default;
};

struct ResultsReading {
    std::vector<std::string> headings;
    std::vector<ResultTarget> targets;
    std::vector<ResultRow> finishers;   // in finishing order; a dead heat's later ones with the margin 同着
    std::vector<ResultRow> others;      // did not start or finish, in the table's order
    std::vector<EntryProblem> problems; // rows that cannot be used
};

enum class ResultsProblem {
    noHorseNameColumn,
    noPlaceColumn,  // no column gives the 着順
    tooManyRows,
    noWinner,       // no row placed first
};

Expected<ResultsReading, ResultsProblem> readResults(const PastedTable& table,
                                                     const std::optional<std::vector<ResultTarget>>& targets = {});

}  // namespace harmona
