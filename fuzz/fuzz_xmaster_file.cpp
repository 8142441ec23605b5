// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile XMASTER files: whatever they hold, the listing completes and lists at most the
// records the file holds, each once, in file-number order.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/XMasterFile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const XMasterFile parsed = parseXMasterFile(bytes);
    fuzzing::require(parsed.records.size() * XMasterFile::RecordSize + XMasterFile::RecordSize <=
                         size ||
                     parsed.records.empty());
    // A header that counts none has the records that follow it read.
    fuzzing::require(parsed.skipped >= 0 && (parsed.uncounted || parsed.skipped <= parsed.claimed));
    fuzzing::require(!parsed.uncounted || parsed.claimed == 0);
    for (std::size_t i = 0; i < parsed.records.size(); ++i) {
        const XMasterRecord &record = parsed.records[i];
        fuzzing::require(record.fileNumber >= 1 && record.fieldCount >= 1 &&
                         record.fieldCount <= 8 && record.recordLength == 4 * record.fieldCount);
        if (i > 0)
            fuzzing::require(parsed.records[i - 1].fileNumber < record.fileNumber);
        // A field that holds no date gives none, never a number out of any date's range.
        fuzzing::require(record.firstDateValid || record.firstDate == 0);
        fuzzing::require(record.lastDateValid || record.lastDate == 0);
        fuzzing::require(record.firstDate >= 0 && record.firstDate < 81000000);
        fuzzing::require(record.lastDate >= 0 && record.lastDate < 81000000);
    }

    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("XMASTER", bytes);
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, "/fuzz", user, files);
    fuzzing::require(listing.completed);
    fuzzing::require(listing.issueCount() == static_cast<int>(parsed.records.size()));
    // Every entry names its file.
    for (const ListedIssue &issue : listing.issues)
        fuzzing::require(!issue.fileName.empty());
    fuzzing::require(listing.notice.empty() == (!parsed.corrupted && parsed.skipped == 0 &&
                                                !parsed.uncounted && parsed.undatedRecords == 0));
    return 0;
}
