#pragma once

#include "engine/OperationCatalog.h"

#include <string>

namespace winnow {

// The thresholds the cell-value filters compare a cell with.
struct CellComparison {
    float greaterThan = 0.0f;
    float lessThan = 0.0f;
    float equalTo = 0.0f;
};

// The margin a filter sorts a row on, with four decimals, and whether the row passes.
struct ComparedCell {
    std::string margin;
    bool passes = false;
};

// Turns a row's cell text into the margin a filter sorts on. The cell's leading number v
// (0 when there is none) is compared in single precision:
//   FilterGreaterThan: v - greaterThan, passing when above 0, else 0;
//   FilterLessThan:    lessThan - v, passing when above 0, else 0;
//   FilterEqualTo:     |v - equalTo|, passing when exactly 0;
//   any other:         v, never passing.
ComparedCell compareCellValue(const std::string &cellText, const CellComparison &thresholds,
                              Operation operation);

} // namespace winnow
