// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/JournalReport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace winnow {

namespace {

// A 64-bit FNV-1a hash of the fingerprints of the rows' data files, in row order.
std::string fingerprintsHash(const JournalRun &run, int &files, std::string &lastDate) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view text) {
        for (char character : text) {
            hash ^= static_cast<unsigned char>(character);
            hash *= 1099511628211ULL;
        }
        // Closes every field with a separator byte, so that "ab" then "c" and "a" then "bc" give
        // different hashes.
        hash ^= 0x1f;
        hash *= 1099511628211ULL;
    };
    files = 0;
    for (const JournalRow &row : run.rows) {
        // Rows without a fingerprint add nothing to the hash or the count, so files can be less
        // than the number of rows.
        if (!row.fingerprint)
            continue;
        const DataFingerprint &print = *row.fingerprint;
        ++files;
        add(row.issue.directory);
        add(std::to_string(print.size));
        add(std::to_string(print.modified));
        // A missing record count goes in as an empty text, which hashes differently from a count
        // of 0.
        add(print.records ? std::to_string(*print.records) : std::string());
        add(print.lastDate);
        // The dates are compared as text, which finds the latest one only while they are written
        // year first in a fixed width.
        lastDate = std::max(lastDate, print.lastDate);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    // With no fingerprint at all the result is empty, not the hash of nothing; addJournalRun takes
    // that as the sign to leave the report's data as it was.
    return files > 0 ? std::string(text) : std::string();
}

// The blanks that pad the vendors' names show as nothing and are left out.
std::string withoutPadding(std::string text) {
    const std::size_t last = text.find_last_not_of(" \t");
    // A text of blanks alone has no last character to keep and is erased from 0, which leaves it
    // empty.
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

ReportChange changeOf(const JournalDiffEntry &entry) {
    return {withoutPadding(entry.issue.symbolOrName()), withoutPadding(entry.issue.name),
            static_cast<int>(entry.streak)};
}

} // namespace

WorksheetReportRequest journalReportRequest(const RecordedRun &recorded) {
    const JournalRun &run = recorded.run;
    WorksheetReportRequest request;
    request.name = run.screen;
    request.source = "journal run " + std::to_string(recorded.id);
    request.ranAt = run.time;
    request.asOf = run.asOf;
    std::vector<std::pair<std::int64_t, int>> passed;
    for (std::size_t row = 0; row < run.rows.size(); ++row) {
        // Picks are row numbers counted from 1. A passed row without a rank gets the largest key
        // and goes last: ranks 3, none and 1 in the first three rows give the picks 3, 1, 2.
        if (run.rows[row].passed)
            passed.emplace_back(run.rows[row].rank.value_or(INT64_MAX), static_cast<int>(row) + 1);
    }
    // Stable, so that rows of equal rank, and those without one, keep the journal's order.
    std::stable_sort(passed.begin(), passed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[rank, row] : passed)
        request.pickRows.push_back(row);
    return request;
}

void addJournalRun(Report &report, const RecordedRun &recorded, const JournalDiff &diff) {
    const JournalRun &run = recorded.run;
    int files = 0;
    std::string lastDate;
    const std::string hash = fingerprintsHash(run, files, lastDate);
    if (!hash.empty()) {
        report.data.fingerprint = hash;
        report.data.basis = "the fingerprints of the " + std::to_string(files) +
                            " data files the run read; the charts read the files as they are now";
        if (!lastDate.empty())
            report.data.lastDate = lastDate;
    }
    // A run made by another version than the report's says so.
    if (!run.programVersion.empty() &&
        report.programVersion.find(run.programVersion) == std::string::npos)
        report.programVersion = run.programVersion + " (run); " + report.programVersion;
    report.stepsNote = "The journal keeps the hash of the screen's steps: " + run.stepsHash + ".";
    addJournalChanges(report, diff);
}

void addJournalChanges(Report &report, const JournalDiff &diff) {
    ReportJournal journal;
    // Without a runA the diff has no earlier run to compare with, and the text says so in place of
    // a run number.
    if (diff.runA)
        journal.previousRun = "run " + std::to_string(*diff.runA);
    else
        journal.previousRun = "none: this is the screen's first run in the journal";
    for (const JournalDiffEntry &entry : diff.entries) {
        switch (entry.change) {
        case JournalChange::New:
            journal.added.push_back(changeOf(entry));
            break;
        case JournalChange::Kept:
            journal.kept.push_back(changeOf(entry));
            break;
        case JournalChange::Dropped:
            journal.dropped.push_back(changeOf(entry));
            break;
        }
    }
    // Replaces the whole section, so a second call does not add to the lists of the first.
    report.journal = std::move(journal);
}

} // namespace winnow
