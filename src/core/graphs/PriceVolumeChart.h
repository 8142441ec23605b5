#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/PlotGeometry.h"
#include "graphs/TimeAxis.h"

namespace winnow {

// The panel lines of the price-volume chart, from the layout alone.
struct PriceVolumePanels {
    int PriceTop = 0;     // yp0
    int PriceLine = 0;    // yp1, the price panel's bottom line
    int PriceHeight = 0;  // hp, the mapping height
    int VolumeTop = 0;    // yv0
    int VolumeLine = 0;   // yv1
    int VolumeHeight = 0; // hv
    int Quarter = 0;      // q, three quarters of the plot height: where the volume frame starts

    static PriceVolumePanels compute(const GraphLayout &layout);
};

// Draws the price-volume chart: closing prices as dots joined by lines over volume bars,
// date labels under the volume panel, the frames and the right-edge scales. Tokens per point:
// date, closing price, volume.
PlotGeometry drawPriceVolumeChart(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                                  const TimeAxis &axis);

} // namespace winnow
