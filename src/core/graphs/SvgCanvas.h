#pragma once

#include "graphs/Canvas.h"

#include <functional>
#include <string>

namespace winnow {

// A canvas that writes an SVG document of a fixed size. Its font is a fixed-width model (a
// sans-serif face whose every text is stretched to characterWidth per character), so a chart
// lays out the same on every machine. Inverting shapes are drawn white with the "difference"
// blend mode, which inverts what lies beneath in viewers that blend. Lines that join end to
// start in one pen are written as one path, so a series is one element of the drawing.
//
// A host may give the canvas the measure and the date format of its screen, so that a saved
// picture lays out as the screen does: the same date labels at the same ticks.
class SvgCanvas : public Canvas {
public:
    static constexpr int DefaultCharacterWidth = 7;
    static constexpr int DefaultCharacterHeight = 14;

    SvgCanvas(int width, int height, int characterWidth = DefaultCharacterWidth,
              int characterHeight = DefaultCharacterHeight);

    using TextMeasure = std::function<TextSize(std::string_view)>;
    using DateFormat = std::function<std::string(const CalendarDate &)>;
    void setTextMeasure(TextMeasure measure) { m_measure = std::move(measure); }
    void setDateFormat(DateFormat format) { m_dateFormat = std::move(format); }

    TextSize textSize(std::string_view text) const override;
    std::string dateText(const CalendarDate &date) const override;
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
    // Ends the path being drawn, if any, into the body.
    void endPath();
    std::string pathElement() const;

    int m_width;
    int m_height;
    int m_characterWidth;
    int m_characterHeight;
    CanvasPen m_pen = CanvasPen::Black1;
    CanvasBrush m_brush = CanvasBrush::White;
    bool m_inverting = false;
    std::string m_body;
    TextMeasure m_measure;
    DateFormat m_dateFormat;
    // The path being drawn: its data, its stroke and where it ends.
    std::string m_pathData;
    std::string m_pathStroke;
    int m_pathEndX = 0;
    int m_pathEndY = 0;
};

} // namespace winnow
