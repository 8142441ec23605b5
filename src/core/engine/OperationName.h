#pragma once

#include <string_view>

namespace winnow {

// True when the first prefix.size() characters of name equal prefix, ignoring ASCII case.
// A name shorter than the prefix never matches.
bool nameBeginsWith(std::string_view name, std::string_view prefix);

// The same comparison with case.
bool nameBeginsWithExactly(std::string_view name, std::string_view prefix);

// The computations a price file reader can run, picked from the operation name.
enum class Computation {
    PriceVolume,
    Rating,
    ClosePrice,
    Volume,
    HighPrice,
    LowPrice,
    StartDate,
    EndDate,
    Range,
    BuyVolume,
    SellVolume,
    FilterBuyVolume,
    FilterSellVolume,
    Deviation, // "Std" and "Volatility"
    FilterVolatility,
    FilterClosePriceChange,
    AlphaPlot,
    Regression, // "Alpha", "Beta", "ScatterGraph" and the two histograms
    NotImplemented
};

enum class PriceFileKind { Binary, Text };

// Picks the computation by the operation name's leading characters, ignoring case, in the
// readers' fixed order; the first match decides. The Rating prefix is "rat" for binary files
// and "rating" for text files.
Computation selectComputation(std::string_view name, PriceFileKind kind);

} // namespace winnow
