// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphView.h"

#include "app/UserInteraction.h"
#include "engine/NumberText.h"
#include "graphs/AlphaBetaPlot.h"
#include "graphs/ChartText.h"
#include "graphs/GraphSession.h"
#include "graphs/HistogramChart.h"
#include "graphs/PriceVolumeChart.h"
#include "graphs/ScatterGraph.h"
#include "graphs/TimeAxis.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace winnow {

namespace {

// The point of a series at an index, or nullptr when the series is shorter.
template <typename Point> const Point *pointAt(const std::vector<Point> &series, int point) {
    // The chart's point count is kept apart from the series, so an index within the count can
    // still lie past the series' end. Callers have to test for nullptr.
    if (point < 0 || point >= static_cast<int>(series.size()))
        return nullptr;
    return &series[static_cast<std::size_t>(point)];
}

// A price, return, alpha or beta as the series writes it.
std::string priceText(float value) {
    return formatFixed(value, SeriesDecimals);
}

// A volume as the series writes it, without the blanks that pad it.
std::string wholeText(float value) {
    return formatFixed(value, 0);
}

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

} // namespace

// The type is read from m_chart, not from the parameter, which has been moved from by then;
// m_chart must therefore stay declared before m_type. The session keeps this view's address from
// here until the destructor takes it back.
GraphView::GraphView(ChartData chart, GraphSession &session, UserInteraction &user)
    : m_chart(std::move(chart))
    , m_type(graphTypeOf(m_chart.graph.GraphName))
    , m_session(session)
    , m_user(user) {
    m_session.requestReset(this);
    m_session.setActiveGraph(this);
}

// The old chart's lines are not cleared here but by the requested reset, at the start of the next
// paint. Until that paint m_painted is false, which keeps mouse moves and time axis hits from
// using the old chart's geometry.
void GraphView::replaceChart(ChartData chart) {
    m_chart = std::move(chart);
    m_type = graphTypeOf(m_chart.graph.GraphName);
    m_scrollPosition = InitialScrollPosition;
    m_zoom = 1.0;
    m_cursorShown = false;
    m_cursorPosition = -1;
    m_dragging = false;
    m_painted = false;
    m_histogramMessageShown = false;
    m_session.requestReset(this);
}

GraphView::~GraphView() {
    m_session.forgetView(this);
}

const char *GraphView::noticeText() {
    return "Drag to draw a line, Delete removes the selected one";
}

// Changes no member, so that render can draw to another canvas without disturbing what the screen
// shows. What the drawing found out is returned, and paint alone stores it.
GraphView::Drawing GraphView::drawGraph(Canvas &canvas, int width, int height,
                                        bool withNotice) const {
    Drawing drawing;
    canvas.setInverting(false);
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    // The text size is measured on the canvas being drawn to, so the layout follows that canvas's
    // font.
    drawing.layout = GraphLayout::compute(m_type, width, height, canvas.textSize("0"));
    const GraphLayout &layout = drawing.layout;
    if (withNotice) {
        // The text starts at x 2 and may be width - 4 wide, which leaves 2 pixels free on each
        // side.
        canvas.drawText(2, 0, fittedText(canvas, noticeText(), width - 4));
        canvas.setPen(CanvasPen::Grid);
        canvas.drawLine(0, layout.characterHeight, width, layout.characterHeight);
        canvas.setPen(CanvasPen::Black1);
    }

    switch (m_type) {
    case GraphType::PriceVolume:
    case GraphType::AlphaBetaPlot: {
        const TimeSeriesDrawing series =
            m_type == GraphType::PriceVolume
                ? drawPriceVolumeChart(canvas, layout, m_chart, m_scrollPosition, m_zoom)
                : drawAlphaBetaPlot(canvas, layout, m_chart, m_scrollPosition, m_zoom);
        drawing.geometry = series.geometry;
        drawing.axis = series.axis;
        break;
    }
    case GraphType::ScatterGraph:
        drawing.geometry = drawScatterGraph(canvas, layout, m_chart);
        break;
    case GraphType::AlphaHistogram:
    case GraphType::BetaHistogram: {
        const HistogramDrawing histogram = drawHistogram(canvas, layout, m_chart, m_type);
        drawing.geometry = histogram.geometry;
        drawing.histogramEmpty = !histogram.hasValues;
        break;
    }
    }
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    return drawing;
}

