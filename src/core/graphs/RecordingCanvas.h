// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <string>
#include <vector>

namespace winnow {

// One drawing operation as a recording canvas saw it, with the pen, brush and modes in force.
struct CanvasOperation {
    enum class Kind { Line, Rectangle, Text };

    Kind kind = Kind::Line;
    int x1 = 0; // line start, rectangle left, text x
    int y1 = 0; // line start, rectangle top, text y
    int x2 = 0; // line end, rectangle right
    int y2 = 0; // line end, rectangle bottom
    std::string text;
    CanvasPen pen = CanvasPen::Black1;
    CanvasBrush brush = CanvasBrush::White;
    bool inverting = false;
    bool opaque = false;
};

// A canvas that draws nothing and remembers every operation, for tests and for measuring
// layouts. Its font is a fixed-width model: every character is characterWidth wide and
// characterHeight high.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int characterWidth = 8, int characterHeight = 16);

    TextSize textSize(std::string_view text) const override;
    void setPen(CanvasPen pen) override { m_pen = pen; }
    void setBrush(CanvasBrush brush) override { m_brush = brush; }
    void setInverting(bool on) override { m_inverting = on; }
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRectangle(int left, int top, int right, int bottom) override;
    void drawText(int x, int y, std::string_view text, bool opaque = false) override;

    const std::vector<CanvasOperation> &operations() const { return m_operations; }
    void clear() { m_operations.clear(); }

    // The operations of one kind, in the order drawn.
    std::vector<CanvasOperation> operationsOf(CanvasOperation::Kind kind) const;
    // The texts drawn, in order.
    std::vector<std::string> texts() const;
    // The first text drawn that begins with the prefix, or nullptr.
    const CanvasOperation *findText(std::string_view prefix) const;

    // The inverted lines and rectangles that are still visible: those drawn in inverting mode
    // an odd number of times, in the order of their last drawing. Lines of length 0 draw
    // nothing and are left out.
    std::vector<CanvasOperation> visibleInverted() const;

private:
    // Keeps an operation with the pen, brush and mode in force.
    void record(CanvasOperation operation);

    int m_characterWidth;
    int m_characterHeight;
    CanvasPen m_pen = CanvasPen::Black1;
    CanvasBrush m_brush = CanvasBrush::White;
    bool m_inverting = false;
    std::vector<CanvasOperation> m_operations;
};

} // namespace winnow
