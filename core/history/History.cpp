#include "core/history/History.h"

#include "core/race/TableFile.h"
#include "core/text/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace harmona {
namespace {

// The history's mark in the database header ("HMNA"), and the version of its layout. Version 1 knew
// a race by its name and day alone; version 2 keeps each race's contents and the races removed.
constexpr std::int32_t HistoryApplicationId = 0x484D4E41;
constexpr int HistoryLayoutVersion = 2;

// Each race keeps, beside its runners, what the scoreboard and the race list need of it in one value,
// so that the scoreboard of fifty thousand races reads one row a race and never the runners.
constexpr std::string_view Layout = R"sql(
CREATE TABLE race (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    day TEXT NOT NULL CHECK (day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    final_three_f TEXT NOT NULL,
    runner_count INTEGER NOT NULL,
    summary BLOB NOT NULL,
    contents INTEGER NOT NULL,
    UNIQUE (name, day)
);
CREATE INDEX race_by_day ON race (day);
CREATE INDEX race_by_contents ON race (name, contents);
CREATE TABLE removed_race (
    name TEXT NOT NULL,
    contents INTEGER NOT NULL,
    PRIMARY KEY (name, contents)
) WITHOUT ROWID;
CREATE TABLE runner (
    race_id INTEGER NOT NULL REFERENCES race (id) ON DELETE CASCADE,
    number INTEGER NOT NULL,
    name TEXT NOT NULL,
    marks TEXT NOT NULL,
    place INTEGER NOT NULL,
    win_payout INTEGER,
    PRIMARY KEY (race_id, number)
) WITHOUT ROWID;
CREATE TABLE predictor (
    number INTEGER PRIMARY KEY CHECK (number BETWEEN 1 AND 5),
    name TEXT NOT NULL
);
)sql";

// ---- The summary of a race: its winner, each predictor's ◎, and the tally of every mark. ----
//
// In bytes: a version byte; the winner; for each predictor the place of its ◎ (0xff: none) and the horse;
// the marks given in the race; then a tally for each predictor and mark: the predictor, the mark's place
// in that list, how many had it, how many of those won, came second and third, and what 100 yen to win on
// each paid back. Texts are a length and their bytes; lengths and paybacks are written seven bits a byte.
// A race has at most eighteen runners, so each count fits a byte.

constexpr std::uint8_t SummaryVersion = 1;

struct Tally {
    int predictor = 0;
    int mark = 0;  // its place in the race's marks
    int runners = 0, first = 0, second = 0, third = 0;
    long winReturn = 0;
};

struct Summary {
    std::string winner;
    std::array<std::optional<RaceSummary::Choice>, PredictorCount> choices;
};

class SummaryWriter {
public:
    void byte(int b) { m_bytes += char(std::uint8_t(b)); }
    void number(std::uint64_t n)
    {
        for (; n >= 0x80; n >>= 7)
            byte(int(n & 0x7f) | 0x80);
        byte(int(n));
    }
    void text(std::string_view s)
    {
        number(s.size());
        m_bytes += s;
    }
    std::string bytes() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class SummaryReader {
public:
    explicit SummaryReader(std::string_view bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    int byte()
    {
        if (m_at >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return std::uint8_t(m_bytes[m_at++]);
    }
    std::uint64_t number()
    {
        std::uint64_t n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const int b = byte();
            n |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                return n;
        }
        m_ok = false;
        return 0;
    }
    std::string_view text()
    {
        const std::uint64_t size = number();
        if (!m_ok || size > m_bytes.size() - m_at) {
            m_ok = false;
            return {};
        }
        const std::string_view s = m_bytes.substr(m_at, size);
        m_at += size;
        return s;
    }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

std::string encodeSummary(const RaceRecord& race)
{
    SummaryWriter out;
    out.byte(SummaryVersion);
    const auto winner = std::find_if(race.runners.begin(), race.runners.end(),
                                     [](const RecordedRunner& r) { return r.place == 1; });
    out.text(winner == race.runners.end() ? std::string_view() : std::string_view(winner->name));
    for (size_t p = 0; p < PredictorCount; ++p) {
        const auto choice = std::find_if(race.runners.begin(), race.runners.end(),
                                         [p](const RecordedRunner& r) { return r.marks[p] == "◎"; });
        out.byte(choice == race.runners.end() ? 0xff : choice->place);
        out.text(choice == race.runners.end() ? std::string_view() : std::string_view(choice->name));
    }
    std::vector<std::string_view> marks;
    std::vector<Tally> tallies;
    for (const RecordedRunner& runner : race.runners) {
        for (int p = 0; p < PredictorCount; ++p) {
            const std::string& mark = runner.marks[size_t(p)];
            if (mark.empty())
                continue;
            const int m = int(std::find(marks.begin(), marks.end(), mark) - marks.begin());
            if (m == int(marks.size()))
                marks.push_back(mark);
            auto tally = std::find_if(tallies.begin(), tallies.end(),
                                      [&](const Tally& t) { return t.predictor == p + 1 && t.mark == m; });
            if (tally == tallies.end())
                tally = tallies.insert(tallies.end(), Tally{p + 1, m});
            ++tally->runners;
            tally->first += runner.place == 1;
            tally->second += runner.place == 2;
            tally->third += runner.place == 3;
            if (runner.place == 1)
                tally->winReturn += runner.winPayout.value_or(0);
        }
    }
    out.number(marks.size());
    for (const std::string_view mark : marks)
        out.text(mark);
    out.number(tallies.size());
    for (const Tally& t : tallies) {
        out.byte(t.predictor);
        out.number(std::uint64_t(t.mark));
        for (const int count : {t.runners, t.first, t.second, t.third})
            out.byte(count);
        out.number(std::uint64_t(t.winReturn));
    }
    return out.bytes();
}

// Reads a summary: the winner and the choices into `summary` when it is given; the race's marks to
// `onMarks` (all at once, before any tally) and each tally to `onTally`. False when the bytes are not a
// summary.
template <typename OnMarks, typename OnTally>
bool decodeSummary(std::string_view bytes, Summary* summary, OnMarks&& onMarks, OnTally&& onTally)
{
    SummaryReader in(bytes);
    if (in.byte() != SummaryVersion)
        return false;
    const std::string_view winner = in.text();
    if (summary)
        summary->winner = winner;
    for (size_t p = 0; p < PredictorCount; ++p) {
        const int place = in.byte();
        const std::string_view horse = in.text();
        if (summary && place != 0xff)
            summary->choices[p] = RaceSummary::Choice{std::string(horse), place};
    }
    std::array<std::string_view, 90> marks;  // five marks for each of eighteen runners, at most
    const std::uint64_t markCount = in.number();
    if (markCount > marks.size())
        return false;
    for (size_t m = 0; m < markCount; ++m)
        marks[m] = in.text();
    if (!in.ok())
        return false;
    onMarks(std::span<const std::string_view>(marks.data(), markCount));
    const std::uint64_t count = in.number();
    for (std::uint64_t i = 0; i < count && in.ok(); ++i) {
        Tally t;
        t.predictor = in.byte();
        t.mark = int(in.number());
        t.runners = in.byte();
        t.first = in.byte();
        t.second = in.byte();
        t.third = in.byte();
        t.winReturn = long(in.number());
        if (t.predictor < 1 || t.predictor > PredictorCount || t.mark < 0 || std::uint64_t(t.mark) >= markCount ||
            t.first + t.second + t.third > t.runners)
            return false;
        onTally(t);
    }
    return in.ok() && in.atEnd();
}

// What the race's tables say, but for its day, as one number: 64-bit FNV-1a over every field, each
// field followed by the byte 0xff so that bytes moved from one field to the next change the number.
// The numbers are stored with the races and in the list of removed races: a change here must come
// with a new layout version whose step recomputes them, or removed races would come back.
std::int64_t contentsOf(const RaceRecord& race)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    auto add = [&hash](std::string_view field) {
        for (const char c : field)
            hash = (hash ^ std::uint8_t(c)) * 0x100000001b3u;
        hash = (hash ^ 0xffu) * 0x100000001b3u;  // no field holds the byte 0xff: UTF-8 never does
    };
    add(race.finalThreeF);
    for (const RecordedRunner& runner : race.runners) {
        add(std::to_string(runner.number));
        add(runner.name);
        for (const std::string& mark : runner.marks)
            add(mark);
        add(std::to_string(runner.place));
        add(runner.winPayout ? std::to_string(*runner.winPayout) : std::string("-"));
    }
    return std::int64_t(hash);
}

// The where-clause of a filter; the values are bound in the order from, to, name.
std::string whereOf(const RaceFilter& filter)
{
    std::string where = " WHERE 1";
    if (!filter.from.empty())
        where += " AND day >= ?1";
    if (!filter.to.empty())
        where += " AND day <= ?2";
    if (!filter.nameContains.empty())
        where += " AND instr(name, ?3) > 0";
    return where;
}

void bindFilter(Statement& statement, const RaceFilter& filter)
{
    if (!filter.from.empty())
        statement.bind(1, filter.from);
    if (!filter.to.empty())
        statement.bind(2, filter.to);
    if (!filter.nameContains.empty())
        statement.bind(3, filter.nameContains);
}

// The marks in the scoreboard's order: the four that always have a row, then the rest.
constexpr std::array<std::string_view, 4> standingMarks = {"◎", "○", "▲", "△"};

bool comesBefore(std::string_view a, std::string_view b)
{
    auto rank = [](std::string_view mark) {
        const auto standing = std::find(standingMarks.begin(), standingMarks.end(), mark);
        if (standing != standingMarks.end())
            return int(standing - standingMarks.begin());
        return mark == "－" ? int(standingMarks.size()) : int(standingMarks.size()) + 1;
    };
    const int ra = rank(a), rb = rank(b);
    return ra != rb ? ra < rb : a < b;
}

// ---- The file: the program's history, or something to leave alone. ----

enum class FileLook { missing, ours, notOurs, unreadable, danglingLink };

FileLook lookAt(const std::string& path, int& errorNumber)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        errorNumber = errno;
        if (errno != ENOENT)
            return FileLook::unreadable;
        // A link to nothing is not a history to make: the name is taken, and the file meant is elsewhere.
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? FileLook::danglingLink : FileLook::missing;
    }
    if (!S_ISREG(st.st_mode))
        return FileLook::notOurs;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return FileLook::unreadable;
    }
    unsigned char header[100] = {};
    size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    // The header of an SQLite database holds its application id, big-endian, at byte 68.
    static constexpr char magic[] = "SQLite format 3";
    if (got < sizeof header || std::memcmp(header, magic, sizeof magic) != 0)
        return FileLook::notOurs;
    const std::int32_t id = std::int32_t(std::uint32_t(header[68]) << 24 | std::uint32_t(header[69]) << 16 |
                                         std::uint32_t(header[70]) << 8 | header[71]);
    return id == HistoryApplicationId ? FileLook::ours : FileLook::notOurs;
}