void GraphView::paint(Canvas &canvas, int width, int height) {
    // The reset comes first, so that cleared lines are neither moved to the new plot nor drawn.
    if (m_session.takeResetRequest(this))
        clearLines();
    // The repaint wipes out the cursor line. If it still counted as shown, the next mouse move
    // would try to erase it by inverting and would draw it instead.
    m_cursorShown = false;
    m_cursorPosition = -1;

    const Drawing drawing = drawGraph(canvas, width, height, true);
    m_layout = drawing.layout;
    m_geometry = drawing.geometry;
    m_axis = drawing.axis;

    // The lines keep their place on the data: moved from the last paint's plot to this one.
    for (DrawnLine &line : m_lines) {
        // placedLine measures against m_savedGeometry, which must still be the last paint's here.
        // That is why it is updated only after this loop.
        if (line.inUse())
            line = placedLine(line, m_geometry);
    }
    drawLines(canvas);
    m_savedGeometry = m_geometry;
    m_painted = true;

    if (drawing.histogramEmpty && !m_histogramMessageShown) {
        // The flag is set before the message is shown, so that a repaint while the message is open
        // does not bring up a second one.
        m_histogramMessageShown = true;
        m_user.showMessage("Error-Plotting Histogram.");
    }
}

void GraphView::render(Canvas &canvas, int width, int height) const {
    const Drawing drawing = drawGraph(canvas, width, height, false);
    // The lines as the screen shows them over the white chart, without the handles that
    // only serve to grab them.
    canvas.setPen(CanvasPen::Black1);
    for (const DrawnLine &shown : m_lines) {
        // A moved copy is drawn and the stored line stays as it is, since its coordinates belong
        // to the screen's plot.
        if (shown.inUse())
            drawLine(canvas, placedLine(shown, drawing.geometry));
    }
}

void GraphView::clearLines() {
    for (DrawnLine &line : m_lines)
        line.clear();
    m_selectedLine = -1;
    m_dragging = false;
}

// Moves a line from the last painted plot to the current one: x by the change of the horizontal
// origin, y in proportion to the plot height. With a saved top of 50 and height of 200, y 150 lies
// at ratio 0.5; in a plot with top 40 and height 300 it becomes 190.4, drawn at 190.
DrawnLine GraphView::placedLine(const DrawnLine &line, const PlotGeometry &current) const {
    const PlotGeometry &saved = m_savedGeometry;
    const int shift = saved.horizontalOrigin - current.horizontalOrigin;
    auto remap = [&](int y) {
        // Without a height there is no ratio to take, so y just keeps its distance from the plot's
        // top; this also avoids a division by zero.
        if (saved.plotHeight <= 0)
            return y - saved.plotTop + current.plotTop;
        const double ratio = static_cast<double>(y - saved.plotTop) / saved.plotHeight;
        // toPixel cuts off the fraction. The added 0.4 keeps a result such as 189.9999 from ending
        // up one pixel too high.
        return toPixel(ratio * current.plotHeight + current.plotTop + 0.4);
    };
    return DrawnLine::between(line.x1 + shift, remap(line.y1), line.x2 + shift, remap(line.y2));
}

// Drawing is inverted, so the same shape drawn a second time disappears. The mouse and key methods
// build on this: to erase a line they must repeat exactly what is on the canvas, with the same
// coordinates and handle size.
void GraphView::drawLines(Canvas &canvas) const {
    canvas.setInverting(true);
    for (int slot = 0; slot < LineSlotCount; ++slot) {
        const DrawnLine &line = m_lines[static_cast<std::size_t>(slot)];
        if (!line.inUse())
            continue;
        drawLine(canvas, line);
        drawHandles(canvas, line, slot == m_selectedLine ? HandleSize::Large : HandleSize::Small);
    }
    canvas.setInverting(false);
}

void GraphView::drawLine(Canvas &canvas, const DrawnLine &line) {
    canvas.drawLine(line.x1, line.y1, line.x2, line.y2);
}

