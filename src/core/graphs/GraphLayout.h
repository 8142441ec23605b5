// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/GraphType.h"

namespace winnow {

// The values every paint starts from: the client area, the size of the text "0" and the top
// of the plot area, below the notice and the text lines of the graph's header.
struct GraphLayout {
    int width = 0;           // W
    int height = 0;          // H
    int characterWidth = 0;  // cw
    int characterHeight = 0; // ch
    int plotTop = 0;         // T

    static GraphLayout compute(GraphType type, int width, int height, TextSize zero);

    // The y of a header text line: line 1 is the first under the notice.
    int headerLine(int line) const { return line * characterHeight + 4; }
    // The band between two panels, which holds one text line (the next panel's title or a
    // read-out) clear of the ticks above it and the frame below it.
    int panelGap() const { return characterHeight + 9; }
    // Where a text in the band under a panel's bottom line starts.
    static int bandTextOffset() { return 5; }
    // The band under the lowest panel, which holds the date or value labels of the axis.
    int axisBand() const { return characterHeight + 8; }
    // Room above and below a panel's mapped values, so that the scale labels centred on the
    // top and bottom ticks stay inside the panel.
    int panelPad() const { return characterHeight / 2 + 2; }
};

// A real pixel position as the integer coordinate it is drawn at: truncated toward zero, and
// kept within a range any canvas can take (a degenerate bound can make it huge or undefined).
int toPixel(double value);

} // namespace winnow
