// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartDate.h"

#include <string>
#include <string_view>

namespace winnow {

// The pens the charts draw with. Black1 is the default pen; the grey pens are RGB 128. Frame
// draws the panel frames and axes, Grid the light grid, and each series has its own colour:
// the price, the index, the volume, the rolling alpha and beta, the regression line.
// ChartPalette gives each its colour and width.
enum class CanvasPen {
    Black1,
    Black2,
    Grey1,
    Grey2,
    Frame,
    Grid,
    Price,
    Index,
    Volume,
    Alpha,
    Beta,
    Regression
};

// The fill of rectangles: the default white, a solid blue (RGB 0, 0, 255), no fill at all for
// a framed rectangle, the volume bars, the histogram bars and the scatter points.
enum class CanvasBrush { White, Blue, Hollow, Volume, Bar, Point };

struct TextSize {
    int width = 0;
    int height = 0;

    bool operator==(const TextSize &) const = default;
};

// The drawing surface of a graph view: pixels of the client area, x to the right and y
// downwards from the top-left corner.
//
// Rectangles follow the window-system convention the charts were laid out for: the rectangle
// from (left, top) to (right, bottom) covers the pixels left..right-1 and top..bottom-1, framed
// with the current pen and filled with the current brush; an empty rectangle draws nothing.
// Text is placed by the top-left corner of its cell. In inverting mode every pixel a line or
// rectangle touches is replaced by its inverse whatever the pen and brush, so drawing the same
// shape twice restores what was there.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Width and height of a text in the canvas's font.
    virtual TextSize textSize(std::string_view text) const = 0;

    // A date as the chart writes it: ISO "YYYY-MM-DD" unless the host has a format of its own
    // (the desktop's short date format on screen).
    virtual std::string dateText(const CalendarDate &date) const { return isoDateText(date); }

    virtual void setPen(CanvasPen pen) = 0;
    virtual void setBrush(CanvasBrush brush) = 0;
    virtual void setInverting(bool on) = 0;

    // A straight line; a line of length 0 draws nothing.
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void drawRectangle(int left, int top, int right, int bottom) = 0;

    // Text with its cell's top-left corner at (x, y). Opaque text first fills its cell with
    // the white background, so it covers what was there; otherwise only the glyphs are drawn.
    virtual void drawText(int x, int y, std::string_view text, bool opaque = false) = 0;
};

} // namespace winnow
