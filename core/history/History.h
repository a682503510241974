#pragma once
// The race history: every race recorded from its table files, kept in one SQLite database file, and the
// predictors' scoreboard made from it.
#include "core/history/Database.h"
#include "core/history/RaceRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// The database file's name in the program's folder.
inline constexpr std::string_view HistoryFileName = "予想成績.sqlite";

// Why the history cannot be used, or an action on it failed. Whatever the reason, the file is as it was.
struct HistoryError {
    enum class Problem {
        cannotOpen,    // the system or SQLite refused the file (`detail`, `errorNumber`)
        danglingLink,  // the name is a symbolic link to nothing (`detail`: where it leads)
        notOurs,       // a file of that name that is not the program's history
        damaged,       // the program's history, but damaged
        newerVersion,  // written by a later version of the program, whose layout this one does not know
        busy,          // another program kept it locked too long
        failed,        // an action failed (`detail`): nothing of it was kept
    };
    Problem problem = Problem::failed;
    std::string path;
    std::string detail;
    int errorNumber = 0;
};

// Which races: those of the days from `from` to `to` ("2026-01-01"; empty: no bound) whose name
// contains `nameContains` (empty: all).
struct RaceFilter {
    std::string from;
    std::string to;
    std::string nameContains;
};

// How the runners one predictor gave one mark finished, over the races of a filter.
struct MarkFigures {
    int predictor = 0;  // 1 to 5
    std::string mark;
    long runners = 0;
    long first = 0;
    long second = 0;
    long third = 0;
    long winReturn = 0;  // yen paid back by 100 yen to win on each of them

    long unplaced() const { return runners - first - second - third; }  // 着外
    bool operator==(const MarkFigures& other) const = default;
};

// The scoreboard: for each predictor in turn, a row for each of the four marks ◎ ○ ▲ △ (with noughts
// where none was given) and then one for each other mark given at all (－ first).
struct Scoreboard {
    std::vector<MarkFigures> rows;
    long races = 0;
    bool operator==(const Scoreboard& other) const = default;
};

// A rate as the scoreboard shows it, to one decimal place rounded half up: "33.3%"; empty when nothing
// was counted.
std::string percentText(long numerator, long denominator);
inline std::string winRateText(const MarkFigures& f) { return percentText(f.first, f.runners); }
inline std::string topTwoRateText(const MarkFigures& f) { return percentText(f.first + f.second, f.runners); }
inline std::string topThreeRateText(const MarkFigures& f) { return percentText(f.first + f.second + f.third, f.runners); }
inline std::string winReturnText(const MarkFigures& f) { return percentText(f.winReturn, f.runners * 100); }

// One race of the history as its list shows it.
struct RaceSummary {
    std::int64_t id = 0;
    std::string day;
    std::string name;
    int runners = 0;
    std::string winner;
    // Each predictor's ◎: the horse and where it finished (0: unplaced); no horse when none had it.
    struct Choice {
        std::string horse;
        int place = 0;
        bool operator==(const Choice& other) const = default;
    };
    std::array<Choice, PredictorCount> choices;
};

// What recording a race did. A race is known by its name and what its tables say (runners, marks,
// places, odds, the last three furlongs), whatever day its files carry: a results file copied or saved
// again on another day is the same race, not a second one.
enum class Recorded {
    added,
    replaced,       // a race of the same name on the same day, with other contents, gave way to it
    unchanged,      // already recorded as it is: nothing written
    removedBefore,  // an import met a race the user had removed from the history: left out
};

// Where a race to record comes from: the results table just written (the user's own act, which
// brings back a race removed before) or an import of files already there.
enum class RecordedFrom { writtenTable, import };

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

class History {
public:
    // Opens the history at `path`, making it when there is no file. A file that is not the program's
    // history, or is damaged, is refused and left exactly as it is.
    static Expected<History, HistoryError> open(const std::string& path);

    // Records a race whole or not at all. A race of the same name on the same day is replaced.
    Expected<Recorded, HistoryError> record(const RaceRecord& race, RecordedFrom from = RecordedFrom::writtenTable);
    // Removes a race and remembers that it was removed, so that an import does not bring it back.
    Expected<void, HistoryError> removeRace(std::int64_t id);

    Expected<Scoreboard, HistoryError> scoreboard(const RaceFilter& filter);
    // Newest first.
    Expected<std::vector<RaceSummary>, HistoryError> races(const RaceFilter& filter);
    // The race as recorded, runners in race card order.
    Expected<RaceRecord, HistoryError> race(std::int64_t id);

    // The predictors' names, empty where none was given.
    Expected<std::array<std::string, PredictorCount>, HistoryError> predictorNames();
    Expected<void, HistoryError> setPredictorName(int predictor, std::string_view name);

    // Everything recorded from now until commit() is one unit (for building a large history at once);
    // each race is still whole.
    class Batch {
    public:
        Expected<void, HistoryError> commit();

    private:
        friend class History;
        Batch(Savepoint savepoint, std::string path) : m_savepoint(std::move(savepoint)), m_path(std::move(path)) {}
        Savepoint m_savepoint;
        std::string m_path;
    };
    Expected<Batch, HistoryError> batch();

    const std::string& path() const { return m_path; }

private:
    History(Database db, std::string path) : m_db(std::move(db)), m_path(std::move(path)) {}
    HistoryError errorOf(const DatabaseError& error) const;
    // Steps through every row of `statement`, handing each to `onRow`; false from it means the row is
    // not as the program writes it (the history is damaged).
    Expected<void, HistoryError> eachRow(Statement& statement, const std::function<bool()>& onRow) const;
    // Brings a history of layout version 1 up to this version's layout, whole or not at all.
    Expected<void, HistoryError> moveOnFromLayout1();
    Expected<void, HistoryError> check(const Expected<void, DatabaseError>& done) const;
    // Whether `sql` finds a row for the race's name (?1) and contents (?2).
    Expected<bool, HistoryError> holds(std::string_view sql, const RaceRecord& race, std::int64_t contents);

    Database m_db;
    std::string m_path;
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
