#include "engine/CompareCellValue.h"

#include "engine/NumberText.h"

#include <cmath>

namespace winnow {

ComparedCell compareCellValue(const std::string &cellText, const CellComparison &thresholds,
                              Operation operation) {
    const float value = leadingFloat(cellText).value_or(0.0f);
    float result = value;
    bool passes = false;
    if (operation == Operation::FilterGreaterThan) {
        const float margin = value - thresholds.greaterThan;
        result = 0.0f;
        if (margin > 0.0f) {
            passes = true;
            result = margin;
        }
    } else if (operation == Operation::FilterLessThan) {
        const float margin = thresholds.lessThan - value;
        result = 0.0f;
        if (margin > 0.0f) {
            passes = true;
            result = margin;
        }
    } else if (operation == Operation::FilterEqualTo) {
        const float difference = value - thresholds.equalTo;
        result = std::fabs(difference);
        passes = result == 0.0f;
    }
    return ComparedCell{formatFixed(result, 4), passes};
}

} // namespace winnow
