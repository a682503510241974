/*
 * Writes races and what belongs to them into the history database and reads them back, each write
 * through SQLite statements with bound values. record, removeRace, setOutcome, rememberPost and
 * batch open a Savepoint first and commit it last, so any early return undoes what they wrote.
 * Changes to the tallies go through tally(), which writes them at once or, while a Batch is open,
 * gathers them in the shared State until the batch commits. Database failures become a
 * HistoryError that carries the file's path, through errorOf() and check().
 */
#include "core/history/History.h"
#include "core/history/HistoryState.h"

#include "core/history/Fingerprint.h"
#include "core/history/HistoryFile.h"
#include "core/history/RaceFacts.h"
#include "core/history/RaceRules.h"
#include "core/history/Tallies.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace harmona {
namespace {

// `race` with what the user told of `before`, the race it replaces, where that still holds and `race` does
// not tell otherwise.
RaceRecord withOutcomeOf(RaceRecord race, const RaceRecord& before)
{
    // A new runner takes the old one's status only when it is the same horse under the same
    // number, the new tables give it no place, and its status is still ran. For example, a runner
    // 7 marked as not starting before, and again placeless now, stays so; if it now has place 3 it
    // keeps ran.
    for (RecordedRunner& runner : race.runners) {
        const auto was = std::find_if(before.runners.begin(), before.runners.end(), [&](const RecordedRunner& r) {
            return r.number == runner.number && r.name == runner.name;
        });
        if (was != before.runners.end() && runner.place == 0 && runner.status == RunnerStatus::ran)
            runner.status = was->status;
    }
    // Payouts in the new race win outright; the old ones are looked at only when it has none.
    if (!race.payouts.empty())
        return race;
    // An old payout carries over only when its combination is still among those the new places
    // pay. With winner and second swapped, an old exacta drops out while a quinella stays.
    const std::vector<Payout> paying = payingCombinations(race);
    for (const Payout& payout : before.payouts) {
        if (std::any_of(paying.begin(), paying.end(), [&](const Payout& p) { return p.sameCombination(payout); }))
            race.payouts.push_back(payout);
    }
    return race;
}

// Whether `told` is the race `stored` with only what the user may tell of it changed, each part of it one
// the race can have.
bool isOutcomeOf(const RaceRecord& told, const RaceRecord& stored)
{
    // The tables' own facts must be untouched: name, day, last three furlongs and the number of
    // runners.
    if (told.name != stored.name || told.day != stored.day || told.finalThreeF != stored.finalThreeF ||
        told.runners.size() != stored.runners.size())
        return false;
    std::vector<int> places;
    for (size_t i = 0; i < told.runners.size(); ++i) {
        const RecordedRunner& t = told.runners[i];
        const RecordedRunner& s = stored.runners[i];
        // Runner by runner in stored order, nothing from the tables may differ. Finishing or not
        // must match the stored race, so a placeless runner cannot be given a place. A finisher
        // must have status ran.
        if (t.number != s.number || t.name != s.name || t.marks != s.marks || t.winPayout != s.winPayout ||
            (t.place > 0) != (s.place > 0) || (t.place > 0 && t.status != RunnerStatus::ran))
            return false;
        if (t.place > 0)
            places.push_back(t.place);
    }
    // The finishers' places, in order, are a finishing order with its dead heats.
    std::sort(places.begin(), places.end());
    // Each sorted place must equal its position from 1 or repeat the one before it (a dead heat).
    // 1,1,3 passes; 1,1,2 fails at the third (2 is neither 3 nor 1); no finishers pass.
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i] != int(i) + 1 && (i == 0 || places[i] != places[i - 1]))
            return false;
    }
    // Each payout must pass payoutProblem against the told race and must not repeat an earlier
    // combination; comparing with every earlier one makes this quadratic in the payouts.
    for (size_t i = 0; i < told.payouts.size(); ++i) {
        if (payoutProblem(told, told.payouts[i]))
            return false;
        for (size_t j = 0; j < i; ++j) {
            if (told.payouts[j].sameCombination(told.payouts[i]))
                return false;
        }
    }
    return true;
}

}  // namespace

Expected<History, HistoryError> History::open(const std::string& path)
{
    auto db = openHistoryFile(path);
    if (!db)
        return failure(db.error());
    return History(std::move(*db), path);
}

