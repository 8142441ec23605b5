// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

namespace winnow {

struct ChartColour {
    int red = 0;
    int green = 0;
    int blue = 0;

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
