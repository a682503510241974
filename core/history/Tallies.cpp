#include "core/history/Tallies.h"

#include "core/history/HistoryFile.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace harmona {
namespace {

// What a tally row holds of the runners one predictor gave one mark: each measure summed over those
// runners (u, a runner of the race). The first is how many they were: a row whose count comes to nothing
// holds nothing and goes.
struct Measure {
    std::string_view column;
    std::string_view ofRunner;
};
constexpr Measure Measures[] = {
    {"runners", "1"},
    {"first", "u.place = 1"},
    {"second", "u.place = 2"},
    {"third", "u.place = 3"},
    {"win_return", "CASE WHEN u.place = 1 THEN coalesce(u.win_odds, 0) ELSE 0 END"},
};
// The version of what the tallies hold: a file whose tallies are of another is given new ones on opening.
// Change it with every change to the measures, to the tallies below or to which runners count.
constexpr int TallyDefinition = 1;

// The tallies, each the sums of the races that stand, by its key. Every key starts with the predictor and
// the mark, so that a scoreboard, going through the few predictor-and-mark pairs, finds each pair's rows
// together and in order and sums them without sorting anything:
//   tally_by_race  a race (it stands once on its day under its name): a name's races, for a period;
//   tally_by_name  a name, all its days: a name's races, whatever their day;
//   tally_by_day   a day, all its races: a period;
//   tally_by_mark  everything: the whole history, and which pairs there are.
struct Tally {
    std::string_view table;
    std::string_view key;  // of predictor, mark, name, day
};
constexpr Tally Tallies[] = {
    {"tally_by_race", "predictor, mark, name, day"},
    {"tally_by_name", "predictor, mark, name"},
    {"tally_by_day", "predictor, mark, day"},
    {"tally_by_mark", "predictor, mark"},
};

// The columns of a tally's key, each with the place a race's row binds its value at.
std::vector<std::pair<std::string_view, std::string_view>> keyOf(const Tally& t)
{
    std::vector<std::pair<std::string_view, std::string_view>> key;
    for (const auto& [column, place] : {std::pair{"predictor", "?1"}, {"mark", "?2"}, {"name", "?3"}, {"day", "?4"}}) {
        if (std::string_view(t.key).find(column) != std::string_view::npos)
            key.emplace_back(column, place);
    }
    return key;
}

// ", runners, first, …", each measure written `before` … `after`.
std::string measureList(std::string_view before, std::string_view after = {})
{
    std::string list;
    for (const Measure& m : Measures)
        list += ", " + std::string(before) + std::string(m.column) + std::string(after);
    return list;
}

std::string tables()
{
    std::string sql;
    for (const Tally& t : Tallies) {
        std::string columns;
        for (const auto& [column, place] : keyOf(t))
            columns += std::string(column) + (column == "predictor" ? " INTEGER NOT NULL, " : " TEXT NOT NULL, ");
        sql += "CREATE TABLE " + std::string(t.table) + " (" + columns + measureList("", " INTEGER NOT NULL").substr(2) +
               ", PRIMARY KEY (" + std::string(t.key) + ")) WITHOUT ROWID; ";
    }
    return sql + "CREATE TABLE tally_definition (version INTEGER NOT NULL); ";
}

// The tally rows of the races `which` picks (r, a race, one that stands): predictor, mark, name, day and
// the measures, in the order of tally_by_race's key (a race stands once on its day under its name), which
// the rows are then written in. A runner counts when it ran, whether or not it finished.
std::string raceTallies(std::string_view which)
{
    std::string sums;
    for (const Measure& m : Measures)
        sums += ", sum(" + std::string(m.ofRunner) + ") AS " + std::string(m.column);
    return "SELECT m.predictor, m.mark, r.name, r.day" + sums +
           " FROM race r JOIN runner u ON u.race_id = r.id JOIN mark m ON m.race_id = u.race_id AND m.number = u.number"
           " WHERE " + std::string(which) + " AND u.status IN (" + std::to_string(int(RunnerStatus::ran)) + ", " +
           std::to_string(int(RunnerStatus::stopped)) + ") GROUP BY m.predictor, m.mark, r.name, r.day";
}

// The tally rows of one race, made from its facts.
struct TallyRow {
    std::int64_t predictor = 0;
    std::string mark, name, day;
    std::vector<std::int64_t> sums;  // a sum a measure
};

Expected<std::vector<TallyRow>, DatabaseError> talliesOfRace(Database& db, std::int64_t raceId)
{
    auto select = db.cached(raceTallies("r.id = ?1"));
    if (!select)
        return failure(select.error());
    (*select)->bind(1, raceId);
    std::vector<TallyRow> rows;
    for (;;) {
        auto row = (*select)->step();
        if (!row)
            return failure(row.error());
        if (!*row)
            break;
        Statement& s = **select;
        TallyRow r{s.integer(0), std::string(s.text(1)), std::string(s.text(2)), std::string(s.text(3)), {}};
        for (size_t i = 0; i < std::size(Measures); ++i)
            r.sums.push_back(s.integer(int(4 + i)));
        rows.push_back(std::move(r));
    }
    return rows;
}

// A race's row is bound as ?1 predictor, ?2 mark, ?3 name, ?4 day and the measures from ?5 on.
constexpr int FirstMeasure = 5;

// "?1, ?2, …" and "predictor = ?1 AND mark = ?2 …" of a tally's key.
std::string keyValues(const Tally& t)
{
    std::string values;
    for (const auto& [column, place] : keyOf(t))
        values += std::string(values.empty() ? "" : ", ") + std::string(place);
    return values;
}

std::string keyMatch(const Tally& t)
{
    std::string match;
    for (const auto& [column, place] : keyOf(t))
        match += std::string(match.empty() ? "" : " AND ") + std::string(column) + " = " + std::string(place);
    return match;
}

// "runners = runners <sign> ?5, first = first <sign> ?6, …"
std::string changedBy(std::string_view sign)
{
    std::string set;
    for (size_t i = 0; i < std::size(Measures); ++i) {
        const std::string column(Measures[i].column);
        set += (i ? ", " : "") + column + " = " + column + " " + std::string(sign) + " ?" +
               std::to_string(FirstMeasure + int(i));
    }
    return set;
}

Expected<void, DatabaseError> runFor(Statement& statement, const TallyRow& r)
{
    statement.bind(1, r.predictor).bind(2, r.mark).bind(3, r.name).bind(4, r.day);
    for (size_t i = 0; i < r.sums.size(); ++i)
        statement.bind(FirstMeasure + int(i), r.sums[i]);
    return statement.run();
}

// Runs each of `sql` for each of the race's rows.
Expected<void, DatabaseError> forEachRow(Database& db, std::int64_t raceId, const std::vector<std::string>& sql)
{
    auto rows = talliesOfRace(db, raceId);
    if (!rows)
        return failure(rows.error());
    for (const std::string& each : sql) {
        auto statement = db.cached(each);
        if (!statement)
            return failure(statement.error());
        for (const TallyRow& r : *rows) {
            if (auto done = runFor(**statement, r); !done)
                return done;
        }
    }
    return {};
}

}  // namespace

