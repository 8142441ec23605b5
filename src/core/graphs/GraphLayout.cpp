#include "graphs/GraphLayout.h"

#include <cmath>

namespace winnow {

GraphLayout GraphLayout::compute(GraphType type, int width, int height, TextSize zero) {
    GraphLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.CharacterWidth = zero.width;
    layout.CharacterHeight = zero.height;
    // The scatter graph has three header lines (issue, index, alpha and beta), every other
    // graph one.
    const int headerLines = type == GraphType::ScatterGraph ? 3 : 1;
    layout.PlotTop = layout.headerLine(headerLines + 1) + 4;
    return layout;
}

int toPixel(double value) {
    constexpr double limit = 1.0e7;
    if (std::isnan(value))
        return 0;
    if (value > limit)
        return static_cast<int>(limit);
    if (value < -limit)
        return static_cast<int>(-limit);
    return static_cast<int>(value);
}

} // namespace winnow
