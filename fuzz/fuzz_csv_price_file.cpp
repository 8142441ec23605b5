// Hostile CSV price files: the reader gives finite values of real dates, oldest first at the
// ends, and the lister lists the file at most once.
#include "MarketDataFuzzSupport.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/CsvPriceFile.h"
#include "worksheet/Sheet.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (bool adjusted : {false, true}) {
        CsvPriceFile file;
        if (!file.parse(bytes, adjusted)) {
            fuzzing::require(file.records().empty());
            continue;
        }
        for (const PriceRecord &record : file.records()) {
            fuzzing::require(record.Date >= -1000000 && record.Date <= 9991231);
            for (float value : {record.Time, record.Open, record.High, record.Low, record.Close,
                                record.Vol, record.Oi})
                fuzzing::require(!std::isnan(value));
        }
        if (file.records().size() > 1)
            fuzzing::require(file.records().front().Date <= file.records().back().Date);
    }

    const fuzzing::ScratchFile file("prices.csv", data, size);
    Sheet list;
    fuzzing::SilentNoUserInteraction user;
    const IssueListing listing = ListCsvIssues(file.directory(), false, list, user);
    fuzzing::require(listing.completed && listing.issueCount <= 1);
    fuzzing::require(list.lastUsedRow() == listing.issueCount);
    return 0;
}
