#include "graphs/ScatterGraph.h"

#include "engine/NumberText.h"
#include "graphs/SeriesTokenizer.h"
#include "graphs/SymmetricRange.h"

#include <optional>
#include <string>

namespace winnow {

namespace {

SymmetricRange scatterRange(float maximum, float minimum) {
    SymmetricRange range = SymmetricRange::of(maximum, minimum);
    if (range.Limit == 0.0f)
        range.Limit = 1.0f;
    return range;
}

} // namespace

PlotGeometry drawScatterGraph(Canvas &canvas, const GraphLayout &layout, const ChartData &chart) {
    const GraphData &graph = chart.Graph;
    const int w = layout.Width;
    const int h = layout.Height;
    const int t = layout.PlotTop;
    const int ch = layout.CharacterHeight;
    const int dx = layout.ColumnUnit;
    const int dy = (h - t) / 6;
    const int cx = w / 2;
    const int cy = t + (h - t) / 2;

    canvas.drawText(2, ch + 2, "Issue File=" + graph.IssueName);
    canvas.drawText(2, 2 * ch + 2, "Index File=" + graph.IndexName);
    std::string ratios = graph.AlphaValue >= UndefinedRatioText
                             ? std::string("Alpha = undefined")
                             : "Alpha = " + formatFixed(graph.AlphaValue, 3);
    ratios += graph.BetaValue >= UndefinedRatioText
                  ? std::string(", Beta = undefined")
                  : ", Beta = " + formatFixed(graph.BetaValue, 3) + "   ";
    canvas.drawText(2, 3 * ch + 2, ratios);

    // The two grid lines left of the vertical axis stop short of the text lines.
    canvas.setPen(CanvasPen::Black1);
    canvas.drawLine(cx - dx, cy - 2 * dy, cx - dx, h);
    canvas.drawLine(cx - 2 * dx, cy - 2 * dy, cx - 2 * dx, h);
    canvas.drawLine(cx + dx, ch, cx + dx, h);
    canvas.drawLine(cx + 2 * dx, ch, cx + 2 * dx, h);
    for (int y : {cy + dy, cy + 2 * dy, cy - dy, cy - 2 * dy})
        canvas.drawLine(0, y, w, y);

    canvas.setPen(CanvasPen::Black2);
    canvas.drawLine(cx, ch + 1, cx, h);
    canvas.drawLine(0, cy, w, cy);
    canvas.setPen(CanvasPen::Black1);

    const SymmetricRange across = scatterRange(graph.MaxA, graph.MinA);
    const SymmetricRange up = scatterRange(graph.MaxB, graph.MinB);
    const float uMinimum = across.minimum();
    const float uMaximum = across.maximum();
    const float vMinimum = up.minimum();
    const float vMaximum = up.maximum();
    const float plotHeight = static_cast<float>((h - t) - dy);
    auto yOf = [&](float v) {
        return static_cast<float>(t + dy / 2) + (vMaximum - v) / (vMaximum - vMinimum) * plotHeight;
    };

    SeriesTokenizer tokens(graph.GraphSeries);
    for (int pair = 0; pair < chart.PointCount; ++pair) {
        std::optional<std::string_view> indexReturn = tokens.next();
        std::optional<std::string_view> issueReturn = tokens.next();
        if (!indexReturn || !issueReturn)
            break;
        const float u = tokenValue(*indexReturn);
        const float v = tokenValue(*issueReturn);
        const int x = toPixel(static_cast<float>(dx / 2) +
                              (u - uMinimum) * static_cast<float>(w - dx) / (uMaximum - uMinimum));
        const int y = toPixel(yOf(v));
        canvas.drawRectangle(x - 2, y - 2, x + 2, y + 2);
    }

    if (graph.AlphaValue < UndefinedRatioLine && graph.BetaValue < UndefinedRatioLine) {
        auto regression = [&](float u) {
            return toPixel(yOf(graph.AlphaValue + graph.BetaValue * u));
        };
        canvas.drawLine(dx / 2, regression(uMinimum), w - dx / 2, regression(uMaximum));
    }

    PlotGeometry geometry;
    geometry.UpperLine = h - 2;
    geometry.PlotTop = t + dy / 2;
    geometry.PlotHeight = (h - t) - dy;
    geometry.HorizontalOrigin = dx / 2;
    geometry.RightEdge = w - dx / 2;
    return geometry;
}

} // namespace winnow
