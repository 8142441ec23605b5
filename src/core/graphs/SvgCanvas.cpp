// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SvgCanvas.h"

#include "graphs/ChartPalette.h"
#include "graphs/MarkupText.h"
#include "graphs/Utf8Text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace winnow {

namespace {

// Turns drawing calls into SVG text gathered in m_body, which document() wraps in a header, a
// white background and the closing tag. Lines, and rectangles in Paths form, first collect in one
// pending path (m_pathData with m_pathAttributes) while their attributes stay equal. Later
// elements cover earlier ones, so whatever is written straight to m_body must call endPath()
// first, or the pending path would end up on top of shapes drawn after it.
std::string colourText(const ChartColour &colour) {
    // Exactly "#rrggbb" and the terminating zero; the masks below keep each component to two
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red & 0xff, colour.green & 0xff,
                  colour.blue & 0xff);
    return text;
}

std::string penColourText(CanvasPen pen) {
    return colourText(penColour(pen));
}

// A pixel coordinate as the centre of its pixel.
std::string centre(int value) {
    return std::to_string(value) + ".5";
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height, int characterWidth, int characterHeight, Form form)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_characterWidth(characterWidth)
    , m_characterHeight(characterHeight)
    , m_form(form) {}

// Const, with the buffers mutable, because document() is const and has to flush. Clearing the data
// also makes the next piece write its own starting move.
void SvgCanvas::endPath() const {
    if (m_pathData.empty())
        return;
    m_body += "<path d=\"" + m_pathData + "\"" + m_pathAttributes + "/>\n";
    m_pathData.clear();
    m_pathAttributes.clear();
}

void SvgCanvas::addPathPiece(const std::string &attributes, const std::string &piece, int startX,
                             int startY, int endX, int endY) {
    // The old path must be ended before the new attributes are stored, since endPath() writes and
    // then clears them.
    if (attributes != m_pathAttributes)
        endPath();
    m_pathAttributes = attributes;
    if (m_pathData.empty() || startX != m_pathX || startY != m_pathY) {
        if (!m_pathData.empty())
            m_pathData += ' ';
        m_pathData += "M" + std::to_string(startX) + " " + std::to_string(startY);
    }
    m_pathData += piece;
    m_pathX = endX;
    m_pathY = endY;
}

TextSize SvgCanvas::textSize(std::string_view text) const {
    if (m_measure)
        return m_measure(text);
    // With the default cell, three characters measure 21 by 14. Characters are counted, not bytes,
    // so accented letters are no wider than plain ones.
    return {static_cast<int>(utf8CharacterCount(text)) * m_characterWidth, m_characterHeight};
}

std::string SvgCanvas::dateText(const CalendarDate &date) const {
    return m_dateFormat ? m_dateFormat(date) : Canvas::dateText(date);
}

std::string SvgCanvas::strokeAttributes() const {
    std::string attributes = " stroke=\"";
    attributes += m_inverting ? "#ffffff" : penColourText(m_pen);
    attributes += "\" stroke-width=\"" + std::to_string(penWidth(m_pen)) + "\"";
    if (m_inverting)
        attributes += " style=\"mix-blend-mode:difference\"";
    return attributes;
}

void SvgCanvas::drawLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2)
        return;
    if (m_form == Form::Paths) {
        // Whole coordinates, moved to the pixels' centres once for the whole path.
        const std::string attributes = " fill=\"none\"" + strokeAttributes() +
                                       " stroke-linejoin=\"round\" transform=\"translate(.5 .5)\"";
        // The path keeps integers because the translate in the attributes adds the half pixel that
        // centre() writes out in Elements form.
        addPathPiece(attributes, "L" + std::to_string(x2) + " " + std::to_string(y2), x1, y1, x2,
                     y2);
        return;
    }
    // A line that goes on from where the last one of the same pen ended extends its path, so
    // a series is one element of the drawing.
    const std::string attributes = " fill=\"none\"" + strokeAttributes();
    if (m_pathData.empty() || m_inverting || attributes != m_pathAttributes || x1 != m_pathX ||
        y1 != m_pathY) {
        endPath();
        m_pathAttributes = attributes;
        m_pathData = "M" + centre(x1) + " " + centre(y1);
    }
    m_pathData += " L" + centre(x2) + " " + centre(y2);
    m_pathX = x2;
    m_pathY = y2;
    // An inverting line stands alone: drawn again, it must erase exactly itself.
    if (m_inverting)
        endPath();
}

