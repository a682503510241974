#include "core/history/Tallies.h"

#include "core/history/RaceFacts.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

namespace harmona {

void FigureSums::add(const RaceFigures& figures, int sign)
{
    for (const RaceFigures::MarkRow& row : figures.marks) {
        auto& sums = marks[{row.predictor, row.mark}];
        for (int m = 0; m < MarkMeasureCount; ++m)
            sums[size_t(m)] += sign * row.sums[size_t(m)];
    }
    for (const RaceFigures::TicketRow& row : figures.tickets) {
        auto& sums = tickets[{row.predictor, row.ticket}];
        for (int m = 0; m < TicketMeasureCount; ++m)
            sums[size_t(m)] += sign * row.sums[size_t(m)];
    }
    races[0] += sign;
    races[1] += sign * long(figures.placePaid);
}

namespace {

// The tallies of an earlier definition, dropped when the tallies are made again.
constexpr std::string_view EarlierTallies[] = {"tally_by_race", "tally_by_name", "tally_by_day", "tally_by_mark"};

// A tally table: what it sums, by what (the month or the name), its key before that and its measures. The
// first measure counts what the row sums, and a row whose count comes to nothing holds nothing and goes.
struct Tally {
    std::string_view table;
    TallyKind kind;
    std::string_view by;
    std::string_view key;  // after the predictor; empty for the races, which have neither
    std::string_view keyType;
    std::span<const std::string_view> measures;
};
constexpr Tally Tallies[] = {
    {"tally_marks_by_month", TallyKind::marks, "month", "mark", "TEXT", MarkMeasureColumns},
    {"tally_marks_by_name", TallyKind::marks, "name", "mark", "TEXT", MarkMeasureColumns},
    {"tally_tickets_by_month", TallyKind::tickets, "month", "ticket", "INTEGER", TicketMeasureColumns},
    {"tally_tickets_by_name", TallyKind::tickets, "name", "ticket", "INTEGER", TicketMeasureColumns},
    {"tally_races_by_month", TallyKind::races, "month", "", "", RaceMeasureColumns},
    {"tally_races_by_name", TallyKind::races, "name", "", "", RaceMeasureColumns},
};

constexpr std::uint32_t fingerprintWith(std::uint32_t hash, std::string_view text)
{
    for (const char c : text) {
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    hash ^= 0xFFu;  // the end of the text, so that "ab","c" differs from "a","bc"
    return hash * 16777619u;
}

constexpr std::uint32_t columnsFingerprint()
{
    std::uint32_t hash = 2166136261u;
    for (const Tally& t : Tallies) {
        for (const std::string_view part : {t.table, t.by, t.key, t.keyType})
            hash = fingerprintWith(hash, part);
        for (const std::string_view measure : t.measures)
            hash = fingerprintWith(hash, measure);
    }
    hash = fingerprintWith(hash, RaceFiguresTable);
    for (const std::string_view column : ChoiceColumns)
        hash = fingerprintWith(hash, column);
    return hash;
}

// Each definition of what the tallies hold, the last being this version's, with the fingerprint of the
// columns it has: a file whose tallies are of another definition is given new ones on opening. A change
// to the tallies' columns (a measure added, say) that is not given a definition of its own here does not
// compile; a change to what a race gives (RaceFigures) under the same columns needs one as well, by hand.
struct TallyDefinitionRow {
    int version;
    std::uint32_t columns;
};
constexpr TallyDefinitionRow TallyDefinitions[] = {
    {2, 0x5897BF74u},
};
constexpr int TallyDefinition = std::end(TallyDefinitions)[-1].version;
// The columns' fingerprint is the first argument of this template where the compiler tells of it.
template <std::uint32_t ColumnsFingerprint, bool Defined>
struct TallyDefinitionOf {
    static_assert(Defined, "the tallies' columns changed: add a definition to TallyDefinitions, one version higher, "
                           "with the columns' fingerprint: the first argument of TallyDefinitionOf where the "
                           "compiler names it");
    static constexpr bool value = Defined;
};
static_assert(TallyDefinitionOf<columnsFingerprint(), std::end(TallyDefinitions)[-1].columns == columnsFingerprint()>::value);

// "month, predictor, mark", "month", …: what a row is summed by first, so that the rows a race changes
// lie together, on a page or two that a race recorded writes.
std::string keyOf(const Tally& t)
{
    return t.key.empty() ? std::string(t.by) : std::string(t.by) + ", predictor, " + std::string(t.key);
}

std::string choiceColumns(std::string_view type)
{
    std::string columns;
    for (int p = 1; p <= PredictorCount; ++p) {
        for (const std::string_view what : ChoiceColumns)
            columns += ", " + std::string(what) + std::to_string(p) + std::string(type);
    }
    return columns;
}

// The tables, without constraints: the program alone writes them, from facts that are checked.
std::string tables()
{
    std::string sql;
    for (const Tally& t : Tallies) {
        sql += "CREATE TABLE " + std::string(t.table) + " (";
        if (!t.key.empty())
            sql += "predictor INTEGER, " + std::string(t.key) + " " + std::string(t.keyType) + ", ";
        sql += std::string(t.by) + " TEXT";
        for (const std::string_view m : t.measures)
            sql += ", " + std::string(m) + " INTEGER";
        sql += ", PRIMARY KEY (" + keyOf(t) + ")) WITHOUT ROWID; ";
    }
    sql += "CREATE TABLE " + std::string(RaceFiguresTable) + " (race_id INTEGER PRIMARY KEY, place_paid INTEGER" +
           choiceColumns(" INTEGER") + "); ";
    return sql + "CREATE TABLE tally_definition (version INTEGER NOT NULL); ";
}

}  // namespace

std::uint32_t tallyColumnsFingerprint()
{
    return columnsFingerprint();
}

std::string_view tallyTable(TallyKind kind, bool byMonth)
{
    for (const Tally& t : Tallies) {
        if (t.kind == kind && (t.by == "month") == byMonth)
            return t.table;
    }
    return {};
}

void TallyChanges::add(std::int64_t raceId, const RaceRecord& race, int sign)
{
    const RaceFigures figures = raceFigures(race);
    const std::string month = monthOf(race.day);
    for (size_t t = 0; t < std::size(Tallies); ++t) {
        const std::string& by = Tallies[t].by == "month" ? month : race.name;
        auto count = [&](int predictor, const std::string& key, std::span<const long> sums) {
            auto& row = m_rows[t][{predictor, key, by}];
            row.resize(sums.size());
            for (size_t m = 0; m < sums.size(); ++m)
                row[m] += sign * sums[m];
        };
        switch (Tallies[t].kind) {
        case TallyKind::marks:
            for (const auto& r : figures.marks)
                count(r.predictor, r.mark, r.sums);
            break;
        case TallyKind::tickets:
            for (const auto& r : figures.tickets)
                count(r.predictor, std::to_string(r.ticket), r.sums);
            break;
        case TallyKind::races: {
            const long races[] = {1, long(figures.placePaid)};
            count(0, {}, races);
            break;
        }
        }
    }
    OwnFigures own{raceId, sign, {long(figures.placePaid)}};
    for (int p = 1; p <= PredictorCount; ++p) {
        long runners = 0, win = 0, place = 0;
        for (const auto& r : figures.marks) {
            if (r.predictor == p && r.mark == ChoiceMark) {
                runners = r.sums[size_t(MarkMeasure::runners)];
                win = r.sums[size_t(MarkMeasure::winReturn)];
                place = r.sums[size_t(MarkMeasure::placeReturn)];
            }
        }
        own.values.insert(own.values.end(), {runners, win, place});
    }
    m_races.push_back(std::move(own));
}

void TallyChanges::add(TallyChanges&& other)
{
    for (size_t t = 0; t < std::size(Tallies); ++t) {
        for (auto& [key, sums] : other.m_rows[t]) {
            auto& row = m_rows[t][key];
            row.resize(sums.size());
            for (size_t m = 0; m < sums.size(); ++m)
                row[m] += sums[m];
        }
    }
    m_races.insert(m_races.end(), std::make_move_iterator(other.m_races.begin()),
                   std::make_move_iterator(other.m_races.end()));
    other = TallyChanges();
}

Expected<void, DatabaseError> TallyChanges::write(Database& db)
{
    for (size_t t = 0; t < std::size(Tallies); ++t) {
        const Tally& tally = Tallies[t];
        const std::string key = keyOf(tally);
        const bool predictorKey = !tally.key.empty();
        const int first = predictorKey ? 4 : 2;  // the first measure's place
        std::string columns, values, sums;
        for (size_t m = 0; m < tally.measures.size(); ++m) {
            const std::string column(tally.measures[m]);
            columns += ", " + column;
            values += ", ?" + std::to_string(first + int(m));
            sums += std::string(m ? ", " : "") + column + " = " + column + " + excluded." + column;
        }
        const std::string keyValues = predictorKey ? "?3, ?1, ?2" : "?1";
        const std::string keyMatch = predictorKey ? "predictor = ?1 AND " + std::string(tally.key) + " = ?2 AND " +
                                                        std::string(tally.by) + " = ?3"
                                                  : std::string(tally.by) + " = ?1";
        auto upsert = db.cached("INSERT INTO " + std::string(tally.table) + " (" + key + columns + ") VALUES (" + keyValues +
                                values + ") ON CONFLICT (" + key + ") DO UPDATE SET " + sums);
        auto empty = db.cached("DELETE FROM " + std::string(tally.table) + " WHERE " + keyMatch + " AND " +
                               std::string(tally.measures[0]) + " = 0");
        if (!upsert)
            return failure(upsert.error());
        if (!empty)
            return failure(empty.error());
        for (const auto& [k, sums] : m_rows[t]) {
            if (std::all_of(sums.begin(), sums.end(), [](long v) { return v == 0; }))
                continue;
            // Named out of the key one by one: a lambda cannot use a structured binding before clang 16.
            const auto& predictor = std::get<0>(k);
            const auto& what = std::get<1>(k);
            const auto& by = std::get<2>(k);
            auto bindKey = [&](Statement& s) {
                if (!predictorKey) {
                    s.bind(1, by);
                    return;
                }
                s.bind(1, std::int64_t(predictor));
                if (tally.keyType == "INTEGER")
                    s.bind(2, std::int64_t(std::stoi(what)));
                else
                    s.bind(2, what);
                s.bind(3, by);
            };
            bindKey(**upsert);
            for (size_t m = 0; m < sums.size(); ++m)
                (*upsert)->bind(first + int(m), std::int64_t(sums[m]));
            if (auto done = (*upsert)->run(); !done)
                return done;
            if (sums[0] < 0) {
                bindKey(**empty);
                if (auto done = (*empty)->run(); !done)
                    return done;
            }
        }
    }
    std::string values;
    for (int i = 0; i < 1 + 3 * PredictorCount; ++i)
        values += ", ?" + std::to_string(2 + i);
    auto insert = db.cached("INSERT OR REPLACE INTO " + std::string(RaceFiguresTable) + " VALUES (?1" + values + ")");
    auto remove = db.cached("DELETE FROM " + std::string(RaceFiguresTable) + " WHERE race_id = ?1");
    if (!insert)
        return failure(insert.error());
    if (!remove)
        return failure(remove.error());
    for (const OwnFigures& race : m_races) {
        Statement& s = race.sign > 0 ? **insert : **remove;
        s.bind(1, race.raceId);
        if (race.sign > 0) {
            for (size_t i = 0; i < race.values.size(); ++i)
                s.bind(int(2 + i), std::int64_t(race.values[i]));
        }
        if (auto done = s.run(); !done)
            return done;
    }
    *this = TallyChanges();
    return {};
}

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
    std::string sql = "DROP TABLE IF EXISTS tally_definition; DROP TABLE IF EXISTS " + std::string(RaceFiguresTable) + "; ";
    for (const std::string_view table : EarlierTallies)
        sql += "DROP TABLE IF EXISTS " + std::string(table) + "; ";
    for (const Tally& t : Tallies)
        sql += "DROP TABLE IF EXISTS " + std::string(t.table) + "; ";
    if (auto made = db.execute(sql + tables()); !made)
        return made;
    // Every race that stands, read in one pass and summed here: each row of the tallies is written once.
    TallyChanges changes;
    auto read = eachRaceFacts(
        db, "NOT r.removed", [](Statement&) {},
        [&changes](std::int64_t id, const RaceRecord& race) { changes.add(id, race, 1); });
    if (!read)
        return read;
    if (auto written = changes.write(db); !written)
        return written;
    return db.execute("INSERT INTO tally_definition (version) VALUES (" + std::to_string(TallyDefinition) + ");");
}

}  // namespace harmona
