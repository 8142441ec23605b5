// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include "journal/JournalCells.h"
#include "journal/JournalSchema.h"

#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace winnow {

namespace {

// How long a statement waits for another writer before the transaction is tried again.
constexpr std::chrono::milliseconds BusyTimeout{5000};

// The cells of a row that are the issue's own (data type, data file, symbol, name): kept once
// in the issue table, left empty in the row's stored cells.
constexpr std::array<std::size_t, 4> IssueCellIndices{0, 1, 5, 6};

// Maps a cell index to the issue's field that holds the same text. The pointer goes into the given
// issue and is valid only as long as that issue. Journal::run dereferences the result without a
// null test, so each index in IssueCellIndices needs a case here.
std::string *issueField(JournalIssue &issue, std::size_t cell) {
    switch (cell) {
    case 0:
        return &issue.dataType;
    case 1:
        return &issue.directory;
    case 5:
        return &issue.symbol;
    case 6:
        return &issue.name;
    default:
        return nullptr;
    }
}

// The four cells are blanked in place, not removed, so the others keep their indices:
// {"MetaStock", "/data/x", "a", "b", "c", "XYZ", "Name"} is stored as {"", "", "a", "b", "c", "",
// ""}. Journal::run fills them again from the issue table, so a cell that differed from its issue
// when recorded comes back with the issue's text. A row with fewer cells loses only those it has.
std::string storedCells(const JournalRow &row) {
    std::vector<std::string> cells = row.cells;
    for (const std::size_t index : IssueCellIndices) {
        if (index < cells.size())
            cells[index].clear();
    }
    return encodeJournalCells(cells);
}

// Turns an SQLite error into the journal's own kind of error and a message for the user. The
// action is set after "Cannot", so callers pass a verb phrase such as "record the run". Damaged
// files and files that cannot be opened have messages that leave the action out.
JournalError problemOf(const std::filesystem::path &path, const std::string &action,
                       const SqliteError &error) {
    const std::string file = path.string();
    switch (error.primaryCode()) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {JournalProblem::Damaged,
                "The journal " + file + " is damaged (" + error.what() + "); it is left as it is."};
    case SQLITE_FULL:
        return {JournalProblem::Full,
                "Cannot " + action + " in the journal " + file + ": the disk is full."};
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return {JournalProblem::ReadOnly,
                "Cannot " + action + " in the journal " + file + ": it is read-only."};
    // A file that cannot be opened shares its kind with a read-only one; only the message tells
    // them apart.
    case SQLITE_CANTOPEN:
        return {JournalProblem::ReadOnly,
                "Cannot open the journal " + file + ": " + error.what() + "."};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {JournalProblem::Busy, "Cannot " + action + " in the journal " + file +
                                          ": other programs kept it busy too long."};
    default:
        return {JournalProblem::Failed,
                "Cannot " + action + " in the journal " + file + ": " + error.what() + "."};
    }
}

// Whether a connection's file passes SQLite's integrity check: the whole file when it is
// small enough to check at once, else the table of runs and the schema.
std::string integrityProblem(SqliteConnection &connection, std::int64_t fileBytes) {
    // A file of exactly FullCheckBytes still gets the whole check. Above that the row table is not
    // looked at, so damage there first shows when a run's rows are read.
    std::vector<const char *> checks{"PRAGMA quick_check"};
    if (fileBytes > Journal::FullCheckBytes)
        checks = {"PRAGMA quick_check('run')", "PRAGMA quick_check('issue')"};
    std::string problems;
    for (const char *check : checks) {
        SqliteStatement statement(connection, check);
        // quick_check answers with a single "ok" row when it finds nothing, otherwise with one row
        // per problem. The problems are joined with "; ", so an empty result means that no check
        // found anything.
        while (statement.step()) {
            const std::string line = statement.text(0);
            if (line == "ok")
                continue;
            if (!problems.empty())
                problems += "; ";
            problems += line;
        }
    }
    return problems;
}

