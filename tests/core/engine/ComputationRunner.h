// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationState.h"
#include "engine/PriceComputation.h"
#include "engine/PriceSeries.h"

#include <string>

namespace winnow::testing {

// Runs one computation on an in-memory issue (and index) the way a run computes a row after
// its checks, and returns ResultText.
inline std::string runComputation(OperationState &state, PriceSeries &issue, PriceFileKind kind,
                                  const std::string &operation, PriceSeries *index = nullptr) {
    state.PointCount = 0;
    const IndexOpener openIndex = [index](std::string &errorText) {
        if (!index)
            errorText = "no index";
        return index;
    };
    ComputationOutput output;
    static_cast<EngineResults &>(output) = state;
    runPriceComputation(state, output, issue, kind, descriptorOf(operationOf(operation)),
                        openIndex);
    static_cast<EngineResults &>(state) = output;
    return state.ResultText;
}

} // namespace winnow::testing
