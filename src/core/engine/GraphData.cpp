// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/GraphData.h"

#include "engine/NumberText.h"

#include <cmath>

namespace winnow {

namespace {

// A price, return, alpha or beta as it reads back from the series text.
float priceAsWritten(float value) {
    return fixedTextValue(value, SeriesDecimals);
}

// A date or volume as it reads back from the series text.
float wholeAsWritten(float value) {
    return fixedTextValue(value, 0);
}

// The tab ends each token, the last one included, so text split on tabs gives an empty piece at
// the end.
void appendToken(std::string &series, const std::string &token) {
    series += token;
    series += '\t';
}

void appendPrice(std::string &series, float value) {
    appendToken(series, formatFixed(value, SeriesDecimals));
}

// Pads to at least six characters before the tab: 950 gives "950" and three spaces when
// left-aligned, three spaces and "950" otherwise.
void appendWhole(std::string &series, float value, bool leftAligned = true) {
    appendToken(series, formatFixed(value, 0, 6, leftAligned));
}

// The two vectors must be distinct, since insert may not take its range from the vector it grows.
template <typename Point>
void appendPoints(std::vector<Point> &points, const std::vector<Point> &later) {
    points.insert(points.end(), later.begin(), later.end());
}

} // namespace

void GraphData::addPoint(const PriceVolumePoint &point) {
    priceVolumePoints.push_back(
        {wholeAsWritten(point.date), priceAsWritten(point.close), wholeAsWritten(point.volume)});
}

void GraphData::addPoint(const AlphaBetaPoint &point) {
    // The values fill the struct by position and all are floats, so reordering the fields of
    // AlphaBetaPoint would swap numbers here without a compile error.
    alphaBetaPoints.push_back({wholeAsWritten(point.indexDate), priceAsWritten(point.indexClose),
                               wholeAsWritten(point.issueDate), priceAsWritten(point.issueClose),
                               priceAsWritten(point.alpha), priceAsWritten(point.beta)});
}

void GraphData::addPoint(const ScatterPoint &point) {
    scatterPoints.push_back({priceAsWritten(point.indexReturn), priceAsWritten(point.issueReturn)});
}

// The decimals are kept with the rounded value so that GraphSeries writes it with the same
// precision. The histogram bounds are not touched here.
void GraphData::addHistogramValue(float value, int decimals) {
    histogramEntries.push_back({fixedTextValue(value, decimals), decimals, false, {}});
}

void GraphData::addHistogramError(const std::string &errorText) {
    // The 0 and the decimals only fill their places: GraphSeries tests isError first and writes
    // the text. The entry still takes its place in the row order.
    histogramEntries.push_back({0.0f, SeriesDecimals, true, errorText});
}

std::string GraphData::GraphSeries() const {
    std::string series;
    for (const PriceVolumePoint &point : priceVolumePoints) {
        appendWhole(series, point.date);
        appendPrice(series, point.close);
        appendWhole(series, point.volume);
    }
    // One flag covers both dates of every step, while prices, alphas and betas take no padding.
    const bool leftAligned = !alphaBetaDatesRightAligned;
    for (const AlphaBetaPoint &point : alphaBetaPoints) {
        appendWhole(series, point.indexDate, leftAligned);
        appendPrice(series, point.indexClose);
        appendWhole(series, point.issueDate, leftAligned);
        appendPrice(series, point.issueClose);
        appendPrice(series, point.alpha);
        appendPrice(series, point.beta);
    }
    for (const ScatterPoint &point : scatterPoints) {
        appendPrice(series, point.indexReturn);
        appendPrice(series, point.issueReturn);
    }
    for (const HistogramEntry &entry : histogramEntries)
        appendToken(series,
                    entry.isError ? entry.errorText : formatFixed(entry.value, entry.decimals));
    return series;
}

bool GraphData::seriesEmpty() const {
    return priceVolumePoints.empty() && alphaBetaPoints.empty() && scatterPoints.empty() &&
           histogramEntries.empty();
}

void GraphData::resetSeries() {
    priceVolumePoints.clear();
    alphaBetaPoints.clear();
    alphaBetaDatesRightAligned = false;
    scatterPoints.clear();
    histogramEntries.clear();
    AlphaValue = 0.0f;
    BetaValue = 0.0f;
    betaStandardError = 1e8f;
    // Until a value is taken in, each maximum (-1e8) lies below its minimum (1e8).
    MaxA = MaxB = MaxAlpha = MaxBeta = MaxHistogram = -UnsetBound;
    MinA = MinB = MinAlpha = MinBeta = MinHistogram = UnsetBound;
}

// Only the points and the date alignment are taken over; the names, alpha, beta, its standard
// error and the bounds stay this record's own.
void GraphData::appendSeries(const GraphData &later) {
    appendPoints(priceVolumePoints, later.priceVolumePoints);
    // A later series without alpha-beta steps leaves the alignment alone; one with steps sets it
    // for the earlier steps too.
    if (!later.alphaBetaPoints.empty())
        alphaBetaDatesRightAligned = later.alphaBetaDatesRightAligned;
    appendPoints(alphaBetaPoints, later.alphaBetaPoints);
    appendPoints(scatterPoints, later.scatterPoints);
    appendPoints(histogramEntries, later.histogramEntries);
}

float drawnValue(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace winnow
