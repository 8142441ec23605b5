// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/FieldLayout.h"

#include <functional>
#include <optional>
#include <vector>

namespace winnow {

struct IssueRowInput;
class FileOperations;

// What a run's pre-pass over the rows' files needs besides the rows: the file operations, the
// worker threads, and the index row's layout reading, which its own row takes rather than
// opening the file again (indexRow 0 when there is none).
struct RunFileLookup {
    FileOperations *files = nullptr;
    int threads = 1;
    int indexRow = 0;
    std::optional<FieldLayoutChange> indexLayoutChange;
};

// The run's pre-pass over the rows: the data files found through one listing per
// directory and the layout files read on the worker threads, the layouts put together in
// row order from the layout given. Touches no sheet and no driver, so a run's own thread
// may do it. Returns false when keepGoing (asked every few rows) said to stop.
bool locateRunFiles(std::vector<IssueRowInput> &rows, FieldLayout &layout,
                    const RunFileLookup &lookup, const std::function<bool()> &keepGoing);

} // namespace winnow
