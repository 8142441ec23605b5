#pragma once

#include "graphs/Canvas.h"
#include "graphs/GraphType.h"

namespace winnow {

// The values every paint starts from: the client area, the size of the text "0", the number
// of divisions, the top of the plot area and the column unit.
struct GraphLayout {
    int Width = 0;           // W
    int Height = 0;          // H
    int CharacterWidth = 0;  // cw
    int CharacterHeight = 0; // ch
    int Divisions = 1;       // n
    int PlotTop = 0;         // T, chosen so that H - T is a multiple of n
    int ColumnUnit = 0;      // dx = W / n

    static GraphLayout compute(GraphType type, int width, int height, TextSize zero);
};

// A real pixel position as the integer coordinate it is drawn at: truncated toward zero, and
// kept within a range any canvas can take (a degenerate bound can make it huge or undefined).
int toPixel(double value);

} // namespace winnow
