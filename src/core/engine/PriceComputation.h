#pragma once

#include "engine/OperationName.h"

#include <functional>
#include <string>

namespace winnow {

struct EngineState;
class PriceSeries;

// Opens the index issue's price file for a computation against the index. Returns nullptr,
// with errorText set, when it cannot be opened.
using IndexOpener = std::function<PriceSeries *(std::string &errorText)>;

// Runs the computation that the operation name picks on an issue's opened price file and
// leaves its result, or its error text, in ResultText (and, for the graph operations, the
// series and bounds in the graph data). kind is the issue's file kind, which decides some
// formats and failure texts. The index is opened only by the computations against it.
void RunPriceComputation(EngineState &state, PriceSeries &issue, PriceFileKind kind,
                         const std::string &operation, const IndexOpener &openIndex);

} // namespace winnow
