// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile MASTER files. Some inputs repeat their first record after the header, up to 255
// times, so that short inputs list MASTER files of every size up to the largest.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t inputSize) {
    using namespace winnow;
    const fuzzing::ExpandedFile file(data, inputSize, 53, 53, 255, 2);
    const std::size_t size = file.bytes().size();
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("MASTER", file.bytes());
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, "/fuzz", user, files);
    // Only a file shorter than its header's count of records stops short.
    fuzzing::require(listing.completed || size < 53 + 53 * 255);
    fuzzing::require(listing.issueCount() >= 0 && listing.issueCount() <= 255);
    fuzzing::require(static_cast<std::size_t>(listing.issueCount()) * 53 + 53 <= size ||
                     listing.issueCount() == 0);
    // Every entry names its file.
    for (const ListedIssue &issue : listing.issues)
        fuzzing::require(!issue.fileName.empty());
    return 0;
}
