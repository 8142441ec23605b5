// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CompareCellValue.h"

#include "engine/EngineTexts.h"
#include "engine/NumberText.h"

#include <cmath>
#include <optional>

namespace winnow {

ComparedCell compareCellValue(const std::string &cellText, const CellComparison &thresholds,
                              Operation operation) {
    const bool greater = operation == Operation::FilterGreaterThan;
    const bool less = operation == Operation::FilterLessThan;
    const bool equal = operation == Operation::FilterEqualTo;
    const std::optional<float> read = leadingFloat(cellText);
    // A cell without a number (an error text, an empty cell) has no value to compare: the row
    // fails, as the ranking puts such a cell below every number, and has no margin. An empty
    // margin sorts below every other in either direction.
    if (!read && (greater || less || equal))
        return ComparedCell{};
    const float value = read.value_or(0.0f);
    float result = value;
    if (greater)
        result = value - thresholds.greaterThan;
    else if (less)
        result = thresholds.lessThan - value;
    else if (equal)
        result = std::fabs(value - thresholds.equalTo);
    // A number beyond the single range, in the cell or in the margin, compares with nothing.
    if (!std::isfinite(value) || !std::isfinite(result))
        return ComparedCell{EngineText::ValueOutOfRange, false};
    bool passes = false;
    if (greater || less) {
        // A margin of 0 or below fails and shows as 0.
        if (result > 0.0f)
            passes = true;
        else
            result = 0.0f;
    } else if (equal) {
        passes = result == 0.0f;
    }
    return ComparedCell{formatFixed(result, 4), passes};
}

} // namespace winnow
