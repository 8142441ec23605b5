// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

class QPainter;

namespace winnow::gui {

// The chart canvas over a QPainter, for the screen's backing image and for pictures. The
// painter's font is the chart font. Inverting shapes are drawn white with the raster
// operation "source XOR destination", which inverts every pixel they touch on an RGB32 image,
// so drawing a shape twice restores the image exactly: antialiasing is on for the chart and
// off while inverting, so that an inverted shape covers whole pixels. Dates are written in
// the desktop's short date format.
class QPainterCanvas : public Canvas {
public:
    explicit QPainterCanvas(QPainter &painter);

    TextSize textSize(std::string_view text) const override;
    std::string dateText(const CalendarDate &date) const override;
    void setPen(CanvasPen pen) override { m_pen = pen; }
    void setBrush(CanvasBrush brush) override { m_brush = brush; }
    void setInverting(bool on) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRectangle(int left, int top, int right, int bottom) override;
    void drawText(int x, int y, std::string_view text, bool opaque = false) override;

private:
    QPainter &m_painter;
    CanvasPen m_pen = CanvasPen::Black1;
    CanvasBrush m_brush = CanvasBrush::White;
    bool m_inverting = false;
};

} // namespace winnow::gui
