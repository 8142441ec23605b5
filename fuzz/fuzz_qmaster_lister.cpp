// Hostile QMASTER files. After a first byte of RepeatRecord the first record stands 65,535
// times, so that a short input reaches the last row of the issue list and passes it.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t inputSize) {
    using namespace winnow;
    std::string expanded;
    const std::string_view qmaster =
        fuzzing::expandedFile(data, inputSize, 0, 64, Sheet::MaxRows - 1, expanded);
    const std::size_t size = qmaster.size();
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("QMASTER", qmaster);
    Sheet list;
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::Csi, "/fuzz", list, user, files);
    fuzzing::require(listing.issueCount >= 0 &&
                     static_cast<std::size_t>(listing.issueCount) * 64 <= size);
    fuzzing::require(list.lastUsedRow() == listing.issueCount);
    // A listing never passes the list's last row.
    fuzzing::require(listing.issueCount <= Sheet::MaxRows);
    return 0;
}
