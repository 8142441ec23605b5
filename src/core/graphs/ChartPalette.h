#pragma once

#include "graphs/Canvas.h"

namespace winnow {

struct ChartColour {
    int Red = 0;
    int Green = 0;
    int Blue = 0;

    bool operator==(const ChartColour &) const = default;
};

// The colours and widths every canvas draws the pens and brushes with, so that the screen, a
// saved picture and an SVG drawing look alike: dark text and frames, a light grid, and one
// restrained colour per series.
ChartColour penColour(CanvasPen pen);
int penWidth(CanvasPen pen);
ChartColour brushColour(CanvasBrush brush);
// The colour of all text.
ChartColour textColour();

} // namespace winnow
