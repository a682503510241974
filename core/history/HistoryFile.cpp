#include "core/history/HistoryFile.h"

#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "core/history/Fingerprint.h"
#include "core/history/RaceFacts.h"
#include "core/history/Tallies.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace harmona {
namespace {

// The history's mark in the database header ("HMNA"), and the version of its layout. Version 1 knew a race
// by its name and day alone; version 2 kept each race's contents and the races removed, with a packed
// summary of each race; version 3 keeps the facts alone, and the tallies made from them.
constexpr std::int32_t HistoryApplicationId = 0x484D4E41;
constexpr int HistoryLayoutVersion = 3;

// The facts. A race removed by the user keeps its facts and is marked removed, so that an import knows it
// and leaves it out; one removed under an earlier layout may have none. A race of the same name on the same
// day stands once. Places may be shared (a dead heat); a runner that did not start or finish has none
// (status: RunnerStatus). A runner's five marks are columns of its row, null where the predictor gave it
// none: a history of fifty thousand races holds a million runners, and their marks as rows of their own
// would be five million more for the check of every page to read on opening. A payout is what 100 yen on
// a combination paid (kind: TicketKind): the numbers of the combination in number1 to number3 (馬番, or
// 枠番 for 枠連), ascending for the kinds whose order does not count and in finishing order for 馬単 and
// 3連単, 0 where the kind takes fewer.
constexpr std::string_view RaceLayout = R"sql(
CREATE TABLE race (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    day TEXT CHECK (day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    final_three_f TEXT,
    fingerprint INTEGER NOT NULL,
    removed INTEGER NOT NULL DEFAULT 0 CHECK (removed IN (0, 1)),
    CHECK (removed OR (day IS NOT NULL AND final_three_f IS NOT NULL))
);
CREATE UNIQUE INDEX race_on_its_day ON race (name, day) WHERE NOT removed;
CREATE INDEX race_by_fingerprint ON race (name, fingerprint);
CREATE INDEX race_by_day ON race (day) WHERE NOT removed;
CREATE TABLE runner (
    race_id INTEGER NOT NULL REFERENCES race (id) ON DELETE CASCADE,
    number INTEGER NOT NULL CHECK (number > 0),
    name TEXT NOT NULL,
    win_odds INTEGER,
    place INTEGER NOT NULL DEFAULT 0 CHECK (place >= 0),
    status INTEGER NOT NULL DEFAULT 0 CHECK (status BETWEEN 0 AND 3),
    mark1 TEXT,
    mark2 TEXT,
    mark3 TEXT,
    mark4 TEXT,
    mark5 TEXT,
    CHECK (status = 0 OR place = 0),
    PRIMARY KEY (race_id, number)
) WITHOUT ROWID;
CREATE TABLE payout (
    race_id INTEGER NOT NULL REFERENCES race (id) ON DELETE CASCADE,
    kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 8),
    number1 INTEGER NOT NULL CHECK (number1 > 0),
    number2 INTEGER NOT NULL DEFAULT 0 CHECK (number2 >= 0),
    number3 INTEGER NOT NULL DEFAULT 0 CHECK (number3 >= 0),
    amount INTEGER NOT NULL CHECK (amount > 0),
    popularity INTEGER CHECK (popularity > 0),
    PRIMARY KEY (race_id, kind, number1, number2, number3)
) WITHOUT ROWID;
)sql";

constexpr std::string_view PredictorLayout = R"sql(
CREATE TABLE predictor (
    number INTEGER PRIMARY KEY CHECK (number BETWEEN 1 AND 5),
    name TEXT NOT NULL
);
)sql";

// The tables each layout has, all of which must be there.
std::vector<std::string_view> tablesOfLayout(std::int64_t layout)
{
    if (layout == 1)
        return {"race", "runner", "predictor"};
    if (layout == 2)
        return {"race", "runner", "predictor", "removed_race"};
    return {"race", "runner", "payout", "predictor"};
}

// Layout 1 to 2: the contents of each race (left at 0 here: they are worked out from the facts once the
// races are in layout 3) and the list of races removed (empty).
constexpr std::string_view Layout1To2 = R"sql(
ALTER TABLE race ADD COLUMN contents INTEGER NOT NULL DEFAULT 0;
CREATE INDEX race_by_contents ON race (name, contents);
CREATE TABLE removed_race (name TEXT NOT NULL, contents INTEGER NOT NULL, PRIMARY KEY (name, contents)) WITHOUT ROWID;
)sql";