Expected<bool, DatabaseError> talliesUpToDate(Database& db)
{
    // A file of an earlier layout has no tallies at all.
    auto made = db.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'tally_definition'");
    if (!made)
        return failure(made.error());
    auto found = made->step();
    if (!found)
        return failure(found.error());
    if (!*found)
        return false;
    auto select = db.prepare("SELECT version FROM tally_definition");
    if (!select)
        return failure(select.error());
    auto row = select->step();
    if (!row)
        return failure(row.error());
    return *row && select->integer(0) == TallyDefinition;
}

Expected<void, DatabaseError> rebuildTallies(Database& db)
{
    std::string sql = "DROP TABLE IF EXISTS tally_definition; ";
    for (const Tally& t : Tallies)
        sql += "DROP TABLE IF EXISTS " + std::string(t.table) + "; ";
    // The first from the facts, each other from it.
    sql += tables() + "INSERT INTO tally_by_race (predictor, mark, name, day" + measureList("") + ") " +
           raceTallies("NOT r.removed") + "; ";
    for (const Tally& t : Tallies) {
        if (t.table != Tallies[0].table)
            sql += "INSERT INTO " + std::string(t.table) + " SELECT " + std::string(t.key) + measureList("sum(", ")") +
                   " FROM tally_by_race GROUP BY " + std::string(t.key) + "; ";
    }
    return db.execute(sql + "INSERT INTO tally_definition (version) VALUES (" + std::to_string(TallyDefinition) + ");");
}

Expected<void, DatabaseError> addToTallies(Database& db, std::int64_t raceId)
{
    std::vector<std::string> sql;
    for (const Tally& t : Tallies) {
        std::string values;
        for (size_t i = 0; i < std::size(Measures); ++i)
            values += ", ?" + std::to_string(FirstMeasure + int(i));
        sql.push_back("INSERT INTO " + std::string(t.table) + " (" + std::string(t.key) + measureList("") + ") VALUES (" +
                      keyValues(t) + values + ") ON CONFLICT (" + std::string(t.key) + ") DO UPDATE SET " +
                      changedBy("+"));
    }
    return forEachRow(db, raceId, sql);
}

Expected<void, DatabaseError> takeFromTallies(Database& db, std::int64_t raceId)
{
    std::vector<std::string> sql;
    for (const Tally& t : Tallies) {
        sql.push_back("UPDATE " + std::string(t.table) + " SET " + changedBy("-") + " WHERE " + keyMatch(t));
        sql.push_back("DELETE FROM " + std::string(t.table) + " WHERE " + keyMatch(t) + " AND " +
                      std::string(Measures[0].column) + " = 0");
    }
    return forEachRow(db, raceId, sql);
}

}  // namespace harmona
