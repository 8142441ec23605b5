// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/PlotGeometry.h"
#include "graphs/TimeAxis.h"

namespace winnow {

// The panel lines of the price-volume chart, from the layout alone.
struct PriceVolumePanels {
    int priceTop = 0;     // yp0, where the highest close is drawn
    int priceLine = 0;    // yp1, the price panel's bottom line
    int priceHeight = 0;  // hp, the mapping height
    int volumeFrame = 0;  // where the volume panel's frame starts, under the gap
    int volumeTop = 0;    // yv0
    int volumeLine = 0;   // yv1
    int volumeHeight = 0; // hv

    static PriceVolumePanels compute(const GraphLayout &layout);
};

// What a time-series paint leaves for the cursor, the lines and the read-outs.
struct TimeSeriesDrawing {
    PlotGeometry geometry;
    TimeAxis axis;
};

// The x where the points of a time series begin.
inline constexpr int TimeSeriesLeft = 4;

// Draws the price-volume chart: closing prices joined by a line over volume bars, date labels
// under the volume panel, a light grid on the price panel, the frames and the right-edge
// scales, from the price-volume points. A zoom above 1 widens the step between points by that
// much (see TimeAxis::compute).
TimeSeriesDrawing drawPriceVolumeChart(Canvas &canvas, const GraphLayout &layout,
                                       const ChartData &chart, double scrollPosition,
                                       double zoom = 1.0);

} // namespace winnow