void SvgCanvas::drawRectangle(int left, int top, int right, int bottom) {
    // Corners may come in either order; the widths and heights below rely on them being sorted.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    // Inverting rectangles go on to the element code in both forms, so each is blended by itself.
    if (m_form == Form::Paths && !m_inverting) {
        drawRectanglePaths(left, top, right, bottom);
        return;
    }
    endPath();
    std::string geometry = "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) +
                           "\" width=\"" + std::to_string(right - left) + "\" height=\"" +
                           std::to_string(bottom - top) + "\"";
    // The inverted area is the whole rectangle; pen and brush play no part.
    if (m_inverting) {
        m_body += geometry + " fill=\"#ffffff\" style=\"mix-blend-mode:difference\"/>\n";
        return;
    }
    // The fill covers the whole cell area; the frame is the outermost ring of pixels inside it.
    if (m_brush != CanvasBrush::Hollow) {
        m_body += geometry + " fill=\"" + colourText(brushColour(m_brush)) + "\"/>\n";
    }
    int inset = penWidth(m_pen);
    // The frame takes the pen's width on both sides, so with a pen of 1 a rectangle 2 pixels wide
    // has no interior left. Returning here also keeps the sizes of the inner rectangle below
    // positive.
    if (right - left <= 2 * inset || bottom - top <= 2 * inset) {
        m_body += geometry + " fill=\"" + penColourText(m_pen) + "\"/>\n";
        return;
    }
    // SVG centres a stroke on its outline, so the outline moves in by half the pen. From 10 to 20
    // with a pen of 1, x is 10.5 and the width 9, and the stroke covers 10 to 20 exactly.
    double half = inset / 2.0;
    m_body += "<rect x=\"" + std::to_string(left + half) + "\" y=\"" + std::to_string(top + half) +
              "\" width=\"" + std::to_string(right - left - inset) + "\" height=\"" +
              std::to_string(bottom - top - inset) + "\" fill=\"none\" stroke=\"" +
              penColourText(m_pen) + "\" stroke-width=\"" + std::to_string(inset) + "\"/>\n";
}

// Fill and frame have different attributes, so a rectangle with both ends one path and starts
// another. Runs of solid or hollow rectangles in one pen share a single path.
void SvgCanvas::drawRectanglePaths(int left, int top, int right, int bottom) {
    // The box is drawn in relative steps, and "z" brings the pen back to its corner; that is why
    // the callers below pass the start point as the end point too.
    const auto box = [](int width, int height) {
        return "h" + std::to_string(width) + "v" + std::to_string(height) + "h" +
               std::to_string(-width) + "z";
    };
    // A rectangle no wider than its frame is the frame's colour all over.
    const int inset = penWidth(m_pen);
    const bool solid = right - left <= 2 * inset || bottom - top <= 2 * inset;
    if (m_brush != CanvasBrush::Hollow && !solid) {
        addPathPiece(" fill=\"" + colourText(brushColour(m_brush)) + "\"",
                     box(right - left, bottom - top), left, top, left, top);
    }
    if (solid) {
        addPathPiece(" fill=\"" + penColourText(m_pen) + "\"", box(right - left, bottom - top),
                     left, top, left, top);
        return;
    }
    // The frame, inset by half its width: a pen of odd width lies on the pixels' centres.
    const std::string attributes = " fill=\"none\" stroke=\"" + penColourText(m_pen) +
                                   "\" stroke-width=\"" + std::to_string(inset) + "\"" +
                                   (inset % 2 == 1 ? " transform=\"translate(.5 .5)\"" : "");
    // Integer division leaves out the half pixel that the transform adds for odd widths: a pen of
    // 3 gives 1 + 0.5 = 1.5, a pen of 2 gives 1.
    const int shift = inset / 2;
    addPathPiece(attributes, box(right - left - inset, bottom - top - inset), left + shift,
                 top + shift, left + shift, top + shift);
}

void SvgCanvas::drawText(int x, int y, std::string_view text, bool opaque) {
    TextSize size = textSize(text);
    if (size.width == 0)
        return;
    // Flushed only once the text is known to have a width, so an empty text does not break up a
    // running path.
    endPath();
    if (opaque) {
        m_body += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                  std::to_string(size.width) + "\" height=\"" + std::to_string(size.height) +
                  "\" fill=\"#ffffff\"/>\n";
    }
    // The baseline sits at four fifths of the cell height, as in common screen fonts.
    int baseline = y + (size.height * 4) / 5;
    // A cell height of 14 puts the baseline 56 / 5 = 11 below y. The textLength makes the viewer
    // fit the glyphs to the measured width, whatever font it finds.
    m_body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(baseline) +
              "\" textLength=\"" + std::to_string(size.width) +
              "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + escapedMarkup(text) +
              "</text>\n";
}

std::string SvgCanvas::document() const {
    // Only the pending path is flushed and the body is kept, so drawing may go on afterwards and a
    // later call returns the longer document.
    endPath();
    std::string width = std::to_string(m_width);
    std::string height = std::to_string(m_height);
    // Text is sized so that a sans-serif face's digits (about 0.6 em wide) match the model.
    std::string fontSize = std::to_string(m_characterWidth * 5 / 3);
    // The default character width of 7 gives a font size of 35 / 3 = 11. The white rectangle
    // precedes the body so that it lies beneath everything drawn.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
           "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" "
           "font-size=\"" +
           fontSize + "\" fill=\"#212121\">\n<rect width=\"" + width + "\" height=\"" + height +
           "\" fill=\"#ffffff\"/>\n" + m_body + "</svg>\n";
}

} // namespace winnow
