// Hostile QMASTER files.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("QMASTER", std::string_view(reinterpret_cast<const char *>(data), size));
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