// A new, empty history: made whole under a name of its own, then given its name in one step that fails
// if another program made one first. A history is never half made under its name.
Expected<void, HistoryError> makeHistory(const std::string& path)
{
    const std::string draft = path + ".new-" + std::to_string(::getpid());
    ::unlink(draft.c_str());
    auto made = [&]() -> Expected<void, DatabaseError> {
        auto db = Database::open(draft, true);
        if (!db)
            return failure(db.error());
        return db->execute("PRAGMA application_id = " + std::to_string(HistoryApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(HistoryLayoutVersion) + "; BEGIN; " +
                           std::string(Layout) + "COMMIT;");
    }();
    if (!made) {
        ::unlink(draft.c_str());
        return failure(HistoryError{HistoryError::Problem::cannotOpen, path, made.error().message, 0});
    }
    const int linked = ::link(draft.c_str(), path.c_str());
    const int linkError = errno;
    ::unlink(draft.c_str());
    if (linked != 0 && linkError != EEXIST)
        return failure(HistoryError{HistoryError::Problem::cannotOpen, path, {}, linkError});
    return {};
}

}  // namespace

std::string percentText(long numerator, long denominator)
{
    if (denominator <= 0)
        return {};
    const long long tenths = (static_cast<long long>(numerator) * 1000 + denominator / 2) / denominator;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

Expected<History, HistoryError> History::open(const std::string& path)
{
    using Problem = HistoryError::Problem;
    int errorNumber = 0;
    FileLook look = lookAt(path, errorNumber);
    if (look == FileLook::missing) {
        if (auto made = makeHistory(path); !made)
            return failure(made.error());
        look = lookAt(path, errorNumber);
    }
    if (look == FileLook::danglingLink) {
        std::string target(4096, '\0');
        target.resize(size_t(std::max<ssize_t>(::readlink(path.c_str(), target.data(), target.size()), 0)));
        return failure(HistoryError{Problem::danglingLink, path, target, 0});
    }
    if (look == FileLook::unreadable || look == FileLook::missing)
        return failure(HistoryError{Problem::cannotOpen, path, {}, errorNumber});
    if (look == FileLook::notOurs)
        return failure(HistoryError{Problem::notOurs, path, {}, 0});

    auto db = Database::open(path, false);
    if (!db)
        return failure(HistoryError{Problem::cannotOpen, path, db.error().message, 0});
    History history(std::move(*db), path);
    auto version = history.m_db.prepare("PRAGMA user_version");
    if (!version)
        return failure(history.errorOf(version.error()));
    auto row = version->step();
    if (!row)
        return failure(history.errorOf(row.error()));
    const std::int64_t layout = version->integer(0);
    if (layout > HistoryLayoutVersion)
        return failure(HistoryError{Problem::newerVersion, path, {}, 0});
    if (layout < 1)
        return failure(HistoryError{Problem::damaged, path, {}, 0});
    version = Statement();

    // Every page read once before anything is written: a damaged file is found here and left as it is.
    auto check = history.m_db.prepare("PRAGMA quick_check(1)");
    if (!check)
        return failure(history.errorOf(check.error()));
    auto checked = check->step();
    if (!checked)
        return failure(history.errorOf(checked.error()));
    if (check->text(0) != "ok")
        return failure(HistoryError{Problem::damaged, path, std::string(check->text(0)), 0});
    check = Statement();
    auto tables = history.m_db.prepare(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('race', 'runner', 'predictor', "
        "'removed_race')");
    if (!tables)
        return failure(history.errorOf(tables.error()));
    if (auto counted = tables->step(); !counted)
        return failure(history.errorOf(counted.error()));
    if (tables->integer(0) != (layout == 1 ? 3 : 4))
        return failure(HistoryError{Problem::damaged, path, {}, 0});
    tables = Statement();
    if (layout == 1) {
        if (auto moved = history.moveOnFromLayout1(); !moved)
            return failure(moved.error());
    }

    // Write-ahead logging: a reader never waits for a writer, and a kill at any moment leaves every
    // committed race whole. Normal synchronisation is enough for that in this mode.
    if (auto set = history.check(history.m_db.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                                      "PRAGMA foreign_keys = ON"));
        !set)
        return failure(set.error());
    return history;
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

Expected<void, HistoryError> History::moveOnFromLayout1()
{
    // One unit: a kill halfway leaves the history of version 1, which the next start moves on again.
    auto unit = Savepoint::begin(m_db);
    if (!unit)
        return failure(errorOf(unit.error()));
    if (auto done = check(m_db.execute(
            "ALTER TABLE race ADD COLUMN contents INTEGER NOT NULL DEFAULT 0; "
            "CREATE INDEX race_by_contents ON race (name, contents); "
            "CREATE TABLE removed_race (name TEXT NOT NULL, contents INTEGER NOT NULL, PRIMARY KEY (name, contents)) "
            "WITHOUT ROWID;"));
        !done)
        return done;
    std::vector<std::int64_t> ids;
    {
        auto select = m_db.prepare("SELECT id FROM race");
        if (!select)
            return failure(errorOf(select.error()));
        if (auto done = eachRow(*select, [&] { ids.push_back(select->integer(0)); return true; }); !done)
            return done;
    }
    auto set = m_db.prepare("UPDATE race SET contents = ?2 WHERE id = ?1");
    if (!set)
        return failure(errorOf(set.error()));
    for (const std::int64_t id : ids) {
        auto recorded = race(id);
        if (!recorded)
            return failure(recorded.error());
        if (auto done = check(set->bind(1, id).bind(2, contentsOf(*recorded)).run()); !done)
            return done;
    }
    if (auto done = check(m_db.execute("PRAGMA user_version = " + std::to_string(HistoryLayoutVersion))); !done)
        return done;
    return check(unit->commit());
}

HistoryError History::errorOf(const DatabaseError& error) const
{
    using Problem = HistoryError::Problem;
    const Problem problem = error.isCorrupt() ? Problem::damaged : error.isBusy() ? Problem::busy : Problem::failed;
    return HistoryError{problem, m_path, error.message, 0};
}

Expected<void, HistoryError> History::check(const Expected<void, DatabaseError>& done) const
{
    if (!done)
        return failure(errorOf(done.error()));
    return {};
}

Expected<bool, HistoryError> History::holds(std::string_view sql, const RaceRecord& race, std::int64_t contents)
{
    auto select = m_db.prepare(std::string(sql));
    if (!select)
        return failure(errorOf(select.error()));
    select->bind(1, race.name).bind(2, contents);
    auto row = select->step();
    if (!row)
        return failure(errorOf(row.error()));
    return *row;
}

Expected<Recorded, HistoryError> History::record(const RaceRecord& race, RecordedFrom from)
{
    auto unit = Savepoint::begin(m_db);
    if (!unit)
        return failure(errorOf(unit.error()));
    const std::int64_t contents = contentsOf(race);
    if (from == RecordedFrom::import) {
        auto removed = holds("SELECT 1 FROM removed_race WHERE name = ?1 AND contents = ?2", race, contents);
        if (!removed)
            return failure(removed.error());
        if (*removed)
            return Recorded::removedBefore;
    } else {
        auto forget = m_db.prepare("DELETE FROM removed_race WHERE name = ?1 AND contents = ?2");
        if (!forget)
            return failure(errorOf(forget.error()));
        if (auto done = check(forget->bind(1, race.name).bind(2, contents).run()); !done)
            return failure(done.error());
    }
    // What was recorded on this day under this name gives way to what the tables say now, even when
    // these tables are already recorded on another day: a mistake written and put right the same day
    // must not stay behind.
    auto removeOld = m_db.prepare("DELETE FROM race WHERE name = ?1 AND day = ?2 AND contents <> ?3");
    if (!removeOld)
        return failure(errorOf(removeOld.error()));
    if (auto done = check(removeOld->bind(1, race.name).bind(2, race.day).bind(3, contents).run()); !done)
        return failure(done.error());
    const bool replaced = m_db.changes() > 0;
    auto known = holds("SELECT 1 FROM race WHERE name = ?1 AND contents = ?2", race, contents);
    if (!known)
        return failure(known.error());
    if (*known) {
        if (auto done = check(unit->commit()); !done)
            return failure(done.error());
        return replaced ? Recorded::replaced : Recorded::unchanged;
    }
    auto addRace = m_db.prepare(
        "INSERT INTO race (name, day, final_three_f, runner_count, summary, contents) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!addRace)
        return failure(errorOf(addRace.error()));
    addRace->bind(1, race.name).bind(2, race.day).bind(3, race.finalThreeF);
    addRace->bind(4, std::int64_t(race.runners.size())).bindBlob(5, encodeSummary(race)).bind(6, contents);
    if (auto done = check(addRace->run()); !done)
        return failure(done.error());
    const std::int64_t id = m_db.lastInsertId();
    auto addRunner = m_db.prepare(
        "INSERT INTO runner (race_id, number, name, marks, place, win_payout) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (!addRunner)
        return failure(errorOf(addRunner.error()));
    for (const RecordedRunner& runner : race.runners) {
        std::string marks;
        for (const std::string& mark : runner.marks)
            marks += mark;
        addRunner->bind(1, id).bind(2, std::int64_t(runner.number)).bind(3, runner.name).bind(4, marks);
        addRunner->bind(5, std::int64_t(runner.place));
        if (runner.winPayout)
            addRunner->bind(6, std::int64_t(*runner.winPayout));
        if (auto done = check(addRunner->run()); !done)
            return failure(done.error());
    }
    if (auto done = check(unit->commit()); !done)
        return failure(done.error());
    return replaced ? Recorded::replaced : Recorded::added;
}

Expected<void, HistoryError> History::removeRace(std::int64_t id)
{
    auto unit = Savepoint::begin(m_db);
    if (!unit)
        return failure(errorOf(unit.error()));
    auto remember = m_db.prepare("INSERT OR IGNORE INTO removed_race (name, contents) SELECT name, contents FROM race WHERE id = ?1");
    if (!remember)
        return failure(errorOf(remember.error()));
    if (auto done = check(remember->bind(1, id).run()); !done)
        return done;
    auto remove = m_db.prepare("DELETE FROM race WHERE id = ?1");
    if (!remove)
        return failure(errorOf(remove.error()));
    if (auto done = check(remove->bind(1, id).run()); !done)
        return done;
    return check(unit->commit());
}

Expected<Scoreboard, HistoryError> History::scoreboard(const RaceFilter& filter)
{
    auto select = m_db.prepare("SELECT summary FROM race" + whereOf(filter));
    if (!select)
        return failure(errorOf(select.error()));
    bindFilter(*select, filter);

    // The marks seen so far, each with its figures for the five predictors.
    std::vector<std::pair<std::string, std::array<MarkFigures, PredictorCount>>> marks;
    for (const auto mark : standingMarks)
        marks.emplace_back(std::string(mark), std::array<MarkFigures, PredictorCount>{});
    std::vector<size_t> markOf;  // the race's marks by their places in `marks`
    auto learnMarks = [&](std::span<const std::string_view> raceMarks) {
        markOf.clear();
        for (const std::string_view mark : raceMarks) {
            auto entry = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == mark; });
            if (entry == marks.end())
                entry = marks.emplace(marks.end(), std::string(mark), std::array<MarkFigures, PredictorCount>{});
            markOf.push_back(size_t(entry - marks.begin()));
        }
    };
    auto add = [&](const Tally& t) {
        MarkFigures& f = marks[markOf[size_t(t.mark)]].second[size_t(t.predictor - 1)];
        f.runners += t.runners;
        f.first += t.first;
        f.second += t.second;
        f.third += t.third;
        f.winReturn += t.winReturn;
    };
    Scoreboard board;
    auto read = eachRow(*select, [&] {
        ++board.races;
        return decodeSummary(select->blob(0), nullptr, learnMarks, add);
    });
    if (!read)
        return failure(read.error());
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return comesBefore(a.first, b.first); });
    for (int p = 1; p <= PredictorCount; ++p) {
        for (auto& [mark, figures] : marks) {
            MarkFigures f = figures[size_t(p - 1)];
            const bool standing = std::find(standingMarks.begin(), standingMarks.end(), mark) != standingMarks.end();
            if (!standing && f.runners == 0)
                continue;
            f.predictor = p;
            f.mark = mark;
            board.rows.push_back(std::move(f));
        }
    }
    return board;
}

