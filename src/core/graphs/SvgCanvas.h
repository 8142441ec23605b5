// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <functional>
#include <string>

namespace winnow {

// A canvas that writes an SVG document of a fixed size. Its font is a fixed-width model (a
// sans-serif face whose every text is stretched to characterWidth per character), so a chart
// lays out the same on every machine. Inverting shapes are drawn white with the "difference"
// blend mode, which inverts what lies beneath in viewers that blend.
//
// A drawing in Paths form writes what it draws with the same pen and brush one after the
// other as one path, in whole coordinates: the same picture in a third of the bytes, for the
// pages that hold many charts. Elements form writes an element per shape, except that lines
// that join end to start in one pen are one path, so a series is one element.
//
// A host may give the canvas the measure and the date format of its screen, so that a saved
// picture lays out as the screen does: the same date labels at the same ticks.
class SvgCanvas : public Canvas {
public:
    static constexpr int DefaultCharacterWidth = 7;
    static constexpr int DefaultCharacterHeight = 14;

    enum class Form { Elements, Paths };

    SvgCanvas(int width, int height, int characterWidth = DefaultCharacterWidth,
              int characterHeight = DefaultCharacterHeight, Form form = Form::Elements);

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
    // Paths form: adds a piece to the path being written when its attributes are the same,
    // else ends that path and starts one. The pen moves to the piece's end.
    void addPathPiece(const std::string &attributes, const std::string &piece, int startX,
                      int startY, int endX, int endY);
    void endPath() const;
    void drawRectanglePaths(int left, int top, int right, int bottom);

    int m_width;
    int m_height;
    int m_characterWidth;
    int m_characterHeight;
    CanvasPen m_pen = CanvasPen::Black1;
    CanvasBrush m_brush = CanvasBrush::White;
    bool m_inverting = false;
    Form m_form;
    TextMeasure m_measure;
    DateFormat m_dateFormat;
    // The body; in Paths form, the path being written is kept apart until it ends.
    mutable std::string m_body;
    mutable std::string m_pathAttributes;
    mutable std::string m_pathData;
    int m_pathX = -1;
    int m_pathY = -1;
};

} // namespace winnow