// Layout 2 to 3: each race with its id and contents, each runner's marks (the five run together, one
// character each) in a column each, and each race removed as a removed race without runners. The packed
// summaries go.
constexpr std::string_view Layout2To3Before = R"sql(
DROP INDEX race_by_day;
DROP INDEX race_by_contents;
ALTER TABLE race RENAME TO layout2_race;
ALTER TABLE runner RENAME TO layout2_runner;
ALTER TABLE removed_race RENAME TO layout2_removed_race;
)sql";
constexpr std::string_view Layout2To3After = R"sql(
INSERT INTO race (id, name, day, final_three_f, fingerprint) SELECT id, name, day, final_three_f, contents FROM layout2_race;
INSERT INTO runner (race_id, number, name, win_odds, place, mark1, mark2, mark3, mark4, mark5)
    SELECT race_id, number, name, win_payout, place, nullif(substr(marks, 1, 1), ''), nullif(substr(marks, 2, 1), ''),
           nullif(substr(marks, 3, 1), ''), nullif(substr(marks, 4, 1), ''), nullif(substr(marks, 5, 1), '')
    FROM layout2_runner;
INSERT INTO race (name, fingerprint, removed) SELECT name, contents, 1 FROM layout2_removed_race;
DROP TABLE layout2_runner;
DROP TABLE layout2_race;
DROP TABLE layout2_removed_race;
)sql";

// ---- The file: the program's history, or something to leave alone. ----

enum class FileLook { missing, ours, notOurs, unreadable, danglingLink };

FileLook lookAt(const std::string& path, int& errorNumber)
{
    const PathLook look = lookAtPath(path);
    switch (look.kind) {
    case PathKind::missing: errorNumber = look.errorNumber; return FileLook::missing;
    // A link to nothing is not a history to make: the name is taken, and the file meant is elsewhere.
    case PathKind::danglingLink: errorNumber = look.errorNumber; return FileLook::danglingLink;
    case PathKind::unreadable: errorNumber = look.errorNumber; return FileLook::unreadable;
    case PathKind::folder:
    case PathKind::other: return FileLook::notOurs;
    case PathKind::file: break;
    }
    errno = 0;
    FileSource source(path);
    if (!source.isOpen()) {
        errorNumber = errno;
        return FileLook::unreadable;
    }
    unsigned char header[100] = {};
    size_t got = 0;
    while (got < sizeof header) {
        const auto n = source.read(reinterpret_cast<char*>(header) + got, sizeof header - got);
        if (!n || *n == 0)
            break;
        got += *n;
    }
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
    const std::string draft = path + ".new-" + std::to_string(processId());
    removeFile(draft);
    auto made = [&]() -> Expected<void, DatabaseError> {
        auto db = Database::open(draft, true);
        if (!db)
            return failure(db.error());
        // Pages of 16 KiB: the check of every page on opening goes through a large history a quarter
        // faster than with SQLite's 4 KiB, and a race recorded still writes only a few of them.
        if (auto laid = db->execute("PRAGMA page_size = 16384; PRAGMA application_id = " + std::to_string(HistoryApplicationId) +
                                    "; PRAGMA user_version = " + std::to_string(HistoryLayoutVersion) + "; BEGIN; " +
                                    std::string(RaceLayout) + std::string(PredictorLayout));
            !laid)
            return laid;
        if (auto tallied = rebuildTallies(*db); !tallied)
            return tallied;
        return db->execute("COMMIT");
    }();
    if (!made) {
        removeFile(draft);
        return failure(HistoryError{HistoryError::Problem::cannotOpen, path, made.error().message, 0});
    }
    const int linkError = nameNewFile(draft, path);
    if (linkError != 0)
        removeFile(draft);
    if (linkError != 0 && linkError != EEXIST)
        return failure(HistoryError{HistoryError::Problem::cannotOpen, path, {}, linkError});
    return {};
}

Expected<std::int64_t, DatabaseError> integerOf(Database& db, std::string_view sql)
{
    auto select = db.prepare(sql);
    if (!select)
        return failure(select.error());
    auto row = select->step();
    if (!row)
        return failure(row.error());
    return select->integer(0);
}

