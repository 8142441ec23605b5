// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/DrawnLine.h"
#include "graphs/GraphLayout.h"
#include "graphs/GraphType.h"
#include "graphs/PlotGeometry.h"
#include "graphs/TimeAxis.h"

#include <array>
#include <cmath>
#include <string>

namespace winnow {

class GraphSession;
class UserInteraction;

// The scroll bar requests of a time-series graph.
enum class ScrollRequest {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbPosition, // the thumb was released at a position
    Leftmost,
    Rightmost,
    ThumbTrack, // the thumb is being dragged
    EndScroll
};

enum class GraphKey { Delete, Left, Right, Up, Down, Other };

// One chart's graph: its own copy of the graph data, its scroll state, the vertical cursor
// and up to ten drawn lines. A paint draws the whole graph on a canvas; the mouse and key
// handlers draw only the cursor, the lines and their handles, in inverting mode, on the
// canvas that shows the last paint, so drawing a shape again erases it.
class GraphView {
public:
    static constexpr int LineSlotCount = 10;
    static constexpr int InitialScrollPosition = 100;
    // The smallest graph area every chart lays out without clipping or overlapping text.
    static constexpr int MinimumWidth = 540;
    static constexpr int MinimumHeight = 300;

    // Copies the chart data. The new view becomes the active graph, and its first paint
    // starts without lines.
    GraphView(ChartData chart, GraphSession &session, UserInteraction &user);
    ~GraphView();
    GraphView(const GraphView &) = delete;
    GraphView &operator=(const GraphView &) = delete;

    const ChartData &chart() const { return m_chart; }
    // Whether a scatter graph shows Beta's standard error (see ChartData::showBetaError); the
    // next paint draws it.
    void setShowsBetaError(bool shows) { m_chart.showBetaError = shows; }
    // Shows other data of the same graph (another row's issue, as a chart that follows the
    // worksheet's selection does): the scroll goes back to its start, and the next paint
    // starts without lines and without the cursor.
    void replaceChart(ChartData chart);
    GraphType type() const { return m_type; }
    std::string title() const { return chartTitleOf(m_type); }

    // Draws the whole graph for a client area of width by height pixels, then the drawn
    // lines, moved so that they keep their place on the data. A pending reset clears the
    // lines first. A histogram with nothing to count says "Error-Plotting Histogram." after
    // its first paint.
    void paint(Canvas &canvas, int width, int height);

    void mouseMove(Canvas &canvas, int x, int y);
    void mousePress(Canvas &canvas, int x, int y);
    // Returns true when the release ends a zoom drag that changed the view, which must then be
    // painted again.
    bool mouseRelease(Canvas &canvas, int x, int y);
    void doubleClick(Canvas &canvas, int x, int y);
    void keyPress(Canvas &canvas, GraphKey key);
    void keyRelease(Canvas &canvas, GraphKey key);

    // Applies a scroll request (thumbPosition for ThumbPosition); returns true when the
    // position changed, and the whole view must be painted again.
    bool scroll(ScrollRequest request, int thumbPosition = 0);
    // The position in whole per cents, as the scroll bar shows it (a zoom to dragged dates can
    // leave it between two).
    int scrollPosition() const { return static_cast<int>(std::lround(m_scrollPosition)); }

    // Zoom of a time series (the wheel, or the keys): factor above 1 zooms in, below 1 out,
    // between 1 (every point) and MaximumZoom; the scroll bar pans. Returns true when the view
    // must be painted again. Other graphs do not zoom.
    static constexpr double MaximumZoom = 32.0;
    bool zoomBy(double factor);
    // Back to every point, scrolled to the newest.
    bool resetZoom();
    // Zooms to the points first to last (see TimeAxis::windowShowing), as a drag across the
    // time axis asks. Returns true when the view must be painted again.
    bool zoomToPoints(int first, int last);
    // Whether x, y lies on the time axis of the last paint: under the lowest panel of a time
    // series, between the plot's left and right edges. A press there starts a zoom drag
    // rather than a line.
    bool onTimeAxis(int x, int y) const;
    // Whether a drag across the time axis is under way, and where it started.
    bool zoomDragging() const { return m_zoomDragStart >= 0; }
    double zoom() const { return m_zoom; }
    // The pixels the time series is shifted to the left in the last paint.
    int scrollOffset() const { return m_axis.offset; }
    // The time axis of the last paint (of a time series).
    const TimeAxis &timeAxis() const { return m_axis; }

    const std::array<DrawnLine, LineSlotCount> &lines() const { return m_lines; }
    int selectedLine() const { return m_selectedLine; }
    bool dragging() const { return m_dragging; }
    // The x of the cursor line last drawn, or -1 when none is drawn since the last paint.
    int cursorPosition() const { return m_cursorShown ? m_cursorPosition : -1; }
    // The plot of the last paint.
    const PlotGeometry &geometry() const { return m_geometry; }
    const GraphLayout &layout() const { return m_layout; }

    // Draws the chart as a paint would, without changing the view, for saving a picture of it
    // at any size: the graph and the drawn lines, without the notice, the cursor and the
    // lines' handles, which only serve the screen.
    void render(Canvas &canvas, int width, int height) const;

    // Whether a paint found nothing to plot in a histogram (and said so).
    bool reportedNothingToPlot() const { return m_histogramMessageShown; }

    // The one-line notice at the top of every chart.
    static const char *noticeText();

private:
    enum class HandleSize { Small = 2, Large = 3 };

    struct Drawing {
        GraphLayout layout;
        PlotGeometry geometry;
        TimeAxis axis;
        bool histogramEmpty = false;
    };

    Drawing drawGraph(Canvas &canvas, int width, int height, bool withNotice) const;
    void clearLines();
    // A line moved from where the last paint put it to the plot of the current one.
    DrawnLine placedLine(const DrawnLine &line, const PlotGeometry &current) const;
    void drawLines(Canvas &canvas) const;
    void drawCursor(Canvas &canvas, int x) const;
    // In inverting mode: the band of the time axis between the drag's start and x.
    void drawZoomBand(Canvas &canvas, int x) const;
    void writeReadOut(Canvas &canvas, int x) const;
    static void drawLine(Canvas &canvas, const DrawnLine &line);
    static void drawHandles(Canvas &canvas, const DrawnLine &line, HandleSize size);
    // In inverting mode: the selected line with its large handles, drawn or erased.
    static void drawSelectedLine(Canvas &canvas, const DrawnLine &line);
    // In inverting mode: the large handles of a line that loses the selection become small.
    static void shrinkHandles(Canvas &canvas, const DrawnLine &line);
    int firstFreeSlot() const;

    ChartData m_chart;
    GraphType m_type;
    GraphSession &m_session;
    UserInteraction &m_user;

    double m_scrollPosition = InitialScrollPosition;
    double m_zoom = 1.0;

    std::array<DrawnLine, LineSlotCount> m_lines;
    int m_selectedLine = -1;
    bool m_dragging = false;
    bool m_cursorShown = false;
    int m_cursorPosition = -1;
    int m_zoomDragStart = -1; // x of the press that began a drag across the time axis
    int m_zoomDragEnd = -1;

    bool m_painted = false;
    GraphLayout m_layout;
    PlotGeometry m_geometry;
    TimeAxis m_axis;
    PlotGeometry m_savedGeometry; // where the lines were last placed
    bool m_histogramMessageShown = false;
};

} // namespace winnow
