// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "engine/IssueRowComputation.h"
#include "engine/OperationState.h"
#include "engine/RunFiles.h"

#include <string>
#include <vector>

namespace winnow::testing {

// One issue computed as a run computes each of its rows: its files found and its layout
// read by the run's pre-pass (from layout, which is left as the run leaves it), then the
// operation computed from one reading of its files against the index given.
inline CellOutcome computeOneIssue(const EngineParameters &parameters, const IssueFile &issue,
                                   const std::string &operation, FileOperations &files,
                                   FieldLayout &layout, const LoadedIndex *index = nullptr) {
    std::vector<IssueRowInput> rows(1);
    rows.front().issue = issue;
    RunFileLookup lookup;
    lookup.files = &files;
    locateRunFiles(rows, layout, lookup, {});
    ColumnRequest request;
    request.operation = operationOf(operation);
    request.parameters = parameters;
    IssueRowBuffers buffers;
    return computeIssueRow(rows.front(), {request}, index, files, buffers).front();
}

inline CellOutcome computeOneIssue(const EngineParameters &parameters, const IssueFile &issue,
                                   const std::string &operation,
                                   const LoadedIndex *index = nullptr) {
    FieldLayout layout;
    return computeOneIssue(parameters, issue, operation, systemFileOperations(), layout, index);
}

} // namespace winnow::testing
