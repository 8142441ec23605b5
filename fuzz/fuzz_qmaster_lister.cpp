// Hostile QMASTER files.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("QMASTER", std::string_view(reinterpret_cast<const char *>(data), size));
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
