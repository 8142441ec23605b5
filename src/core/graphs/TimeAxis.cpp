#include "graphs/TimeAxis.h"

namespace winnow {

TimeAxis TimeAxis::compute(const GraphLayout &layout, int pointCount, int scrollPosition,
                           int pointStep) {
    TimeAxis axis;
    axis.PointStep = pointStep;
    axis.RightEdge = layout.Width - 3 * layout.CharacterWidth - layout.ColumnUnit;
    const long long fullWidth = (static_cast<long long>(pointCount) + 10) * pointStep;
    if (axis.RightEdge < fullWidth) {
        axis.Offset =
            toPixel(static_cast<double>(fullWidth - axis.RightEdge) * scrollPosition * 0.01);
    }
    if (axis.Offset < 0)
        axis.Offset = 0;
    return axis;
}

} // namespace winnow
