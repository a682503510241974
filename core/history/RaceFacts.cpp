/*
 * Stores races, their runners and their payouts in the history's database and reads them back,
 * preparing each statement once through db.cached and using it again on later calls.
 * writeRaceFacts inserts the race row and then, under the id that row got, its runners and
 * payouts. writeRaceOutcome rewrites the places, statuses and payouts of a race already written.
 * eachRaceFacts streams races by stepping a runner query and a payout query side by side, both
 * ordered by race id, and readRaceFacts reads one race's row and fills it in through
 * eachRaceFacts.
 */
#include "core/history/RaceFacts.h"

#include <string>

namespace harmona {
namespace {

// Writes one row per payout, storing all three entries of its numbers whatever the kind takes;
// popularity is bound only when there is one. The first failed insert ends the loop and its error
// is returned.
Expected<void, DatabaseError> writePayouts(Database& db, std::int64_t id, const std::vector<Payout>& payouts)
{
    auto add = db.cached("INSERT INTO payout (race_id, kind, number1, number2, number3, amount, popularity) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!add)
        return failure(add.error());
    for (const Payout& p : payouts) {
        Statement& s = **add;
        s.bind(1, id).bind(2, std::int64_t(p.kind));
        for (int i = 0; i < 3; ++i)
            s.bind(3 + i, std::int64_t(p.numbers[size_t(i)]));
        s.bind(6, std::int64_t(p.amount));
        if (p.popularity)
            s.bind(7, std::int64_t(*p.popularity));
        if (auto done = s.run(); !done)
            return done;
    }
    return {};
}

// The columns a race's runner rows are read by, after the race's id.
constexpr std::string_view RunnerColumns =
    "u.number, u.name, u.place, u.win_odds, u.status, u.mark1, u.mark2, u.mark3, u.mark4, u.mark5";

// Reads the columns in RunnerColumns' order starting at `first`. A null win_odds leaves winPayout
// empty, and the marks come from the columns after status, one per predictor.
RecordedRunner runnerAt(const Statement& s, int first)
{
    RecordedRunner runner;
    runner.number = int(s.integer(first));
    runner.name = s.text(first + 1);
    runner.place = int(s.integer(first + 2));
    if (!s.isNull(first + 3))
        runner.winPayout = long(s.integer(first + 3));
    runner.status = RunnerStatus(s.integer(first + 4));
    for (int p = 0; p < PredictorCount; ++p)
        runner.marks[size_t(p)] = s.text(first + 5 + p);
    return runner;
}

// Reads kind, the three numbers, amount and popularity from `first` onward; a null popularity
// leaves it empty.
Payout payoutAt(const Statement& s, int first)
{
    Payout p;
    p.kind = TicketKind(s.integer(first));
    for (int i = 0; i < 3; ++i)
        p.numbers[size_t(i)] = int(s.integer(first + 1 + i));
    p.amount = long(s.integer(first + 4));
    if (!s.isNull(first + 5))
        p.popularity = int(s.integer(first + 5));
    return p;
}

}  // namespace

Expected<std::int64_t, DatabaseError> writeRaceFacts(Database& db, const RaceRecord& race, std::int64_t fingerprint)
{
    auto addRace = db.cached("INSERT INTO race (name, day, final_three_f, fingerprint) VALUES (?1, ?2, ?3, ?4)");
    if (!addRace)
        return failure(addRace.error());
    (*addRace)->bind(1, race.name).bind(2, race.day).bind(3, race.finalThreeF).bind(4, fingerprint);
    if (auto done = (*addRace)->run(); !done)
        return failure(done.error());
    // Taken straight after the race's insert, before any runner's insert changes the last id.
    const std::int64_t id = db.lastInsertId();
    auto addRunner = db.cached("INSERT INTO runner (race_id, number, name, win_odds, place, status, mark1, mark2, "
                               "mark3, mark4, mark5) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    if (!addRunner)
        return failure(addRunner.error());
    for (const RecordedRunner& runner : race.runners) {
        Statement& r = **addRunner;
        r.bind(1, id).bind(2, std::int64_t(runner.number)).bind(3, runner.name);
        if (runner.winPayout)
            r.bind(4, std::int64_t(*runner.winPayout));
        r.bind(5, std::int64_t(runner.place)).bind(6, std::int64_t(runner.status));
        for (int p = 0; p < PredictorCount; ++p) {
            if (!runner.marks[size_t(p)].empty())
                r.bind(7 + p, runner.marks[size_t(p)]);
        }
        if (auto done = r.run(); !done)
            return failure(done.error());
    }
    if (auto done = writePayouts(db, id, race.payouts); !done)
        return failure(done.error());
    return id;
}

Expected<void, DatabaseError> eachRaceFacts(Database& db, std::string_view where,
                                            const std::function<void(Statement&)>& bind,
                                            const std::function<void(std::int64_t id, const RaceRecord&)>& onRace)
{
    // The races with their runners, and beside them their payouts, both in the order of the races' ids:
    // read together, a race at a time.
    const std::string picked = " WHERE " + std::string(where);
    // An inner join: a race with no runner rows never reaches `onRace`.
    auto runners = db.cached("SELECT r.id, r.name, coalesce(r.day, ''), coalesce(r.final_three_f, ''), " +
                             std::string(RunnerColumns) + " FROM race r JOIN runner u ON u.race_id = r.id" + picked +
                             " ORDER BY r.id, u.number");
    if (!runners)
        return failure(runners.error());
    auto payouts = db.cached("SELECT r.id, p.kind, p.number1, p.number2, p.number3, p.amount, p.popularity "
                             "FROM race r JOIN payout p ON p.race_id = r.id" + picked +
                             " ORDER BY r.id, p.kind, p.number1, p.number2, p.number3");
    if (!payouts)
        return failure(payouts.error());
    // Cached: the same races are read race by race again and again as they are recorded and told of.
    Statement& runnerRows = **runners;
    Statement& payoutRows = **payouts;
    // Resets both cached statements on every way out, failure included, so the next call finds
    // them ready.
    struct Done {
        Statement& a;
        Statement& b;
        ~Done()
        {
            a.reset();
            b.reset();
        }
    } resetAfterwards{runnerRows, payoutRows};
    // Both queries share `where` and `bind` is called on each, so its parameters must mean the
    // same thing in both.
    bind(runnerRows);
    bind(payoutRows);
    // The payout query runs one row ahead: `nextPayout` tells whether a row is waiting.
    auto nextPayout = payoutRows.step();
    if (!nextPayout)
        return failure(nextPayout.error());
    // 0 marks that no race has begun yet, which requires race ids to be other than 0.
    std::int64_t id = 0;
    RaceRecord race;
    auto finish = [&]() -> Expected<void, DatabaseError> {
        // Passes over waiting payouts of lower ids (races the runner query did not return), takes
        // those of this race, and stops at the first payout of a later race. Example: with runner
        // rows of races 3 and 5 and payout rows of 3, 4 and 5, race 3 takes its payout, and race 5
        // skips the payout of 4 and takes its own.
        while (*nextPayout && payoutRows.integer(0) <= id) {
            if (payoutRows.integer(0) == id)
                race.payouts.push_back(payoutAt(payoutRows, 1));
            nextPayout = payoutRows.step();
            if (!nextPayout)
                return failure(nextPayout.error());
        }
        onRace(id, race);
        return {};
    };
    for (;;) {
        auto row = runnerRows.step();
        if (!row)
            return failure(row.error());
        if (!*row)
            break;
        const std::int64_t rowRace = runnerRows.integer(0);
        if (rowRace != id) {
            // A new id ends the race before it; all of that race's runner rows have been read,
            // because rows come ordered by id.
            if (id != 0) {
                if (auto done = finish(); !done)
                    return done;
            }
            id = rowRace;
            race = RaceRecord{std::string(runnerRows.text(1)), std::string(runnerRows.text(2)),
                              std::string(runnerRows.text(3)), {}, {}};
        }
        race.runners.push_back(runnerAt(runnerRows, 4));
    }
    if (id != 0)
        return finish();
    return {};
}

Expected<std::optional<RaceRecord>, DatabaseError> readRaceFacts(Database& db, std::int64_t id)
{
    auto select = db.cached("SELECT name, coalesce(day, ''), coalesce(final_three_f, '') FROM race WHERE id = ?1");
    if (!select)
        return failure(select.error());
    Statement& s = **select;
    s.bind(1, id);
    auto found = s.step();
    if (!found)
        return failure(found.error());
    if (!*found)
        return std::optional<RaceRecord>();
    RaceRecord race{std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2)), {}, {}};
    s.reset();
    // A race removed under an earlier layout has no runners.
    auto read = eachRaceFacts(
        db, "r.id = ?1", [id](Statement& s) { s.bind(1, id); },
        [&race](std::int64_t, const RaceRecord& whole) { race = whole; });
    // If there are no runner rows, `onRace` is never called, and `race` keeps the row read above
    // with no runners and no payouts, even where payout rows exist.
    if (!read)
        return failure(read.error());
    return std::optional<RaceRecord>(std::move(race));
}

Expected<void, DatabaseError> writeRaceOutcome(Database& db, std::int64_t id, const RaceRecord& race)
{
    // Matches runners by race and number: a runner in `race` that the history lacks changes
    // nothing, and a runner the history has that `race` omits keeps its place and status.
    auto set = db.cached("UPDATE runner SET place = ?3, status = ?4 WHERE race_id = ?1 AND number = ?2");
    if (!set)
        return failure(set.error());
    for (const RecordedRunner& runner : race.runners) {
        (*set)->bind(1, id).bind(2, std::int64_t(runner.number)).bind(3, std::int64_t(runner.place));
        if (auto done = (*set)->bind(4, std::int64_t(runner.status)).run(); !done)
            return done;
    }
    // Payouts are replaced whole: all of the race's payout rows are deleted and then
    // `race.payouts` is written, so an empty list leaves none.
    auto clear = db.cached("DELETE FROM payout WHERE race_id = ?1");
    if (!clear)
        return failure(clear.error());
    if (auto done = (*clear)->bind(1, id).run(); !done)
        return done;
    return writePayouts(db, id, race.payouts);
}

}  // namespace harmona
