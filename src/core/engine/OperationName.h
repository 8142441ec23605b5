#pragma once

#include "engine/OperationCatalog.h"

#include <string_view>

namespace winnow {

// Picks the computation for a file kind by the operation name.
Computation selectComputation(std::string_view name, PriceFileKind kind);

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
