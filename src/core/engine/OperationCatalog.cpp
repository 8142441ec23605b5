// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OperationCatalog.h"

#include "app/AsciiCase.h"

#include <array>
#include <cstddef>

namespace winnow {

namespace {

using Family = OperationFamily;
using Chart = OperationChart;
using Output = RegressionOutput;
using Row = GraphRowChoice;
// The mark for a file kind that has no computation: the "Rat" row has Rating for binary files and
// this for text, and the three comparison filters have it for both.
constexpr Computation None = Computation::NotImplemented;

// One row per operation, in the order of the enumeration.
constexpr std::array<OperationDescriptor, static_cast<std::size_t>(Operation::NotImplemented) + 1>
    Descriptors = {{
        {Operation::PriceVolume, "PriceVolume", Family::SingleIssueGraph, false, true,
         Computation::PriceVolume, Computation::PriceVolume, Output::Other, Row::Selected,
         Chart::PriceVolume},
        {Operation::Rating, "Rating", Family::SignalColumn, false, true, Computation::Rating,
         Computation::Rating, Output::Other, Row::None, Chart::None},
        {Operation::RatingOnBinaryFiles, "Rat", Family::SignalColumn, false, true,
         Computation::Rating, None, Output::Other, Row::None, Chart::None},
        {Operation::ClosePrice, "ClosePrice", Family::SignalColumn, false, true,
         Computation::ClosePrice, Computation::ClosePrice, Output::Other, Row::None, Chart::None},
        {Operation::Volume, "Volume", Family::SignalColumn, false, true, Computation::Volume,
         Computation::Volume, Output::Other, Row::None, Chart::None},
        {Operation::HighPrice, "HighPrice", Family::SignalColumn, false, true,
         Computation::HighPrice, Computation::HighPrice, Output::Other, Row::None, Chart::None},
        {Operation::LowPrice, "LowPrice", Family::SignalColumn, false, true, Computation::LowPrice,
         Computation::LowPrice, Output::Other, Row::None, Chart::None},
        {Operation::StartDate, "StartDate", Family::SignalColumn, false, false,
         Computation::StartDate, Computation::StartDate, Output::Other, Row::None, Chart::None},
        {Operation::StartDateOtherCase, "startdate", Family::SignalColumn, false, true,
         Computation::StartDate, Computation::StartDate, Output::Other, Row::None, Chart::None},
        {Operation::EndDate, "EndDate", Family::SignalColumn, false, false, Computation::EndDate,
         Computation::EndDate, Output::Other, Row::None, Chart::None},
        {Operation::EndDateOtherCase, "enddate", Family::SignalColumn, false, true,
         Computation::EndDate, Computation::EndDate, Output::Other, Row::None, Chart::None},
        {Operation::Range, "Range", Family::SignalColumn, false, true, Computation::Range,
         Computation::Range, Output::Other, Row::None, Chart::None},
        {Operation::BuyVolume, "BuyVol", Family::SignalColumn, false, true, Computation::BuyVolume,
         Computation::BuyVolume, Output::Other, Row::None, Chart::None},
        {Operation::SellVolume, "SellVol", Family::SignalColumn, false, true,
         Computation::SellVolume, Computation::SellVolume, Output::Other, Row::None, Chart::None},
        {Operation::FilterBuyVolume, "FilterBuyVolume", Family::SignalFilter, false, true,
         Computation::FilterBuyVolume, Computation::FilterBuyVolume, Output::Other, Row::None,
         Chart::None},
        {Operation::FilterSellVolume, "FilterSellVolume", Family::SignalFilter, false, true,
         Computation::FilterSellVolume, Computation::FilterSellVolume, Output::Other, Row::None,
         Chart::None},
        {Operation::StandardDeviation, "Std", Family::SignalColumn, false, true,
         Computation::Deviation, Computation::Deviation, Output::Other, Row::None, Chart::None},
        {Operation::Volatility, "Volatility", Family::SignalColumn, false, true,
         Computation::Deviation, Computation::Deviation, Output::Other, Row::None, Chart::None},
        {Operation::FilterVolatility, "FilterVolatility", Family::SignalFilter, false, true,
         Computation::FilterVolatility, Computation::FilterVolatility, Output::Other, Row::None,
         Chart::None},
        {Operation::FilterClosePriceChange, "FilterClosePriceChange", Family::SignalFilter, false,
         true, Computation::FilterClosePriceChange, Computation::FilterClosePriceChange,
         Output::Other, Row::None, Chart::None},
        {Operation::AlphaPlot, "AlphaPlot", Family::SingleIssueGraph, true, true,
         Computation::AlphaPlot, Computation::AlphaPlot, Output::Alpha, Row::AvoidingIndex,
         Chart::AlphaBetaPlot},
        {Operation::AlphaChoosingGraphRow, "AlphaP", Family::SignalColumn, true, true,
         Computation::Regression, Computation::Regression, Output::Alpha, Row::AvoidingIndex,
         Chart::AlphaBetaPlot},
        {Operation::AlphaHistogram, "AlphaHistogram", Family::Histogram, true, true,
         Computation::Regression, Computation::Regression, Output::AlphaHistogram, Row::None,
         Chart::AlphaHistogram},
        {Operation::Alpha, "Alpha", Family::SignalColumn, true, true, Computation::Regression,
         Computation::Regression, Output::Alpha, Row::None, Chart::None},
        {Operation::BetaPlot, "BetaPlot", Family::SingleIssueGraph, true, true,
         Computation::Regression, Computation::Regression, Output::Beta, Row::None, Chart::None},
        {Operation::BetaHistogram, "BetaHistogram", Family::Histogram, true, true,
         Computation::Regression, Computation::Regression, Output::BetaHistogram, Row::None,
         Chart::BetaHistogram},
        {Operation::Beta, "Beta", Family::SignalColumn, true, true, Computation::Regression,
         Computation::Regression, Output::Beta, Row::None, Chart::None},
        {Operation::ScatterGraph, "ScatterGraph", Family::SingleIssueGraph, true, true,
         Computation::Regression, Computation::Regression, Output::Scatter, Row::AvoidingIndex,
         Chart::ScatterGraph},
        {Operation::FilterGreaterThan, "FilterGreaterThan", Family::ComparisonFilter, false, true,
         None, None, Output::Other, Row::None, Chart::None},
        {Operation::FilterLessThan, "FilterLessThan", Family::ComparisonFilter, false, true, None,
         None, Output::Other, Row::None, Chart::None},
        {Operation::FilterEqualTo, "FilterEqualTo", Family::ComparisonFilter, false, true, None,
         None, Output::Other, Row::None, Chart::None},
        {Operation::RSquared, "RSquared", Family::SignalColumn, true, true, Computation::Regression,
         Computation::Regression, Output::RSquared, Row::None, Chart::None},
        {Operation::BetaStdErr, "BetaStdErr", Family::SignalColumn, true, true,
         Computation::Regression, Computation::Regression, Output::BetaStandardError, Row::None,
         Chart::None},
        {Operation::AlphaStdErr, "AlphaStdErr", Family::SignalColumn, true, true,
         Computation::Regression, Computation::Regression, Output::AlphaStandardError, Row::None,
         Chart::None},
        {Operation::Correlation, "Correlation", Family::SignalColumn, true, true,
         Computation::Regression, Computation::Regression, Output::Correlation, Row::None,
         Chart::None},
        {Operation::NotImplemented, "", Family::SignalColumn, false, true, None, None,
         Output::Other, Row::None, Chart::None},
    }};

// Runs at compile time and compares each row's enumerator with its index. descriptorOf takes a row
// by index without looking at its operation field, so two rows in the wrong order would hand out
// each other's computations, family and chart. With Rating (1) and RatingOnBinaryFiles (2)
// swapped, index 1 would hold value 2 and the check would give false.
constexpr bool descriptorsInOrder() {
    for (std::size_t i = 0; i < Descriptors.size(); ++i) {
        // This catches a forgotten row as well: the array's size comes from NotImplemented + 1, so
        // a new enumerator placed before NotImplemented makes the array longer, and without its
        // row the ones after it sit one index too low. NotImplemented has to stay the last
        // enumerator, since one placed after it would have no element here.
        if (static_cast<std::size_t>(Descriptors[i].operation) != i)
            return false;
    }
    return true;
}
// Stops the build on a misplaced row, so descriptorOf needs no search and no check when it runs.
static_assert(descriptorsInOrder(), "one descriptor per operation, in the enumeration's order");

// The leading characters that recognise a name, ignoring case unless exactCase is set.
struct NamePrefix {
    // May be written in any mix of cases when exactCase is false, because both sides are folded
    // then. It must not be empty: an empty prefix matches every name and would hide the rows below
    // it.
    std::string_view prefix;
    // Set for "StartDate" and "EndDate" alone, each followed by the same prefix without it.
    // "StartDate" stops at the exact row, while "STARTDATE" fails there and falls to
    // StartDateOtherCase. In the opposite order the exact row would never be reached.
    bool exactCase;
    // Never NotImplemented in this table; that value comes from operationOf, when no row matches.
    Operation operation;
};

// The first prefix that matches decides, so a prefix comes before the shorter ones it
// begins with.
constexpr NamePrefix Prefixes[] = {
    {"PriceVol", false, Operation::PriceVolume},
    {"rating", false, Operation::Rating},
    {"rat", false, Operation::RatingOnBinaryFiles},
    {"close", false, Operation::ClosePrice},
    {"volum", false, Operation::Volume},
    {"high", false, Operation::HighPrice},
    {"low", false, Operation::LowPrice},
    {"StartDate", true, Operation::StartDate},
    {"StartDate", false, Operation::StartDateOtherCase},
    {"EndDate", true, Operation::EndDate},
    {"EndDate", false, Operation::EndDateOtherCase},
    {"range", false, Operation::Range},
    {"buyvol", false, Operation::BuyVolume},
    {"sellvo", false, Operation::SellVolume},
    {"FilterBuyV", false, Operation::FilterBuyVolume},
    {"FilterSell", false, Operation::FilterSellVolume},
    {"std", false, Operation::StandardDeviation},
    {"volatili", false, Operation::Volatility},
    {"FilterVola", false, Operation::FilterVolatility},
    {"FilterClos", false, Operation::FilterClosePriceChange},
    // The names of the fit's measures are matched whole: shorter ones ("BetaStd") keep
    // meaning what they meant before these measures were added.
    {"alphastderr", false, Operation::AlphaStdErr},
    {"alphaplo", false, Operation::AlphaPlot},
    {"alphahis", false, Operation::AlphaHistogram},
    {"alphap", false, Operation::AlphaChoosingGraphRow},
    {"alph", false, Operation::Alpha},
    {"betastderr", false, Operation::BetaStdErr},
    {"betaplot", false, Operation::BetaPlot},
    {"betahist", false, Operation::BetaHistogram},
    {"beta", false, Operation::Beta},
    {"scatte", false, Operation::ScatterGraph},
    {"FilterGrea", false, Operation::FilterGreaterThan},
    {"FilterLess", false, Operation::FilterLessThan},
    {"FilterEqua", false, Operation::FilterEqualTo},
    {"rsquared", false, Operation::RSquared},
    {"correlation", false, Operation::Correlation},
};

} // namespace

// Characters of name after the prefix are not looked at, so "Beta60" begins with "beta" just as
// "Beta" does.
bool nameBeginsWith(std::string_view name, std::string_view prefix) {
    // Keeps name[i] below within the text, and makes a short name miss a longer prefix: "rat" has
    // 3 characters against the 6 of "rating", so it goes on to the "rat" row.
    if (name.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Both sides are folded, since the prefixes themselves hold capitals ("FilterBuyV");
        // folding name alone would make those rows fail for every name.
        if (toAsciiLower(name[i]) != toAsciiLower(prefix[i]))
            return false;
    }
    return true;
}

bool nameBeginsWithExactly(std::string_view name, std::string_view prefix) {
    // No length test is needed: substr cuts the count to what name holds, and a shorter piece is
    // unequal to prefix. Starting at 0, it cannot throw, even for an empty name.
    return name.substr(0, prefix.size()) == prefix;
}

// Scans the prefixes from the top and takes the first match, so the table's order is part of the
// result. "alphaplot" stops at "alphaplo" (AlphaPlot), "alphap" passes that row and stops at
// "alphap" (AlphaChoosingGraphRow), and "alpha" gets as far as "alph" (Alpha). A new prefix can
// take over names that a later row recognised until then. Leading blanks are not skipped, so "
// Beta" names nothing.
std::optional<Operation> operationNamed(std::string_view name) {
    for (const NamePrefix &entry : Prefixes) {
        // The row, not the caller, decides how case counts, so one pass serves both kinds of
        // prefix.
        const bool matches = entry.exactCase ? nameBeginsWithExactly(name, entry.prefix)
                                             : nameBeginsWith(name, entry.prefix);
        if (matches)
            return entry.operation;
    }
    // Reached by an empty name and by one cut too short: "vol" is shorter than both "volum" and
    // "volatili". The empty result lets a caller tell an unknown name from a known one, which
    // operationOf no longer does.
    return std::nullopt;
}

// The reference is to a row of the constant table, which lasts as long as the program, so callers
// may keep it and need not copy the row.
const OperationDescriptor &descriptorOf(Operation operation) {
    // The index is not checked, so operation must be one of the enumerators; a number cast from
    // elsewhere could read past the table. NotImplemented is a valid index and gives the last row,
    // with an empty name and no computation.
    return Descriptors[static_cast<std::size_t>(operation)];
}

} // namespace winnow
