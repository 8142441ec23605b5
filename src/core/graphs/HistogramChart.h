// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/HistogramBins.h"
#include "graphs/PlotGeometry.h"

namespace winnow {

// The lines of a histogram: ten bins between the count scale on the left and the per-cent
// scale on the right, ten scale steps up from the baseline, with room for the captions and
// the bin edges' labels.
struct HistogramFrame {
    static constexpr int ScaleLines = 10;

    int top = 0;         // yt, the highest scale line
    int baseline = 0;    // yb
    int step = 0;        // dy, between two scale lines
    int left = 0;        // xl, the lowest bin edge
    int right = 0;       // xr = xl + 10 dx
    int columnWidth = 0; // dx, the width of a bin
    int centre = 0;      // cx = xl + 5 dx, where zero lies

    // The height a count reaches: the count's label stands there on the scale.
    int yOf(long long count, int countStep) const;

    static HistogramFrame compute(const GraphLayout &layout, const Canvas &canvas,
                                  const HistogramBins &bins);
};

struct HistogramDrawing {
    PlotGeometry geometry;
    // False when no value could be counted: only the texts, grid and axes were drawn, and the
    // view tells the user "Error-Plotting Histogram.".
    bool hasValues = false;
};

// Draws the alpha or beta histogram: texts, grid, axes, the ten bars with the frequency
// polygon over them, the bin edges' labels and the count and per-cent scales.
HistogramDrawing drawHistogram(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                               GraphType type);

} // namespace winnow
