#pragma once
// A finished race as the history keeps it, read from the two table files the program wrote for it: the
// race card (the runners and the five predictors' marks) and the results table (the finishing order and
// the win odds). Only a pair exactly as the program writes it is read; anything else is refused whole,
// with the reason. What the tables do not say (the payouts, a horse that did not start or finish) the
// user adds to the race in the history.
#include "core/Expected.h"
#include "core/history/Payout.h"
#include "core/publish/TableHtml.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

inline constexpr int PredictorCount = 5;

// How a runner took part in its race. A runner that did not start (取消, 除外) never ran: bets on it are
// refunded and it leaves every count. One that did not finish (中止) ran, and counts as unplaced. The
// tables know none of it: every runner read from them ran.
enum class RunnerStatus { ran = 0, scratched = 1, excluded = 2, stopped = 3 };

struct RecordedRunner {
    int number = 0;  // its number on the race card (馬番)
    std::string name;
    // The mark each predictor gave it, one character each; all five empty when it has none.
    std::array<std::string, PredictorCount> marks;
    // Where it finished (着順); 0 when the results do not have it (unplaced). Runners in a dead heat
    // (同着) share the place of the first of them, and the next finisher's place is its own position:
    // two winners, then a third.
    int place = 0;
    // What 100 yen on it to win paid back, from the win odds of the results (7.8 → 780); nullopt when
    // the odds there are not a number.
    std::optional<long> winPayout;
    RunnerStatus status = RunnerStatus::ran;

    bool operator==(const RecordedRunner& other) const = default;
};

struct RaceRecord {
    std::string name;  // the race card's caption
    std::string day;   // the day its results were written, "2026-12-13"
    std::string finalThreeF;
    std::vector<RecordedRunner> runners;  // in race card order
    std::vector<Payout> payouts = {};     // as the user entered them; none from the tables

    bool operator==(const RaceRecord& other) const = default;
};

// Why a pair of table files is not a race to record. Each reason but the first two names the file that
// holds it; the horse, where one is to blame.
struct PairProblem {
    enum class Kind {
        noResults,         // a race card whose results table is not there
        noRaceCard,        // a results table whose race card is not there
        unreadable,        // the file could not be read (`errorNumber`) or is far bigger than a table
        utf8,              // saved as UTF-8, not as the program writes it
        notShiftJis,       // bytes that are not Shift_JIS
        cutShort,          // it does not end as a table file ends
        notAsWritten,      // not the program's markup, or changed since the program wrote it
        notARaceCard,      // a table file, but not a race card
        notAResultsTable,  // a table file, but not a results table
        otherTablesRows,   // rows of the other table in it (the slots were not cleared between the two)
        captionsDiffer,    // the results table's caption is not the race card's followed by 結果
        noRunners,         // the race card has no runner
        noWinner,          // the results table has no winner
        placeMissing,      // the places skip `place`: they run 1, 2, 3 … in a table the program wrote
        marksUnclear,      // a runner's marks are not four, five or none: whose is which is unknown
        runnerNotOnCard,   // a horse of the results is not on the race card
        sameNameTwice,     // a horse appears twice in one table
        winnerOddsUnread,  // the winner's win odds are not a number
    };
    enum class File { raceCard, results };

    Kind kind = Kind::notAsWritten;
    File file = File::raceCard;
    std::string horse;
    int errorNumber = 0;
    int place = 0;  // placeMissing: the first place that is not there
};

// Far more than eighteen rows of the longest fields: a larger file is no table of the program's, and is not
// read.
inline constexpr size_t MostTableFileBytes = 16 * 1024 * 1024;

// Whether the file at `path` begins as the program's table files begin (or so after a byte-order mark, for
// a table some editor saved as UTF-8: listed with its reason rather than passed over). Reads its head alone.
bool beginsAsATableFile(const std::string& path);

// A table file's bytes read as the program wrote them (Shift_JIS, its own markup), as `file` says which
// it should be; the problem otherwise, the bytes never read half.
Expected<HtmlTable, PairProblem> readTableFile(std::string_view bytes, PairProblem::File file);
// The same of the file `name` in `folder`: `unreadable` with the system's error number (ENOENT when it is
// not there) when it cannot be read.
Expected<HtmlTable, PairProblem> readTableFileIn(const std::string& folder, const std::string& name, PairProblem::File file);

// The name of the results table of the race card `cardName`.
std::string resultsFileName(std::string_view cardName);

// The race of a pair of table files' bytes. The day is left empty.
Expected<RaceRecord, PairProblem> readRacePair(std::string_view cardBytes, std::string_view resultsBytes);

// The race of the race card `cardName` in `folder` and its results table beside it; the day is the day
// (local time) the results file was last written.
Expected<RaceRecord, PairProblem> readRacePairFiles(const std::string& folder, const std::string& cardName);

// After CHANGE wrote the results table `resultsName` into `folder`: its race card's name (the results'
// name without 結果) and the race read from the pair; nullopt when no race card of that name is beside it
// (nothing to record).
struct WrittenRace {
    std::string raceCardName;
    Expected<RaceRecord, PairProblem> race;
};
std::optional<WrittenRace> writtenRaceOf(const std::string& folder, std::string_view resultsName);

// What 100 yen to win pays back at the odds as a box holds them ("7.8", "１２．５", "3倍"); nullopt when
// they are not a number of at most two decimals.
std::optional<long> winPayoutAt(std::string_view odds);

}  // namespace harmona
