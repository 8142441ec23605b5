// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "journal/Journal.h"
#include "journal/JournalRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

class Sheet;
struct IssueRow;

// What a screen run says of itself, beside its resulting worksheet.
struct JournalRunFacts {
    std::string screen;
    std::string stepsHash;
    std::string asOf;
    std::string time;
    std::string programVersion;
    // The folder relative data files are taken in (the screen file's).
    std::string relativePathBase;
};

// The run a screen's resulting worksheet records: every issue row in order, the index row
// (its heading "Index") as not passing, every other row as passing, ranked in its order (the
// screen's rank and filter steps left only the passing rows, best first), each with the
// fingerprint of its data file.
JournalRun journalRunOfSheet(const Sheet &result, const JournalRunFacts &facts,
                             FileOperations &files = systemFileOperations());

// The fingerprint of a row's data file: its size and modification time, the records of a
// binary file (from its size and record length), and the last date its row shows (its
// "EndDate" cell, given as endDate). Nothing when the file cannot be looked at.
std::optional<DataFingerprint> fingerprintOfIssue(const IssueRow &issue,
                                                  const std::string &relativePathBase,
                                                  const std::string &endDate,
                                                  FileOperations &files = systemFileOperations());

// What recording a screen's result gave: the run's id and its diff against the screen's run
// before (for the marks of the result worksheet), or the problem that kept it out of the
// journal (a sentence naming the journal's file).
struct JournalRecordingResult {
    std::optional<std::int64_t> run;
    JournalDiff diff;
    std::optional<JournalError> problem;
};

// Records the result of a screen run in the journal at path (made when missing), in one
// transaction; with marks wanted, compares it with the screen's run before.
enum class JournalMarks { Wanted, NotWanted };
JournalRecordingResult recordScreenResult(const std::filesystem::path &journal, const Sheet &result,
                                          const JournalRunFacts &facts,
                                          JournalMarks marks = JournalMarks::Wanted,
                                          FileOperations &files = systemFileOperations());

// A hash of a screen's steps (as the screen file writes them): the same steps give the same
// 16 hexadecimal digits.
std::string journalStepsHash(std::string_view steps);

// The time now, as the journal keeps it: UTC, "YYYY-MM-DDTHH:MM:SSZ".
std::string journalTimeNow();

// The marks of a screen's result worksheet: a column headed "Journal" after the last used
// one, "New" or "Kept" on each issue row that the diff of its run holds.
void putJournalMarks(Sheet &result, const JournalDiff &diff);

} // namespace winnow
