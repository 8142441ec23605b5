// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/PriceVolumeChart.h"

namespace winnow {

// The three panels of the alpha-beta plot, from the layout alone: the issue's closes on top,
// the index's in the middle, the rolling alpha and beta at the bottom. All share one mapping
// height; a text band lies between two panels.
struct AlphaBetaPanels {
    int issueTop = 0;   // y10, where the highest value is drawn
    int issueLine = 0;  // y11, the bottom line
    int indexFrame = 0; // where the index panel's frame starts
    int indexTop = 0;   // y20
    int indexLine = 0;  // y21
    int ratioFrame = 0; // where the alpha-beta panel's frame starts
    int ratioTop = 0;   // y30
    int ratioLine = 0;  // y31
    int height = 0;     // h, the mapping height of every panel

    static AlphaBetaPanels compute(const GraphLayout &layout);
};

// Draws the alpha-beta plot, with a legend of the alpha and beta lines that gives the range of
// beta, which has no scale of its own, from the alpha-beta points.
TimeSeriesDrawing drawAlphaBetaPlot(Canvas &canvas, const GraphLayout &layout,
                                    const ChartData &chart, double scrollPosition,
                                    double zoom = 1.0);

} // namespace winnow