void GraphView::drawHandles(Canvas &canvas, const DrawnLine &line, HandleSize size) {
    // The enumerator's value is half the handle's side in pixels, so each handle is centred on its
    // end of the line.
    const int half = static_cast<int>(size);
    canvas.drawRectangle(line.x1 - half, line.y1 - half, line.x1 + half, line.y1 + half);
    canvas.drawRectangle(line.x2 - half, line.y2 - half, line.x2 + half, line.y2 + half);
}

void GraphView::drawSelectedLine(Canvas &canvas, const DrawnLine &line) {
    drawLine(canvas, line);
    drawHandles(canvas, line, HandleSize::Large);
}

// The first call erases the large handles and the second draws the small ones. The canvas must be
// inverting and the line must have its large handles on it, or the first call would draw them.
void GraphView::shrinkHandles(Canvas &canvas, const DrawnLine &line) {
    drawHandles(canvas, line, HandleSize::Large);
    drawHandles(canvas, line, HandleSize::Small);
}

// Draws one piece per panel and leaves out the bands between them, so the read-outs written there
// are not inverted. The canvas must be inverting already; a second call with the same x and
// geometry erases the cursor.
void GraphView::drawCursor(Canvas &canvas, int x) const {
    const int upper = m_geometry.upperLine;
    const int gap = m_layout.panelGap();
    canvas.drawLine(x, m_layout.plotTop, x, upper);
    if (!isTimeSeries(m_type))
        return;
    canvas.drawLine(x, upper + gap, x, m_geometry.secondLine);
    if (m_type == GraphType::AlphaBetaPlot)
        canvas.drawLine(x, m_geometry.secondLine + gap, x, m_geometry.thirdLine);
}

void GraphView::writeReadOut(Canvas &canvas, int x) const {
    // The count has to be at least 1 for the clamp below, whose upper bound would otherwise be
    // smaller than its lower one.
    if (!isTimeSeries(m_type) || m_chart.PointCount < 1)
        return;
    // A position left or right of the data reads the first or last point: with 150 points the
    // index stays within 0 to 149.
    const int point = std::clamp(m_axis.pointAt(x), 0, m_chart.PointCount - 1);
    const int header = m_layout.headerLine(1);
    const int band = GraphLayout::bandTextOffset();
    const GraphData &graph = m_chart.graph;

    // A read-out that would not fit shortens the file name it begins with.
    const auto fitted = [&](std::string_view label, std::string_view name,
                            const std::string &rest) {
        // The name gets what the label and the rest leave over. In a layout 400 wide, with 300
        // pixels for those two, that is 98 pixels; a negative remainder counts as 0.
        const int room = m_layout.width - 2 - canvas.textSize(joined({label, rest})).width;
        return joined({label, fittedText(canvas, nameText(name), std::max(room, 0)), rest});
    };
    if (m_type == GraphType::PriceVolume) {
        const PriceVolumePoint *record = pointAt(graph.priceVolumePoints, point);
        if (!record)
            return;
        const std::string date = chartDateText(canvas, record->date);
        canvas.drawText(
            1, header,
            fitted("Issue File=", graph.IssueName,
                   joined({" Date=", date, " Close=", priceText(record->close), "   "})),
            true);
        canvas.drawText(1, m_geometry.upperLine + band,
                        joined({"Date=", date, " Volume=", wholeText(record->volume), "   "}),
                        true);
        return;
    }

    const AlphaBetaPoint *step = pointAt(graph.alphaBetaPoints, point);
    if (!step)
        return;
    const std::string indexDate = chartDateText(canvas, step->indexDate);
    const std::string issueDate = chartDateText(canvas, step->issueDate);
    canvas.drawText(1, header,
                    fitted("Issue File=", graph.IssueName,
                           joined({", at ", issueDate, "=", priceText(step->issueClose), "   "})),
                    true);
    canvas.drawText(1, m_geometry.upperLine + band,
                    fitted("Index File=", graph.IndexName,
                           joined({",at ", indexDate, "=", priceText(step->indexClose), "   "})),
                    true);
    canvas.drawText(1, m_geometry.secondLine + band,
                    joined({"Alpha at ", issueDate, "=", priceText(step->alpha), ", Beta at ",
                            issueDate, "=", priceText(step->beta), "    "}),
                    true);
}

