// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile CSV price files: the reader gives finite values of real dates, strictly oldest
// first, the indexed reader gives the same records from either end, and the lister lists the
// file at most once.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/IndexedCsvFile.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (bool adjusted : {false, true}) {
        CsvPriceFile file;
        IndexedCsvFile indexed;
        const bool parsed = file.parse(bytes, adjusted);
        fuzzing::require(indexed.parse(std::string(bytes), adjusted) == parsed);
        if (!parsed) {
            fuzzing::require(file.records().empty());
            continue;
        }
        const std::vector<PriceRecord> &records = file.records();
        const auto count = static_cast<std::int64_t>(records.size());
        fuzzing::require(indexed.lineCount() >= count);
        // The newer half from the newest end, the older from the oldest: the walks meet.
        for (std::int64_t back = 0; back < count / 2; ++back) {
            const std::optional<PriceRecord> record = indexed.recordBack(back);
            fuzzing::require(record &&
                             *record == records[static_cast<std::size_t>(count - 1 - back)]);
        }
        for (std::int64_t k = 0; k < count - count / 2; ++k) {
            const std::optional<PriceRecord> record = indexed.recordFromOldest(k);
            fuzzing::require(record && *record == records[static_cast<std::size_t>(k)]);
        }
        fuzzing::require(!indexed.recordBack(count) && !indexed.recordFromOldest(count));
        for (const PriceRecord &record : file.records()) {
            fuzzing::require(record.Date >= -1000000 && record.Date <= 9991231);
            for (float value : {record.Time, record.Open, record.High, record.Low, record.Close,
                                record.Vol, record.Oi})
                fuzzing::require(!std::isnan(value));
        }
        // Strictly oldest first, and counted alike by both readers.
        for (std::size_t k = 1; k < records.size(); ++k)
            fuzzing::require(csvMoment(records[k - 1]) < csvMoment(records[k]));
        fuzzing::require(indexed.reorderedLines() == file.reorderedLines() &&
                         indexed.mergedLines() == file.mergedLines());
    }

    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("prices.csv", bytes);
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = listCsvIssues("/fuzz", false, user, files);
    fuzzing::require(listing.completed && listing.issueCount() <= 1);
    // Every entry names its file.
    for (const ListedIssue &issue : listing.issues)
        fuzzing::require(!issue.fileName.empty());
    return 0;
}