// Brings the races of a history of layout `layout` (1 or 2) to this layout. A history of layout 1 knew no
// contents: each race's is worked out from its facts.
Expected<void, DatabaseError> moveOn(Database& db, std::int64_t layout)
{
    if (layout == 1) {
        if (auto done = db.execute(Layout1To2); !done)
            return done;
    }
    for (const std::string_view step : {Layout2To3Before, RaceLayout, Layout2To3After}) {
        if (auto done = db.execute(step); !done)
            return done;
    }
    if (layout == 1) {
        std::vector<std::int64_t> ids;
        auto select = db.prepare("SELECT id FROM race");
        if (!select)
            return failure(select.error());
        for (;;) {
            auto row = select->step();
            if (!row)
                return failure(row.error());
            if (!*row)
                break;
            ids.push_back(select->integer(0));
        }
        auto set = db.prepare("UPDATE race SET fingerprint = ?2 WHERE id = ?1");
        if (!set)
            return failure(set.error());
        for (const std::int64_t id : ids) {
            auto race = readRaceFacts(db, id);
            if (!race)
                return failure(race.error());
            if (auto done = set->bind(1, id).bind(2, raceFingerprint(**race)).run(); !done)
                return done;
        }
    }
    return db.execute("PRAGMA user_version = " + std::to_string(HistoryLayoutVersion));
}

}  // namespace

HistoryError historyError(const DatabaseError& error, const std::string& path)
{
    using Problem = HistoryError::Problem;
    const Problem problem = error.isCorrupt() ? Problem::damaged
                            : error.isBusy()  ? Problem::busy
                            : error.isFull()  ? Problem::diskFull
                                              : Problem::failed;
    return HistoryError{problem, path, error.message, 0};
}

Expected<Database, HistoryError> openHistoryFile(const std::string& path)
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
        std::error_code ec;
        const std::string target = utf8Path(std::filesystem::read_symlink(fsPath(path), ec));
        return failure(HistoryError{Problem::danglingLink, path, target, 0});
    }
    if (look == FileLook::unreadable || look == FileLook::missing)
        return failure(HistoryError{Problem::cannotOpen, path, {}, errorNumber});
    if (look == FileLook::notOurs)
        return failure(HistoryError{Problem::notOurs, path, {}, 0});

    auto db = Database::open(path, false);
    if (!db)
        return failure(db.error().isFull() ? historyError(db.error(), path)
                                           : HistoryError{Problem::cannotOpen, path, db.error().message, 0});
    const auto layout = integerOf(*db, "PRAGMA user_version");
    if (!layout)
        return failure(historyError(layout.error(), path));
    if (*layout > HistoryLayoutVersion)
        return failure(HistoryError{Problem::newerVersion, path, {}, 0});
    if (*layout < 1)
        return failure(HistoryError{Problem::damaged, path, {}, 0});

    // Every page read once before anything is written: a damaged file is found here and left as it is.
    {
        auto check = db->prepare("PRAGMA quick_check(1)");
        if (!check)
            return failure(historyError(check.error(), path));
        auto checked = check->step();
        if (!checked)
            return failure(historyError(checked.error(), path));
        if (check->text(0) != "ok")
            return failure(HistoryError{Problem::damaged, path, std::string(check->text(0)), 0});
    }
    std::string names;
    const auto tables = tablesOfLayout(*layout);
    for (const std::string_view table : tables)
        names += (names.empty() ? "'" : ", '") + std::string(table) + "'";
    const auto found = integerOf(*db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN (" + names + ")");
    if (!found)
        return failure(historyError(found.error(), path));
    if (*found != std::int64_t(tables.size()))
        return failure(HistoryError{Problem::damaged, path, {}, 0});

    // One unit: a kill halfway leaves the file as it was, and the next start does it again.
    const auto tallied = talliesUpToDate(*db);
    if (!tallied)
        return failure(historyError(tallied.error(), path));
    if (*layout < HistoryLayoutVersion || !*tallied) {
        auto unit = Savepoint::begin(*db);
        if (!unit)
            return failure(historyError(unit.error(), path));
        if (*layout < HistoryLayoutVersion) {
            if (auto moved = moveOn(*db, *layout); !moved)
                return failure(historyError(moved.error(), path));
        }
        if (auto rebuilt = rebuildTallies(*db); !rebuilt)
            return failure(historyError(rebuilt.error(), path));
        if (auto done = unit->commit(); !done)
            return failure(historyError(done.error(), path));
    }

    // Write-ahead logging: a reader never waits for a writer, and a kill at any moment leaves every
    // committed race whole. Normal synchronisation is enough for that in this mode.
    if (auto set = db->execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; PRAGMA temp_store = MEMORY; PRAGMA cache_size = -16384"); !set)
        return failure(historyError(set.error(), path));
    return std::move(*db);
}

}  // namespace harmona
