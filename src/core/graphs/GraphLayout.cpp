// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphLayout.h"

#include <cmath>

namespace winnow {

GraphLayout GraphLayout::compute(GraphType type, int width, int height, TextSize zero) {
    GraphLayout layout;
    layout.width = width;
    layout.height = height;
    layout.characterWidth = zero.width;
    layout.characterHeight = zero.height;
    // The scatter graph has three header lines (issue, index, alpha and beta), every other
    // graph one.
    const int headerLines = type == GraphType::ScatterGraph ? 3 : 1;
    layout.plotTop = layout.headerLine(headerLines + 1) + 4;
    return layout;
}

int toPixel(double value) {
    constexpr double Limit = 1.0e7;
    if (std::isnan(value))
        return 0;
    if (value > Limit)
        return static_cast<int>(Limit);
    if (value < -Limit)
        return static_cast<int>(-Limit);
    return static_cast<int>(value);
}

} // namespace winnow