// A size that cannot be read counts as 0, which makes integrityProblem choose the check of the
// whole file.
std::int64_t fileSize(const std::filesystem::path &path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

// Checks what the file is before anything is written to it.
void checkBeforeWriting(SqliteConnection &connection, const std::filesystem::path &path) {
    const std::string file = path.string();
    // One statement reads one state of the file, whoever else is making it a journal.
    SqliteStatement facts(connection, "SELECT user_version, application_id, (SELECT count(*) "
                                      "FROM sqlite_schema) FROM pragma_user_version, "
                                      "pragma_application_id");
    // A file that is not an SQLite database already fails at this statement; open turns that error
    // into a Damaged problem.
    facts.step();
    const std::int64_t version = facts.integer(0);
    const std::int64_t application = facts.integer(1);
    const bool hasTables = facts.integer(2) > 0;
    if (version > JournalSchema::CurrentVersion)
        throw JournalError(JournalProblem::Newer,
                           "The journal " + file +
                               " was written by a newer program (journal "
                               "version " +
                               std::to_string(version) + "; this program knows " +
                               std::to_string(JournalSchema::CurrentVersion) +
                               " and before); it is left as it is.");
    const bool ours = application == JournalSchema::ApplicationId;
    // A version above 0 needs the journal's application id. Version 0 is accepted only with
    // application id 0 and no tables, which is what a newly created, empty database reports;
    // bringUpToDate then lays out the schema. A database with version 0 and one table of its own
    // is refused, so its contents are never mixed with a journal.
    if ((version > 0 && !ours) || (version == 0 && (application != 0 || hasTables)))
        throw JournalError(JournalProblem::NotJournal,
                           file + " is an SQLite database but no journal of screen runs; it "
                                  "is left as it is.");
    const std::string problem = integrityProblem(connection, fileSize(path));
    if (!problem.empty())
        throw JournalError(JournalProblem::Damaged, "The journal " + file + " is damaged (" +
                                                        problem + "); it is left as it is.");
}

// WAL lets readers go on while a run is recorded. Changing the mode needs the database to
// itself for a moment, so it waits for other writers like a transaction does.
void useWriteAheadLog(SqliteConnection &connection) {
    // Only a busy database is tried again, with a pause after each of the first 19 failures. The
    // twentieth failure, or an error of another kind at once, goes to the caller.
    for (int attempt = 1;; ++attempt) {
        try {
            connection.queryText("PRAGMA journal_mode = WAL");
            return;
        } catch (const SqliteError &error) {
            if (!error.isBusy() || attempt >= 20)
                throw;
        }
        pauseBeforeRetry(attempt);
    }
}

// The version is read twice. The first read lets an up-to-date journal open without taking the
// write lock; the second, under the lock, decides between creating and migrating, because the
// first answer may be out of date by then.
void bringUpToDate(SqliteConnection &connection) {
    if (connection.queryInteger("PRAGMA user_version") == JournalSchema::CurrentVersion)
        return;
    inWriteTransaction(connection, [&] {
        // Another process may have done it while this one waited for the lock.
        const auto version = static_cast<int>(connection.queryInteger("PRAGMA user_version"));
        if (version == 0)
            JournalSchema::create(connection, JournalSchema::CurrentVersion);
        else
            JournalSchema::migrate(connection, version, JournalSchema::CurrentVersion);
    });
}

// Expects four neighbouring columns in the order data type, directory, symbol, name. A query that
// uses it must select them in that order, starting at firstColumn.
JournalIssue readIssue(const SqliteStatement &statement, int firstColumn) {
    return {statement.text(firstColumn), statement.text(firstColumn + 1),
            statement.text(firstColumn + 2), statement.text(firstColumn + 3)};
}

// One row of a run as diff and the symbol history need it: no cells.
struct RowOutcome {
    // Diff matches rows of two runs by this id, not by symbol, so the same symbol in another
    // directory counts as another issue.
    std::int64_t issueId = 0;
    JournalIssue issue;
    bool passed = false;
    std::optional<std::int64_t> rank;
    std::int64_t streak = 0;
};

// The rows come in recorded order. Diff relies on that twice: the first row of a repeated issue
// gives its earlier rank, and entries of equal rank keep this order after the stable sort.
std::vector<RowOutcome> passingRows(SqliteConnection &connection, std::int64_t run) {
    SqliteStatement statement(connection,
                              "SELECT row.issue, row.rank, row.streak, issue.data_type, "
                              "issue.directory, issue.symbol, issue.name FROM row JOIN issue ON "
                              "issue.id = row.issue WHERE row.run = ? AND row.passed "
                              "ORDER BY row.position");
    statement.bind(1, run);
    std::vector<RowOutcome> rows;
    while (statement.step())
        rows.push_back({statement.integer(0), readIssue(statement, 3), true,
                        statement.optionalInteger(1), statement.integer(2)});
    return rows;
}

// Puts New and Kept entries together by their rank in the later run, then the Dropped ones by
// their rank in the earlier run. A New entry of rank 50 so comes before a Dropped one that had
// rank 1. An entry without a rank takes the largest integer and goes to the end of its group.
bool rankedBefore(const JournalDiffEntry &a, const JournalDiffEntry &b) {
    const auto key = [](const JournalDiffEntry &entry) {
        const std::optional<std::int64_t> rank =
            entry.change == JournalChange::Dropped ? entry.rankBefore : entry.rank;
        return rank.value_or(INT64_MAX);
    };
    const auto group = [](const JournalDiffEntry &entry) {
        return entry.change == JournalChange::Dropped ? 1 : 0;
    };
    if (group(a) != group(b))
        return group(a) < group(b);
    return key(a) < key(b);
}

} // namespace

