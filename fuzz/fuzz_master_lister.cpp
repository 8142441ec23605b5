// Hostile MASTER files.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("MASTER", std::string_view(reinterpret_cast<const char *>(data), size));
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
