// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/FormulaValue.h"

#include <cmath>
#include <cstdio>

namespace winnow {

// Turns a computed value into cell text, testing the logical flag before the number format and
// giving infinities and NaN an error's name.
std::string FormulaValue::toText() const {
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
    case Kind::Error:
        return text;
    case Kind::Number:
        break;
    }
    if (logical)
        return number != 0 ? "TRUE" : "FALSE";
    if (!std::isfinite(number))
        return "#NUM!";
    // Negative zero shows as 0.
    const double shown = number == 0 ? 0.0 : number;
    // The longest output, such as -1.23456789012345e-308, has 22 characters.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", shown);
    return buffer;
}

} // namespace winnow