HistoryError History::errorOf(const DatabaseError& error) const
{
    return historyError(error, m_path);
}

Expected<void, HistoryError> History::check(const Expected<void, DatabaseError>& done) const
{
    if (!done)
        return failure(errorOf(done.error()));
    return {};
}

// Steps until SQLite reports no more rows. A false from onRow stops at once as damaged, with no
// detail.
Expected<void, HistoryError> History::eachRow(Statement& statement, const std::function<bool()>& onRow) const
{
    for (;;) {
        auto row = statement.step();
        if (!row)
            return failure(errorOf(row.error()));
        if (!*row)
            return {};
        if (!onRow())
            return failure(HistoryError{HistoryError::Problem::damaged, m_path, {}, 0});
    }
}

Expected<Recorded, HistoryError> History::record(const RaceRecord& race, RecordedFrom from)
{
    // Everything below is one unit: a return before commit() leaves the file as it was.
    auto unit = Savepoint::begin(m->db);
    if (!unit)
        return failure(errorOf(unit.error()));
    const std::int64_t fingerprint = raceFingerprint(race);
    // The races of this name and fingerprint, removed or standing, and the one that stands on this day
    // under this name.
    std::vector<std::int64_t> removed, standing, onThisDay;
    {
        // Two searches, one by each index, rather than one that goes through every race of the name.
        auto found = m->db.cached("SELECT id, removed, 1 FROM race WHERE name = ?1 AND fingerprint = ?2 UNION ALL "
                                 "SELECT id, 0, 0 FROM race WHERE name = ?1 AND day = ?3 AND NOT removed AND fingerprint <> ?2");
        if (!found)
            return failure(errorOf(found.error()));
        Statement& select = **found;
        select.bind(1, race.name).bind(2, fingerprint).bind(3, race.day);
        auto read = eachRow(select, [&] {
            const std::int64_t id = select.integer(0);
            (select.integer(1) ? removed : select.integer(2) ? standing : onThisDay).push_back(id);
            return true;
        });
        if (!read)
            return failure(read.error());
    }
    // An import stops at a removed race and writes nothing. The removed rows need no tally change
    // when deleted, as removeRace already took them out of the tallies.
    if (from == RecordedFrom::import) {
        if (!removed.empty())
            return Recorded::removedBefore;
    } else {
        // Written again by the user: a race removed before is forgotten, facts and all, and recorded anew.
        auto forget = m->db.cached("DELETE FROM race WHERE id = ?1");
        if (!forget)
            return failure(errorOf(forget.error()));
        for (const std::int64_t id : removed) {
            if (auto done = check((*forget)->bind(1, id).run()); !done)
                return failure(done.error());
        }
    }
    // What was recorded on this day under this name gives way to what the tables say now, even when
    // these tables are already recorded on another day: a mistake written and put right the same day
    // must not stay behind.
    std::optional<RaceRecord> givingWay;
    TallyChanges changes;
    // Each race giving way is read first, so its figures can be taken out of the tallies and its
    // user-told outcome kept; with several, the last one read is kept.
    for (const std::int64_t id : onThisDay) {
        auto before = readRaceFacts(m->db, id);
        if (!before)
            return failure(errorOf(before.error()));
        changes.add(id, **before, -1);
        auto remove = m->db.cached("DELETE FROM race WHERE id = ?1");
        if (!remove)
            return failure(errorOf(remove.error()));
        if (auto done = check((*remove)->bind(1, id).run()); !done)
            return failure(done.error());
        givingWay = std::move(**before);
    }
    const bool replaced = !onThisDay.empty();
    // When the tables already stand, nothing new is written, but races giving way on this day were
    // still deleted, so the result is replaced rather than unchanged.
    if (standing.empty()) {
        const RaceRecord recorded = givingWay ? withOutcomeOf(race, *givingWay) : race;
        auto id = writeRaceFacts(m->db, recorded, fingerprint);
        if (!id)
            return failure(errorOf(id.error()));
        changes.add(*id, recorded, 1);
    }
    // The tallies change inside the same savepoint, so the figures never disagree with the races
    // kept.
    if (auto tallied = tally(std::move(changes)); !tallied)
        return failure(tallied.error());
    if (auto done = check(unit->commit()); !done)
        return failure(done.error());
    if (!standing.empty())
        return replaced ? Recorded::replaced : Recorded::unchanged;
    return replaced ? Recorded::replaced : Recorded::added;
}

