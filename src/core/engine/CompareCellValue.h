// SPDX-License-Identifier: GPL-3.0-or-later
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

// Turns a row's cell text into the margin a filter sorts on. The cell's leading number v is
// compared in single precision:
//   FilterGreaterThan: v - greaterThan, passing when above 0, else 0;
//   FilterLessThan:    lessThan - v, passing when above 0, else 0;
//   FilterEqualTo:     |v - equalTo|, passing when exactly 0;
//   any other:         v (0 when the cell holds no number), never passing.
// A cell without a number (an engine error text, an empty cell) passes none of the three
// filters and gets an empty margin; a number or margin beyond the single range passes none
// either and gives EngineText::ValueOutOfRange.
ComparedCell compareCellValue(const std::string &cellText, const CellComparison &thresholds,
                              Operation operation);

} // namespace winnow
