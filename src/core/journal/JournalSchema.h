// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace winnow {

class SqliteConnection;

// The tables of the journal and how an older journal becomes the current one. The version is
// SQLite's user_version; the application id tells a journal from other SQLite files.
//
// Version 1: runs (screen, steps hash, as-of date, time, headings), issues (data type, data
// file, symbol, name; each once) and the rows of each run (issue, row heading, cells with the
// issue's own columns left out, passed, rank).
// Version 2: the program version and the counts of rows and passing rows on each run; on each
// row the streak (its issue's passing runs in a row up to this one, worked out for the rows
// an older journal holds) and its data file's fingerprint; indexes for the symbol history.
class JournalSchema {
public:
    static constexpr int CurrentVersion = 2;
    static constexpr std::int64_t ApplicationId = 0x576e3273; // "Wn2s"

    // Makes an empty database a journal of the given version (1 to CurrentVersion): version 1's
    // tables, then every migration up to it, as the programs of those versions left it. Runs
    // inside the caller's transaction.
    static void create(SqliteConnection &connection, int version);

    // Brings a journal of version from up to version to, in place, inside the caller's
    // transaction.
    static void migrate(SqliteConnection &connection, int from, int to);
};

} // namespace winnow
