// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/SqliteDatabase.h"

#include <limits>
#include <random>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace winnow {

namespace {

// Wraps SQLite so that a failed open, prepare, bind, step or execute surfaces as a SqliteError
// carrying a message and the extended result code. A connection owns the database handle, while
// statements and transactions only point back to their connection, so it must outlive them and
// stay where it is. A statement is bound, stepped and read column by column, then reset before its
// next use. A transaction takes the write lock when built and rolls back unless commit succeeded,
// which lets inWriteTransaction repeat busy work after pauseBeforeRetry.
[[noreturn]] void fail(sqlite3 *database, const std::string &what, int code) {
    std::string message = what;
    if (database) {
        message += ": ";
        message += sqlite3_errmsg(database);
        // The connection's own code replaces the one passed in, which counts only without a
        // connection. That is why the bind methods can pass a plain SQLITE_ERROR.
        code = sqlite3_extended_errcode(database);
    } else {
        message += ": ";
        message += sqlite3_errstr(code);
    }
    throw SqliteError(message, code);
}

int openFlags(SqliteOpenMode mode) {
    // Each connection belongs to one thread; SQLite need not lock for us.
    const int common = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case SqliteOpenMode::ReadOnly:
        return common | SQLITE_OPEN_READONLY;
    case SqliteOpenMode::ReadWrite:
        // Without the create flag, opening a missing file fails instead of leaving a new, empty
        // database behind.
        return common | SQLITE_OPEN_READWRITE;
    case SqliteOpenMode::ReadWriteCreate:
        return common | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    // Reached only by a value outside the enum, which gets the mode that can change nothing.
    return common | SQLITE_OPEN_READONLY;
}

int byteCount(std::string_view text) {
    // SQLite takes lengths as int, and a negative one would make it read up to a terminator that a
    // string_view need not have.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw SqliteError("A text too long for the journal", SQLITE_TOOBIG);
    return static_cast<int>(text.size());
}

} // namespace

// Comparing the primary code also catches the extended variants: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY. inWriteTransaction retries only when this holds.
bool SqliteError::isBusy() const {
    return primaryCode() == SQLITE_BUSY || primaryCode() == SQLITE_LOCKED;
}

bool SqliteError::isDamage() const {
    return primaryCode() == SQLITE_CORRUPT || primaryCode() == SQLITE_NOTADB;
}

SqliteConnection::SqliteConnection(const std::string &path, SqliteOpenMode mode,
                                   const char *vfsName) {
    const int result = sqlite3_open_v2(path.c_str(), &m_database, openFlags(mode), vfsName);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the precise error. Message and
        // code are copied out before the handle is closed, and it must be closed here because the
        // destructor does not run when a constructor throws.
        const std::string message =
            m_database ? sqlite3_errmsg(m_database) : sqlite3_errstr(result);
        const int code = m_database ? sqlite3_extended_errcode(m_database) : result;
        sqlite3_close_v2(m_database);
        m_database = nullptr;
        throw SqliteError("Cannot open " + path + ": " + message, code);
    }
    sqlite3_extended_result_codes(m_database, 1);
}

SqliteConnection::~SqliteConnection() {
    // Statements are finalized before their connection goes, so close_v2 frees it at once.
    sqlite3_close_v2(m_database);
}

// The source is left with a null handle, which its destructor may close without effect. Statements
// keep a pointer to the connection object, not to the handle, so none may be in use across a move.
SqliteConnection::SqliteConnection(SqliteConnection &&other) noexcept
    : m_database(std::exchange(other.m_database, nullptr)) {}

SqliteConnection &SqliteConnection::operator=(SqliteConnection &&other) noexcept {
    // Moving a connection onto itself would otherwise close the very handle it is to keep.
    if (this != &other) {
        sqlite3_close_v2(m_database);
        m_database = std::exchange(other.m_database, nullptr);
    }
    return *this;
}

void SqliteConnection::execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string, which a string_view does not promise. Unlike a
    // prepared statement, the text may hold several statements separated by semicolons.
    const std::string statements(sql);
    char *message = nullptr;
    const int result = sqlite3_exec(m_database, statements.c_str(), nullptr, nullptr, &message);
    if (result == SQLITE_OK)
        return;
    // The message belongs to SQLite's allocator, so it is copied first and then released with
    // sqlite3_free.
    const std::string text = message ? message : sqlite3_errstr(result);
    sqlite3_free(message);
    throw SqliteError(text, sqlite3_extended_errcode(m_database));
}

