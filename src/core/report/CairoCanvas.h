// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <cairo.h>
#include <pango/pango.h>
#include <string>

namespace winnow {

// A canvas that draws on a cairo context: a PDF page, an image in memory or a PNG file. Its
// coordinates are the context's user units, so a chart laid out in "pixels" lands wherever
// and at whatever scale the caller's transformation puts it. Text is laid out by pango in
// the given font family at an absolute size in those units, with hinting off, so the sizes
// the chart lays itself out with are the sizes printed. Inverting shapes are drawn white with
// cairo's difference operator, which inverts what lies beneath as a screen does.
class CairoCanvas : public Canvas {
public:
    static constexpr double DefaultFontSize = 11.0;

    // Draws on the context, which the caller owns and keeps alive for the canvas's life.
    explicit CairoCanvas(cairo_t *context, const std::string &fontFamily = "DejaVu Sans",
                         double fontSize = DefaultFontSize);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas &) = delete;
    CairoCanvas &operator=(const CairoCanvas &) = delete;

    TextSize textSize(std::string_view text) const override;
    void setPen(CanvasPen pen) override { m_pen = pen; }
    void setBrush(CanvasBrush brush) override { m_brush = brush; }
    void setInverting(bool on) override { m_inverting = on; }
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRectangle(int left, int top, int right, int bottom) override;
    void drawText(int x, int y, std::string_view text, bool opaque = false) override;

    // Fills the rectangle from (0, 0) to (width, height) with white: a chart's background.
    void clear(int width, int height);

private:
    void setSourceColour(int red, int green, int blue) const;
    void beginShape() const;
    void endShape() const;
    // The layout holding the text, ready to be measured or shown.
    PangoLayout *layoutOf(std::string_view text) const;

    cairo_t *m_context;
    PangoLayout *m_layout = nullptr;
    PangoFontDescription *m_font = nullptr;
    CanvasPen m_pen = CanvasPen::Black1;
    CanvasBrush m_brush = CanvasBrush::White;
    bool m_inverting = false;
};

} // namespace winnow
