// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace winnow {

// A failed SQLite call: what was being done, SQLite's own message and its extended result
// code, so a caller can tell a busy database, a full disk or a damaged file apart.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string &message, int code)
        : std::runtime_error(message)
        , m_code(code) {}

    int code() const { return m_code; }
    // The primary result code (SQLITE_BUSY, SQLITE_FULL, ...), without its extension.
    int primaryCode() const { return m_code & 0xff; }
    bool isBusy() const;
    bool isDamage() const;

private:
    int m_code;
};

// How a connection opens its file.
enum class SqliteOpenMode { ReadOnly, ReadWrite, ReadWriteCreate };

// One connection to a database file, closed when it goes. Not to be shared between threads:
// each thread or process opens its own.
class SqliteConnection {
public:
    // Opens path; vfsName names a registered VFS other than the default one (tests inject
    // faults through one). Throws SqliteError when the file cannot be opened.
    SqliteConnection(const std::string &path, SqliteOpenMode mode, const char *vfsName = nullptr);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;
    SqliteConnection(SqliteConnection &&other) noexcept;
    SqliteConnection &operator=(SqliteConnection &&other) noexcept;

    // Runs statements that return nothing the caller wants.
    void execute(std::string_view sql);
    // The first column of the first row of a query, as text; nothing when it has no row.
    std::optional<std::string> queryText(std::string_view sql);
    std::int64_t queryInteger(std::string_view sql);

    // How long a statement waits for another connection's lock before it fails as busy.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    std::int64_t lastInsertRowId() const;

    sqlite3 *handle() const { return m_database; }
    // SQLite's message of the last failure on this connection.
    std::string lastMessage() const;

private:
    sqlite3 *m_database = nullptr;
};

// A prepared statement, finalized when it goes. Parameters are bound from 1; columns are
// read from 0.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection &connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    SqliteStatement &bind(int index, std::int64_t value);
    SqliteStatement &bind(int index, std::string_view text);
    SqliteStatement &bindBlob(int index, std::string_view bytes);
    SqliteStatement &bindNull(int index);
    SqliteStatement &bind(int index, const std::optional<std::int64_t> &value);

    // Takes the next row: true when there is one, false when the statement is done.
    bool step();
    // Runs a statement that returns no rows, then resets it for its next use.
    void run();
    // Makes the statement ready to run again, its bindings cleared.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::string text(int column) const;
    // The bytes of a text or blob column, valid until the next step or reset.
    std::string_view bytes(int column) const;

private:
    SqliteConnection *m_connection;
    sqlite3_stmt *m_statement = nullptr;
};

// A write transaction: BEGIN IMMEDIATE takes the write lock at once (waiting up to the busy
// timeout), so two writers never deadlock half way. Rolled back when it goes uncommitted.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    void commit();

private:
    SqliteConnection *m_connection;
    bool m_open = true;
};

// Sleeps a little longer after every attempt, with some jitter so that waiting writers do
// not wake together.
void pauseBeforeRetry(int attempt);

// Runs work in a write transaction, and again from the start when another connection held
// the database for longer than the busy timeout (or SQLite saw a conflict the busy handler
// cannot wait out), up to attempts times with a growing pause in between. Any other failure
// is thrown at once; work must only touch the database, so that running it again is safe.
template <typename Work>
void inWriteTransaction(SqliteConnection &connection, Work &&work, int attempts = 20) {
    for (int attempt = 1;; ++attempt) {
        try {
            SqliteTransaction transaction(connection);
            work();
            transaction.commit();
            return;
        } catch (const SqliteError &error) {
            if (!error.isBusy() || attempt >= attempts)
                throw;
        }
        pauseBeforeRetry(attempt);
    }
}

} // namespace winnow
