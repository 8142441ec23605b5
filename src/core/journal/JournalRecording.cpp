// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalRecording.h"

#include "app/DataType.h"
#include "app/Paths.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/FileStamp.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>

namespace winnow {

namespace {

// Turns a screen's result worksheet into a journal run, records it, and can mark the sheet with
// how each issue fared. Recording first copies the sheet's issue rows and looks at their data
// files, then opens the journal, stores the run and, when marks are wanted, compares it with the
// screen's run before. The resulting diff is what the marks are written from, matched to the
// sheet's rows by the four fields that identify an issue.
constexpr std::string_view EndDateHeading = "EndDate";
constexpr std::string_view MarksHeading = "Journal";

// Columns count from 1, which leaves 0 to mean that no column has the heading; the first match
// wins.
int columnHeaded(const Sheet &sheet, std::string_view heading) {
    for (int column = 1; column <= sheet.lastUsedColumn(); ++column) {
        if (sheet.columnHeading(column) == heading)
            return column;
    }
    return 0;
}

// A binary issue's path is first mapped to the file that holds its price records. An empty path
// stays empty instead of turning into the base folder.
std::string dataFileOf(const IssueRow &issue, const std::string &relativePathBase) {
    const DataType type = dataTypeOfName(issue.dataType);
    std::string file =
        isBinaryDataType(type) ? binaryIssueFilesOf(issue.path).dataFile : issue.path;
    if (!file.empty() && file.front() != PathSeparator && !relativePathBase.empty())
        file = joinPath(relativePathBase, file);
    return file;
}

// The whole text must be a number: "128" gives 128, while "128 ", "+128", "0" and an empty text
// give nothing. Refusing 0 also keeps the division by the record length valid.
std::optional<int> positiveNumber(const std::string &text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number <= 0)
        return std::nullopt;
    return number;
}

using IssueKey = std::tuple<std::string, std::string, std::string, std::string>;

// JournalIssue can only be tested for equality; the tuple of its four fields supplies the ordering
// that std::map needs.
IssueKey keyOf(const JournalIssue &issue) {
    return {issue.dataType, issue.directory, issue.symbol, issue.name};
}

} // namespace

std::optional<DataFingerprint> fingerprintOfIssue(const IssueRow &issue,
                                                  const std::string &relativePathBase,
                                                  const std::string &endDate,
                                                  FileOperations &files) {
    FileStamp stamp;
    if (!stampOfRegularFile(dataFileOf(issue, relativePathBase), stamp, files))
        return std::nullopt;
    DataFingerprint fingerprint;
    fingerprint.size = stamp.size;
    fingerprint.modified = stamp.seconds * 1'000'000'000 + stamp.nanoseconds;
    // A file of 1280 bytes with records of 128 bytes gives 1280 / 128 - 1 = 9 records. The
    // division drops a partial record at the end, and the lower bound keeps an empty file at 0
    // rather than -1. Without a usable record length the count stays unknown.
    if (isBinaryDataType(dataTypeOfName(issue.dataType))) {
        // The first record of a binary price file is its header.
        if (const std::optional<int> length = positiveNumber(issue.recordLength))
            fingerprint.records = std::max<std::int64_t>(stamp.size / *length - 1, 0);
    }
    fingerprint.lastDate = endDate;
    return fingerprint;
}

JournalRun journalRunOfSheet(const Sheet &result, const JournalRunFacts &facts,
                             FileOperations &files) {
    JournalRun run;
    run.screen = facts.screen;
    run.stepsHash = facts.stepsHash;
    run.asOf = facts.asOf;
    run.time = facts.time;
    run.programVersion = facts.programVersion;
    const int lastColumn = result.lastUsedColumn();
    for (int column = 1; column <= lastColumn; ++column)
        run.headings.push_back(result.columnHeading(column));
    const int endDateColumn = columnHeaded(result, EndDateHeading);
    const int rows = countIssueRows(result);
    std::int64_t rank = 0;
    for (int row = 1; row <= rows; ++row) {
        const IssueRow issue = readIssueRow(result, row);
        // Rows without a data type are left out, so a row's position in the run can be smaller
        // than its row number in the sheet.
        if (issue.dataType.empty())
            continue;
        JournalRow journalRow;
        journalRow.issue = {issue.dataType, issue.path, issue.symbol, issue.name};
        journalRow.heading = result.rowHeading(row);
        for (int column = 1; column <= lastColumn; ++column)
            journalRow.cells.push_back(result.cellText(row, column));
        journalRow.passed = !isIndexLabel(journalRow.heading);
        // Only passing rows advance the rank: an index row followed by two issues gives none, 1
        // and 2.
        if (journalRow.passed)
            journalRow.rank = ++rank;
        journalRow.fingerprint = fingerprintOfIssue(
            issue, facts.relativePathBase,
            endDateColumn > 0 ? result.cellText(row, endDateColumn) : std::string(), files);
        run.rows.push_back(std::move(journalRow));
    }
    return run;
}

JournalRecordingResult recordScreenResult(const std::filesystem::path &journal, const Sheet &result,
                                          const JournalRunFacts &facts, JournalMarks marks,
                                          FileOperations &files) {
    JournalRecordingResult recording;
    try {
        const JournalRun run = journalRunOfSheet(result, facts, files);
        Journal opened = Journal::open(journal, JournalAccess::Record);
        // The id is stored before the diff is asked for, so when only the diff fails the result
        // holds both the run and the problem. Exceptions other than JournalError go on to the
        // caller.
        recording.run = opened.record(run);
        if (marks == JournalMarks::Wanted)
            recording.diff = opened.diff(std::nullopt, *recording.run);
    } catch (const JournalError &error) {
        recording.problem = error;
    }
    return recording;
}

std::string journalStepsHash(std::string_view steps) {
    // FNV-1a, 64 bits: stable across builds and platforms, which std::hash is not.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char character : steps) {
        // Whether char is signed depends on the platform. Without the cast a byte above 0x7f could
        // be sign-extended and change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(character);
        hash *= 0x100000001b3ULL;
    }
    // Sixteen digits and the terminating zero; the format pads with leading zeros, so the length
    // is fixed.
    char digits[17] = {};
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string journalTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's structure, where gmtime would use a buffer shared between
    // threads.
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Call this after the run is recorded: journalRunOfSheet copies every used column, so marks put
// earlier would be stored as cells of the run.
void putJournalMarks(Sheet &result, const JournalDiff &diff) {
    std::map<IssueKey, JournalChange> changes;
    for (const JournalDiffEntry &entry : diff.entries) {
        // Dropped issues did not pass in this run, so they have no mark to give. Leaving them out
        // also means that a row found in the map is either new or kept.
        if (entry.change != JournalChange::Dropped)
            changes.emplace(keyOf(entry.issue), entry.change);
    }
    const int column = resultColumn(result);
    result.setColumnHeading(column, MarksHeading);
    const int rows = countIssueRows(result);
    for (int row = 1; row <= rows; ++row) {
        const IssueRow issue = readIssueRow(result, row);
        // The key must be built from the same row fields as in journalRunOfSheet, or nothing would
        // match. A row without an entry, such as an index row, gets no mark.
        const auto found =
            changes.find(keyOf({issue.dataType, issue.path, issue.symbol, issue.name}));
        if (found != changes.end())
            result.setCellText(row, column, journalChangeName(found->second));
    }
}

} // namespace winnow
