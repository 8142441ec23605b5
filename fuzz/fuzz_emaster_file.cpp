// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile EMASTER files, read alone and beside a MASTER whose issues they describe.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "demodata/VendorFileWriter.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/EMasterFile.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const EMasterFile parsed = parseEMasterFile(bytes);
    fuzzing::require(parsed.records.size() * EMasterFile::RecordSize + EMasterFile::RecordSize <=
                         size ||
                     parsed.records.empty());
    for (const EMasterRecord &record : parsed.records) {
        fuzzing::require(std::isfinite(record.firstDate) && record.firstDate >= 0);
        fuzzing::require(std::isfinite(record.lastDate) && record.lastDate >= 0);
        fuzzing::require(record.fullName.size() <= 53 && record.name.size() <= 16);
    }
    // A header that counts none has the records that follow it read.
    fuzzing::require(!parsed.uncounted ||
                     parsed.records.size() == size / EMasterFile::RecordSize - 1);

    static const std::string Master = [] {
        std::vector<demodata::MasterEntry> entries(3);
        for (int i = 0; i < 3; ++i)
            entries[static_cast<std::size_t>(i)].fileNumber = i + 1;
        return demodata::encodeMasterFile(entries);
    }();
    // The files are served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("MASTER", Master);
    files.setFile("EMASTER", bytes);
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, "/fuzz", user, files);
    fuzzing::require(listing.completed && listing.issueCount() == 3);
    // Every entry names its file.
    for (const ListedIssue &issue : listing.issues)
        fuzzing::require(!issue.fileName.empty());
    return 0;
}
