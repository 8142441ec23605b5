// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace winnow {

// The decimals of the prices, returns, alphas and betas of a graph series; dates and volumes
// have none.
inline constexpr int SeriesDecimals = 4;

// Where a pair of bounds starts before any value widens it: the maximum at -UnsetBound, the
// minimum at UnsetBound, so that the first value sets both.
inline constexpr float UnsetBound = 1e8f;

// One record of the price-volume chart.
struct PriceVolumePoint {
    float date = 0.0f;
    float close = 0.0f;
    float volume = 0.0f;
};

// One step of the alpha-beta plot: the index's and the issue's date and close, then the
// rolling alpha and beta, both 0 until the regression has enough returns.
struct AlphaBetaPoint {
    float indexDate = 0.0f;
    float indexClose = 0.0f;
    float issueDate = 0.0f;
    float issueClose = 0.0f;
    float alpha = 0.0f;
    float beta = 0.0f;
};

// One pair of returns of the scatter graph: the index's (across) and the issue's (up).
struct ScatterPoint {
    float indexReturn = 0.0f;
    float issueReturn = 0.0f;
};

// One issue row of a histogram: its alpha or beta as the row's result writes it, with that
// result's decimals, or the row's error text in place of a value.
struct HistogramEntry {
    float value = 0.0f;
    int decimals = SeriesDecimals;
    bool isError = false;
    std::string errorText;
};

// The series and bounds a graph operation leaves for its chart. A chart window copies the
// whole record when it opens, so later operations never change an open chart.
//
// The points hold each number as its text in the series reads back (the charts have always
// drawn from that text), so drawing, read-outs and the printed series agree to the last
// digit. Numbers that are not finite stay as they are: their text holds no number, and the
// charts draw them as 0. One operation fills one kind of points.
struct GraphData {
    std::string GraphName;
    std::string IssueName;
    std::string IndexName;
    std::vector<PriceVolumePoint> priceVolumePoints;
    std::vector<AlphaBetaPoint> alphaBetaPoints;
    // A text issue's alpha-beta plot writes its dates right-aligned, a binary issue's
    // left-aligned.
    bool alphaBetaDatesRightAligned = false;
    std::vector<ScatterPoint> scatterPoints;
    std::vector<HistogramEntry> histogramEntries;

    float AlphaValue = 0.0f;
    float BetaValue = 0.0f;
    // The scatter graph's standard error of Beta, for the bar of plus and minus one error
    // drawn with its line; UndefinedRegression (1e8) when the fit gives none.
    float betaStandardError = 1e8f;
    // The bounds of what each chart draws on its two scales, A and B:
    // - price-volume chart: A the closes, B the volumes;
    // - alpha-beta plot: A the index's closes, B the issue's closes (and the rolling alphas
    //   and betas in their own bounds);
    // - scatter graph: A the index's returns (across), B the issue's returns (up);
    // - histograms: their values, in MaxHistogram and MinHistogram.
    float MaxA = -UnsetBound;
    float MinA = UnsetBound;
    float MaxB = -UnsetBound;
    float MinB = UnsetBound;
    float MaxAlpha = -UnsetBound;
    float MinAlpha = UnsetBound;
    float MaxBeta = -UnsetBound;
    float MinBeta = UnsetBound;
    float MaxHistogram = -UnsetBound;
    float MinHistogram = UnsetBound;

    // Widens a pair of bounds to take in a value. The two tests are independent, so the first
    // value given after a reset sets both bounds. A value that is not finite (a return beyond
    // the single range) is drawn as 0 and widens nothing.
    static void includeInBounds(float value, float &maximum, float &minimum) {
        if (!std::isfinite(value))
            return;
        if (value > maximum)
            maximum = value;
        if (value < minimum)
            minimum = value;
    }

    // Append a point, each number as its text in the series reads back.
    void addPoint(const PriceVolumePoint &point);
    void addPoint(const AlphaBetaPoint &point);
    void addPoint(const ScatterPoint &point);
    // A row of a histogram: its value written with the given decimals, or its error text.
    void addHistogramValue(float value, int decimals);
    void addHistogramError(const std::string &errorText);

    // The series as text, the tokens concatenated, each followed by a tab: per record of the
    // price-volume chart "%-6.0f" date, "%-.4f" close, "%-6.0f" volume; per step of the
    // alpha-beta plot the index's date and close, the issue's date and close (dates "%-6.0f",
    // or "%6.0f" for a text issue), then alpha and beta "%-.4f"; per pair of the scatter graph
    // the two returns "%-.4f"; per row of a histogram its result text.
    std::string GraphSeries() const;

    // Whether there are no points of any kind.
    bool seriesEmpty() const;

    // What the driver resets at the start of every operation; the names stay.
    void resetSeries();

    // Adds the series of a later computation of the same operation after this one's.
    void appendSeries(const GraphData &later);
};

// The value a chart draws for a point's number: the number, or 0 for one that is not finite,
// whose text holds no number.
float drawnValue(float value);

} // namespace winnow
