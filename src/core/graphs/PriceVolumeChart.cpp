#include "graphs/PriceVolumeChart.h"

#include "graphs/PanelScale.h"
#include "graphs/SeriesTokenizer.h"

#include <string>

namespace winnow {

PriceVolumePanels PriceVolumePanels::compute(const GraphLayout &layout) {
    const int plotTop = layout.PlotTop;
    const int area = layout.Height - plotTop - layout.CharacterHeight; // A
    const int step = area / 15;                                        // dy
    const int quarter = 3 * area / 4;                                  // q
    const int gap = step / 2;                                          // e

    PriceVolumePanels panels;
    panels.Quarter = quarter;
    panels.PriceTop = plotTop + gap;
    panels.PriceLine = plotTop + quarter - gap;
    panels.PriceHeight = panels.PriceLine - panels.PriceTop - gap;
    panels.VolumeTop = plotTop + quarter + gap;
    panels.VolumeLine = plotTop + area - gap;
    panels.VolumeHeight = panels.VolumeLine - panels.VolumeTop;
    return panels;
}

PlotGeometry drawPriceVolumeChart(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                                  const TimeAxis &axis) {
    const GraphData &graph = chart.Graph;
    const PriceVolumePanels panels = PriceVolumePanels::compute(layout);
    const int ch = layout.CharacterHeight;
    const int xr = axis.RightEdge;
    const int yp1 = panels.PriceLine;
    const int yv1 = panels.VolumeLine;

    canvas.drawText(1, ch + 4, "Issue File=" + graph.IssueName);
    canvas.drawText(1, yp1 + 5, "Volume");

    const PanelBounds price = PanelBounds::widened(graph.MaxA, graph.MinA, 2.0f);
    const PanelBounds volume = PanelBounds::widened(graph.MaxB, graph.MinB, 2.0f);

    SeriesTokenizer tokens(graph.GraphSeries);
    const int labelSpacing = 6 * layout.CharacterWidth;
    int lastLabelled = -labelSpacing;
    int previousX = 0;
    int previousY = 0;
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
        const float closeValue = tokenValue(*close);
        const float volumeValue = tokenValue(*volumeToken);
        const int yc = price.yOf(closeValue, panels.PriceTop, panels.PriceHeight);
        int yv = volume.yOf(volumeValue, panels.VolumeTop, panels.VolumeHeight);

        canvas.drawRectangle(x - 1, yc - 1, x + 1, yc + 1);
        // A real volume always shows, however small against the largest.
        if (yv > yv1 - 2 && volumeValue > 1.0f)
            yv = yv1 - 2;
        canvas.drawRectangle(x - 1, yv, x + 1, yv1);
        if (point > 0)
            canvas.drawLine(previousX, previousY, x, yc);

        if (x > lastLabelled + labelSpacing) {
            lastLabelled = x;
            canvas.drawText(x, yv1 + 5, *date);
            canvas.setPen(CanvasPen::Grey2);
            canvas.drawLine(x, yp1 + 1, x, yp1 + 4);
            canvas.drawLine(x, yv1 + 1, x, yv1 + 4);
        } else {
            canvas.setPen(CanvasPen::Grey1);
            canvas.drawLine(x, yp1 + 1, x, yp1 + 3);
            canvas.drawLine(x, yv1 + 1, x, yv1 + 3);
        }
        canvas.setPen(CanvasPen::Black1);
        previousX = x;
        previousY = yc;
    }

    // The small ticks go on to the right edge after the last point.
    canvas.setPen(CanvasPen::Grey1);
    for (int x = axis.xOf(point); x < xr; x += axis.PointStep) {
        if (x < 0)
            x -= (x / axis.PointStep) * axis.PointStep; // skip what lies left of the view
        canvas.drawLine(x, yp1 + 1, x, yp1 + 3);
        canvas.drawLine(x, yv1 + 1, x, yv1 + 3);
    }

    canvas.setPen(CanvasPen::Black2);
    canvas.drawLine(xr, layout.PlotTop, xr, yp1);
    canvas.drawLine(xr, yp1, 0, yp1);
    canvas.drawLine(xr, layout.PlotTop + panels.Quarter, xr, yv1);
    canvas.drawLine(xr, yv1, 0, yv1);
    canvas.setPen(CanvasPen::Black1);

    drawRightScale(canvas, xr, panels.PriceTop, yp1, price.Maximum, 4);
    drawRightScale(canvas, xr, panels.VolumeTop, yv1, volume.Maximum, 0);

    PlotGeometry geometry;
    geometry.UpperLine = yp1;
    geometry.SecondLine = yv1;
    geometry.PlotTop = panels.PriceTop;
    geometry.PlotHeight = panels.PriceHeight;
    geometry.HorizontalOrigin = axis.Offset;
    geometry.RightEdge = xr;
    return geometry;
}

} // namespace winnow
