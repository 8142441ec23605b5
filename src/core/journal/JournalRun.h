// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

// What tells one issue from another across runs: its data type, data file, symbol and name,
// as columns 1, 2, 6 and 7 of its row hold them.
struct JournalIssue {
    std::string dataType;
    std::string directory;
    std::string symbol;
    std::string name;

    // The symbol, or the name of an issue without one: how the symbol history finds it.
    const std::string &symbolOrName() const { return symbol.empty() ? name : symbol; }

    bool operator==(const JournalIssue &) const = default;
};

// What the issue's data file looked like when the run read it, so a later look can tell
// whether the data changed since: its size and modification time (nanoseconds since the
// epoch), the records it held and the date of its last one (as the row shows dates), where
// they are known.
struct DataFingerprint {
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::optional<std::int64_t> records;
    std::string lastDate;

    bool operator==(const DataFingerprint &) const = default;
};

// One row of a run's resulting worksheet: its issue, every cell of the row from column 1
// on (the issue's own columns included), its row heading ("Index" on the index row), whether
// it passed the screen, its rank among the rows that passed (1 the best; none for a row that
// did not pass) and its data file's fingerprint.
struct JournalRow {
    JournalIssue issue;
    std::vector<std::string> cells;
    std::string heading;
    bool passed = false;
    std::optional<std::int64_t> rank;
    std::optional<DataFingerprint> fingerprint;

    bool operator==(const JournalRow &) const = default;
};

// One screen run as the journal keeps it: the screen's name and the hash of its steps (the
// same steps give the same hash), the as-of date ("" for the latest data), when it ran (UTC,
// "YYYY-MM-DDTHH:MM:SSZ"), the program's version, the column headings of the resulting
// worksheet and its rows in order.
struct JournalRun {
    std::string screen;
    std::string stepsHash;
    std::string asOf;
    std::string time;
    std::string programVersion;
    std::vector<std::string> headings;
    std::vector<JournalRow> rows;

    bool operator==(const JournalRun &) const = default;
};

// A recorded run: its id in the journal (what the commands take) with its record.
struct RecordedRun {
    std::int64_t id = 0;
    JournalRun run;
    // Per row, the number of this screen's runs up to this one in a row that the row's issue
    // passed (0 for a row that did not pass).
    std::vector<std::int64_t> streaks;
};

} // namespace winnow