const char *journalChangeName(JournalChange change) {
    switch (change) {
    case JournalChange::New:
        return "New";
    case JournalChange::Kept:
        return "Kept";
    case JournalChange::Dropped:
        return "Dropped";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that checks enumeration switches can report a change added without a name.
    return "";
}

// Takes over a connection that is ready for use. It does no checks or setup itself; open does them
// before it calls this.
Journal::Journal(std::filesystem::path path, SqliteConnection connection)
    : m_path(std::move(path))
    , m_connection(std::move(connection)) {}

// The order of the steps matters. The busy timeout comes first so that the statements after it
// wait for other writers, and the file is checked before the switch to WAL, which is the first
// step that can change it. Reading also opens the file for writing, since even a reader may have
// to switch the mode or migrate the schema; it differs from recording in that it never creates a
// journal.
Journal Journal::open(const std::filesystem::path &path, JournalAccess access,
                      const char *vfsName) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (access == JournalAccess::Read && !exists)
        throw JournalError(JournalProblem::Missing,
                           "There is no journal at " + path.string() + " (no run recorded yet).");
    // The error is not looked at here: if the directory could not be made, opening the file in it
    // fails next and reports the problem.
    if (!exists && path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    try {
        SqliteConnection connection(path.string(),
                                    access == JournalAccess::Record
                                        ? SqliteOpenMode::ReadWriteCreate
                                        : SqliteOpenMode::ReadWrite,
                                    vfsName);
        connection.setBusyTimeout(BusyTimeout);
        checkBeforeWriting(connection, path);
        useWriteAheadLog(connection);
        // SQLite leaves foreign keys unenforced unless each connection asks for them, and ignores
        // the request inside a transaction, so it is made here, before bringUpToDate may start
        // one. Prune issues no delete on the row table itself, so any cascade from run to row
        // depends on this setting.
        connection.execute("PRAGMA foreign_keys = ON");
        // In WAL mode a commit that is not synced at once still cannot damage the journal: a
        // crash of the process keeps every commit, a power cut may lose the last ones whole.
        // Syncing at the checkpoints only keeps a recording off the disk's latency. A run's
        // pages fit the cache, so a recording does not read back what it wrote.
        connection.execute("PRAGMA synchronous = NORMAL; PRAGMA cache_size = -32768");
        bringUpToDate(connection);
        return Journal(path, std::move(connection));
    } catch (const SqliteError &sqliteError) {
        throw problemOf(path, "open the journal", sqliteError);
    }
}

// Makes a journal with the schema of the given version, without the checks and settings of open.
// Errors leave as SqliteError, not as JournalError.
void Journal::createAtVersion(const std::filesystem::path &path, int version) {
    SqliteConnection connection(path.string(), SqliteOpenMode::ReadWriteCreate);
    connection.queryText("PRAGMA journal_mode = WAL");
    inWriteTransaction(connection, [&] { JournalSchema::create(connection, version); });
}

// Always throws, so methods that return a value can end their catch block with it and need no
// return afterwards.
void Journal::fail(const std::string &action, const SqliteError &error) const {
    throw problemOf(m_path, action, error);
}

int Journal::schemaVersion() {
    try {
        return static_cast<int>(m_connection.queryInteger("PRAGMA user_version"));
    } catch (const SqliteError &error) {
        fail("read", error);
    }
}

namespace {

// The run's own record; returns its id.
std::int64_t insertRunRecord(SqliteConnection &connection, const JournalRun &run) {
    // The count of passing rows is stored with the run, so listRuns can show it without reading
    // the rows.
    std::int64_t passed = 0;
    for (const JournalRow &row : run.rows)
        passed += row.passed ? 1 : 0;
    SqliteStatement insertRun(connection,
                              "INSERT INTO run(screen, steps_hash, as_of, time, headings, "
                              "program_version, row_count, passed_count) VALUES(?, ?, ?, ?, ?, ?, "
                              "?, ?)");
    insertRun.bind(1, run.screen).bind(2, run.stepsHash).bind(3, run.asOf).bind(4, run.time);
    insertRun.bindBlob(5, encodeJournalCells(run.headings)).bind(6, run.programVersion);
    insertRun.bind(7, static_cast<std::int64_t>(run.rows.size())).bind(8, passed);
    insertRun.run();
    // SQLite gives the id of the connection's latest insert in any table, so it has to be read
    // before an issue or a row is inserted.
    return connection.lastInsertRowId();
}

// The streaks of the issues that passed in the screen's run before the run id, by issue.
std::unordered_map<std::int64_t, std::int64_t>
previousStreaks(SqliteConnection &connection, const std::string &screen, std::int64_t id) {
    // An issue missing from the map has a streak of 0. That covers a screen without an earlier
    // run, an issue absent from that run and one that failed in it. Only the run directly before
    // counts: an issue that passed in runs 1 and 2 and failed in run 3 starts again at 1 in run 4.
    std::unordered_map<std::int64_t, std::int64_t> streakOf;
    SqliteStatement previous(connection, "SELECT id FROM run WHERE screen = ? AND id < "
                                         "? ORDER BY id DESC LIMIT 1");
    previous.bind(1, screen).bind(2, id);
    if (!previous.step())
        return streakOf;
    SqliteStatement streaks(connection, "SELECT issue, streak FROM row WHERE run = "
                                        "? AND passed");
    streaks.bind(1, previous.integer(0));
    while (streaks.step())
        streakOf[streaks.integer(0)] = streaks.integer(1);
    return streakOf;
}

// The number of the issue's record, which is added when the journal has none.
std::int64_t issueNumberOf(SqliteConnection &connection, SqliteStatement &findIssue,
                           SqliteStatement &insertIssue, const JournalIssue &issue) {
    // All four fields have to match. A changed name or directory therefore makes a new issue with
    // a streak of its own.
    findIssue.bind(1, issue.dataType).bind(2, issue.directory);
    findIssue.bind(3, issue.symbol).bind(4, issue.name);
    std::int64_t issueNumber = 0;
    if (findIssue.step()) {
        issueNumber = findIssue.integer(0);
    } else {
        insertIssue.bind(1, issue.dataType).bind(2, issue.directory);
        insertIssue.bind(3, issue.symbol).bind(4, issue.name);
        insertIssue.run();
        issueNumber = connection.lastInsertRowId();
    }
    // SQLite refuses new bindings on a statement that was stepped and not reset, so the lookup
    // must be reset before the next row uses it again.
    findIssue.reset();
    return issueNumber;
}

} // namespace

// Writes the run, its rows and any new issues in one transaction, so a failure part way leaves
// none of them behind. The work may be run again when another writer holds the journal; the id is
// assigned anew each time and the other values live inside the lambda, so nothing carries over
// from a failed attempt.
std::int64_t Journal::record(const JournalRun &run) {
    std::int64_t id = 0;
    try {
        inWriteTransaction(m_connection, [&] {
            id = insertRunRecord(m_connection, run);
            // Streaks go on from the screen's run before this one.
            const std::unordered_map<std::int64_t, std::int64_t> streakBefore =
                previousStreaks(m_connection, run.screen, id);

            SqliteStatement findIssue(m_connection,
                                      "SELECT id FROM issue WHERE data_type = ? AND directory "
                                      "= ? AND symbol = ? AND name = ?");
            SqliteStatement insertIssue(m_connection, "INSERT INTO issue(data_type, directory, "
                                                      "symbol, name) VALUES(?, ?, ?, ?)");
            SqliteStatement insertRow(
                m_connection,
                "INSERT INTO row(run, position, issue, heading, cells, passed, rank, streak, "
                "file_size, file_modified, file_records, file_last_date) VALUES(?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?)");
            // Raised before each insert, so positions start at 1. They keep the order of run.rows,
            // which run and passingRows restore by sorting on them.
            std::int64_t position = 0;
            for (const JournalRow &row : run.rows) {
                const std::int64_t issueNumber =
                    issueNumberOf(m_connection, findIssue, insertIssue, row.issue);
                const auto before = streakBefore.find(issueNumber);
                // A passing issue adds one to its streak in the previous run: 3 becomes 4, and an
                // issue not found there gets 1. A failing row stores 0.
                const std::int64_t streak =
                    row.passed ? (before == streakBefore.end() ? 0 : before->second) + 1 : 0;
                insertRow.bind(1, id).bind(2, ++position).bind(3, issueNumber).bind(4, row.heading);
                insertRow.bindBlob(5, storedCells(row)).bind(6, std::int64_t{row.passed ? 1 : 0});
                insertRow.bind(7, row.rank).bind(8, streak);
                if (row.fingerprint) {
                    insertRow.bind(9, row.fingerprint->size).bind(10, row.fingerprint->modified);
                    insertRow.bind(11, row.fingerprint->records)
                        .bind(12, row.fingerprint->lastDate);
                }
                insertRow.run();
            }
        });
    } catch (const SqliteError &error) {
        fail("record the run", error);
    }
    return id;
}

// Without a screen the parameter stays unbound, which SQLite reads as NULL, so the first half of
// the condition lets every run through. The newest run comes first.
std::vector<JournalRunSummary> Journal::listRuns(const std::optional<std::string> &screen) {
    try {
        SqliteStatement statement(m_connection,
                                  "SELECT id, time, screen, as_of, row_count, passed_count FROM "
                                  "run WHERE ?1 IS NULL OR screen = ?1 ORDER BY id DESC");
        if (screen)
            statement.bind(1, *screen);
        std::vector<JournalRunSummary> runs;
        while (statement.step())
            runs.push_back({statement.integer(0), statement.text(1), statement.text(2),
                            statement.text(3), statement.integer(4), statement.integer(5)});
        return runs;
    } catch (const SqliteError &error) {
        fail("list the runs", error);
    }
}

// Rebuilds a run as it was recorded, joining the stored cells with the issue table. An unknown id
// gives an empty result and is no error.
std::optional<RecordedRun> Journal::run(std::int64_t id) {
    try {
        SqliteStatement header(m_connection, "SELECT screen, steps_hash, as_of, time, "
                                             "program_version, headings FROM run WHERE id = ?");
        header.bind(1, id);
        if (!header.step())
            return std::nullopt;
        RecordedRun recorded;
        recorded.id = id;
        JournalRun &run = recorded.run;
        run.screen = header.text(0);
        run.stepsHash = header.text(1);
        run.asOf = header.text(2);
        run.time = header.text(3);
        run.programVersion = header.text(4);
        std::optional<std::vector<std::string>> headings = decodeJournalCells(header.bytes(5));
        // Text that cannot be decoded is thrown as an SQLite corruption error, so the catch block
        // below reports it as a Damaged journal like damage found by SQLite itself. Malformed
        // cells take the same way.
        if (!headings)
            throw SqliteError("the headings of run " + std::to_string(id) + " are malformed",
                              SQLITE_CORRUPT);
        run.headings = std::move(*headings);

        SqliteStatement rows(
            m_connection,
            "SELECT issue.data_type, issue.directory, issue.symbol, issue.name, row.heading, "
            "row.cells, row.passed, row.rank, row.streak, row.file_size, row.file_modified, "
            "row.file_records, row.file_last_date FROM row JOIN issue ON issue.id = row.issue "
            "WHERE row.run = ? ORDER BY row.position");
        rows.bind(1, id);
        while (rows.step()) {
            JournalRow row;
            row.issue = readIssue(rows, 0);
            row.heading = rows.text(4);
            std::optional<std::vector<std::string>> cells = decodeJournalCells(rows.bytes(5));
            if (!cells)
                throw SqliteError("the cells of run " + std::to_string(id) + " are malformed",
                                  SQLITE_CORRUPT);
            row.cells = std::move(*cells);
            // Undoes the blanking of storedCells. The size test matters for rows recorded with
            // fewer cells, which have no place for the later fields.
            for (const std::size_t index : IssueCellIndices) {
                if (index < row.cells.size())
                    row.cells[index] = *issueField(row.issue, index);
            }
            row.passed = rows.integer(6) != 0;
            row.rank = rows.optionalInteger(7);
            // One streak is added per row, so streaks[i] belongs to run.rows[i].
            recorded.streaks.push_back(rows.integer(8));
            // The file size decides whether the row has a fingerprint at all. The record count may
            // be missing on its own, so it is read as optional.
            if (!rows.isNull(9))
                row.fingerprint = DataFingerprint{rows.integer(9), rows.integer(10),
                                                  rows.optionalInteger(11), rows.text(12)};
            run.rows.push_back(std::move(row));
        }
        return recorded;
    } catch (const SqliteError &error) {
        fail("read run " + std::to_string(id), error);
    }
}

// The nearest lower id of the same screen, which need not be id - 1: with runs 3 and 5 of one
// screen and run 4 of another, the run before 5 is 3. An unknown id finds no screen and gives an
// empty result, as does a screen's first run.
std::optional<std::int64_t> Journal::previousRun(std::int64_t id) {
    try {
        SqliteStatement statement(m_connection,
                                  "SELECT id FROM run WHERE screen = (SELECT screen FROM run "
                                  "WHERE id = ?1) AND id < ?1 ORDER BY id DESC LIMIT 1");
        statement.bind(1, id);
        if (!statement.step())
            return std::nullopt;
        return statement.integer(0);
    } catch (const SqliteError &error) {
        fail("read the runs", error);
    }
}

std::optional<std::int64_t> Journal::latestRun(const std::string &screen) {
    try {
        SqliteStatement statement(m_connection, "SELECT max(id) FROM run WHERE screen = ?");
        statement.bind(1, screen);
        if (!statement.step())
            return std::nullopt;
        // max() over no rows still returns one row, holding NULL. A screen without runs is
        // therefore recognised here and not by the step above.
        return statement.optionalInteger(0);
    } catch (const SqliteError &error) {
        fail("read the runs", error);
    }
}

// Compares only the passing rows of two runs. If A has X at rank 1 and Y at 2, and B has Y at 1
// and Z at 2, the entries are Y Kept (2, now 1), Z New at 2 and X Dropped from 1. Given runs may
// belong to different screens; when runA is left out, the run before runB on the same screen is
// used, and without one every entry is New.
JournalDiff Journal::diff(std::optional<std::int64_t> runA, std::int64_t runB) {
    try {
        const auto exists = [&](std::int64_t id) {
            SqliteStatement statement(m_connection, "SELECT 1 FROM run WHERE id = ?");
            statement.bind(1, id);
            if (!statement.step())
                throw JournalError(JournalProblem::Missing, "The journal " + m_path.string() +
                                                                " has no run " +
                                                                std::to_string(id) + ".");
        };
        exists(runB);
        if (runA)
            exists(*runA);
        else
            runA = previousRun(runB);

        JournalDiff diff;
        diff.runA = runA;
        diff.runB = runB;
        std::unordered_map<std::int64_t, const RowOutcome *> before;
        const std::vector<RowOutcome> rowsA =
            runA ? passingRows(m_connection, *runA) : std::vector<RowOutcome>{};
        // The map points into rowsA, which must therefore stay unchanged while the map is used.
        // emplace keeps the first entry, so an issue listed twice in A counts with its first row.
        for (const RowOutcome &row : rowsA)
            before.emplace(row.issueId, &row);
        std::unordered_map<std::int64_t, bool> inB;
        for (const RowOutcome &row : passingRows(m_connection, runB)) {
            inB[row.issueId] = true;
            const auto found = before.find(row.issueId);
            const bool kept = found != before.end();
            diff.entries.push_back({kept ? JournalChange::Kept : JournalChange::New, row.issue,
                                    kept ? found->second->rank : std::nullopt, row.rank,
                                    row.streak});
        }
        // What passed in A but not in B was dropped, whether it failed in B or was not listed
        // there at all. It has no current rank, and its streak is 0.
        for (const RowOutcome &row : rowsA) {
            if (inB.contains(row.issueId))
                continue;
            inB[row.issueId] = true; // an issue listed twice in A drops once
            diff.entries.push_back({JournalChange::Dropped, row.issue, row.rank, std::nullopt, 0});
        }
        std::stable_sort(diff.entries.begin(), diff.entries.end(), rankedBefore);
        return diff;
    } catch (const SqliteError &error) {
        fail("compare the runs", error);
    }
}

// Collects what happened to a symbol in each run, then walks through the runs of the screens
// concerned and counts streaks. Issues without a symbol are found by their name instead. NOCASE
// ignores case for the letters A to Z only. A symbol kept in several directories matches several
// issues, which are merged into one outcome per run.
SymbolHistory Journal::symbolHistory(const std::string &symbolOrName,
                                     const std::optional<std::string> &screen) {
    try {
        // Every row of the issue, by run.
        SqliteStatement rows(
            m_connection,
            "SELECT row.run, row.passed, row.rank, issue.name FROM issue JOIN row ON row.issue "
            "= issue.id WHERE issue.id IN (SELECT id FROM issue WHERE symbol = ?1 COLLATE "
            "NOCASE UNION SELECT id FROM issue WHERE symbol = '' AND name = ?1 COLLATE NOCASE)");
        rows.bind(1, symbolOrName);
        struct Outcome {
            bool passed = false;
            std::optional<std::int64_t> rank;
            std::string name;
        };
        std::unordered_map<std::int64_t, Outcome> outcomes;
        while (rows.step()) {
            Outcome &outcome = outcomes[rows.integer(0)];
            const bool passed = rows.integer(1) != 0;
            const std::optional<std::int64_t> rank = rows.optionalInteger(2);
            // The name comes from the run's first passing row, or from its first row if none
            // passed. With rows failed, passed at rank 12 and passed at rank 4, the outcome has
            // passed with rank 4 and the name of the second row.
            if (outcome.name.empty() || (passed && !outcome.passed))
                outcome.name = rows.text(3);
            if (passed &&
                (!outcome.passed || rank.value_or(INT64_MAX) < outcome.rank.value_or(INT64_MAX)))
                outcome.rank = rank;
            // Must stay after the two tests above, which need to know whether an earlier row had
            // already passed.
            outcome.passed = outcome.passed || passed;
        }

        SymbolHistory history;
        if (outcomes.empty())
            return history;
        // The runs of every screen that held the issue, in order.
        SqliteStatement runs(m_connection,
                             "SELECT id, time, screen, as_of FROM run WHERE screen IN (SELECT "
                             "DISTINCT screen FROM run WHERE id IN (SELECT value FROM "
                             "json_each(?1))) AND (?2 IS NULL OR screen = ?2) ORDER BY screen, "
                             "id");
        std::string ids = "[";
        for (const auto &[run, outcome] : outcomes)
            ids += (ids.size() > 1 ? "," : "") + std::to_string(run);
        ids += "]";
        runs.bind(1, ids);
        if (screen)
            runs.bind(2, *screen);
        while (runs.step()) {
            SymbolRunEntry entry;
            entry.run = runs.integer(0);
            entry.time = runs.text(1);
            entry.screen = runs.text(2);
            entry.asOf = runs.text(3);
            // The runs arrive sorted by screen, so a new name means that the previous screen is
            // complete and the last element is the one being counted.
            if (history.screens.empty() || history.screens.back().screen != entry.screen)
                history.screens.push_back(ScreenStreak{entry.screen, 0, 0, 0, 0});
            ScreenStreak &streak = history.screens.back();
            const auto found = outcomes.find(entry.run);
            if (found != outcomes.end()) {
                entry.issueName = found->second.name;
                entry.passed = found->second.passed;
                entry.rank = found->second.rank;
            }
            // Results of pass, pass, fail, pass give 1, 2, 0, 1, with a longest streak of 2, four
            // runs and three passed. This counts only the runs still in the journal, while the
            // stored streaks stay as recorded: after five passes and a prune to two runs, the
            // stored values are 4 and 5, and here they are 1 and 2.
            streak.current = entry.passed ? streak.current + 1 : 0;
            streak.longest = std::max(streak.longest, streak.current);
            streak.runs += 1;
            streak.runsPassed += entry.passed ? 1 : 0;
            entry.streak = streak.current;
            history.runs.push_back(std::move(entry));
        }
        // The streaks needed the runs grouped by screen; the caller gets them in the order they
        // were recorded, with the screens mixed.
        std::stable_sort(
            history.runs.begin(), history.runs.end(),
            [](const SymbolRunEntry &a, const SymbolRunEntry &b) { return a.run < b.run; });
        return history;
    } catch (const SqliteError &error) {
        fail("read the symbol's history", error);
    }
}

// Keeps the newest runs of each screen separately, not of the journal as a whole. With runs 3, 5,
// 8 and 9 of one screen and keep = 2, runs 9 and 8 take places 1 and 2, runs 5 and 3 are deleted
// and the result is 2. A negative keep counts as 0 and removes every run of the chosen screens.
std::int64_t Journal::prune(std::int64_t keep, const std::optional<std::string> &screen) {
    std::int64_t removed = 0;
    try {
        inWriteTransaction(m_connection, [&] {
            SqliteStatement remove(
                m_connection,
                "DELETE FROM run WHERE id IN (SELECT id FROM (SELECT id, row_number() OVER "
                "(PARTITION BY screen ORDER BY id DESC) AS place FROM run WHERE ?2 IS NULL OR "
                "screen = ?2) WHERE place > ?1)");
            remove.bind(1, std::max<std::int64_t>(keep, 0));
            if (screen)
                remove.bind(2, *screen);
            remove.run();
            // Read before the next delete, which would replace the count. SQLite counts only the
            // runs deleted directly, not rows removed along with them by a foreign key.
            removed = sqlite3_changes64(m_connection.handle());
            // Runs second, as an issue loses its last row only through the delete above. Being in
            // the same transaction, no other connection sees issues left without rows.
            m_connection.execute("DELETE FROM issue WHERE NOT EXISTS (SELECT 1 FROM row WHERE "
                                 "row.issue = issue.id)");
        });
    } catch (const SqliteError &error) {
        fail("prune the runs", error);
    }
    return removed;
}

// Gives the fingerprints of the screen's latest run, keyed by the issue's directory field. Rows
// without a file size are left out, and a screen without runs gives an empty map. Several rows
// with the same directory leave one entry, the one read last.
std::map<std::string, DataFingerprint> Journal::latestFingerprints(const std::string &screen) {
    std::map<std::string, DataFingerprint> fingerprints;
    try {
        const std::optional<std::int64_t> latest = latestRun(screen);
        if (!latest)
            return fingerprints;
        SqliteStatement statement(
            m_connection, "SELECT issue.directory, row.file_size, row.file_modified, "
                          "row.file_records, row.file_last_date FROM row JOIN issue ON issue.id "
                          "= row.issue WHERE row.run = ? AND row.file_size IS NOT NULL");
        statement.bind(1, *latest);
        while (statement.step())
            fingerprints[statement.text(0)] =
                DataFingerprint{statement.integer(1), statement.integer(2),
                                statement.optionalInteger(3), statement.text(4)};
    } catch (const SqliteError &error) {
        fail("read the fingerprints", error);
    }
    return fingerprints;
}

} // namespace winnow
