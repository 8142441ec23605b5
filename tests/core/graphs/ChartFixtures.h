// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartData.h"
#include "graphs/GraphSeriesText.h"
#include "graphs/RecordingCanvas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace winnow::testing {

struct Bar {
    int date;
    float close;
    float volume;
};

// A chart as the price-volume operation leaves it: one point per record, bounds A over the
// closes and B over the volumes.
inline ChartData priceVolumeData(const std::vector<Bar> &bars) {
    ChartData chart;
    chart.graph.GraphName = "PriceVolume";
    chart.graph.IssueName = "ACME";
    for (const Bar &bar : bars) {
        chart.graph.addPoint(PriceVolumePoint{static_cast<float>(bar.date), bar.close, bar.volume});
        GraphData::includeInBounds(bar.close, chart.graph.MaxA, chart.graph.MinA);
        GraphData::includeInBounds(bar.volume, chart.graph.MaxB, chart.graph.MinB);
    }
    chart.PointCount = static_cast<int>(bars.size());
    return chart;
}

// Daily records from 1 January 2026 (1260102, the vendors' date numbers), closes 77.85 to
// 99.33 and volumes up to 4003000.
inline std::vector<Bar> tradingBars(int count) {
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i) {
        const int day = i % 28 + 1;
        const int month = i / 28 % 12 + 1;
        const int year = 126 + i / (28 * 12);
        const float close = i == 0 ? 77.85f : 78.0f + static_cast<float>(i % 19) * 1.13f;
        const float volume = i == 1 ? 4003000.0f : 1500000.0f + 1000.0f * static_cast<float>(i);
        bars.push_back({year * 10000 + month * 100 + day, close, volume});
    }
    return bars;
}

struct RatioStep {
    int date;
    float indexClose;
    float issueClose;
    float alpha;
    float beta;
};

// The points of the alpha-beta plot: index date and close, issue date and close, then alpha
// and beta; bounds A over the index closes, B over the issue closes.
inline ChartData alphaBetaData(const std::vector<RatioStep> &steps) {
    ChartData chart;
    GraphData &graph = chart.graph;
    graph.GraphName = "AlphaPlot";
    graph.IssueName = "ACME";
    graph.IndexName = "INDEX";
    for (const RatioStep &step : steps) {
        const auto date = static_cast<float>(step.date);
        graph.addPoint(
            AlphaBetaPoint{date, step.indexClose, date, step.issueClose, step.alpha, step.beta});
        GraphData::includeInBounds(step.indexClose, graph.MaxA, graph.MinA);
        GraphData::includeInBounds(step.issueClose, graph.MaxB, graph.MinB);
        GraphData::includeInBounds(step.alpha, graph.MaxAlpha, graph.MinAlpha);
        GraphData::includeInBounds(step.beta, graph.MaxBeta, graph.MinBeta);
    }
    chart.PointCount = static_cast<int>(steps.size());
    return chart;
}

inline std::vector<RatioStep> ratioSteps(int count) {
    std::vector<RatioStep> steps;
    for (const Bar &bar : tradingBars(count)) {
        const float phase = static_cast<float>(steps.size() % 13);
        steps.push_back({bar.date, 1000.0f + 9.0f * phase, bar.close, -0.3f + 0.05f * phase,
                         1.8f - 0.1f * phase});
    }
    return steps;
}

// A scatter series of (index return, issue return) pairs with bounds A and B over them.
inline ChartData scatterData(const std::vector<std::pair<float, float>> &pairs, float alpha,
                             float beta) {
    ChartData chart;
    GraphData &graph = chart.graph;
    graph.GraphName = "ScatterGraph";
    graph.IssueName = "ACME";
    graph.IndexName = "INDEX";
    graph.AlphaValue = alpha;
    graph.BetaValue = beta;
    for (auto [u, v] : pairs) {
        graph.addPoint(ScatterPoint{u, v});
        GraphData::includeInBounds(u, graph.MaxA, graph.MinA);
        GraphData::includeInBounds(v, graph.MaxB, graph.MinB);
    }
    chart.PointCount = static_cast<int>(pairs.size());
    return chart;
}

// A histogram series: one entry per issue row, from the row's result text (a number with its
// decimals, or an error text); numbers below 99999990 reach the histogram bounds.
inline ChartData histogramData(const std::vector<std::string> &tokens,
                               const char *name = "AlphaHistogram") {
    ChartData chart;
    chart.graph.GraphName = name;
    chart.graph.IndexName = "INDEX";
    std::string series;
    for (const std::string &token : tokens)
        series += token + "\t";
    readGraphSeries(series, chart.graph);
    for (const std::string &token : tokens) {
        if (token.starts_with("Error"))
            continue;
        const float value = std::stof(token);
        if (value < 99999990.0f)
            GraphData::includeInBounds(value, chart.graph.MaxHistogram, chart.graph.MinHistogram);
    }
    chart.PointCount = static_cast<int>(tokens.size());
    return chart;
}

// The box a recorded text covers on a canvas of the given cell size.
struct TextBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string text;

    bool overlaps(const TextBox &other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

inline TextBox boxOf(const RecordingCanvas &canvas, const CanvasOperation &text) {
    const TextSize size = canvas.textSize(text.text);
    return {text.x1, text.y1, text.x1 + size.width, text.y1 + size.height, text.text};
}

inline std::vector<TextBox> textBoxes(const RecordingCanvas &canvas, bool opaque = false) {
    std::vector<TextBox> boxes;
    for (const CanvasOperation &text : canvas.operationsOf(CanvasOperation::Kind::Text)) {
        if (text.opaque == opaque)
            boxes.push_back(boxOf(canvas, text));
    }
    return boxes;
}

} // namespace winnow::testing
