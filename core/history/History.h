#pragma once
// The race history: every race recorded from its table files, kept as facts in one SQLite database file
// (HistoryFile.h holds its layout), and the figures made from them by queries.
#include "core/history/RaceRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// The database under the history, and the tallies it keeps: the history's own (Database.h, Tallies.h).
class Database;
class Savepoint;
class Statement;
class TallyChanges;
struct DatabaseError;
struct FigureSums;
enum class TallyKind;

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
        diskFull,      // no room on the disk: nothing of the action was kept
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

// One figure of a table's row: a count in `value`, or a rate as `value` over `over` (nothing counted
// when `over` is 0).
struct Figure {
    long value = 0;
    long over = 0;
    bool operator==(const Figure& other) const = default;
};

// A row of one predictor's figures over the races of a filter: of one mark on the scoreboard, of one
// ticket in the tickets table. A figure for each of the table's columns (ScoreColumns.h), in their order
// (the predictor's and the label's stay empty).
struct FigureRow {
    int predictor = 0;  // 1 to 5
    std::string label;  // the mark, or the ticket
    std::vector<Figure> figures;
    bool operator==(const FigureRow& other) const = default;
};

// The scoreboard: for each predictor in turn, a row for each of the four marks ◎ ○ ▲ △ (with noughts
// where none was given) and then one for each other mark it gave at all (－ first). 単勝回収率 is over
// every race of the filter; 複勝回収率 over those with 複勝 payouts.
struct Scoreboard {
    std::vector<FigureRow> rows;
    long races = 0;
    long placePaidRaces = 0;
    bool operator==(const Scoreboard& other) const = default;
};

// The standard tickets of each predictor's marks (StandardTickets), a row a predictor and ticket.
struct TicketBoard {
    std::vector<FigureRow> rows;
    bool operator==(const TicketBoard& other) const = default;
};

// Each predictor's ◎ race by race, in the order of the races' days: after each race, what 100 yen on
// each ◎ to win and to place had cost and brought back so far (the place bets in races with 複勝 payouts
// only).
struct ReturnCurves {
    struct Point {
        long winStaked = 0, winReturned = 0;
        long placeStaked = 0, placeReturned = 0;
        bool operator==(const Point& other) const = default;
    };
    std::vector<std::string> days;                                // a race each
    std::array<std::vector<Point>, PredictorCount> predictors;  // a point a race, for every predictor
    bool operator==(const ReturnCurves& other) const = default;
};

// Where a race stands in the race list, which is newest first: by its day, then by the order recorded.
struct RaceKey {
    std::int64_t id = 0;
    std::string day;
    bool operator==(const RaceKey& other) const = default;
};

// One race of the history as its list shows it.
struct RaceSummary {
    std::int64_t id = 0;
    std::string day;
    std::string name;
    int runners = 0;
    std::string winner;
    // Each predictor's ◎: the horse, where it finished (0: unplaced) and how it took part; no horse when
    // none had it.
    struct Choice {
        std::string horse;
        int place = 0;
        RunnerStatus status = RunnerStatus::ran;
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

// A post the program made of a race.
struct RacePost {
    std::string folder;    // the table folder the race card is in
    std::string cardName;  // the race card's file name
    std::string account;   // the blog account's id
    std::string postId;    // the blog's id of the post
    std::string address;   // where the blog shows or edits it; may be empty
    // Whether it was published (not a draft) when made: some blogs must be told it again when the post is
    // changed, and do not say it themselves. nullopt: not known (kept by an earlier version).
    std::optional<bool> published{};
    bool operator==(const RacePost& other) const = default;
};

class History {
public:
    // Opens the history at `path`, making it when there is no file and bringing a file of an earlier layout
    // up to this one. A file that is not the program's history, or is damaged, is refused and left exactly
    // as it is.
    static Expected<History, HistoryError> open(const std::string& path);

    // Records a race whole or not at all. A race of the same name on the same day is replaced; what the user
    // told of it beyond its tables goes over to the new one where it still holds: a runner that did not
    // start or finish, if it is the same horse under the same 馬番 and still has no place, and each payout
    // that still pays for the places of the new tables.
    Expected<Recorded, HistoryError> record(const RaceRecord& race, RecordedFrom from = RecordedFrom::writtenTable);
    // The race that stands for these tables: the one recorded from them, or the one on their day under
    // their name; nothing when there is neither.
    Expected<std::optional<std::int64_t>, HistoryError> standingRace(const RaceRecord& race);
    // The race that stands under `name` on `day`.
    Expected<std::optional<std::int64_t>, HistoryError> raceOn(std::string_view name, std::string_view day);
    // Takes a race out of the list and every figure, and remembers it, so that an import does not bring it
    // back.
    Expected<void, HistoryError> removeRace(std::int64_t id);