std::optional<std::string> SqliteConnection::queryText(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    if (!statement.step())
        return std::nullopt;
    // A NULL in the first column comes back as an empty string; nullopt means only that there was
    // no row.
    return statement.text(0);
}

std::int64_t SqliteConnection::queryInteger(std::string_view sql) {
    SqliteStatement statement(*this, sql);
    // No row, a NULL and a stored 0 all give 0, so a caller that must tell them apart needs a
    // statement of its own.
    return statement.step() ? statement.integer(0) : 0;
}

void SqliteConnection::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(m_database, static_cast<int>(timeout.count()));
}

std::int64_t SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_database);
}

std::string SqliteConnection::lastMessage() const {
    return sqlite3_errmsg(m_database);
}

SqliteStatement::SqliteStatement(SqliteConnection &connection, std::string_view sql)
    : m_connection(&connection) {
    // Only the first statement in sql is compiled. On failure SQLite leaves m_statement null, so
    // nothing has to be finalized when the constructor throws.
    const int result =
        sqlite3_prepare_v2(connection.handle(), sql.data(), byteCount(sql), &m_statement, nullptr);
    if (result != SQLITE_OK)
        fail(connection.handle(), "Cannot prepare a journal statement", result);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        fail(m_connection->handle(), "Cannot bind a journal value", SQLITE_ERROR);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's text may go before the
    // statement runs.
    if (sqlite3_bind_text(m_statement, index, text.data(), byteCount(text), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(m_connection->handle(), "Cannot bind a journal text", SQLITE_ERROR);
    return *this;
}

SqliteStatement &SqliteStatement::bindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob(m_statement, index, bytes.data(), byteCount(bytes), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(m_connection->handle(), "Cannot bind a journal value", SQLITE_ERROR);
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index) {
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        fail(m_connection->handle(), "Cannot bind a journal value", SQLITE_ERROR);
    return *this;
}

// An empty optional is stored as NULL, the counterpart of optionalInteger on reading.
SqliteStatement &SqliteStatement::bind(int index, const std::optional<std::int64_t> &value) {
    return value ? bind(index, *value) : bindNull(index);
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // The statement must be reset before it can run again, whatever the caller does next.
    const int code = sqlite3_extended_errcode(m_connection->handle());
    // Code and message are taken before the reset, since a further call on the connection may
    // overwrite them.
    const std::string message = sqlite3_errmsg(m_connection->handle());
    sqlite3_reset(m_statement);
    throw SqliteError(message, code);
}

// Rows, if there are any, are stepped over unread. If step throws, the statement has been reset
// but keeps its bindings; after success they are cleared and must be bound anew.
void SqliteStatement::run() {
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

std::string SqliteStatement::text(int column) const {
    return std::string(bytes(column));
}

// The blob is fetched before its size because fetching may convert the value, and the size must be
// that of the converted bytes. NULL and zero-length values both give an empty view; isNull, asked
// beforehand, tells them apart.
std::string_view SqliteStatement::bytes(int column) const {
    const void *data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    if (!data || size <= 0)
        return {};
    return {static_cast<const char *>(data), static_cast<std::size_t>(size)};
}

SqliteTransaction::SqliteTransaction(SqliteConnection &connection)
    : m_connection(&connection) {
    // If this throws, the destructor does not run, so no ROLLBACK is sent for a transaction that
    // never began.
    connection.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!m_open)
        return;
    // A failed statement may already have rolled the transaction back; then this does
    // nothing.
    sqlite3_exec(m_connection->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    // The flag falls only after COMMIT succeeds. A COMMIT that fails as busy leaves it set, so the
    // destructor rolls back before inWriteTransaction tries again.
    m_connection->execute("COMMIT");
    m_open = false;
}

void pauseBeforeRetry(int attempt) {
    std::minstd_rand generator(std::random_device{}());
    // The first attempt waits 12 to 25 ms; from the eighth on the ceiling stays at 200 and the
    // wait is 100 to 200 ms.
    const int ceiling = std::min(attempt, 8) * 25;
    std::uniform_int_distribution<int> milliseconds(ceiling / 2, ceiling);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(generator)));
}

} // namespace winnow
