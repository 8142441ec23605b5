// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunFiles.h"

#include "app/DataType.h"
#include "engine/IssueRowComputation.h"
#include "engine/RowWorkerPool.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/DirectoryListings.h"
#include "marketdata/VendorFileLocator.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace winnow {

namespace {

// Rows of a run's pre-pass between two asks whether it is to go on.
constexpr int PrePassEventInterval = 64;

// Asks keepGoing after every PrePassEventInterval rows of a pre-pass: false (and stopped
// set) when it says the run is to stop.
bool continuePrePass(const std::function<bool()> &keepGoing, int row, bool &stopped) {
    if (keepGoing && (row + 1) % PrePassEventInterval == 0 && !keepGoing()) {
        stopped = true;
        return false;
    }
    return true;
}

// Rows a worker of the pre-pass takes at once: a row there costs about as much as taking the
// pool's lock while the other workers want it.
constexpr int PrePassRowsPerClaim = 64;

// Whether a row of this type looks its files up in the run's directory listings.
bool looksFilesUp(DataType dataType) {
    return isTextDataType(dataType) || dataType == DataType::Csv || isBinaryDataType(dataType);
}

// Lists the directories of the rows' files on the worker threads, each once, before the rows
// look their files up there. Returns false when keepGoing (asked every few directories) said
// to stop.
bool listRunDirectories(const std::vector<IssueRowInput> &rows, DirectoryListings &listings,
                        int threads, const std::function<bool()> &keepGoing) {
    // One path for each directory, in row order; the rows of one directory mostly come
    // together.
    std::vector<const std::string *> paths;
    std::unordered_set<std::string_view> seen;
    std::string_view previous;
    for (const IssueRowInput &row : rows) {
        if (!looksFilesUp(row.issue.DataType))
            continue;
        const std::string &path = row.issue.Path;
        const std::string_view directory(path.data(), fileNameStart(path));
        if (!paths.empty() && directory == previous)
            continue;
        previous = directory;
        if (seen.insert(directory).second)
            paths.push_back(&path);
    }
    bool stopped = false;
    RowWorkerPool::run<char>(
        static_cast<int>(paths.size()), threads,
        [&](int i) -> char {
            listings.listDirectoryOf(*paths[static_cast<std::size_t>(i)]);
            return 0;
        },
        [&](int i, char) { return continuePrePass(keepGoing, i, stopped); });
    return !stopped;
}

} // namespace

bool locateRunFiles(std::vector<IssueRowInput> &rows, FieldLayout &layout,
                    const RunFileLookup &lookup, const std::function<bool()> &keepGoing) {
    // The files of the rows, looked up and (for the layout files) read on the worker threads,
    // each row into its own place; the layouts are then put together in row order below.
    // Each data directory is listed once for the run; a missing file is found missing from
    // the listing without trying its spellings and scanning the directory again. A layout
    // file is read once per run.
    FileOperations &files = *lookup.files;
    DirectoryListings listings(files);
    if (lookup.threads > 1 && !listRunDirectories(rows, listings, lookup.threads, keepGoing))
        return false;
    std::vector<FieldLayoutChange> changes(rows.size());
    std::vector<char> changed(rows.size(), 0);
    bool stopped = false;
    RowWorkerPool::runWithState<char>(
        static_cast<int>(rows.size()), lookup.threads,
        [&] { return DirectoryListings::Lookup(listings); },
        [&](DirectoryListings::Lookup &directories, int i) -> char {
            IssueRowInput &input = rows[static_cast<std::size_t>(i)];
            IssueFile &issue = input.issue;
            const DataType dataType = issue.DataType;
            if (dataType == DataType::Unknown)
                return 0;
            if (isTextDataType(dataType) || dataType == DataType::Csv)
                input.dataFile = directories.locate(issue.Path);
            if (!isBinaryDataType(dataType))
                return 0;
            const BinaryIssueFiles binaryFiles = binaryIssueFilesOf(issue.Path);
            input.dataFile = directories.locate(binaryFiles.dataFile);
            FieldLayoutChange &change = changes[static_cast<std::size_t>(i)];
            if (i + 1 == lookup.indexRow && lookup.indexLayoutChange) {
                change = *lookup.indexLayoutChange;
                changed[static_cast<std::size_t>(i)] = 1;
                return 0;
            }
            std::string errorText;
            const std::string layoutFile = issue.RecordLength == 0 || issue.FieldCount < 1
                                               ? std::string()
                                               : directories.locate(binaryFiles.layoutFile);
            if (!readFoundFieldLayoutChange(dataType, layoutFile, issue.RecordLength,
                                            issue.FieldCount, change, errorText, files)) {
                input.layoutFailed = true;
                input.layoutError = errorText;
                return 0;
            }
            changed[static_cast<std::size_t>(i)] = 1;
            return 0;
        },
        [&](int i, char) {
            // A run over a whole market reads thousands of layout files here: a Pause or
            // Close takes effect before the first row.
            return continuePrePass(keepGoing, i, stopped);
        },
        PrePassRowsPerClaim);
    // A stopped pre-pass leaves the layout as it was: no row is computed.
    if (stopped)
        return false;
    // The first pass starts from the layout the last reading left; every later pass from the
    // one a whole pass leaves, which a further pass no longer changes.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (changed[i])
            changes[i].applyTo(layout);
        rows[i].firstLayout = layout;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (changed[i])
            changes[i].applyTo(layout);
        rows[i].laterLayout = layout;
    }
    return true;
}

} // namespace winnow
