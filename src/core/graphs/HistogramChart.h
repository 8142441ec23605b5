#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/PlotGeometry.h"

namespace winnow {

// The lines of a histogram, from the layout alone.
struct HistogramFrame {
    int Top = 0;       // yt = T + dy
    int Baseline = 0;  // yb = T + 11 dy
    int BarHeight = 0; // hb = A - 2 dy - ch, the height of a bar at the full scale
    int Step = 0;      // dy = A / 12
    int Centre = 0;    // cx = W / 2
    int Left = 0;      // xl = cx - 5 dx
    int Right = 0;     // xr = cx + 5 dx

    static HistogramFrame compute(const GraphLayout &layout);
};

struct HistogramDrawing {
    PlotGeometry Geometry;
    // False when no value could be counted: only the texts, grid and axes were drawn, and the
    // view tells the user "Error-Plotting Histogram.".
    bool HasValues = false;
};

// Draws the alpha or beta histogram: texts, grid, axes, the ten blue bars with the frequency
// polygon over them, the bin labels and the count and per-cent scales.
HistogramDrawing drawHistogram(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                               GraphType type);

} // namespace winnow
