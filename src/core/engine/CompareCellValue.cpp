#include "engine/CompareCellValue.h"

#include "engine/EngineState.h"
#include "engine/EngineTexts.h"
#include "engine/NumberText.h"

#include <cmath>
#include <optional>

namespace winnow {

void CompareCellValue(EngineState &state, Operation operation) {
    const bool greater = operation == Operation::FilterGreaterThan;
    const bool less = operation == Operation::FilterLessThan;
    const bool equal = operation == Operation::FilterEqualTo;
    const std::optional<float> read = leadingFloat(state.ResultText);
    // A cell without a number (an error text, an empty cell) has no value to compare: the row
    // fails, as the ranking puts such a cell below every number, and has no margin. An empty
    // margin sorts below every other in either direction.
    if (!read && (greater || less || equal)) {
        state.ResultText.clear();
        return;
    }
    const float value = read.value_or(0.0f);
    float result = value;
    if (greater)
        result = value - state.GreaterThanValue;
    else if (less)
        result = state.LessThanValue - value;
    else if (equal)
        result = std::fabs(value - state.EqualToValue);
    // A number beyond the single range, in the cell or in the margin, compares with nothing.
    if (!std::isfinite(value) || !std::isfinite(result)) {
        state.ResultText = EngineText::ValueOutOfRange;
        return;
    }
    if (greater || less) {
        // A margin of 0 or below fails and shows as 0.
        if (result > 0.0f)
            ++state.PassCount;
        else
            result = 0.0f;
    } else if (equal && result == 0.0f) {
        ++state.PassCount;
    }
    state.ResultText = formatFixed(result, 4);
}

} // namespace winnow
