// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PriceVolumeChart.h"

#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/PanelScale.h"

#include <algorithm>
#include <string>
#include <vector>

namespace winnow {

namespace {

// Lays out and paints a price panel over a volume panel. The two value scales are measured first,
// because their labels fix the right edge, and the time axis and every point's x follow from that
// edge. The points are then turned into pixels once and kept, so bars, line, markers and ticks
// share their positions. Painting runs from back to front: grid, bars, price line, markers, ticks,
// frames and texts. The returned geometry and axis let a caller draw over the chart in the same
// coordinates.
struct PricePoint {
    int x = 0;
    int closeY = 0;
    int volumeY = 0;
};

} // namespace

// Gives three quarters of the free height to the price panel. With plotTop 40, the volume line at
// 450, a gap of 10 and a pad of 5, the area is 400: the price line is at 340 and prices map over
// 290 from 45, volumes over 95 from 355.
PriceVolumePanels PriceVolumePanels::compute(const GraphLayout &layout) {
    const int top = layout.plotTop;
    const int pad = layout.panelPad();
    const int volumeLine = layout.height - layout.axisBand();
    // A layout too low for both panels gives an area of 0, not a negative one that would put the
    // price line above the plot's top.
    const int area = std::max(0, volumeLine - top - layout.panelGap());

    PriceVolumePanels panels;
    panels.priceLine = top + 3 * area / 4;
    panels.priceTop = top + pad;
    panels.priceHeight = std::max(1, panels.priceLine - pad - panels.priceTop);
    panels.volumeFrame = panels.priceLine + layout.panelGap();
    panels.volumeTop = panels.volumeFrame + pad;
    // Keeps the volume height at 1 or more, even if the line then falls below its place in the
    // layout.
    panels.volumeLine = std::max(volumeLine, panels.volumeTop + 1);
    panels.volumeHeight = panels.volumeLine - panels.volumeTop;
    return panels;
}

TimeSeriesDrawing drawPriceVolumeChart(Canvas &canvas, const GraphLayout &layout,
                                       const ChartData &chart, double scrollPosition, double zoom) {
    const GraphData &graph = chart.graph;
    const PriceVolumePanels panels = PriceVolumePanels::compute(layout);
    const int yp1 = panels.priceLine;
    const int yv1 = panels.volumeLine;

    // Closes that are all 10 get the bounds 12 to 10, so their line runs along the bottom of the
    // mapping height.
    const PanelBounds price = PanelBounds::widened(graph.MaxA, graph.MinA, 2.0f);
    const PanelBounds volume = PanelBounds::widened(graph.MaxB, graph.MinB, 2.0f);
    const std::vector<ScaleTick> priceScale =
        panelScale(canvas, price, panels.priceTop, panels.priceHeight, 4);
    const std::vector<ScaleTick> volumeScale =
        panelScale(canvas, volume, panels.volumeTop, panels.volumeHeight, 0);
    // Both panels share one right edge, so the margin is taken from the wider of the two scales.
    const int xr = layout.width - scaleMargin(canvas, {priceScale, volumeScale});
    const TimeAxis axis =
        TimeAxis::compute(TimeSeriesLeft, xr, chart.PointCount, scrollPosition, zoom);

    std::vector<PricePoint> points;
    std::vector<int> xs;
    std::vector<std::string> dates;
    const std::vector<PriceVolumePoint> &series = graph.priceVolumePoints;
    const auto pointsDrawn = static_cast<int>(drawnCount(series, chart.PointCount));
    // Declared outside the loop because the ticks after the last drawn point start from where it
    // stopped. With nothing drawn, ticksAfter gets -1.
    int point = 0;
    for (; point < pointsDrawn; ++point) {
        const int x = axis.xOf(point);
        if (x >= xr)
            break;
        const PriceVolumePoint &record = series[static_cast<std::size_t>(point)];
        const float volumeValue = drawnValue(record.volume);
        PricePoint drawn;
        drawn.x = x;
        drawn.closeY = price.yOf(drawnValue(record.close), panels.priceTop, panels.priceHeight);
        drawn.volumeY = volume.yOf(volumeValue, panels.volumeTop, panels.volumeHeight);
        // A real volume always shows, however small against the largest.
        if (drawn.volumeY > yv1 - 2 && volumeValue > 1.0f)
            drawn.volumeY = yv1 - 2;
        // The three lists grow together, so one index means the same point in each;
        // placeDateLabels takes the positions and the texts as a pair.
        points.push_back(drawn);
        xs.push_back(x);
        dates.push_back(chartDateText(canvas, record.date));
    }
    const std::vector<DateLabel> labels = placeDateLabels(canvas, xs, dates, xr);

    // The light grid of the price panel, under everything else.
    drawScaleGrid(canvas, 0, xr, priceScale);
    canvas.setPen(CanvasPen::Grid);
    for (const DateLabel &label : labels)
        canvas.drawLine(label.x, layout.plotTop, label.x, yp1);

    // A bar takes up to about six tenths of the step: a step of 12 gives a half width of 3. The
    // least half width of 1 keeps bars visible when points are crowded.
    const int barHalf = std::max(1, toPixel(axis.pointStep * 0.3));
    canvas.setPen(CanvasPen::Volume);
    canvas.setBrush(CanvasBrush::Volume);
    for (const PricePoint &drawn : points)
        canvas.drawRectangle(drawn.x - barHalf, drawn.volumeY, drawn.x + barHalf, yv1);

    canvas.setPen(CanvasPen::Price);
    // Starts at the second point, since each segment needs the one before it. A single point gets
    // no line and shows only as the marker drawn next.
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.drawLine(points[i - 1].x, points[i - 1].closeY, points[i].x, points[i].closeY);
    canvas.setBrush(CanvasBrush::Point);
    for (const PricePoint &drawn : points)
        canvas.drawRectangle(drawn.x - 1, drawn.closeY - 1, drawn.x + 1, drawn.closeY + 1);
    canvas.setBrush(CanvasBrush::White);

    // Short ticks under both panels at every point, and on to the right edge after the last;
    // long ones at the dated points.
    canvas.setPen(CanvasPen::Grey1);
    for (const PricePoint &drawn : points) {
        canvas.drawLine(drawn.x, yp1 + 1, drawn.x, yp1 + 3);
        canvas.drawLine(drawn.x, yv1 + 1, drawn.x, yv1 + 3);
    }
    for (int x : axis.ticksAfter(point - 1)) {
        canvas.drawLine(x, yp1 + 1, x, yp1 + 3);
        canvas.drawLine(x, yv1 + 1, x, yv1 + 3);
    }
    canvas.setPen(CanvasPen::Grey2);
    for (const DateLabel &label : labels) {
        canvas.drawLine(label.x, yp1 + 1, label.x, yp1 + 4);
        canvas.drawLine(label.x, yv1 + 1, label.x, yv1 + 4);
    }

    // Drawn after the bars and grid, so the panel lines stay unbroken where those meet them.
    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(xr, layout.plotTop, xr, yp1);
    canvas.drawLine(xr, yp1, 0, yp1);
    canvas.drawLine(xr, panels.volumeFrame, xr, yv1);
    canvas.drawLine(xr, yv1, 0, yv1);
    canvas.setPen(CanvasPen::Black1);

    drawRightScale(canvas, xr, priceScale);
    drawRightScale(canvas, xr, volumeScale);
    canvas.drawText(1, layout.headerLine(1),
                    fittedText(canvas, "Issue File=" + std::string(nameText(graph.IssueName)),
                               layout.width - 2));
    canvas.drawText(1, yp1 + GraphLayout::bandTextOffset(), "Volume");
    for (const DateLabel &label : labels)
        canvas.drawText(label.left, yv1 + 6, label.text);

    TimeSeriesDrawing drawing;
    drawing.axis = axis;
    PlotGeometry &geometry = drawing.geometry;
    geometry.upperLine = yp1;
    // The third line keeps its default of -1, which makes lowestLine return this one.
    geometry.secondLine = yv1;
    // The mapping range of the price panel, not its frame, so a height can be turned back into a
    // price with the numbers yOf used.
    geometry.plotTop = panels.priceTop;
    geometry.plotHeight = panels.priceHeight;
    geometry.horizontalOrigin = axis.offset;
    geometry.rightEdge = xr;
    return drawing;
}

} // namespace winnow
