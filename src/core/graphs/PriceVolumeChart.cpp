#include "graphs/PriceVolumeChart.h"

#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/PanelScale.h"
#include "graphs/SeriesTokenizer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace winnow {

namespace {

struct PricePoint {
    int X = 0;
    int CloseY = 0;
    int VolumeY = 0;
};

} // namespace

PriceVolumePanels PriceVolumePanels::compute(const GraphLayout &layout) {
    const int top = layout.PlotTop;
    const int pad = layout.panelPad();
    const int volumeLine = layout.Height - layout.axisBand();
    const int area = std::max(0, volumeLine - top - layout.panelGap());

    PriceVolumePanels panels;
    panels.PriceLine = top + 3 * area / 4;
    panels.PriceTop = top + pad;
    panels.PriceHeight = std::max(1, panels.PriceLine - pad - panels.PriceTop);
    panels.VolumeFrame = panels.PriceLine + layout.panelGap();
    panels.VolumeTop = panels.VolumeFrame + pad;
    panels.VolumeLine = std::max(volumeLine, panels.VolumeTop + 1);
    panels.VolumeHeight = panels.VolumeLine - panels.VolumeTop;
    return panels;
}

TimeSeriesDrawing drawPriceVolumeChart(Canvas &canvas, const GraphLayout &layout,
                                       const ChartData &chart, int scrollPosition) {
    const GraphData &graph = chart.Graph;
    const PriceVolumePanels panels = PriceVolumePanels::compute(layout);
    const int yp1 = panels.PriceLine;
    const int yv1 = panels.VolumeLine;

    const PanelBounds price = PanelBounds::widened(graph.MaxA, graph.MinA, 2.0f);
    const PanelBounds volume = PanelBounds::widened(graph.MaxB, graph.MinB, 2.0f);
    const std::vector<ScaleTick> priceScale =
        panelScale(canvas, price, panels.PriceTop, panels.PriceHeight, 4);
    const std::vector<ScaleTick> volumeScale =
        panelScale(canvas, volume, panels.VolumeTop, panels.VolumeHeight, 0);
    const int xr = layout.Width - scaleMargin(canvas, {priceScale, volumeScale});
    const TimeAxis axis = TimeAxis::compute(TimeSeriesLeft, xr, chart.PointCount, scrollPosition);

    std::vector<PricePoint> points;
    std::vector<int> xs;
    std::vector<std::string> dates;
    SeriesTokenizer tokens(graph.GraphSeries);
    int point = 0;
    for (; point < chart.PointCount; ++point) {
        const int x = axis.xOf(point);
        if (x >= xr)
            break;
        auto date = tokens.next();
        auto close = tokens.next();
        auto volumeToken = tokens.next();
        if (!date || !close || !volumeToken)
            break;
        const float volumeValue = tokenValue(*volumeToken);
        PricePoint drawn;
        drawn.X = x;
        drawn.CloseY = price.yOf(tokenValue(*close), panels.PriceTop, panels.PriceHeight);
        drawn.VolumeY = volume.yOf(volumeValue, panels.VolumeTop, panels.VolumeHeight);
        // A real volume always shows, however small against the largest.
        if (drawn.VolumeY > yv1 - 2 && volumeValue > 1.0f)
            drawn.VolumeY = yv1 - 2;
        points.push_back(drawn);
        xs.push_back(x);
        dates.push_back(chartDateText(canvas, *date));
    }
    const std::vector<DateLabel> labels = placeDateLabels(canvas, xs, dates, xr);

    // The light grid of the price panel, under everything else.
    drawScaleGrid(canvas, 0, xr, priceScale);
    canvas.setPen(CanvasPen::Grid);
    for (const DateLabel &label : labels)
        canvas.drawLine(label.X, layout.PlotTop, label.X, yp1);

    const int barHalf = std::max(1, toPixel(axis.PointStep * 0.3));
    canvas.setPen(CanvasPen::Volume);
    canvas.setBrush(CanvasBrush::Volume);
    for (const PricePoint &drawn : points)
        canvas.drawRectangle(drawn.X - barHalf, drawn.VolumeY, drawn.X + barHalf, yv1);

    canvas.setPen(CanvasPen::Price);
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.drawLine(points[i - 1].X, points[i - 1].CloseY, points[i].X, points[i].CloseY);
    canvas.setBrush(CanvasBrush::Point);
    for (const PricePoint &drawn : points)
        canvas.drawRectangle(drawn.X - 1, drawn.CloseY - 1, drawn.X + 1, drawn.CloseY + 1);
    canvas.setBrush(CanvasBrush::White);

    // Short ticks under both panels at every point, and on to the right edge after the last;
    // long ones at the dated points.
    canvas.setPen(CanvasPen::Grey1);
    for (const PricePoint &drawn : points) {
        canvas.drawLine(drawn.X, yp1 + 1, drawn.X, yp1 + 3);
        canvas.drawLine(drawn.X, yv1 + 1, drawn.X, yv1 + 3);
    }
    for (int x : axis.ticksAfter(point - 1)) {
        canvas.drawLine(x, yp1 + 1, x, yp1 + 3);
        canvas.drawLine(x, yv1 + 1, x, yv1 + 3);
    }
    canvas.setPen(CanvasPen::Grey2);
    for (const DateLabel &label : labels) {
        canvas.drawLine(label.X, yp1 + 1, label.X, yp1 + 4);
        canvas.drawLine(label.X, yv1 + 1, label.X, yv1 + 4);
    }

    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(xr, layout.PlotTop, xr, yp1);
    canvas.drawLine(xr, yp1, 0, yp1);
    canvas.drawLine(xr, panels.VolumeFrame, xr, yv1);
    canvas.drawLine(xr, yv1, 0, yv1);
    canvas.setPen(CanvasPen::Black1);

    drawRightScale(canvas, xr, priceScale);
    drawRightScale(canvas, xr, volumeScale);
    canvas.drawText(1, layout.headerLine(1),
                    fittedText(canvas, "Issue File=" + std::string(nameText(graph.IssueName)),
                               layout.Width - 2));
    canvas.drawText(1, yp1 + GraphLayout::bandTextOffset(), "Volume");
    for (const DateLabel &label : labels)
        canvas.drawText(label.Left, yv1 + 6, label.Text);

    TimeSeriesDrawing drawing;
    drawing.Axis = axis;
    PlotGeometry &geometry = drawing.Geometry;
    geometry.UpperLine = yp1;
    geometry.SecondLine = yv1;
    geometry.PlotTop = panels.PriceTop;
    geometry.PlotHeight = panels.PriceHeight;
    geometry.HorizontalOrigin = axis.Offset;
    geometry.RightEdge = xr;
    return drawing;
}

} // namespace winnow