Expected<void, HistoryError> History::removeRace(std::int64_t id)
{
    auto unit = Savepoint::begin(m->db);
    if (!unit)
        return failure(errorOf(unit.error()));
    // A missing or already removed race is no error: nothing is done.
    auto standing = m->db.prepare("SELECT 1 FROM race WHERE id = ?1 AND NOT removed");
    if (!standing)
        return failure(errorOf(standing.error()));
    auto found = standing->bind(1, id).step();
    if (!found)
        return failure(errorOf(found.error()));
    // The empty statement takes the place of the finished search before the race is read and
    // changed.
    standing = Statement();
    if (!*found)
        return {};
    auto before = readRaceFacts(m->db, id);
    if (!before)
        return failure(errorOf(before.error()));
    TallyChanges changes;
    // The figures are taken out first; the row itself stays with removed set, keeping its
    // fingerprint for record() to find.
    changes.add(id, **before, -1);
    if (auto taken = tally(std::move(changes)); !taken)
        return taken;
    auto remove = m->db.prepare("UPDATE race SET removed = 1 WHERE id = ?1");
    if (!remove)
        return failure(errorOf(remove.error()));
    if (auto done = check(remove->bind(1, id).run()); !done)
        return done;
    return check(unit->commit());
}

Expected<RaceRecord, HistoryError> History::race(std::int64_t id)
{
    auto removed = m->db.cached("SELECT removed FROM race WHERE id = ?1");
    if (!removed)
        return failure(errorOf(removed.error()));
    // The cached statement is reset just after its one row is read, so it holds no reading open.
    auto found = (*removed)->bind(1, id).step();
    if (!found)
        return failure(errorOf(found.error()));
    const bool standing = *found && !(*removed)->integer(0);
    (*removed)->reset();
    if (!standing)
        return failure(HistoryError{HistoryError::Problem::failed, m_path, "no such race", 0});
    auto race = readRaceFacts(m->db, id);
    if (!race)
        return failure(errorOf(race.error()));
    return std::move(**race);
}

Expected<std::optional<std::int64_t>, HistoryError> History::standingRace(const RaceRecord& race)
{
    // A race may match by fingerprint and another by day; sorting on the fingerprint match first
    // picks the one recorded from these tables. If only a same-day race of other tables stands,
    // that one comes back.
    auto select = m->db.prepare("SELECT id FROM race WHERE name = ?1 AND NOT removed AND (fingerprint = ?2 OR day = ?3) "
                               "ORDER BY fingerprint = ?2 DESC LIMIT 1");
    if (!select)
        return failure(errorOf(select.error()));
    select->bind(1, race.name).bind(2, raceFingerprint(race)).bind(3, race.day);
    auto found = select->step();
    if (!found)
        return failure(errorOf(found.error()));
    return *found ? std::optional(select->integer(0)) : std::nullopt;
}

Expected<std::optional<std::int64_t>, HistoryError> History::raceOn(std::string_view name, std::string_view day)
{
    auto select = m->db.cached("SELECT id FROM race WHERE name = ?1 AND day = ?2 AND NOT removed");
    if (!select)
        return failure(errorOf(select.error()));
    (*select)->bind(1, name).bind(2, day);
    auto found = (*select)->step();
    if (!found)
        return failure(errorOf(found.error()));
    return *found ? std::optional((*select)->integer(0)) : std::nullopt;
}

Expected<void, HistoryError> History::setOutcome(std::int64_t id, const RaceRecord& told)
{
    // The stored race is read and the outcome checked before the savepoint begins, so a refused
    // outcome opens no unit.
    auto stored = race(id);
    if (!stored)
        return failure(stored.error());
    if (!isOutcomeOf(told, *stored))
        return failure(HistoryError{HistoryError::Problem::failed, m_path, "not an outcome of the race", 0});
    auto unit = Savepoint::begin(m->db);
    if (!unit)
        return failure(errorOf(unit.error()));
    if (auto done = check(writeRaceOutcome(m->db, id, told)); !done)
        return done;
    TallyChanges changes;
    // The old outcome's figures are taken out and the new one's put in, under the same race id.
    changes.add(id, *stored, -1);
    changes.add(id, told, 1);
    if (auto done = tally(std::move(changes)); !done)
        return done;
    return check(unit->commit());
}