// Gives -1 when every slot is taken; the callers then add no line.
int GraphView::firstFreeSlot() const {
    for (int slot = 0; slot < LineSlotCount; ++slot) {
        if (!m_lines[static_cast<std::size_t>(slot)].inUse())
            return slot;
    }
    return -1;
}

// Does nothing before the first paint, as the axis and the panel positions come from it. Each
// moving shape is erased at its old place before its new place is stored, because the old
// coordinates are needed to erase it.
void GraphView::mouseMove(Canvas &canvas, int x, int y) {
    if (!m_painted)
        return;
    canvas.setInverting(true);
    if (zoomDragging()) {
        // The axis ends before rightEdge, so its last pixel is rightEdge - 1. The clamp lets the
        // drag go on outside the axis while the band stays on it.
        const int end = std::clamp(x, m_axis.left, m_axis.rightEdge - 1);
        if (end != m_zoomDragEnd) {
            drawZoomBand(canvas, m_zoomDragEnd);
            m_zoomDragEnd = end;
            drawZoomBand(canvas, m_zoomDragEnd);
        }
    }
    if (m_session.lineDrawingMode() && m_dragging && m_selectedLine >= 0) {
        DrawnLine &line = m_lines[static_cast<std::size_t>(m_selectedLine)];
        // A move that leaves the end where it is would only erase and redraw the line, so it is
        // skipped.
        if (line.x2 != x || line.y2 != y) {
            drawLine(canvas, line);
            line.x2 = x;
            line.y2 = y;
            drawLine(canvas, line);
        }
    }
    if (m_session.verticalCursorMode()) {
        if (m_cursorShown)
            drawCursor(canvas, m_cursorPosition);
        drawCursor(canvas, x);
        m_cursorShown = true;
        m_cursorPosition = x;
    }
    // Inverting ends before the read-out is written, so that its text appears in normal colours.
    canvas.setInverting(false);
    writeReadOut(canvas, x);
}

void GraphView::mousePress(Canvas &canvas, int x, int y) {
    // A press makes this the active graph before anything else, so it does so in every mode and
    // wherever the press falls.
    m_session.setActiveGraph(this);
    canvas.setInverting(true);
    if (m_selectedLine >= 0) {
        shrinkHandles(canvas, m_lines[static_cast<std::size_t>(m_selectedLine)]);
    }
    if (onTimeAxis(x, y)) {
        // The time axis takes a drag as the dates to zoom to, whatever the line mode.
        m_selectedLine = -1;
        m_zoomDragStart = x;
        // Start and end are equal at first, so the band begins as a narrow mark at the pressed
        // position.
        m_zoomDragEnd = x;
        drawZoomBand(canvas, m_zoomDragEnd);
        canvas.setInverting(false);
        return;
    }
    if (!m_session.lineDrawingMode()) {
        canvas.setInverting(false);
        return;
    }
    m_selectedLine = -1;

    int grabbed = -1;
    if (!m_dragging) {
        m_dragging = true;
        // An end is hit when the press lies at most 2 pixels from it in both directions.
        auto near = [&](int px, int py) { return std::abs(px - x) < 3 && std::abs(py - y) < 3; };
        // The moving ends of all lines are tried before any start. Where one line's end meets
        // another's start, the end is taken; among several ends at one place, the lowest slot
        // wins.
        for (int slot = 0; slot < LineSlotCount && grabbed < 0; ++slot) {
            const DrawnLine &line = m_lines[static_cast<std::size_t>(slot)];
            if (line.inUse() && near(line.x2, line.y2))
                grabbed = slot;
        }
        for (int slot = 0; slot < LineSlotCount && grabbed < 0; ++slot) {
            DrawnLine &line = m_lines[static_cast<std::size_t>(slot)];
            if (line.inUse() && near(line.x1, line.y1)) {
                // The grabbed start becomes the moving end.
                std::swap(line.x1, line.x2);
                std::swap(line.y1, line.y2);
                grabbed = slot;
            }
        }
        if (grabbed >= 0) {
            m_selectedLine = grabbed;
            // Erases the small handles the line had. It is dragged without handles, and
            // mouseRelease draws the large ones.
            drawHandles(canvas, m_lines[static_cast<std::size_t>(grabbed)], HandleSize::Small);
        }
    }
    if (grabbed < 0) {
        const int slot = firstFreeSlot();
        // When all slots are in use no line is selected, so the following moves and the release
        // leave the lines alone.
        if (slot >= 0) {
            m_selectedLine = slot;
            m_lines[static_cast<std::size_t>(slot)] = DrawnLine::between(x, y, x, y);
        }
    }
    canvas.setInverting(false);
}

