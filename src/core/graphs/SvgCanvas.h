#pragma once

#include "graphs/Canvas.h"

#include <string>

namespace winnow {

// A canvas that writes an SVG document of a fixed size. Its font is a fixed-width model (a
// sans-serif face whose every text is stretched to characterWidth per character), so a chart
// lays out the same on every machine. Inverting shapes are drawn white with the "difference"
// blend mode, which inverts what lies beneath in viewers that blend.
class SvgCanvas : public Canvas {
public:
    static constexpr int DefaultCharacterWidth = 7;
    static constexpr int DefaultCharacterHeight = 14;

    SvgCanvas(int width, int height, int characterWidth = DefaultCharacterWidth,
              int characterHeight = DefaultCharacterHeight);

    TextSize textSize(std::string_view text) const override;
    void setPen(CanvasPen pen) override { m_pen = pen; }
    void setBrush(CanvasBrush brush) override { m_brush = brush; }
    void setInverting(bool on) override { m_inverting = on; }
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRectangle(int left, int top, int right, int bottom) override;
    void drawText(int x, int y, std::string_view text, bool opaque = false) override;

    // The complete document drawn so far.
    std::string document() const;

private:
    std::string strokeAttributes() const;

    int m_width;
    int m_height;
    int m_characterWidth;
    int m_characterHeight;
    CanvasPen m_pen = CanvasPen::Black1;
    CanvasBrush m_brush = CanvasBrush::White;
    bool m_inverting = false;
    std::string m_body;
};

} // namespace winnow