    Expected<Scoreboard, HistoryError> scoreboard(const RaceFilter& filter);
    // The races of a filter in the list's order, newest first.
    Expected<std::vector<RaceKey>, HistoryError> raceKeys(const RaceFilter& filter);
    // The list's rows: of every race of the filter, or of `count` races from the one at `from` on.
    Expected<std::vector<RaceSummary>, HistoryError> races(const RaceFilter& filter);
    Expected<std::vector<RaceSummary>, HistoryError> races(const RaceFilter& filter, const RaceKey& from, int count);
    // The race as recorded, runners in race card order; a removed race is not there.
    Expected<RaceRecord, HistoryError> race(std::int64_t id);
    // Replaces what the user told of a race that stands beyond its tables: `told` is the race as race()
    // gives it with runners that did not start or finish, the places of a dead heat and the payouts as the
    // user now has them. Fails, changing nothing, when it is anything else (another runner, a finisher
    // that did not start, places that are not a finishing order, a payout that is not one of the race's or
    // one combination twice).
    Expected<void, HistoryError> setOutcome(std::int64_t id, const RaceRecord& told);

    Expected<TicketBoard, HistoryError> tickets(const RaceFilter& filter);
    Expected<ReturnCurves, HistoryError> returnCurves(const RaceFilter& filter);

    // The predictors' names, empty where none was given.
    Expected<std::array<std::string, PredictorCount>, HistoryError> predictorNames();
    Expected<void, HistoryError> setPredictorName(int predictor, std::string_view name);

    // The posts the program made of a race, so that its results go into them when they are written: the
    // race by its table folder and race card name, one post a blog account (a later post to the same
    // account takes the place of the earlier). Kept beside the races, in a table older versions of the
    // program pass over, made when the first post is remembered.
    Expected<void, HistoryError> rememberPost(const RacePost& post);
    Expected<std::vector<RacePost>, HistoryError> postsOfRace(std::string_view folder, std::string_view cardName);
    // Forgets a race's post to an account (the user deleted it on the blog).
    Expected<void, HistoryError> forgetPost(std::string_view folder, std::string_view cardName, std::string_view account);

    // Everything recorded from now until commit() is one unit (for building a large history at once);
    // each race is still whole. The tallies take the batch's races when it is committed: figures read
    // before then do not count them.
    class Batch {
    public:
        Expected<void, HistoryError> commit();
        ~Batch();
        Batch(Batch&& other) noexcept;
        Batch& operator=(Batch&&) = delete;
        Batch(const Batch&) = delete;

    private:
        friend class History;
        Batch(std::unique_ptr<Savepoint> savepoint, History& history);
        std::unique_ptr<Savepoint> m_savepoint;
        History* m_history;
    };
    Expected<Batch, HistoryError> batch();

    const std::string& path() const { return m_path; }

    ~History();
    History(History&& other) noexcept;
    History& operator=(History&& other) noexcept;
    History(const History&) = delete;
    History& operator=(const History&) = delete;

private:
    History(Database db, std::string path);
    HistoryError errorOf(const DatabaseError& error) const;
    Expected<void, HistoryError> check(const Expected<void, DatabaseError>& done) const;
    // Steps through every row of `statement`, handing each to `onRow`; false from it means the row is
    // not as the program writes it (the history is damaged).
    Expected<void, HistoryError> eachRow(Statement& statement, const std::function<bool()>& onRow) const;
    Expected<std::vector<RaceSummary>, HistoryError> listRows(const RaceFilter& filter, const RaceKey* from, int count);
    // What the races of a filter sum to, from the tallies and the facts (HistoryQueries.cpp).
    Expected<FigureSums, HistoryError> sumsOf(const RaceFilter& filter, std::initializer_list<TallyKind> kinds);
    // Changes to the tallies of one unit: written at once, or kept for the batch that is open.
    Expected<void, HistoryError> tally(TallyChanges&& changes);

    // The database and the tallies of a batch under way (HistoryState.h).
    struct State;
    std::unique_ptr<State> m;
    std::string m_path;
};

}  // namespace harmona
