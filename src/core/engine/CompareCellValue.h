#pragma once

#include "engine/OperationCatalog.h"

namespace winnow {

struct EngineState;

// Turns the cell text the driver copied into ResultText into the margin a filter sorts on.
// The cell's leading number v is compared in single precision:
//   FilterGreaterThan: v - GreaterThanValue, passing when above 0, else 0;
//   FilterLessThan:    LessThanValue - v, passing when above 0, else 0;
//   FilterEqualTo:     |v - EqualToValue|, passing when exactly 0;
//   any other:         v (0 when the cell holds no number).
// A passing row raises PassCount. ResultText receives the result with four decimals. A cell
// without a number (an engine error text, an empty cell) passes none of the three filters
// and gets an empty margin; a number or margin beyond the single range passes none either
// and gives EngineText::ValueOutOfRange.
void CompareCellValue(EngineState &state, Operation operation);

} // namespace winnow
