// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// Where a paint put the plot, kept for the cursor and the drawn lines.
struct PlotGeometry {
    // The lowest line of the upper panel (of the only panel of the scatter graph and the
    // histograms), and the lines of the second and third panels (-1 when there is none).
    int upperLine = 0;
    int secondLine = -1;
    int thirdLine = -1;
    int plotTop = 0;
    int plotHeight = 0;
    int horizontalOrigin = 0;
    int rightEdge = 0;

    // The lowest line of the graph, where a double-clicked vertical line ends.
    int lowestLine() const {
        if (thirdLine >= 0)
            return thirdLine;
        return secondLine >= 0 ? secondLine : upperLine;
    }

    bool operator==(const PlotGeometry &) const = default;
};

} // namespace winnow
