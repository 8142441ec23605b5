// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/DirectoryIssueLister.h"

#include <string>
#include <vector>

namespace winnow::testing {

using ListedRow = std::vector<std::string>;

// The fields of listed issues in the order the Add Issues file dialog's list shows them, so
// that a test states an entry as one line of that list; an issue whose file cannot be used
// shows its error in place of its first date.
inline ListedRow masterRow(const ListedIssue &issue) {
    return {issue.fileName,
            std::to_string(issue.recordLength),
            std::to_string(issue.fieldCount),
            issue.periodicity,
            issue.symbol,
            issue.name,
            issue.firstDate,
            issue.lastDate};
}

inline ListedRow qmasterRow(const ListedIssue &issue) {
    return {issue.fileName,  issue.periodicity, issue.symbol,
            issue.firstDate, issue.lastDate,    issue.name};
}

inline const std::string &shownFirstDate(const ListedIssue &issue) {
    return issue.error.empty() ? issue.firstDate : issue.error;
}

inline ListedRow textRow(const ListedIssue &issue) {
    return {issue.fileName, shownFirstDate(issue), issue.lastDate, issue.lineCount};
}

inline ListedRow csvRow(const ListedIssue &issue) {
    return {issue.fileName,  shownFirstDate(issue), issue.lastDate,
            issue.lineCount, issue.symbol,          issue.periodicity};
}

// The rows of a listing by one of the above, each up to its last non-empty field.
template <typename RowOf>
std::vector<ListedRow> trimmedRows(const IssueListing &listing, RowOf rowOf) {
    std::vector<ListedRow> rows;
    for (const ListedIssue &issue : listing.issues) {
        ListedRow row = rowOf(issue);
        while (!row.empty() && row.back().empty())
            row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// The file names of a listing, in its order.
inline std::vector<std::string> fileNames(const IssueListing &listing) {
    std::vector<std::string> names;
    for (const ListedIssue &issue : listing.issues)
        names.push_back(issue.fileName);
    return names;
}

} // namespace winnow::testing