Expected<std::vector<RaceSummary>, HistoryError> History::races(const RaceFilter& filter)
{
    auto select = m_db.prepare("SELECT id, day, name, runner_count, summary FROM race" + whereOf(filter) +
                               " ORDER BY day DESC, id DESC");
    if (!select)
        return failure(errorOf(select.error()));
    bindFilter(*select, filter);
    std::vector<RaceSummary> list;
    auto read = eachRow(*select, [&] {
        RaceSummary race;
        race.id = select->integer(0);
        race.day = select->text(1);
        race.name = select->text(2);
        race.runners = int(select->integer(3));
        Summary summary;
        if (!decodeSummary(select->blob(4), &summary, [](std::span<const std::string_view>) {}, [](const Tally&) {}))
            return false;
        race.winner = std::move(summary.winner);
        for (int p = 0; p < PredictorCount; ++p) {
            if (summary.choices[size_t(p)])
                race.choices[size_t(p)] = *summary.choices[size_t(p)];
        }
        list.push_back(std::move(race));
        return true;
    });
    if (!read)
        return failure(read.error());
    return list;
}

Expected<RaceRecord, HistoryError> History::race(std::int64_t id)
{
    auto select = m_db.prepare("SELECT name, day, final_three_f FROM race WHERE id = ?1");
    if (!select)
        return failure(errorOf(select.error()));
    select->bind(1, id);
    auto row = select->step();
    if (!row)
        return failure(errorOf(row.error()));
    if (!*row)
        return failure(HistoryError{HistoryError::Problem::failed, m_path, "no such race", 0});
    RaceRecord race{std::string(select->text(0)), std::string(select->text(1)), std::string(select->text(2)), {}};
    auto runners = m_db.prepare(
        "SELECT number, name, marks, place, win_payout FROM runner WHERE race_id = ?1 ORDER BY number");
    if (!runners)
        return failure(errorOf(runners.error()));
    runners->bind(1, id);
    auto read = eachRow(*runners, [&] {
        RecordedRunner runner;
        runner.number = int(runners->integer(0));
        runner.name = runners->text(1);
        const std::string_view marks = runners->text(2);
        for (size_t i = 0, p = 0; i < marks.size() && p < runner.marks.size(); ++p) {
            const size_t start = i;
            utf8::decode(marks, i);
            runner.marks[p] = marks.substr(start, i - start);
        }
        runner.place = int(runners->integer(3));
        if (!runners->isNull(4))
            runner.winPayout = long(runners->integer(4));
        race.runners.push_back(std::move(runner));
        return true;
    });
    if (!read)
        return failure(read.error());
    return race;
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

FolderPairs findRacePairs(const std::string& folder)
{
    FolderPairs found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    // The table files: regular files that begin as the program begins them (after a byte-order mark,
    // for a table some editor saved as UTF-8: that one is listed with its reason rather than passed over).
    std::vector<std::string> tables;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        char head[3 + TableFirstLine.size()];
        ssize_t got = 0;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            while (got < ssize_t(sizeof head)) {
                const ssize_t n = ::read(fd, head + got, sizeof head - size_t(got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += n;
            }
        }
        ::close(fd);
        const std::string_view start(head, size_t(got));
        if (start.starts_with(TableFirstLine) || (start.starts_with("\xEF\xBB\xBF") && start.substr(3) == TableFirstLine))
            tables.push_back(name);
    }
    ::closedir(dir);
    std::sort(tables.begin(), tables.end());

    const std::string suffix = resultsFileName("");
    std::vector<bool> paired(tables.size(), false);
    auto indexOf = [&](const std::string& name) {
        const auto at = std::lower_bound(tables.begin(), tables.end(), name);
        return at != tables.end() && *at == name ? std::optional<size_t>(size_t(at - tables.begin())) : std::nullopt;
    };
    for (size_t i = 0; i < tables.size(); ++i) {
        if (const auto results = indexOf(resultsFileName(tables[i]))) {
            found.raceCards.push_back(tables[i]);
            paired[i] = paired[*results] = true;
        }
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        if (paired[i])
            continue;
        const bool isResults = tables[i].size() > suffix.size() && tables[i].ends_with(suffix);
        const auto kind = isResults ? PairProblem::Kind::noRaceCard : PairProblem::Kind::noResults;
        const auto file = isResults ? PairProblem::File::results : PairProblem::File::raceCard;
        found.alone.push_back({tables[i], PairProblem{kind, file, {}, 0}});
    }
    return found;
}

ImportReport importRacePairs(History& history, const std::string& folder, const FolderPairs& pairs,
                             const std::function<bool(size_t done, size_t total)>& goOn)
{
    ImportReport report;
    const size_t total = pairs.raceCards.size();
    for (size_t i = 0; i < total; ++i) {
        if (!goOn(i, total)) {
            report.cancelled = true;
            break;
        }
        const std::string& card = pairs.raceCards[i];
        auto race = readRacePairFiles(folder, card);
        if (!race) {
            report.skipped.push_back({card, race.error()});
            continue;
        }
        auto recorded = history.record(*race, RecordedFrom::import);
        if (!recorded) {
            report.error = recorded.error();
            break;
        }
        switch (*recorded) {
        case Recorded::replaced:
            ++report.replaced;
            [[fallthrough]];
        case Recorded::added:
            ++report.recorded;
            break;
        case Recorded::unchanged:
            ++report.unchanged;
            break;
        case Recorded::removedBefore:
            ++report.removedBefore;
            break;
        }
    }
    if (!report.cancelled && !report.error)
        goOn(total, total);
    report.skipped.insert(report.skipped.end(), pairs.alone.begin(), pairs.alone.end());
    std::sort(report.skipped.begin(), report.skipped.end(),
              [](const auto& a, const auto& b) { return a.file < b.file; });
    return report;
}

}  // namespace harmona
