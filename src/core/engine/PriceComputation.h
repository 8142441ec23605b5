// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"

#include <functional>
#include <string>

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

// Runs the computation that the operation picks on an issue's opened price file and leaves
// its result, or its error text, in output.ResultText (and, for the graph operations, the
// series and bounds in output.graph). kind is the issue's file kind, which decides some
// formats and failure texts. The index is opened only by the computations against it.
void runPriceComputation(const EngineParameters &parameters, ComputationOutput &output,
                         PriceSeries &issue, PriceFileKind kind,
                         const OperationDescriptor &operation, const IndexOpener &openIndex);

// Adds one computation's output to an operation's results, as if it had been computed on
// them: the text and item count replace theirs, passes, series and bounds add to theirs.
void mergeComputationOutput(const ComputationOutput &output, EngineResults &results);

} // namespace winnow
