// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"
#include "engine/SignalMath.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

class PriceSeries;

// Opens the index issue's price file for a computation against the index. Returns nullptr,
// with errorText set, when it cannot be opened.
using IndexOpener = std::function<PriceSeries *(std::string &errorText)>;

// What one computation leaves: its text, the items it used, the passes it added (PassCount
// counts from what it held before), the graph series and bounds it added, and whether it set
// the Alpha and Beta values.
struct ComputationOutput : EngineResults {
    bool alphaAssigned = false;
    bool betaAssigned = false;
};

// One pass of the regression over an issue's and the index's windows: what its pairs gave,
// so that the other regression columns of the same row over the same windows (Alpha, Beta
// and the measures of the fit) take it instead of reading and pairing the windows again.
struct RegressionPass {
    int period = 0;
    int dataPoints = 0;
    int periodsAgo = 0;
    int pointCount = 0;
    // The bounds of the index's (x) and the issue's (y) returns, as a graph keeps them.
    float maxX = -1e8f;
    float minX = 1e8f;
    float maxY = -1e8f;
    float minY = 1e8f;
    RegressionSums sums;
    // The pairs themselves, kept when a measure of the fit needs them.
    bool pairsKept = false;
    std::vector<ReturnPair> pairs;
    // The measures of the fit, worked out from the pairs by the first measure that asks.
    mutable std::optional<RegressionQuality> quality;

    const RegressionQuality &fit() const {
        if (!quality)
            quality = regressionQuality(pairs);
        return *quality;
    }
};

// The regression passes of one row's columns read through one layout. keepPairs asks every
// pass to keep its pairs, for the measures of the fit among the row's columns.
class RegressionPasses {
public:
    explicit RegressionPasses(bool keepPairs)
        : m_keepPairs(keepPairs) {}

    bool keepPairs() const { return m_keepPairs; }
    const RegressionPass *find(const EngineParameters &parameters) const;
    const RegressionPass &add(RegressionPass pass);

private:
    bool m_keepPairs;
    std::vector<RegressionPass> m_passes;
};

// Runs the computation that the operation picks on an issue's opened price file and leaves
// its result, or its error text, in output.ResultText (and, for the graph operations, the
// series and bounds in output.graph). kind is the issue's file kind, which decides some
// formats and failure texts. The index is opened only by the computations against it. The
// signal columns of a regression take their pass from passes when it holds one for their
// windows, and leave theirs there.
void runPriceComputation(const EngineParameters &parameters, ComputationOutput &output,
                         PriceSeries &issue, PriceFileKind kind,
                         const OperationDescriptor &operation, const IndexOpener &openIndex,
                         RegressionPasses *passes = nullptr);

// Adds one computation's output to an operation's results, as if it had been computed on
// them: the text and item count replace theirs, passes, series and bounds add to theirs.
void mergeComputationOutput(const ComputationOutput &output, EngineResults &results);

} // namespace winnow
