#include "core/history/History.h"

#include "core/history/Fingerprint.h"
#include "core/history/HistoryFile.h"
#include "core/history/RaceFacts.h"
#include "core/history/Tallies.h"

#include <vector>

namespace harmona {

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
    auto unit = Savepoint::begin(m_db);
    if (!unit)
        return failure(errorOf(unit.error()));
    const std::int64_t fingerprint = raceFingerprint(race);
    // The races of this name and fingerprint, removed or standing, and the one that stands on this day
    // under this name.
    std::vector<std::int64_t> removed, standing, onThisDay;
    {
        auto found = m_db.cached("SELECT id, removed, fingerprint = ?2 FROM race WHERE name = ?1 AND "
                                 "(fingerprint = ?2 OR (day = ?3 AND NOT removed))");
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
    if (from == RecordedFrom::import) {
        if (!removed.empty())
            return Recorded::removedBefore;
    } else {
        // Written again by the user: a race removed before is forgotten, facts and all, and recorded anew.
        auto forget = m_db.cached("DELETE FROM race WHERE id = ?1");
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
    for (const std::int64_t id : onThisDay) {
        if (auto taken = check(takeFromTallies(m_db, id)); !taken)
            return failure(taken.error());
        auto remove = m_db.cached("DELETE FROM race WHERE id = ?1");
        if (!remove)
            return failure(errorOf(remove.error()));
        if (auto done = check((*remove)->bind(1, id).run()); !done)
            return failure(done.error());
    }
    const bool replaced = !onThisDay.empty();
    if (standing.empty()) {
        auto id = writeRaceFacts(m_db, race, fingerprint);
        if (!id)
            return failure(errorOf(id.error()));
        if (auto tallied = check(addToTallies(m_db, *id)); !tallied)
            return failure(tallied.error());
    }
    if (auto done = check(unit->commit()); !done)
        return failure(done.error());
    if (!standing.empty())
        return replaced ? Recorded::replaced : Recorded::unchanged;
    return replaced ? Recorded::replaced : Recorded::added;
}

Expected<void, HistoryError> History::removeRace(std::int64_t id)
{
    auto unit = Savepoint::begin(m_db);
    if (!unit)
        return failure(errorOf(unit.error()));
    auto standing = m_db.prepare("SELECT 1 FROM race WHERE id = ?1 AND NOT removed");
    if (!standing)
        return failure(errorOf(standing.error()));
    auto found = standing->bind(1, id).step();
    if (!found)
        return failure(errorOf(found.error()));
    standing = Statement();
    if (!*found)
        return {};
    if (auto taken = check(takeFromTallies(m_db, id)); !taken)
        return taken;
    auto remove = m_db.prepare("UPDATE race SET removed = 1 WHERE id = ?1");
    if (!remove)
        return failure(errorOf(remove.error()));
    if (auto done = check(remove->bind(1, id).run()); !done)
        return done;
    return check(unit->commit());
}

Expected<RaceRecord, HistoryError> History::race(std::int64_t id)
{
    auto removed = m_db.prepare("SELECT removed FROM race WHERE id = ?1");
    if (!removed)
        return failure(errorOf(removed.error()));
    auto found = removed->bind(1, id).step();
    if (!found)
        return failure(errorOf(found.error()));
    if (!*found || removed->integer(0))
        return failure(HistoryError{HistoryError::Problem::failed, m_path, "no such race", 0});
    removed = Statement();
    auto race = readRaceFacts(m_db, id);
    if (!race)
        return failure(errorOf(race.error()));
    return std::move(**race);
}

Expected<std::array<std::string, PredictorCount>, HistoryError> History::predictorNames()
{
    auto select = m_db.prepare("SELECT number, name FROM predictor");
    if (!select)
        return failure(errorOf(select.error()));
    std::array<std::string, PredictorCount> names;
    auto read = eachRow(*select, [&] {
        const auto number = select->integer(0);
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
    auto set = name.empty() ? m_db.prepare("DELETE FROM predictor WHERE number = ?1")
                            : m_db.prepare("INSERT OR REPLACE INTO predictor (number, name) VALUES (?1, ?2)");
    if (!set)
        return failure(errorOf(set.error()));
    set->bind(1, std::int64_t(predictor));
    if (!name.empty())
        set->bind(2, name);
    return check(set->run());
}

Expected<History::Batch, HistoryError> History::batch()
{
    auto unit = Savepoint::begin(m_db);
    if (!unit)
        return failure(errorOf(unit.error()));
    return Batch(std::move(*unit), m_path);
}

Expected<void, HistoryError> History::Batch::commit()
{
    auto done = m_savepoint.commit();
    if (!done)
        return failure(HistoryError{HistoryError::Problem::failed, m_path, done.error().message, 0});
    return {};
}

}  // namespace harmona
