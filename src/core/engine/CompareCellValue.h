#pragma once

#include "engine/OperationCatalog.h"

namespace winnow {

struct EngineState;

// Turns the cell text the driver copied into ResultText into the margin a filter sorts on.
// The cell's leading number v (0 when there is none) is compared in single precision:
//   FilterGreaterThan: v - GreaterThanValue, passing when above 0, else 0;
//   FilterLessThan:    LessThanValue - v, passing when above 0, else 0;
//   FilterEqualTo:     |v - EqualToValue|, passing when exactly 0;
//   any other:         v.
// A passing row raises PassCount. ResultText receives the result with four decimals.
void CompareCellValue(EngineState &state, Operation operation);

} // namespace winnow