Expected<void, HistoryError> History::tally(TallyChanges&& changes)
{
    // In a batch the changes are only gathered; Batch::commit writes them all at once.
    if (m->inBatch) {
        m->batchTallies.add(std::move(changes));
        return {};
    }
    return check(changes.write(m->db));
}

Expected<std::array<std::string, PredictorCount>, HistoryError> History::predictorNames()
{
    auto select = m->db.prepare("SELECT number, name FROM predictor");
    if (!select)
        return failure(errorOf(select.error()));
    std::array<std::string, PredictorCount> names;
    auto read = eachRow(*select, [&] {
        const auto number = select->integer(0);
        // Rows with a number outside 1 to PredictorCount are passed over; a predictor without a
        // row keeps an empty name.
        if (number >= 1 && number <= PredictorCount)
            names[size_t(number - 1)] = select->text(1);
        return true;
    });
    if (!read)
        return failure(read.error());
    return names;
}

Expected<void, HistoryError> History::setPredictorName(int predictor, std::string_view name)
{
    // An empty name removes the row, so predictorNames gives an empty name for it again.
    auto set = name.empty() ? m->db.prepare("DELETE FROM predictor WHERE number = ?1")
                            : m->db.prepare("INSERT OR REPLACE INTO predictor (number, name) VALUES (?1, ?2)");
    if (!set)
        return failure(errorOf(set.error()));
    set->bind(1, std::int64_t(predictor));
    if (!name.empty())
        set->bind(2, name);
    return check(set->run());
}

namespace {

// The key is folder, card and account, so INSERT OR REPLACE makes a later post to the same account
// take the earlier one's place.
constexpr std::string_view RacePostLayout = R"sql(
CREATE TABLE IF NOT EXISTS race_post (
    folder TEXT NOT NULL,
    card_name TEXT NOT NULL,
    account TEXT NOT NULL,
    post_id TEXT NOT NULL,
    address TEXT NOT NULL,
    published INTEGER,
    PRIMARY KEY (folder, card_name, account)
) WITHOUT ROWID;
)sql";

// The table as the first version to keep posts made it has no `published`; the column is added when a post
// is next remembered (a NULL in the rows before: not known), and read as NULL until then.
Expected<bool, DatabaseError> keepsPublished(Database& db)
{
    // Counts the columns named published in the table's layout: 0 or 1.
    auto column = db.prepare("SELECT count(*) FROM pragma_table_info('race_post') WHERE name = 'published'");
    if (!column)
        return failure(column.error());
    if (auto row = column->step(); !row)
        return failure(row.error());
    return column->integer(0) > 0;
}

}  // namespace

