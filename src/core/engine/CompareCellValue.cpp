#include "engine/CompareCellValue.h"

#include "engine/EngineState.h"
#include "engine/NumberText.h"

#include <cmath>

namespace winnow {

void CompareCellValue(EngineState &state, Operation operation) {
    const float value = leadingFloat(state.ResultText).value_or(0.0f);
    float result = value;
    if (operation == Operation::FilterGreaterThan) {
        const float margin = value - state.GreaterThanValue;
        result = 0.0f;
        if (margin > 0.0f) {
            ++state.PassCount;
            result = margin;
        }
    } else if (operation == Operation::FilterLessThan) {
        const float margin = state.LessThanValue - value;
        result = 0.0f;
        if (margin > 0.0f) {
            ++state.PassCount;
            result = margin;
        }
    } else if (operation == Operation::FilterEqualTo) {
        const float difference = value - state.EqualToValue;
        result = std::fabs(difference);
        if (result == 0.0f)
            ++state.PassCount;
    }
    state.ResultText = formatFixed(result, 4);
}

} // namespace winnow
