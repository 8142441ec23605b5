// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartPalette.h"

namespace winnow {

// Fixed lookup of the colour and width for each pen and brush, plus the text colour, with no state
// and no order of calls. Two pens may share a colour and differ in width, as Black1 and Black2 do.
ChartColour penColour(CanvasPen pen) {
    switch (pen) {
    case CanvasPen::Black1:
    case CanvasPen::Black2:
        return {0, 0, 0};
    case CanvasPen::Grey1:
    case CanvasPen::Grey2:
        return {128, 128, 128};
    case CanvasPen::Frame:
        return {96, 96, 96};
    case CanvasPen::Grid:
        return {226, 228, 232};
    case CanvasPen::Price:
        return {31, 95, 159};
    case CanvasPen::Index:
        return {38, 128, 104};
    case CanvasPen::Volume:
        return {122, 150, 180};
    case CanvasPen::Alpha:
        return {214, 122, 32};
    case CanvasPen::Beta:
        return {125, 80, 170};
    case CanvasPen::Regression:
        return {192, 57, 43};
    }
    // Reached only by a value outside the listed pens, which comes out black.
    return {0, 0, 0};
}

int penWidth(CanvasPen pen) {
    switch (pen) {
    case CanvasPen::Black2:
    case CanvasPen::Grey2:
    case CanvasPen::Price:
    case CanvasPen::Index:
    case CanvasPen::Alpha:
    case CanvasPen::Regression:
        return 2;
    // A pen not named above gets width 1 without notice, so a new series pen that should be thick
    // must be added to the list.
    default:
        return 1;
    }
}

ChartColour brushColour(CanvasBrush brush) {
    switch (brush) {
    case CanvasBrush::Blue:
        return {0, 0, 255};
    case CanvasBrush::Volume:
        return {176, 196, 218};
    case CanvasBrush::Bar:
        return {120, 160, 205};
    case CanvasBrush::Point:
        return {31, 95, 159};
    // Hollow returns the same white as White, so the colour can't tell them apart: a canvas must
    // test for Hollow itself and skip the fill.
    case CanvasBrush::White:
    case CanvasBrush::Hollow:
        break;
    }
    return {255, 255, 255};
}

ChartColour textColour() {
    return {33, 33, 33};
}

} // namespace winnow
