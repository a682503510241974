/*
 * Wraps one SQLite connection, its prepared statements and its transactions, and turns every
 * failing result into a DatabaseError holding the extended code, a message and the system's error
 * number. Database owns the connection and a cache of statements keyed by their SQL text.
 * Statement keeps the connection pointer only to report its errors. Savepoint begins a write
 * transaction at the outermost level, or a named savepoint inside one, and undoes it on
 * destruction unless commit succeeded.
 */
#include "core/history/Database.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace harmona {

bool DatabaseError::isCorrupt() const
{
    // Extended codes keep the primary code in the low byte, so SQLITE_CORRUPT_INDEX, for one,
    // counts as SQLITE_CORRUPT here.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DatabaseError::isBusy() const
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool DatabaseError::isFull() const
{
    const int primary = code & 0xff;
#ifdef EDQUOT
    const bool quota = systemError == EDQUOT;
#else
    const bool quota = false;
#endif
    // A write the system refuses for space reaches SQLite as an I/O error, and only the system
    // error number tells it from a failing disk.
    return primary == SQLITE_FULL || (primary == SQLITE_IOERR && (systemError == ENOSPC || quota));
}

namespace {

// With a connection, its last error is read from it; with none, the given code is put into words
// and there is no system error number.
DatabaseError errorOf(sqlite3* db, int code)
{
    return DatabaseError{db ? sqlite3_extended_errcode(db) : code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code),
                         db ? sqlite3_system_errno(db) : 0};
}

}  // namespace

Database::~Database()
{
    close();
}

void Database::close()
{
    // Every other statement is finalised before this (each belongs to a scope shorter than the
    // connection's); the kept ones go now.
    m_cached.clear();
    // sqlite3_close leaves a connection open while any of its statements lives, which is why the
    // cache is cleared first.
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

Database::Database(Database&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_cached(std::move(other.m_cached))
{
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        // Lets go of this object's own connection and cache before taking the other's; the
        // moved-from object is left with no connection, so its destructor does nothing.
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_cached = std::move(other.m_cached);
    }
    return *this;
}

Expected<Database, DatabaseError> Database::open(const std::string& path, bool create)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        DatabaseError error = errorOf(db, result);
        // sqlite3_open_v2 usually hands back a connection even when it fails, and that connection
        // must still be closed.
        sqlite3_close(db);
        return failure(std::move(error));
    }
    // Without this, errors would carry only the primary code and the low-byte tests above would
    // lose their detail.
    sqlite3_extended_result_codes(db, 1);
    // Another program of ours may be recording at the same moment: wait for it rather than fail.
    sqlite3_busy_timeout(db, 5000);
    return Database(db);
}

Expected<void, DatabaseError> Database::execute(std::string_view sql)
{
    // sqlite3_exec needs a terminated string, and it runs every statement in the text in turn, as
    // the nested rollback below relies on.
    const std::string statements(sql);
    char* words = nullptr;
    const int result = sqlite3_exec(m_db, statements.c_str(), nullptr, nullptr, &words);
    if (result != SQLITE_OK) {
        DatabaseError error{sqlite3_extended_errcode(m_db), words ? words : sqlite3_errstr(result), sqlite3_system_errno(m_db)};
        sqlite3_free(words);
        return failure(std::move(error));
    }
    return {};
}

Expected<Statement, DatabaseError> Database::prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    // The length is passed, so `sql` need not be terminated; only its first statement is compiled.
    const int result = sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &statement, nullptr);
    if (result != SQLITE_OK)
        return failure(errorOf(m_db, result));
    return Statement(m_db, statement);
}

bool Database::inTransaction() const
{
    // Autocommit is off exactly while a BEGIN is in effect.
    return !sqlite3_get_autocommit(m_db);
}

void Database::resetCached()
{
    for (auto& [sql, statement] : m_cached)
        statement->reset();
}

Expected<Statement*, DatabaseError> Database::cached(const std::string& sql)
{
    auto kept = m_cached.find(sql);
    if (kept == m_cached.end()) {
        auto made = prepare(sql);
        if (!made)
            return failure(made.error());
        kept = m_cached.emplace(sql, std::make_unique<Statement>(std::move(*made))).first;
    }
    // Reset on every fetch, so rows and bindings left by an earlier use never leak into this one;
    // the statement stays owned by the cache.
    kept->second->reset();
    return kept->second.get();
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

std::int64_t Database::changes() const
{
    return sqlite3_changes64(m_db);
}

DatabaseError Database::lastError() const
{
    return errorOf(m_db, SQLITE_ERROR);
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(std::exchange(other.m_statement, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

Statement& Statement::bind(int place, std::int64_t value)
{
    sqlite3_bind_int64(m_statement, place, value);
    return *this;
}

Statement& Statement::bind(int place, std::string_view text)
{
    // SQLITE_TRANSIENT has SQLite copy the bytes now, so `text` may go once this returns. Places
    // count from 1.
    sqlite3_bind_text64(m_statement, place, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::bindBlob(int place, std::string_view bytes)
{
    sqlite3_bind_blob64(m_statement, place, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int place)
{
    sqlite3_bind_null(m_statement, place);
    return *this;
}

Expected<bool, DatabaseError> Statement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // A row gives true and the end gives false, so a caller loops while the value is true.
    return failure(errorOf(m_db, result));
}

Expected<void, DatabaseError> Statement::run()
{
    for (;;) {
        auto more = step();
        if (!more)
            return failure(more.error());
        if (!*more)
            break;
    }
    reset();
    return {};
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    // Without clearing, the next use would silently reuse the old values for any place it does not
    // bind.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::integer(int column) const
{
    // Columns count from 0, unlike bind places.
    return sqlite3_column_int64(m_statement, column);
}

std::string_view Statement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The view lasts only until the next step or reset; SQL NULL gives an empty view.
    return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
}

std::string_view Statement::blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

Expected<Savepoint, DatabaseError> Savepoint::begin(Database& db)
{
    const bool outermost = !db.inTransaction();
    if (outermost) {
        // A reading left open would begin the transaction at its older snapshot, which another program's
        // write since then makes a failure at once rather than a wait.
        db.resetCached();
        // IMMEDIATE takes the write lock at once, so a busy wait happens here, not later when a
        // read would turn into a write.
        if (auto begun = db.execute("BEGIN IMMEDIATE"); !begun)
            return failure(begun.error());
    } else if (auto begun = db.execute("SAVEPOINT unit"); !begun) {
        return failure(begun.error());
    }
    return Savepoint(db, outermost);
}

Savepoint::~Savepoint()
{
    // Not committed: undo all of it. ROLLBACK TO keeps a nested savepoint open, RELEASE then closes it.
    if (m_db)
        (void)m_db->execute(m_outermost ? "ROLLBACK" : "ROLLBACK TO unit; RELEASE unit");
}

Savepoint::Savepoint(Savepoint&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_outermost(other.m_outermost)
{
}

Expected<void, DatabaseError> Savepoint::commit()
{
    auto released = m_db->execute(m_outermost ? "COMMIT" : "RELEASE unit");
    // After a failed commit m_db stays set, so the destructor still rolls back.
    if (released)
        m_db = nullptr;
    return released;
}

}  // namespace harmona
