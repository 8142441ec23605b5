// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile QMASTER files. Some inputs repeat their first record, up to 65,536 times, so that
// short inputs list QMASTER files of every size up to the last row of the issue list and past
// it.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t inputSize) {
    using namespace winnow;
    const fuzzing::ExpandedFile file(data, inputSize, 0, 64, MaxListedIssues, 4);
    const std::size_t size = file.bytes().size();
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("QMASTER", file.bytes());
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::Csi, "/fuzz", user, files);
    fuzzing::require(listing.issueCount() >= 0 &&
                     static_cast<std::size_t>(listing.issueCount()) * 64 <= size);
    // Every entry names its file.
    for (const ListedIssue &issue : listing.issues)
        fuzzing::require(!issue.fileName.empty());
    // A listing never passes its limit.
    fuzzing::require(listing.issueCount() <= MaxListedIssues);
    return 0;
}