Expected<void, HistoryError> History::rememberPost(const RacePost& post)
{
    auto unit = Savepoint::begin(m->db);
    if (!unit)
        return failure(errorOf(unit.error()));
    // The table and its added column are made inside the savepoint, so a failed insert leaves the
    // layout as it was too.
    if (auto made = check(m->db.execute(RacePostLayout)); !made)
        return made;
    const auto keeps = keepsPublished(m->db);
    if (!keeps)
        return failure(errorOf(keeps.error()));
    if (!*keeps) {
        if (auto added = check(m->db.execute("ALTER TABLE race_post ADD COLUMN published INTEGER")); !added)
            return added;
    }
    auto set = m->db.prepare("INSERT OR REPLACE INTO race_post (folder, card_name, account, post_id, address, published) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!set)
        return failure(errorOf(set.error()));
    set->bind(1, post.folder).bind(2, post.cardName).bind(3, post.account).bind(4, post.postId).bind(5, post.address);
    // A known state is kept as 1 or 0, an unknown one as NULL.
    if (post.published)
        set->bind(6, std::int64_t(*post.published ? 1 : 0));
    else
        set->bindNull(6);
    if (auto done = check(set->run()); !done)
        return done;
    return check(unit->commit());
}

Expected<std::vector<RacePost>, HistoryError> History::postsOfRace(std::string_view folder, std::string_view cardName)
{
    std::vector<RacePost> posts;
    // Without the table no post was ever remembered: an empty list comes back, and reading never
    // makes the table.
    auto kept = m->db.prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'race_post'");
    if (!kept)
        return failure(errorOf(kept.error()));
    if (auto row = kept->step(); !row)
        return failure(errorOf(row.error()));
    if (kept->integer(0) == 0)
        return posts;
    const auto keeps = keepsPublished(m->db);
    if (!keeps)
        return failure(errorOf(keeps.error()));
    // Without the published column, a constant NULL in its place reads back as nullopt.
    auto select = m->db.prepare(*keeps ? "SELECT account, post_id, address, published FROM race_post "
                                         "WHERE folder = ?1 AND card_name = ?2 ORDER BY account"
                                       : "SELECT account, post_id, address, NULL FROM race_post "
                                         "WHERE folder = ?1 AND card_name = ?2 ORDER BY account");
    if (!select)
        return failure(errorOf(select.error()));
    select->bind(1, folder).bind(2, cardName);
    auto read = eachRow(*select, [&] {
        posts.push_back(RacePost{std::string(folder), std::string(cardName), std::string(select->text(0)),
                                 std::string(select->text(1)), std::string(select->text(2)),
                                 select->isNull(3) ? std::nullopt : std::optional<bool>(select->integer(3) != 0)});
        return true;
    });
    if (!read)
        return failure(read.error());
    return posts;
}

Expected<void, HistoryError> History::forgetPost(std::string_view folder, std::string_view cardName, std::string_view account)
{
    // Reading first means a history without the table gets no DELETE, which would fail on a table
    // that does not exist.
    auto known = postsOfRace(folder, cardName);
    if (!known)
        return failure(known.error());
    if (known->empty())
        return {};
    auto drop = m->db.prepare("DELETE FROM race_post WHERE folder = ?1 AND card_name = ?2 AND account = ?3");
    if (!drop)
        return failure(errorOf(drop.error()));
    return check(drop->bind(1, folder).bind(2, cardName).bind(3, account).run());
}

Expected<History::Batch, HistoryError> History::batch()
{
    // Later savepoints nest inside this one, so each record() becomes part of the batch unit.
    auto unit = Savepoint::begin(m->db);
    if (!unit)
        return failure(errorOf(unit.error()));
    // From here tally() gathers changes in State instead of writing them.
    m->inBatch = true;
    return Batch(std::make_unique<Savepoint>(std::move(*unit)), *this);
}

// The State starts outside a batch, with no gathered tallies.
History::History(Database db, std::string path) : m(std::make_unique<State>(State{std::move(db), false, {}})), m_path(std::move(path)) {}
History::~History() = default;
History::History(History&& other) noexcept = default;
History& History::operator=(History&& other) noexcept = default;

History::Batch::Batch(std::unique_ptr<Savepoint> savepoint, History& history)
    : m_savepoint(std::move(savepoint)), m_history(&history)
{
}

Expected<void, HistoryError> History::Batch::commit()
{
    History& history = *m_history;
    // Cleared first, so the destructor later finds nothing to undo in the State.
    history.m->inBatch = false;
    auto tallied = history.m->batchTallies.write(history.m->db);
    // On failure the gathered tallies are dropped and the savepoint is left uncommitted, so
    // destroying the Batch undoes the races as well.
    if (!tallied) {
        history.m->batchTallies = TallyChanges();
        return failure(HistoryError{HistoryError::Problem::failed, history.m_path, tallied.error().message, 0});
    }
    auto done = m_savepoint->commit();
    if (!done)
        return failure(HistoryError{HistoryError::Problem::failed, history.m_path, done.error().message, 0});
    return {};
}

// A moved-from Batch has no history and does nothing here.
History::Batch::~Batch()
{
    // Not committed: the savepoint undoes the races, and the tallies forget them.
    if (m_history && m_history->m->inBatch) {
        m_history->m->inBatch = false;
        m_history->m->batchTallies = TallyChanges();
    }
}

// The source loses its history pointer, so its destructor leaves the shared State alone.
History::Batch::Batch(Batch&& other) noexcept
    : m_savepoint(std::move(other.m_savepoint)), m_history(std::exchange(other.m_history, nullptr))
{
}

}  // namespace harmona
