#include "graphs/GraphLayout.h"

#include <cmath>

namespace winnow {

GraphLayout GraphLayout::compute(GraphType type, int width, int height, TextSize zero) {
    GraphLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.CharacterWidth = zero.width;
    layout.CharacterHeight = zero.height;
    layout.Divisions = divisionsOf(type);
    const int n = layout.Divisions;
    // For H of 18 or more this is 18 plus the remainder of (H - 18) / n.
    layout.PlotTop = height + n * ((18 - height) / n);
    layout.ColumnUnit = width / n;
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
