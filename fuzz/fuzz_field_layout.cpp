// Hostile field-layout files: the first byte chooses the field count, the rest is the file.
#include "MarketDataFuzzSupport.h"
#include "marketdata/FieldLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    if (size < 1)
        return 0;
    const int fieldCount = data[0] % 12;
    const fuzzing::ScratchFile file("F1.DOP", data + 1, size - 1);

    FieldLayout layout;
    layout.Date = layout.Time = layout.Open = layout.High = layout.Low = layout.Close = layout.Vol =
        layout.Oi = -1;
    std::string error;
    const bool read = ReadFieldLayout(DataType::MetaStock, file.directory() + "/F1.dop",
                                      4 * fieldCount, fieldCount, layout, error);
    fuzzing::require(read == (fieldCount >= 1));
    // Every position is either untouched or a field number below the field count.
    for (int position : {layout.Date, layout.Time, layout.Open, layout.High, layout.Low,
                         layout.Close, layout.Vol, layout.Oi})
        fuzzing::require(position == -1 || (position >= 0 && position < fieldCount));
    return 0;
}
