#pragma once
// A thin hold on SQLite's C interface: a connection, prepared statements with bound values (never text
// put together into SQL), and a savepoint that undoes everything unless it is committed.
#include "core/Expected.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace harmona {

// What SQLite said: its extended result code and its words.
struct DatabaseError {
    int code = 0;
    std::string message;
    int systemError = 0;  // the system's error number behind an I/O failure (errno), when there is one

    bool isCorrupt() const;  // the file is damaged or not a database
    bool isBusy() const;     // another program holds it
    bool isFull() const;     // no room on the disk (SQLite tells some of these as an I/O error)
};

class Statement;

class Database {
public:
    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file, making it when `create` is set and it is not there.
    static Expected<Database, DatabaseError> open(const std::string& path, bool create);

    bool isOpen() const { return m_db != nullptr; }

    // Runs statements that take no values and give no rows (schema, pragmas).
    Expected<void, DatabaseError> execute(std::string_view sql);
    // One statement, ready to bind and step.
    Expected<Statement, DatabaseError> prepare(std::string_view sql);
    // The same, prepared once and kept with the connection for the statements run again and again (a
    // race recorded takes a few dozen): ready to bind and step, until it is asked for again.
    Expected<Statement*, DatabaseError> cached(const std::string& sql);

    // Whether a transaction is open.
    bool inTransaction() const;
    // Resets every kept statement, so that none holds the snapshot of an earlier reading.
    void resetCached();
    std::int64_t lastInsertId() const;
    // How many rows the last INSERT, UPDATE or DELETE changed.
    std::int64_t changes() const;
    DatabaseError lastError() const;

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    void close();
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_cached;
};

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Values by place, from 1.
    Statement& bind(int place, std::int64_t value);
    Statement& bind(int place, std::string_view text);
    Statement& bindBlob(int place, std::string_view bytes);
    Statement& bindNull(int place);

    // true: a row is there to read; false: the statement is done.
    Expected<bool, DatabaseError> step();
    // Steps a statement that gives no rows to its end.
    Expected<void, DatabaseError> run();
    // Ready to bind and step again.
    void reset();

    std::int64_t integer(int column) const;
    std::string_view text(int column) const;  // valid until the next step
    std::string_view blob(int column) const;  // valid until the next step
    bool isNull(int column) const;

private:
    friend class Database;
    Statement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// Everything done through the database while it lives is one unit: committed whole by commit(), undone
// whole otherwise (an error, an early return, an exception). Savepoints nest, so a unit inside another
// becomes part of it. The outermost takes the write lock as it begins (BEGIN IMMEDIATE), waiting its turn
// while another program writes: SQLite waits for no lock that a reading transaction asks for later.
class Savepoint {
public:
    static Expected<Savepoint, DatabaseError> begin(Database& db);
    ~Savepoint();
    Savepoint(Savepoint&& other) noexcept;
    Savepoint& operator=(Savepoint&&) = delete;
    Savepoint(const Savepoint&) = delete;

    Expected<void, DatabaseError> commit();

private:
    Savepoint(Database& db, bool outermost) : m_db(&db), m_outermost(outermost) {}
    Database* m_db = nullptr;
    bool m_outermost = false;  // it began the transaction
};

}  // namespace harmona
