// SPDX-License-Identifier: GPL-3.0-or-later
// Chart painting: every paint draws the whole series again, and every mouse move over a time
// series writes the read-out of the point under the mouse. Both must stay far below the time
// of one screen frame for the largest series the graph commands produce.

#include "app/SilentUserInteraction.h"
#include "app/UserInteraction.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/SvgCanvas.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

using namespace winnow;

// A canvas that only counts, so the figures are the layout and series reading alone.
class CountingCanvas : public Canvas {
public:
    TextSize textSize(std::string_view text) const override {
        return {static_cast<int>(text.size()) * 7, 15};
    }
    void setPen(CanvasPen) override {}
    void setBrush(CanvasBrush) override {}
    void setInverting(bool) override {}
    void drawLine(int, int, int, int) override { ++operations; }
    void drawRectangle(int, int, int, int) override { ++operations; }
    void drawText(int, int, std::string_view, bool) override { ++operations; }
    long operations = 0;
};

using SilentUser = SilentUserInteraction;

ChartData timeSeries(const char *operation, int points) {
    ChartData chart;
    GraphData &graph = chart.graph;
    graph.GraphName = operation;
    graph.IssueName = "ACME INDUSTRIES";
    graph.IndexName = "MARKET INDEX";
    const bool alphaBeta = std::string(operation) == "AlphaPlot";
    for (int i = 0; i < points; ++i) {
        const float close = 50.0f + 10.0f * std::sin(0.1f * i);
        const float volume = 10000.0f + 500.0f * std::cos(0.3f * i);
        const auto date = static_cast<float>(1240102 + i);
        if (alphaBeta)
            graph.addPoint(AlphaBetaPoint{date, close, date, close * 1.5f, 0.1f, 1.2f});
        else
            graph.addPoint(PriceVolumePoint{date, close, volume});
        graph.MaxA = std::max(graph.MaxA, close);
        graph.MinA = std::min(graph.MinA, close);
        graph.MaxB = std::max(graph.MaxB, alphaBeta ? close * 1.5f : volume);
        graph.MinB = std::min(graph.MinB, alphaBeta ? close * 1.5f : volume);
    }
    graph.MaxAlpha = graph.MaxBeta = 1.3f;
    graph.MinAlpha = graph.MinBeta = 0.0f;
    chart.PointCount = points;
    return chart;
}

ChartData histogram(int rows) {
    ChartData chart;
    chart.graph.GraphName = "AlphaHistogram";
    for (int i = 0; i < rows; ++i) {
        const float value = std::sin(0.37f * i) * 2.0f;
        chart.graph.addHistogramValue(value, SeriesDecimals);
        chart.graph.MaxHistogram = std::max(chart.graph.MaxHistogram, value);
        chart.graph.MinHistogram = std::min(chart.graph.MinHistogram, value);
    }
    chart.PointCount = rows;
    return chart;
}

void paint(benchmark::State &state, const ChartData &chart) {
    GraphSession session;
    SilentUser user;
    GraphView view(chart, session, user);
    CountingCanvas canvas;
    for (auto _ : state) {
        view.paint(canvas, 1200, 700);
        benchmark::DoNotOptimize(canvas.operations);
    }
}

void BM_PaintPriceVolume(benchmark::State &state) {
    paint(state, timeSeries("PriceVolume", static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PaintPriceVolume)->Arg(150)->Arg(400);

void BM_PaintAlphaBetaPlot(benchmark::State &state) {
    paint(state, timeSeries("AlphaPlot", static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PaintAlphaBetaPlot)->Arg(145)->Arg(400);

void BM_PaintHistogram(benchmark::State &state) {
    paint(state, histogram(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PaintHistogram)->Arg(500)->Arg(65536);

// A mouse move at the right end of the plot: the cursor and the read-out of the last point.
void BM_MouseMoveReadOut(benchmark::State &state) {
    GraphSession session;
    SilentUser user;
    GraphView view(timeSeries("AlphaPlot", static_cast<int>(state.range(0))), session, user);
    CountingCanvas canvas;
    view.paint(canvas, 1200, 700);
    int x = 1000;
    for (auto _ : state) {
        view.mouseMove(canvas, x, 200);
        x = x == 1000 ? 1001 : 1000;
    }
}
BENCHMARK(BM_MouseMoveReadOut)->Arg(145)->Arg(400);

// The command line's picture: a whole SVG document of the price-volume chart.
void BM_SvgPriceVolume(benchmark::State &state) {
    GraphSession session;
    SilentUser user;
    GraphView view(timeSeries("PriceVolume", 150), session, user);
    for (auto _ : state) {
        SvgCanvas canvas(800, 500);
        view.paint(canvas, 800, 500);
        benchmark::DoNotOptimize(canvas.document());
    }
}
BENCHMARK(BM_SvgPriceVolume);

} // namespace
