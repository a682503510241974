#include "core/history/RaceFacts.h"

namespace harmona {

Expected<std::int64_t, DatabaseError> writeRaceFacts(Database& db, const RaceRecord& race, std::int64_t fingerprint)
{
    auto addRace = db.cached("INSERT INTO race (name, day, final_three_f, fingerprint) VALUES (?1, ?2, ?3, ?4)");
    if (!addRace)
        return failure(addRace.error());
    (*addRace)->bind(1, race.name).bind(2, race.day).bind(3, race.finalThreeF).bind(4, fingerprint);
    if (auto done = (*addRace)->run(); !done)
        return failure(done.error());
    const std::int64_t id = db.lastInsertId();
    auto addRunner = db.cached("INSERT INTO runner (race_id, number, name, win_odds, place) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!addRunner)
        return failure(addRunner.error());
    auto addMark = db.cached("INSERT INTO mark (race_id, number, predictor, mark) VALUES (?1, ?2, ?3, ?4)");
    if (!addMark)
        return failure(addMark.error());
    for (const RecordedRunner& runner : race.runners) {
        Statement& r = **addRunner;
        r.bind(1, id).bind(2, std::int64_t(runner.number)).bind(3, runner.name);
        if (runner.winPayout)
            r.bind(4, std::int64_t(*runner.winPayout));
        r.bind(5, std::int64_t(runner.place));
        if (auto done = r.run(); !done)
            return failure(done.error());
        for (int p = 1; p <= PredictorCount; ++p) {
            const std::string& mark = runner.marks[size_t(p - 1)];
            if (mark.empty())
                continue;
            (*addMark)->bind(1, id).bind(2, std::int64_t(runner.number)).bind(3, std::int64_t(p)).bind(4, mark);
            if (auto done = (*addMark)->run(); !done)
                return failure(done.error());
        }
    }
    return id;
}

Expected<std::optional<RaceRecord>, DatabaseError> readRaceFacts(Database& db, std::int64_t id)
{
    auto select = db.prepare("SELECT name, coalesce(day, ''), coalesce(final_three_f, '') FROM race WHERE id = ?1");
    if (!select)
        return failure(select.error());
    select->bind(1, id);
    auto found = select->step();
    if (!found)
        return failure(found.error());
    if (!*found)
        return std::optional<RaceRecord>();
    RaceRecord race{std::string(select->text(0)), std::string(select->text(1)), std::string(select->text(2)), {}};
    // A row a runner and mark; a runner no one marked comes once, without a mark.
    auto runners = db.prepare(
        "SELECT u.number, u.name, u.place, u.win_odds, m.predictor, m.mark FROM runner u "
        "LEFT JOIN mark m ON m.race_id = u.race_id AND m.number = u.number WHERE u.race_id = ?1 "
        "ORDER BY u.number, m.predictor");
    if (!runners)
        return failure(runners.error());
    runners->bind(1, id);
    for (;;) {
        auto row = runners->step();
        if (!row)
            return failure(row.error());
        if (!*row)
            break;
        const int number = int(runners->integer(0));
        if (race.runners.empty() || race.runners.back().number != number) {
            RecordedRunner runner;
            runner.number = number;
            runner.name = runners->text(1);
            runner.place = int(runners->integer(2));
            if (!runners->isNull(3))
                runner.winPayout = long(runners->integer(3));
            race.runners.push_back(std::move(runner));
        }
        const std::int64_t predictor = runners->integer(4);
        if (predictor >= 1 && predictor <= PredictorCount)
            race.runners.back().marks[size_t(predictor - 1)] = runners->text(5);
    }
    return std::optional<RaceRecord>(std::move(race));
}

}  // namespace harmona
