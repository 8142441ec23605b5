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

// What a regression's result is written as.
enum class RegressionOutput { Alpha, Beta, AlphaHistogram, BetaHistogram, Scatter, Other };

// An operation name read once: the computation for each file kind and the tests the
// computations and the driver make on the name, so that no row compares texts again.
struct ParsedOperation {
    Computation binary = Computation::NotImplemented;
    Computation text = Computation::NotImplemented;
    RegressionOutput regression = RegressionOutput::Other;
    // "StartDate" and "EndDate" (with case) skip the parameter checks.
    bool isDate = false;
    // Alpha, Beta, the scatter graph, the alpha plot and the histograms read the index.
    bool needsIndex = false;

    Computation computation(PriceFileKind kind) const {
        return kind == PriceFileKind::Binary ? binary : text;
    }
};

ParsedOperation parseOperation(std::string_view name);

} // namespace winnow
