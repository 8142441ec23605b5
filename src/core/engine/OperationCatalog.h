// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace winnow {

// Every operation the engine runs. A name that users or files give is turned into one of these
// once, by operationNamed; the driver, the computations and the charts then go by the value.
//
// Names are recognised by their leading characters, ignoring case, so that "close" and
// "CLOSEPRICE" both mean ClosePrice. A few shortened or differently cased names behave unlike
// the full name, and have values of their own:
// - RatingOnBinaryFiles: a name beginning with "rat" but not "rating", which binary files
//   compute as Rating and text files do not know;
// - StartDateOtherCase, EndDateOtherCase: "startdate" and "enddate" in any case other than
//   "StartDate" and "EndDate", which compute the date but check the parameters first;
// - AlphaChoosingGraphRow: a name beginning with "alphap" but not "alphaplo", which picks the
//   graph row as the alpha plot does and then computes an Alpha column;
// - BetaPlot: "betaplot", computed as Beta for the graph row alone.
enum class Operation {
    PriceVolume,
    Rating,
    RatingOnBinaryFiles,
    ClosePrice,
    Volume,
    HighPrice,
    LowPrice,
    StartDate,
    StartDateOtherCase,
    EndDate,
    EndDateOtherCase,
    Range,
    BuyVolume,
    SellVolume,
    FilterBuyVolume,
    FilterSellVolume,
    StandardDeviation,
    Volatility,
    FilterVolatility,
    FilterClosePriceChange,
    AlphaPlot,
    AlphaChoosingGraphRow,
    AlphaHistogram,
    Alpha,
    BetaPlot,
    BetaHistogram,
    Beta,
    ScatterGraph,
    FilterGreaterThan,
    FilterLessThan,
    FilterEqualTo,
    // How well the line of Alpha and Beta fits the same windows: the share of the issue's
    // variance it explains, the standard errors of its slope and intercept, and the
    // correlation of the two series of returns.
    RSquared,
    BetaStdErr,
    AlphaStdErr,
    Correlation,
    // Any other name: computed like a signal column whose every row says the function is not
    // implemented.
    NotImplemented
};

// How the driver runs an operation over a worksheet.
enum class OperationFamily {
    SignalColumn,     // one result per issue row, written into a new column
    SignalFilter,     // a margin per issue row; the passing rows are kept
    ComparisonFilter, // a margin per row from a cell of the row itself
    Histogram,        // one value per issue row, kept for the chart, nothing written
    SingleIssueGraph  // the graph row alone, its series kept for the chart
};

// The computations a price file reader can run.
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
    Regression, // "Alpha", "Beta", "ScatterGraph", the two histograms and the fit's quality
    NotImplemented
};

// CSV files are read as text files are.
enum class PriceFileKind { Binary, Text };

// What a regression's result is written as.
enum class RegressionOutput {
    Alpha,
    Beta,
    AlphaHistogram,
    BetaHistogram,
    Scatter,
    RSquared,
    BetaStandardError,
    AlphaStandardError,
    Correlation,
    Other
};

// Whether an output is one of the measures of the line's fit rather than the line itself.
inline bool isRegressionQuality(RegressionOutput output) {
    return output == RegressionOutput::RSquared || output == RegressionOutput::BetaStandardError ||
           output == RegressionOutput::AlphaStandardError ||
           output == RegressionOutput::Correlation;
}

// The chart that draws what an operation leaves; None for the operations without one.
enum class OperationChart {
    None,
    PriceVolume,
    AlphaBetaPlot,
    ScatterGraph,
    AlphaHistogram,
    BetaHistogram
};

// How a single-issue graph picks its row from the selection.
enum class GraphRowChoice {
    None,         // no graph row
    Selected,     // the first selected row, or row 1
    AvoidingIndex // the same, moved off the index row
};

// What the engine knows of one operation.
struct OperationDescriptor {
    Operation operation = Operation::NotImplemented;
    // The name users give; empty for NotImplemented.
    std::string_view name;
    OperationFamily family = OperationFamily::SignalColumn;
    // Read the index row's file: Alpha, Beta, the scatter graph, the plots and the histograms.
    bool needsIndex = false;
    // Asks about a period or number of data points out of range before computing.
    bool checksParameters = true;
    // The computation for binary files and for text (and CSV) files.
    Computation binary = Computation::NotImplemented;
    Computation text = Computation::NotImplemented;
    RegressionOutput regression = RegressionOutput::Other;
    GraphRowChoice graphRow = GraphRowChoice::None;
    OperationChart chart = OperationChart::None;

    Computation computation(PriceFileKind kind) const {
        return kind == PriceFileKind::Binary ? binary : text;
    }
    // A graph operation reports a row of unknown data type with a message, not in a cell.
    bool isGraph() const {
        return family == OperationFamily::SingleIssueGraph || family == OperationFamily::Histogram;
    }
};

// The operation a name gives, by its leading characters; nothing when it names none.
std::optional<Operation> operationNamed(std::string_view name);

// The same, with NotImplemented for a name that names no operation: what the engine runs
// for any name.
inline Operation operationOf(std::string_view name) {
    return operationNamed(name).value_or(Operation::NotImplemented);
}

const OperationDescriptor &descriptorOf(Operation operation);

// True when the first prefix.size() characters of name equal prefix, ignoring ASCII case.
// A name shorter than the prefix never matches. The catalog recognises names with it.
bool nameBeginsWith(std::string_view name, std::string_view prefix);

// The same comparison with case.
bool nameBeginsWithExactly(std::string_view name, std::string_view prefix);

} // namespace winnow
