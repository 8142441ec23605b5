// Hostile MASTER files. After a first byte of RepeatRecord the first record after the header
// stands 254 times, so that a short input lists the largest MASTER there is.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t inputSize) {
    using namespace winnow;
    std::string expanded;
    const std::string_view master = fuzzing::expandedFile(data, inputSize, 53, 53, 254, expanded);
    const std::size_t size = master.size();
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("MASTER", master);
    Sheet list;
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing =
        ListDirectoryIssues(DataType::MetaStock, "/fuzz", list, user, files);
    // Only a file shorter than its header's count of records stops short.
    fuzzing::require(listing.completed || size < 53 + 53 * 255);
    fuzzing::require(listing.issueCount >= 0 && listing.issueCount <= 255);
    fuzzing::require(static_cast<std::size_t>(listing.issueCount) * 53 + 53 <= size ||
                     listing.issueCount == 0);
    fuzzing::require(list.lastUsedRow() == listing.issueCount);
    return 0;
}
