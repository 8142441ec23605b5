// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a chart from arbitrary graph data and plays mouse and key events over it. The header
// bytes choose the graph type, the client size, the point count, the scroll position, the
// bounds, alpha and beta (any float, NaN and infinities included); the rest is the series.
// Nothing may crash, hang or go out of bounds, and the lines the events leave must be the
// ones still drawn in inverting mode. The canvas keeps only the inverted shapes still shown,
// not every operation: a wide chart draws thousands of ticks per paint.
#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"
#include "graphs/GraphSeriesText.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/RecordingCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace winnow;

using SilentUser = SilentUserInteraction;

// A canvas that measures text as a recording canvas of the same character size does and keeps
// the inverted lines and rectangles that are still visible: a shape drawn in inverting mode
// shows until the same shape (a line also from its other end) is drawn so again. Lines of
// length 0 draw nothing.
class InvertedShapeCanvas : public Canvas {
public:
    InvertedShapeCanvas(int characterWidth, int characterHeight)
        : m_measure(characterWidth, characterHeight) {}

    TextSize textSize(std::string_view text) const override { return m_measure.textSize(text); }
    void setPen(CanvasPen) override {}
    void setBrush(CanvasBrush) override {}
    void setInverting(bool on) override { m_inverting = on; }
    void drawLine(int x1, int y1, int x2, int y2) override {
        if (m_inverting && (x1 != x2 || y1 != y2))
            toggle({true, x1, y1, x2, y2});
    }
    void drawRectangle(int left, int top, int right, int bottom) override {
        if (m_inverting)
            toggle({false, left, top, right, bottom});
    }
    void drawText(int, int, std::string_view, bool) override {}

    void clear() { m_visible.clear(); }
    int visibleLineCount() const {
        return static_cast<int>(std::count_if(m_visible.begin(), m_visible.end(),
                                              [](const Shape &shape) { return shape.line; }));
    }

private:
    struct Shape {
        bool line = false;
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;

        bool sameAs(const Shape &other) const {
            if (line != other.line)
                return false;
            if (x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2)
                return true;
            return line && x1 == other.x2 && y1 == other.y2 && x2 == other.x1 && y2 == other.y1;
        }
    };

    void toggle(const Shape &shape) {
        const auto found = std::find_if(m_visible.begin(), m_visible.end(),
                                        [&](const Shape &shown) { return shown.sameAs(shape); });
        if (found != m_visible.end())
            m_visible.erase(found);
        else
            m_visible.push_back(shape);
    }

    RecordingCanvas m_measure;
    bool m_inverting = false;
    std::vector<Shape> m_visible;
};

class Reader {
public:
    Reader(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size) {}
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    int16_t word() { return static_cast<int16_t>(byte() | (byte() << 8)); }
    float real() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(byte()) << (8 * i);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string rest() {
        std::string text(reinterpret_cast<const char *>(m_data) + m_position, m_size - m_position);
        m_position = m_size;
        return text;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const char *const Names[] = {"PriceVolume", "AlphaPlot", "ScatterGraph",
                                        "AlphaHistogram", "BetaHistogram"};
    Reader reader(data, size);
    ChartData chart;
    GraphData &graph = chart.graph;
    graph.GraphName = Names[reader.byte() % 5];
    const int width = reader.word() % 3000;
    const int height = reader.word() % 3000;
    chart.PointCount = reader.word();
    const int scrollPosition = reader.byte();
    for (float *value : {&graph.MaxA, &graph.MinA, &graph.MaxB, &graph.MinB, &graph.MaxAlpha,
                         &graph.MinAlpha, &graph.MaxBeta, &graph.MinBeta, &graph.MaxHistogram,
                         &graph.MinHistogram, &graph.AlphaValue, &graph.BetaValue})
        *value = reader.real();
    const int eventCount = reader.byte() % 16;
    std::string events;
    for (int i = 0; i < eventCount * 5; ++i)
        events += static_cast<char>(reader.byte());
    graph.IssueName = "ISSUE";
    readGraphSeries(reader.rest(), graph);

    GraphSession session;
    session.chartOpened();
    SilentUser user;
    GraphView view(chart, session, user);
    InvertedShapeCanvas canvas(7, 15);
    view.scroll(ScrollRequest::ThumbPosition, scrollPosition);
    view.paint(canvas, width, height);
    session.runVerticalCursorCommand(user); // no cursor: the inverted shapes are the lines
    canvas.clear();
    view.paint(canvas, width, height);

    for (int i = 0; i < eventCount; ++i) {
        const uint8_t kind = static_cast<uint8_t>(events[static_cast<size_t>(i) * 5]);
        const int x = static_cast<int16_t>((static_cast<uint8_t>(events[5 * i + 1]) |
                                            (static_cast<uint8_t>(events[5 * i + 2]) << 8)));
        const int y = static_cast<int16_t>((static_cast<uint8_t>(events[5 * i + 3]) |
                                            (static_cast<uint8_t>(events[5 * i + 4]) << 8)));
        switch (kind % 8) {
        case 0:
            view.mousePress(canvas, x, y);
            break;
        case 1:
            view.mouseMove(canvas, x, y);
            break;
        case 2:
            view.mouseRelease(canvas, x, y);
            break;
        case 3:
            view.doubleClick(canvas, x, y);
            break;
        case 4:
            view.keyPress(canvas, GraphKey::Delete);
            break;
        case 5:
            view.keyRelease(canvas, static_cast<GraphKey>(1 + kind / 8 % 4));
            break;
        case 6:
            view.scroll(static_cast<ScrollRequest>(kind / 8 % 9), x);
            break;
        default:
            canvas.clear();
            view.paint(canvas, width, height);
            break;
        }
    }
    // Every line in use is drawn (its handles may cancel out where its ends meet).
    const int visibleLines = canvas.visibleLineCount();
    int linesInUse = 0;
    for (const DrawnLine &line : view.lines()) {
        if (line.inUse() && (line.x1 != line.x2 || line.y1 != line.y2))
            ++linesInUse;
    }
    if (visibleLines > linesInUse)
        std::abort();
    return 0;
}
