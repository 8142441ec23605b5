// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/JournalRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winnow::testing {

// A row of a MetaStock issue in the demo's folder, its cells as a screen's worksheet holds
// them: the seven issue columns, then an Alpha value.
inline JournalRow journalRow(const std::string &symbol, const std::string &name, bool passed,
                             std::optional<std::int64_t> rank, const std::string &alpha = "1.5") {
    JournalRow row;
    row.issue = {"MetaStock", "MS/F" + (symbol.empty() ? name : symbol), symbol, name};
    row.cells = {row.issue.dataType, row.issue.directory, "28", "7", "Daily", symbol, name, alpha};
    row.passed = passed;
    row.rank = rank;
    row.fingerprint = DataFingerprint{1024, 1'700'000'000'000'000'000, 35, "1231223"};
    return row;
}

inline JournalRun journalRun(const std::string &screen, std::vector<JournalRow> rows,
                             const std::string &time = "2027-01-04T08:00:00Z") {
    JournalRun run;
    run.screen = screen;
    run.stepsHash = "steps-of-" + screen;
    run.time = time;
    run.programVersion = "test";
    run.headings = {"Type", "Directory", "Byte", "Field", "Type", "Symbol", "Issue", "Alpha"};
    run.rows = std::move(rows);
    return run;
}

} // namespace winnow::testing
