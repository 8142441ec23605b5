// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile field-layout files: the first byte chooses the field count, the rest is the file.
// The file is read twice through one cache: the second reading, from the layout the cache
// kept, must give what the first gave.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/PriceFileCache.h"

#include <string>
#include <string_view>

namespace {

winnow::FieldLayout untouchedLayout() {
    winnow::FieldLayout layout;
    layout.Date = layout.Time = layout.Open = layout.High = layout.Low = layout.Close = layout.Vol =
        layout.Oi = -1;
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    if (size < 1)
        return 0;
    const int fieldCount = data[0] % 12;
    // No disk write per input; the upper-case extension is found by another spelling.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("F1.DOP", std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
    PriceFileCache cache(files);
    const std::string path = files.pathOf("F1.dop");

    FieldLayout layout = untouchedLayout();
    std::string error;
    const bool read = ReadFieldLayout(DataType::MetaStock, path, 4 * fieldCount, fieldCount, layout,
                                      error, cache);
    fuzzing::require(read == (fieldCount >= 1));
    FieldLayout again = untouchedLayout();
    std::string againError;
    fuzzing::require(ReadFieldLayout(DataType::MetaStock, path, 4 * fieldCount, fieldCount, again,
                                     againError, cache) == read);
    fuzzing::require(again == layout && againError == error);
    // Every position is either untouched or a field number below the field count.
    for (int position : {layout.Date, layout.Time, layout.Open, layout.High, layout.Low,
                         layout.Close, layout.Vol, layout.Oi})
        fuzzing::require(position == -1 || (position >= 0 && position < fieldCount));
    return 0;
}
