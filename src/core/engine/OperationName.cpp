/*
 * Turns an operation name into the choices that the computations act on, by comparing its leading
 * characters with fixed prefixes. parseOperation does this once for both file kinds and records
 * the regression's output form and two flags, so later code tests enums and booleans instead of
 * text.
 */
#include "engine/OperationName.h"

#include "app/AsciiCase.h"

#include <array>
#include <utility>

namespace winnow {

namespace {} // namespace

// The length test comes first because the loop indexes name by the prefix's positions.
bool nameBeginsWith(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (toAsciiLower(name[i]) != toAsciiLower(prefix[i]))
            return false;
    }
    return true;
}

// For a name shorter than the prefix, substr returns the whole name, which cannot equal the longer
// prefix.
bool nameBeginsWithExactly(std::string_view name, std::string_view prefix) {
    return name.substr(0, prefix.size()) == prefix;
}

Computation selectComputation(std::string_view name, PriceFileKind kind) {
    // The shorter prefix accepts more names: "Rate" is a Rating for a binary file but matches
    // nothing for a text file.
    const std::string_view ratingPrefix = kind == PriceFileKind::Binary ? "rat" : "rating";
    const std::array<std::pair<std::string_view, Computation>, 21> order = {{
        {"PriceVol", Computation::PriceVolume},
        {ratingPrefix, Computation::Rating},
        {"close", Computation::ClosePrice},
        {"volum", Computation::Volume},
        {"high", Computation::HighPrice},
        {"low", Computation::LowPrice},
        {"StartDate", Computation::StartDate},
        {"EndDate", Computation::EndDate},
        {"range", Computation::Range},
        {"buyvol", Computation::BuyVolume},
        {"sellvo", Computation::SellVolume},
        {"FilterBuyV", Computation::FilterBuyVolume},
        {"FilterSell", Computation::FilterSellVolume},
        {"std", Computation::Deviation},
        {"volatili", Computation::Deviation},
        {"FilterVola", Computation::FilterVolatility},
        {"FilterClos", Computation::FilterClosePriceChange},
        {"alphaplo", Computation::AlphaPlot},
        {"alph", Computation::Regression},
        {"beta", Computation::Regression},
        {"scatte", Computation::Regression},
    }};
    // The order of the table matters where one prefix begins another: "alphaplo" must stand before
    // "alph", or the alpha plot would run as a plain regression. Characters after the prefix are
    // ignored.
    for (const auto &[prefix, computation] : order) {
        if (nameBeginsWith(name, prefix))
            return computation;
    }
    return Computation::NotImplemented;
}

ParsedOperation parseOperation(std::string_view name) {
    ParsedOperation parsed;
    parsed.binary = selectComputation(name, PriceFileKind::Binary);
    parsed.text = selectComputation(name, PriceFileKind::Text);
    // The regression tests its name in this order: the histograms and the scatter graph
    // first, then "beta" before "alph" for the value it writes.
    if (nameBeginsWith(name, "alphahis"))
        parsed.regression = RegressionOutput::AlphaHistogram;
    else if (nameBeginsWith(name, "betahist"))
        parsed.regression = RegressionOutput::BetaHistogram;
    else if (nameBeginsWith(name, "scatte"))
        parsed.regression = RegressionOutput::Scatter;
    else if (nameBeginsWith(name, "beta"))
        parsed.regression = RegressionOutput::Beta;
    else if (nameBeginsWith(name, "alph"))
        parsed.regression = RegressionOutput::Alpha;
    // This test minds case although selectComputation does not: "startdate" selects the StartDate
    // computation but leaves isDate false.
    parsed.isDate =
        nameBeginsWithExactly(name, "EndDate") || nameBeginsWithExactly(name, "StartDate");
    // The prefix "alph" also covers the alpha plot and the alpha histogram, and "beta" covers the
    // beta histogram.
    parsed.needsIndex = nameBeginsWith(name, "alph") || nameBeginsWith(name, "beta") ||
                        nameBeginsWith(name, "scatte");
    return parsed;
}

} // namespace winnow