// Returns true only when a drag on the time axis changed the zoom or the scroll position; a line
// is finished on the canvas itself and gives false.
bool GraphView::mouseRelease(Canvas &canvas, int x, int y) {
    if (zoomDragging()) {
        canvas.setInverting(true);
        // Erases the band, and has to come before m_zoomDragStart is reset, since drawZoomBand
        // reads the start from there.
        drawZoomBand(canvas, m_zoomDragEnd);
        canvas.setInverting(false);
        const int start = m_zoomDragStart;
        const int end = std::clamp(x, m_axis.left, m_axis.rightEdge - 1);
        m_zoomDragStart = -1;
        m_zoomDragEnd = -1;
        // A click, or a drag as short as one that leaves no line, zooms nothing.
        if (std::abs(end - start) <= 5)
            return false;
        // The smaller x comes first, so a drag from 300 back to 120 zooms to the same dates as one
        // from 120 to 300.
        return zoomToPoints(m_axis.pointAt(std::min(start, end)),
                            m_axis.pointAt(std::max(start, end)));
    }
    if (m_session.lineDrawingMode() && m_selectedLine >= 0) {
        DrawnLine &line = m_lines[static_cast<std::size_t>(m_selectedLine)];
        canvas.setInverting(true);
        // More than 5 pixels in either direction keeps the line. From a start at (100, 100), a
        // release at (106, 100) keeps it and one at (105, 105) removes it.
        if (std::abs(x - line.x1) > 5 || std::abs(y - line.y1) > 5) {
            drawHandles(canvas, line, HandleSize::Large);
        } else {
            // The line is erased at its stored end, where the last move drew it, and not at the
            // release position. This must happen before clear overwrites its start x.
            drawLine(canvas, line);
            line.clear();
            m_selectedLine = -1;
        }
        canvas.setInverting(false);
    }
    m_dragging = false;
    return false;
}

void GraphView::doubleClick(Canvas &canvas, int x, int /*y*/) {
    if (!m_session.lineDrawingMode() || !m_painted)
        return;
    canvas.setInverting(true);
    if (m_selectedLine >= 0) {
        shrinkHandles(canvas, m_lines[static_cast<std::size_t>(m_selectedLine)]);
        m_selectedLine = -1;
    }
    const int slot = firstFreeSlot();
    if (slot >= 0) {
        DrawnLine &line = m_lines[static_cast<std::size_t>(slot)];
        // The line spans all panels from top to bottom. It stands one pixel right of the pointer,
        // because an inverted cursor line at the same x would cancel it out.
        line = DrawnLine::between(x + 1, m_layout.plotTop, x + 1, m_geometry.lowestLine());
        drawLine(canvas, line);
        // Only the line is drawn here. Being selected, it gets its large handles from the next
        // mouseRelease that keeps it.
        m_selectedLine = slot;
    }
    canvas.setInverting(false);
}

void GraphView::keyPress(Canvas &canvas, GraphKey key) {
    if (key != GraphKey::Delete || m_selectedLine < 0)
        return;
    m_user.beep();
    DrawnLine &line = m_lines[static_cast<std::size_t>(m_selectedLine)];
    canvas.setInverting(true);
    // The selected line is erased together with its large handles while its coordinates are still
    // there; clear then frees the slot for a new line.
    drawSelectedLine(canvas, line);
    canvas.setInverting(false);
    line.clear();
    m_selectedLine = -1;
}

