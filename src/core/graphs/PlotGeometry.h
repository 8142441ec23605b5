#pragma once

namespace winnow {

// Where a paint put the plot, kept for the cursor and the drawn lines.
struct PlotGeometry {
    // The lowest line of the upper panel (of the only panel of the scatter graph and the
    // histograms), and the lines of the second and third panels (-1 when there is none).
    int UpperLine = 0;
    int SecondLine = -1;
    int ThirdLine = -1;
    int PlotTop = 0;
    int PlotHeight = 0;
    int HorizontalOrigin = 0;
    int RightEdge = 0;

    // The lowest line of the graph, where a double-clicked vertical line ends.
    int lowestLine() const {
        if (ThirdLine >= 0)
            return ThirdLine;
        return SecondLine >= 0 ? SecondLine : UpperLine;
    }

    bool operator==(const PlotGeometry &) const = default;
};

} // namespace winnow
