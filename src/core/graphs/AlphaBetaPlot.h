#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/PlotGeometry.h"
#include "graphs/TimeAxis.h"

namespace winnow {

// The three panels of the alpha-beta plot, from the layout alone: the issue's closes on top,
// the index's in the middle, the rolling alpha and beta at the bottom. All share one mapping
// height.
struct AlphaBetaPanels {
    int IssueTop = 0;  // y10
    int IssueLine = 0; // y11
    int IndexTop = 0;  // y20
    int IndexLine = 0; // y21
    int RatioTop = 0;  // y30, the alpha-beta panel
    int RatioLine = 0; // y31
    int Height = 0;    // h = t - 3 d
    int Third = 0;     // t = A / 3: where the second frame starts
    int TwoThirds = 0; // 2 A / 3: where the third frame starts

    static AlphaBetaPanels compute(const GraphLayout &layout);
};

// Draws the alpha-beta plot. Tokens per point: index date, index close, issue date, issue
// close, alpha, beta.
PlotGeometry drawAlphaBetaPlot(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                               const TimeAxis &axis);

} // namespace winnow