// An arrow key moves the selected line by one pixel per release. Both ends get the same step, so
// length and slope stay; y grows downwards, hence -1 for Up.
void GraphView::keyRelease(Canvas &canvas, GraphKey key) {
    int dx = 0;
    int dy = 0;
    switch (key) {
    case GraphKey::Left:
        dx = -1;
        break;
    case GraphKey::Right:
        dx = 1;
        break;
    case GraphKey::Up:
        dy = -1;
        break;
    case GraphKey::Down:
        dy = 1;
        break;
    case GraphKey::Delete:
    case GraphKey::Other:
        return;
    }
    if (m_selectedLine < 0)
        return;
    m_user.beep();
    DrawnLine &line = m_lines[static_cast<std::size_t>(m_selectedLine)];
    canvas.setInverting(true);
    // Erases the line at its old place. The same call after the shift draws it at the new one.
    drawSelectedLine(canvas, line);
    line.x1 += dx;
    line.x2 += dx;
    line.y1 += dy;
    line.y2 += dy;
    drawSelectedLine(canvas, line);
    canvas.setInverting(false);
}

bool GraphView::zoomBy(double factor) {
    if (!isTimeSeries(m_type) || factor <= 0.0)
        return false;
    // The zoom never goes below 1. At zoom 1, a factor of 0.5 is clamped back to 1, which equals
    // the current value, and the method returns false.
    const double zoom = std::clamp(m_zoom * factor, 1.0, MaximumZoom);
    if (zoom == m_zoom)
        return false;
    m_zoom = zoom;
    return true;
}

bool GraphView::resetZoom() {
    if (m_zoom == 1.0 && m_scrollPosition == InitialScrollPosition)
        return false;
    m_zoom = 1.0;
    m_scrollPosition = InitialScrollPosition;
    return true;
}

bool GraphView::zoomToPoints(int first, int last) {
    if (!isTimeSeries(m_type) || !m_painted)
        return false;
    // The axis bounds are those of the last paint, which is why an unpainted view is turned away
    // above.
    const TimeAxis::Window window = TimeAxis::windowShowing(
        m_axis.left, m_axis.rightEdge, m_chart.PointCount, first, last, MaximumZoom);
    if (window.zoom == m_zoom && window.scrollPosition == m_scrollPosition)
        return false;
    m_zoom = window.zoom;
    m_scrollPosition = window.scrollPosition;
    return true;
}

bool GraphView::onTimeAxis(int x, int y) const {
    if (!isTimeSeries(m_type) || !m_painted)
        return false;
    // The hit area reaches from just under the lowest panel to the bottom of the window. The left
    // edge belongs to it and the right edge does not, in line with the clamps on the drag.
    return y > m_geometry.lowestLine() && y < m_layout.height && x >= m_axis.left &&
           x < m_axis.rightEdge;
}

// Covers the span from the drag's start to x in either direction. A start of 200 and an x of 150
// give 150 to 201; the added 1 keeps the band from having no width. While the canvas inverts, a
// second call with the same x removes the band.
void GraphView::drawZoomBand(Canvas &canvas, int x) const {
    const int top = m_geometry.lowestLine() + 1;
    const int bottom = std::min(m_layout.height, top + m_layout.axisBand());
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    canvas.drawRectangle(std::min(m_zoomDragStart, x), top, std::max(m_zoomDragStart, x) + 1,
                         bottom);
}

bool GraphView::scroll(ScrollRequest request, int thumbPosition) {
    double position = m_scrollPosition;
    switch (request) {
    case ScrollRequest::LineLeft:
        position -= 4;
        break;
    case ScrollRequest::LineRight:
        position += 4;
        break;
    case ScrollRequest::PageLeft:
        position -= 8;
        break;
    case ScrollRequest::PageRight:
        position += 8;
        break;
    case ScrollRequest::ThumbPosition:
        position = thumbPosition;
        break;
    case ScrollRequest::Leftmost:
        position = 0;
        break;
    case ScrollRequest::Rightmost:
        position = 100;
        break;
    // Tracking the thumb changes nothing, so the chart scrolls when the thumb's final position
    // arrives and not during the drag.
    case ScrollRequest::ThumbTrack:
    case ScrollRequest::EndScroll:
        break;
    }
    // The position stays within 0 to 100. From 98 a step right gives 102, kept at 100; a further
    // step changes nothing and returns false.
    position = std::clamp(position, 0.0, 100.0);
    if (position == m_scrollPosition)
        return false;
    m_scrollPosition = position;
    return true;
}

} // namespace winnow
