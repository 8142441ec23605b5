// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalSchema.h"

#include "journal/SqliteDatabase.h"

#include <string>
#include <unordered_map>

namespace winnow {

namespace {

// Lays down the journal's tables and upgrades older ones in place. A new journal starts from the
// version 1 tables and goes through the same migration as an old one, so both end with the same
// layout. Each version's number is written after its changes. Run ids are AUTOINCREMENT, so the id
// of a removed run is not given out again, and removing a run takes its rows with it where foreign
// keys are enforced.
constexpr const char *VersionOneTables = R"sql(
CREATE TABLE run(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    screen TEXT NOT NULL,
    steps_hash TEXT NOT NULL,
    as_of TEXT NOT NULL,
    time TEXT NOT NULL,
    headings BLOB NOT NULL
);
CREATE INDEX run_by_screen ON run(screen, id);
CREATE TABLE issue(
    id INTEGER PRIMARY KEY,
    data_type TEXT NOT NULL,
    directory TEXT NOT NULL,
    symbol TEXT NOT NULL,
    name TEXT NOT NULL,
    UNIQUE(data_type, directory, symbol, name)
);
CREATE TABLE row(
    run INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    issue INTEGER NOT NULL REFERENCES issue(id),
    heading TEXT NOT NULL,
    cells BLOB NOT NULL,
    passed INTEGER NOT NULL,
    rank INTEGER,
    PRIMARY KEY(run, position)
) WITHOUT ROWID;
)sql";

// SQLite adds a NOT NULL column to an existing table only with a default that is not null. The
// closing UPDATE then replaces the default counts with real ones for the runs already there.
constexpr const char *VersionTwoChanges = R"sql(
ALTER TABLE run ADD COLUMN program_version TEXT NOT NULL DEFAULT '';
ALTER TABLE run ADD COLUMN row_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE run ADD COLUMN passed_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE row ADD COLUMN streak INTEGER NOT NULL DEFAULT 0;
ALTER TABLE row ADD COLUMN file_size INTEGER;
ALTER TABLE row ADD COLUMN file_modified INTEGER;
ALTER TABLE row ADD COLUMN file_records INTEGER;
ALTER TABLE row ADD COLUMN file_last_date TEXT;
CREATE INDEX row_by_issue ON row(issue, run);
CREATE INDEX issue_by_symbol ON issue(symbol COLLATE NOCASE);
CREATE INDEX issue_by_name ON issue(name COLLATE NOCASE);
UPDATE run SET
    row_count = (SELECT count(*) FROM row WHERE row.run = run.id),
    passed_count = (SELECT count(*) FROM row WHERE row.run = run.id AND row.passed);
)sql";

// The streaks of the rows version 1 kept: each screen's runs in order, an issue's streak one
// more than in the run before when it passes.
void computeStreaks(SqliteConnection &connection) {
    // Ordering by screen and then id puts each screen's runs together, oldest first, so one map of
    // the run before is enough.
    SqliteStatement runs(connection, "SELECT id, screen FROM run ORDER BY screen, id");
    SqliteStatement rows(connection, "SELECT position, issue, passed FROM row WHERE run = ?");
    SqliteStatement update(connection, "UPDATE row SET streak = ? WHERE run = ? AND position = ?");
    std::string screen;
    std::unordered_map<std::int64_t, std::int64_t> previous;
    while (runs.step()) {
        const std::int64_t run = runs.integer(0);
        if (runs.text(1) != screen) {
            screen = runs.text(1);
            // A streak does not carry over from one screen to another.
            previous.clear();
        }
        std::unordered_map<std::int64_t, std::int64_t> current;
        rows.bind(1, run);
        while (rows.step()) {
            // Rows that did not pass keep the column's default streak of 0 and stay out of the
            // map, which ends their issue's streak.
            if (rows.integer(2) == 0)
                continue;
            const std::int64_t issue = rows.integer(1);
            // An issue that passes in two runs, fails or is absent in the third and passes in the
            // fourth gets 1, 2, then 1 again. Reading from previous, not current, gives an issue
            // listed twice in one run the same streak on both rows.
            const auto before = previous.find(issue);
            const std::int64_t streak = (before == previous.end() ? 0 : before->second) + 1;
            current[issue] = streak;
            update.bind(1, streak).bind(2, run).bind(3, rows.integer(0)).run();
        }
        // SQLite needs a statement reset before it can be bound to the next run.
        rows.reset();
        previous = std::move(current);
    }
}

void setVersion(SqliteConnection &connection, int version) {
    connection.execute("PRAGMA user_version = " + std::to_string(version));
}

} // namespace

void JournalSchema::create(SqliteConnection &connection, int version) {
    connection.execute("PRAGMA application_id = " + std::to_string(ApplicationId));
    connection.execute(VersionOneTables);
    setVersion(connection, 1);
    // For version 1 this does nothing and the tables stay as they are.
    migrate(connection, 1, version);
}

void JournalSchema::migrate(SqliteConnection &connection, int from, int to) {
    if (from < 2 && to >= 2) {
        connection.execute(VersionTwoChanges);
        // This must follow the ALTER statements, which add the streak column it fills. In a newly
        // created journal there are no runs to go through.
        computeStreaks(connection);
        setVersion(connection, 2);
    }
}

} // namespace winnow
