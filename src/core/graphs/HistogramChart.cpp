#include "graphs/HistogramChart.h"

#include "engine/NumberText.h"
#include "graphs/HistogramBins.h"

#include <cmath>
#include <string>

namespace winnow {

namespace {

// "%6.3f", without the "-0.000" that rounding a bin edge near zero would write.
std::string binEdgeText(double value) {
    if (std::fabs(value) < 0.0005)
        value = 0.0;
    return formatFixed(value, 3, 6, false);
}

// "%Nd".
std::string integerText(long long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace

HistogramFrame HistogramFrame::compute(const GraphLayout &layout) {
    const int area = layout.Height - layout.PlotTop - layout.CharacterHeight; // A
    HistogramFrame frame;
    frame.Step = area / 12;
    frame.Top = layout.PlotTop + frame.Step;
    frame.Baseline = layout.PlotTop + 11 * frame.Step;
    frame.BarHeight = area - 2 * frame.Step - layout.CharacterHeight;
    frame.Centre = layout.Width / 2;
    frame.Left = frame.Centre - 5 * layout.ColumnUnit;
    frame.Right = frame.Centre + 5 * layout.ColumnUnit;
    return frame;
}

HistogramDrawing drawHistogram(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                               GraphType type) {
    const HistogramFrame frame = HistogramFrame::compute(layout);
    const int cw = layout.CharacterWidth;
    const int ch = layout.CharacterHeight;
    const int dx = layout.ColumnUnit;
    const int yt = frame.Top;
    const int yb = frame.Baseline;
    const int xl = frame.Left;
    const int xr = frame.Right;

    HistogramDrawing drawing;
    drawing.Geometry.UpperLine = yb;
    drawing.Geometry.PlotTop = yt;
    drawing.Geometry.PlotHeight = frame.BarHeight;
    drawing.Geometry.HorizontalOrigin = xl;
    drawing.Geometry.RightEdge = xr;

    canvas.drawText(frame.Centre - 12 * cw, yt - 2 * cw - 3, "Index File=" + chart.Graph.IndexName);
    canvas.drawText(3, yt - 2 * cw - 3, "Number of Issues");
    canvas.drawText(frame.Centre - 7 * cw, yb + ch,
                    type == GraphType::BetaHistogram ? "Beta of Issues" : "Alpha of Issues");

    // A window too small to divide still gets one line of each kind.
    canvas.setPen(CanvasPen::Black1);
    for (int x = xl; x <= xr; x += dx > 0 ? dx : xr - xl + 1)
        canvas.drawLine(x, yt, x, yb);
    for (int y = yb; y >= yt; y -= frame.Step > 0 ? frame.Step : yb - yt + 1)
        canvas.drawLine(xl, y, xr, y);

    canvas.setPen(CanvasPen::Black2);
    canvas.drawLine(frame.Centre, yt + 1, frame.Centre, yb);
    canvas.drawLine(xl, yb, xr, yb);
    canvas.setPen(CanvasPen::Black1);

    const HistogramBins bins = HistogramBins::count(chart);
    if (bins.Total == 0)
        return drawing;
    drawing.HasValues = true;

    const int scale = bins.scale();
    int polygonX = xl;
    int polygonY = yb;
    for (int k = 0; k < HistogramBins::BinCount; ++k) {
        const int x0 = xl + k * dx;
        const int count = bins.Counts[static_cast<std::size_t>(k)];
        const int yk =
            toPixel(static_cast<double>(yb) - static_cast<double>(count) / scale * frame.BarHeight);
        canvas.setBrush(CanvasBrush::Blue);
        canvas.drawRectangle(x0 + 2, yk, x0 + dx - 1, yb);
        canvas.setBrush(CanvasBrush::White);
        if (5 * cw < dx || k == 0 || k == 5) {
            canvas.drawText(x0 - 3 * cw, yb + 2,
                            binEdgeText(-static_cast<double>(bins.Limit) + k * bins.Width));
        }
        canvas.setPen(CanvasPen::Black2);
        canvas.drawLine(polygonX, polygonY, x0 + dx / 2, yk);
        canvas.setPen(CanvasPen::Black1);
        polygonX = x0 + dx / 2;
        polygonY = yk;
    }
    canvas.setPen(CanvasPen::Black2);
    canvas.drawLine(polygonX, polygonY, xr, yb);
    canvas.setPen(CanvasPen::Black1);
    canvas.drawText(xl + 10 * dx - 3 * cw, yb + 2, binEdgeText(bins.Limit));

    const int step = scale / 10;
    for (int j = 1; j <= 9; ++j) {
        const int y = yb - j * frame.Step - 2;
        const long long issues = static_cast<long long>(j) * step;
        canvas.drawText(xl - 5 * cw, y, integerText(issues, 5));
        canvas.drawText(xr + cw, y, integerText(issues * 100 / bins.Total, 3) + "%");
    }
    return drawing;
}

} // namespace winnow
