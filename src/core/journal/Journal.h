// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/JournalError.h"
#include "journal/JournalRun.h"
#include "journal/SqliteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

// One line of the list of runs.
struct JournalRunSummary {
    std::int64_t id = 0;
    std::string time;
    std::string screen;
    std::string asOf;
    std::int64_t rows = 0;
    std::int64_t passed = 0;

    bool operator==(const JournalRunSummary &) const = default;
};

// How an issue fared from one run to the next: passing in the later run only, in both, or
// in the earlier one only.
enum class JournalChange { New, Kept, Dropped };

// "New", "Kept" or "Dropped".
const char *journalChangeName(JournalChange change);

struct JournalDiffEntry {
    JournalChange change = JournalChange::New;
    JournalIssue issue;
    std::optional<std::int64_t> rankBefore;
    std::optional<std::int64_t> rank;
    // The issue's streak in the later run (0 for a dropped one).
    std::int64_t streak = 0;

    bool operator==(const JournalDiffEntry &) const = default;
};

// The issues new in run B, kept from run A and dropped since: new and kept ones in B's rank
// order, then the dropped ones in A's. Without a run A (B is its screen's first) every issue
// passing in B is new.
struct JournalDiff {
    std::optional<std::int64_t> runA;
    std::int64_t runB = 0;
    std::vector<JournalDiffEntry> entries;
};

// One run of a screen that held the issue at least once: whether the issue passed in it,
// with its rank, and its streak as of that run.
struct SymbolRunEntry {
    std::int64_t run = 0;
    std::string time;
    std::string screen;
    std::string asOf;
    std::string issueName;
    bool passed = false;
    std::optional<std::int64_t> rank;
    std::int64_t streak = 0;

    bool operator==(const SymbolRunEntry &) const = default;
};

// Per screen: the runs the issue passed in, of how many, and its longest and current (up to
// the screen's newest run) streaks of passing runs in a row.
struct ScreenStreak {
    std::string screen;
    std::int64_t runsPassed = 0;
    std::int64_t runs = 0;
    std::int64_t longest = 0;
    std::int64_t current = 0;

    bool operator==(const ScreenStreak &) const = default;
};

// An issue's history, oldest run first, found by its symbol, or by its name where it has no
// symbol (without regard to case).
struct SymbolHistory {
    std::vector<SymbolRunEntry> runs;
    std::vector<ScreenStreak> screens;
};

// How the journal is opened: to read (it must exist) or to record (it is made, with its
// folder, when missing). Both bring an older journal up to date in place.
enum class JournalAccess { Read, Record };

// The journal of screen runs: an SQLite database in WAL mode with foreign keys on. Many
// processes may record into one journal at once; each record waits for the others and is in
// the journal whole or not at all. Every function throws JournalError when the journal cannot
// do it, with a message naming the file.
//
// Opening refuses, leaving the file as it is, a journal from a newer program, a file that is
// no journal and a damaged one (PRAGMA quick_check: the whole file up to FullCheckBytes;
// beyond, the schema and the tables of runs and issues, since a full check reads the whole
// file, a second for a journal of a few hundred runs; damage in the rows is then refused when
// a statement meets it).
class Journal {
public:
    static constexpr std::int64_t FullCheckBytes = std::int64_t{4} * 1024 * 1024;

    // vfsName names a registered SQLite VFS to go through instead of the default one.
    static Journal open(const std::filesystem::path &path, JournalAccess access,
                        const char *vfsName = nullptr);

    // Makes a journal of an older schema version at path, as that program version did
    // (for the tests' version-1 file).
    static void createAtVersion(const std::filesystem::path &path, int version);

    const std::filesystem::path &path() const { return m_path; }
    int schemaVersion();

    // Records a run in one transaction; returns its id.
    std::int64_t record(const JournalRun &run);

    // The runs, newest first; of one screen when given.
    std::vector<JournalRunSummary> listRuns(const std::optional<std::string> &screen = {});
    // A run as recorded, with its rows' streaks; nothing when there is no such run.
    std::optional<RecordedRun> run(std::int64_t id);
    // The run of the same screen before id; nothing when id is its screen's first (or no run).
    std::optional<std::int64_t> previousRun(std::int64_t id);
    // The newest run of a screen.
    std::optional<std::int64_t> latestRun(const std::string &screen);

    // Run A defaults to the run of B's screen before B. Throws Missing when a run is not
    // there.
    JournalDiff diff(std::optional<std::int64_t> runA, std::int64_t runB);

    SymbolHistory symbolHistory(const std::string &symbolOrName,
                                const std::optional<std::string> &screen = {});

    // Keeps the newest keep runs of each screen (of one screen when given) and removes the
    // others with their rows; returns how many runs went.
    std::int64_t prune(std::int64_t keep, const std::optional<std::string> &screen = {});

    // The fingerprints of the data files of a screen's newest run, by data file.
    std::map<std::string, DataFingerprint> latestFingerprints(const std::string &screen);

private:
    Journal(std::filesystem::path path, SqliteConnection connection);

    [[noreturn]] void fail(const std::string &action, const SqliteError &error) const;

    std::filesystem::path m_path;
    SqliteConnection m_connection;
};

} // namespace winnow
