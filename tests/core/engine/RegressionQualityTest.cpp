// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputationRunner.h"
#include "IssueFiles.h"
#include "MemoryPriceSeries.h"
#include "RowComputation.h"
#include "engine/EngineTexts.h"
#include "engine/NumberText.h"
#include "engine/RunFiles.h"
#include "engine/SignalMath.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::binarySeries;
using testing::MemoryPriceSeries;
using testing::runComputation;
using testing::textSeries;

// The measures of a fit from pairs worked through by hand.
struct HandCase {
    const char *source;
    std::vector<ReturnPair> pairs;
    double rSquared;
    double correlation;
    double betaError;
    double alphaError;
};

TEST(RegressionQuality, MeasuresOfPairsWorkedByHand) {
    const HandCase cases[] = {
        // x 1..4, y 2 3 5 6: means 2.5 and 4, Sxx 5, Syy 10, Sxy 7; beta 1.4, alpha 0.5;
        // residuals 0.1 -0.3 0.3 -0.1, SSE 0.2, s^2 0.1; SE(beta) sqrt(0.1/5),
        // SE(alpha) sqrt(0.1 (1/4 + 6.25/5)); r 7/sqrt(50), R^2 49/50.
        {"x 1..4, y 2 3 5 6",
         {{1, 2}, {2, 3}, {3, 5}, {4, 6}},
         0.98,
         7.0 / std::sqrt(50.0),
         std::sqrt(0.02),
         std::sqrt(0.15)},
        // x 1 2 3, y 3 1 2: means 2 and 2, Sxx 2, Syy 2, Sxy -1; beta -0.5, alpha 3;
        // residuals 0.5 -1 0.5, SSE 1.5 over 1 degree of freedom; SE(beta) sqrt(1.5/2),
        // SE(alpha) sqrt(1.5 (1/3 + 4/2)); r -1/2, R^2 1/4.
        {"x 1 2 3, y 3 1 2", {{1, 3}, {2, 1}, {3, 2}}, 0.25, -0.5, std::sqrt(0.75), std::sqrt(3.5)},
        // y = 2x + 1 exactly: no residual, so no error, and a perfect fit.
        {"y = 2x + 1 at x -1 0 1", {{-1, -1}, {0, 1}, {1, 3}}, 1.0, 1.0, 0.0, 0.0},
    };
    for (const HandCase &row : cases) {
        SCOPED_TRACE(row.source);
        const RegressionQuality fit = regressionQuality(row.pairs);
        ASSERT_TRUE(fit.errorsDefined);
        ASSERT_TRUE(fit.fitDefined);
        EXPECT_NEAR(fit.rSquared, row.rSquared, 1e-12);
        EXPECT_NEAR(fit.correlation, row.correlation, 1e-12);
        EXPECT_NEAR(fit.betaStandardError, row.betaError, 1e-12);
        EXPECT_NEAR(fit.alphaStandardError, row.alphaError, 1e-12);
    }
}

TEST(RegressionQuality, FewPairsOrAFlatIssueLeaveMeasuresUndefined) {
    // Two pairs: the line goes through both, and has no degree of freedom for its errors.
    const RegressionQuality two = regressionQuality(std::vector<ReturnPair>{{1, 2}, {2, 5}});
    EXPECT_FALSE(two.errorsDefined);
    EXPECT_FALSE(two.fitDefined);
    // An issue whose returns never vary: the line is flat with no error, but there is no
    // variance for it to explain.
    const RegressionQuality flat =
        regressionQuality(std::vector<ReturnPair>{{1, 2}, {2, 2}, {4, 2}});
    EXPECT_TRUE(flat.errorsDefined);
    EXPECT_EQ(flat.betaStandardError, 0.0);
    EXPECT_FALSE(flat.fitDefined);
    // An index whose returns never vary has no slope at all.
    EXPECT_FALSE(regressionQuality(std::vector<ReturnPair>{{1, 2}, {1, 3}, {1, 4}}).errorsDefined);
}

// An independent least-squares fit: the normal equations of y = a + b x solved by Cramer's
// rule in long double from the raw sums, the errors from the diagonal of (X'X)^-1 times the
// residual variance, and the correlation from the raw moments. The returns are those the
// engine regresses: single-precision percentages over `period` records.
struct IndependentFit {
    long double rSquared = 0;
    long double correlation = 0;
    long double betaError = 0;
    long double alphaError = 0;
};

float singleReturn(float close, float earlier) {
    const float ratio = close / earlier;
    const float change = ratio - 1.0f;
    return change * 100.0f;
}

IndependentFit leastSquares(const std::vector<float> &issue, const std::vector<float> &index,
                            int dataPoints, int period) {
    // The last dataPoints closes of each, paired from the oldest.
    const std::size_t first = issue.size() - static_cast<std::size_t>(dataPoints);
    std::vector<long double> xs;
    std::vector<long double> ys;
    for (std::size_t j = first + static_cast<std::size_t>(period); j < issue.size(); ++j) {
        const std::size_t earlier = j - static_cast<std::size_t>(period);
        xs.push_back(singleReturn(index[j], index[earlier]));
        ys.push_back(singleReturn(issue[j], issue[earlier]));
    }
    const auto n = static_cast<long double>(xs.size());
    long double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        sx += xs[k];
        sy += ys[k];
        sxx += xs[k] * xs[k];
        sxy += xs[k] * ys[k];
        syy += ys[k] * ys[k];
    }
    const long double determinant = n * sxx - sx * sx;
    const long double a = (sxx * sy - sx * sxy) / determinant;
    const long double b = (n * sxy - sx * sy) / determinant;
    long double sse = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const long double e = ys[k] - a - b * xs[k];
        sse += e * e;
    }
    const long double variance = sse / (n - 2);
    IndependentFit fit;
    fit.betaError = std::sqrt(variance * n / determinant);
    fit.alphaError = std::sqrt(variance * sxx / determinant);
    fit.correlation = (n * sxy - sx * sy) / std::sqrt(determinant * (n * syy - sy * sy));
    fit.rSquared = fit.correlation * fit.correlation;
    return fit;
}

std::vector<float> closesOf(int count, float scale, float phase, float step) {
    std::vector<float> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(scale * (100.0f + 10.0f * std::sin(0.7f * i + phase) + step * i));
    return closes;
}

OperationState quality(int dataPoints, int period) {
    OperationState state;
    state.DataPoints = dataPoints;
    state.Period = period;
    return state;
}

TEST(RegressionQuality, SignalsAgreeWithAnIndependentFit) {
    struct Row {
        const char *source;
        int dataPoints;
        int period;
        float issuePhase;
    };
    // Issue and index wander out of step, so the fit is neither perfect nor empty; the
    // windows are Alpha's and Beta's defaults, a one-record period and a long window.
    const Row rows[] = {
        {"D 40, P 5 (the defaults): 35 pairs", 40, 5, 0.9f},
        {"D 20, P 1: 19 pairs", 20, 1, 2.0f},
        {"D 120, P 10: 110 pairs", 120, 10, 0.3f},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        const std::vector<float> indexCloses = closesOf(150, 1.0f, 0.0f, 0.1f);
        std::vector<float> issueCloses = closesOf(150, 2.0f, row.issuePhase, 0.05f);
        MemoryPriceSeries index = binarySeries(indexCloses);
        const IndependentFit fit =
            leastSquares(issueCloses, indexCloses, row.dataPoints, row.period);
        for (const PriceFileKind kind : {PriceFileKind::Binary, PriceFileKind::Text}) {
            MemoryPriceSeries issue =
                kind == PriceFileKind::Binary ? binarySeries(issueCloses) : textSeries(issueCloses);
            const int decimals = kind == PriceFileKind::Binary ? 4 : 2;
            const std::array<std::pair<const char *, long double>, 4> expected = {{
                {"RSquared", fit.rSquared},
                {"BetaStdErr", fit.betaError},
                {"AlphaStdErr", fit.alphaError},
                {"Correlation", fit.correlation},
            }};
            for (const auto &[name, value] : expected) {
                SCOPED_TRACE(name);
                OperationState state = quality(row.dataPoints, row.period);
                const std::string text = runComputation(state, issue, kind, name, &index);
                EXPECT_EQ(text, resultText(static_cast<double>(value), decimals));
                EXPECT_EQ(state.PointCount, row.dataPoints - row.period);
                // The measures leave Alpha and Beta as they were.
                EXPECT_EQ(state.graph.AlphaValue, 0.0f);
                EXPECT_EQ(state.graph.BetaValue, 0.0f);
            }
        }
    }
}

TEST(RegressionQuality, DegenerateWindowsGiveTheEngineTexts) {
    const std::vector<float> wandering = closesOf(60, 1.0f, 0.0f, 0.1f);
    MemoryPriceSeries issue = binarySeries(closesOf(60, 2.0f, 1.0f, 0.1f));
    MemoryPriceSeries flatIndex = binarySeries(std::vector<float>(60, 50.0f));
    MemoryPriceSeries index = binarySeries(wandering);
    MemoryPriceSeries flatIssue = binarySeries(std::vector<float>(60, 10.0f));
    struct Row {
        const char *source;
        MemoryPriceSeries *issue;
        MemoryPriceSeries *index;
        int dataPoints;
        const char *rSquared;
        const char *betaError;
    };
    const Row rows[] = {
        // All index returns 0: the denominator is 0, as Alpha and Beta find it.
        {"flat index", &issue, &flatIndex, 40, EngineText::IndexMayContainError,
         EngineText::IndexMayContainError},
        // D 7, P 5: two pairs, a line with nothing left for its errors.
        {"two pairs", &issue, &index, 7, EngineText::InsufficientData,
         EngineText::InsufficientData},
        // D 6, P 5: one pair, where Alpha and Beta fail too.
        {"one pair", &issue, &index, 6, EngineText::InsufficientData, EngineText::InsufficientData},
        // An issue that never moves: a flat line without error, and nothing to explain.
        {"flat issue", &flatIssue, &index, 40, EngineText::InsufficientData, "0.0000"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        for (const char *name : {"RSquared", "Correlation"}) {
            OperationState state = quality(row.dataPoints, 5);
            EXPECT_EQ(runComputation(state, *row.issue, PriceFileKind::Binary, name, row.index),
                      row.rSquared);
        }
        for (const char *name : {"BetaStdErr", "AlphaStdErr"}) {
            OperationState state = quality(row.dataPoints, 5);
            EXPECT_EQ(runComputation(state, *row.issue, PriceFileKind::Binary, name, row.index),
                      row.betaError);
        }
    }
    // Without an index the measures say what Alpha says.
    OperationState state = quality(40, 5);
    EXPECT_EQ(runComputation(state, issue, PriceFileKind::Binary, "RSquared", nullptr), "no index");
}

TEST(RegressionQuality, NamesAreMatchedWholeAndBetaKeepsItsShortNames) {
    EXPECT_EQ(operationOf("RSquared"), Operation::RSquared);
    EXPECT_EQ(operationOf("betastderrP3"), Operation::BetaStdErr);
    EXPECT_EQ(operationOf("ALPHASTDERR"), Operation::AlphaStdErr);
    EXPECT_EQ(operationOf("CorrelationD2"), Operation::Correlation);
    // Shorter names keep what they meant before.
    EXPECT_EQ(operationOf("BetaStd"), Operation::Beta);
    EXPECT_EQ(operationOf("AlphaStd"), Operation::Alpha);
    EXPECT_EQ(operationOf("Corr"), Operation::NotImplemented);
    for (const Operation operation : {Operation::RSquared, Operation::BetaStdErr,
                                      Operation::AlphaStdErr, Operation::Correlation}) {
        const OperationDescriptor &descriptor = descriptorOf(operation);
        EXPECT_TRUE(descriptor.needsIndex);
        EXPECT_EQ(descriptor.family, OperationFamily::SignalColumn);
        EXPECT_EQ(operationOf(descriptor.name), operation);
        EXPECT_TRUE(isRegressionQuality(descriptor.regression));
    }
}

// A row's regression columns share one pass over the windows: each column's text is what it
// gives computed alone, whatever else the row computes.
TEST(RegressionQuality, ColumnsOfOneRowShareAPassWithoutChangingAValue) {
    testing::TemporaryDirectory directory;
    const std::string issuePath = testing::writeBinaryIssue(
        directory, 1, testing::recordsWithCloses(closesOf(90, 3.0f, 1.3f, 0.02f)));
    IndexFile indexFile;
    indexFile.DataType = DataType::MetaStock;
    indexFile.RecordLength = 28;
    indexFile.FieldCount = 7;
    indexFile.Path = testing::writeBinaryIssue(
        directory, 2, testing::recordsWithCloses(closesOf(90, 1.0f, 0.0f, 0.1f)));
    setStandardFieldLayout(7, indexFile.IndexLayout);
    const LoadedIndex index = loadIndex(indexFile, systemFileOperations());

    const char *const names[] = {"Alpha",      "Beta",        "RSquared",
                                 "BetaStdErr", "AlphaStdErr", "Correlation"};
    std::vector<ColumnRequest> requests;
    std::vector<std::string> alone;
    for (const int periodsAgo : {0, 3, -3}) {
        for (const char *name : names) {
            EngineParameters parameters;
            parameters.Period = 5;
            parameters.DataPoints = 40;
            parameters.PeriodsAgo = periodsAgo;
            ColumnRequest request;
            request.operation = operationOf(name);
            request.parameters = parameters;
            request.difference = true;
            requests.push_back(request);
        }
    }
    std::vector<IssueRowInput> rows(1);
    rows.front().issue = testing::binaryIssue(issuePath);
    FieldLayout layout;
    RunFileLookup lookup;
    lookup.files = &systemFileOperations();
    locateRunFiles(rows, layout, lookup, {});
    IssueRowBuffers buffers;
    const std::vector<CellOutcome> together =
        computeIssueRow(rows.front(), requests, &index, systemFileOperations(), buffers);
    ASSERT_EQ(together.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(std::string(descriptorOf(requests[i].operation).name) + " PeriodsAgo " +
                     std::to_string(requests[i].parameters.PeriodsAgo));
        const std::vector<CellOutcome> single =
            computeIssueRow(rows.front(), {requests[i]}, &index, systemFileOperations(), buffers);
        EXPECT_EQ(together[i].output.ResultText, single.front().output.ResultText);
        EXPECT_EQ(together[i].output.PointCount, single.front().output.PointCount);
        EXPECT_EQ(together[i].output.graph.BetaValue, single.front().output.graph.BetaValue);
        EXPECT_EQ(together[i].output.graph.MaxA, single.front().output.graph.MaxA);
        EXPECT_EQ(together[i].output.graph.MinB, single.front().output.graph.MinB);
        EXPECT_NE(together[i].output.ResultText.rfind("Error", 0), 0u);
    }
}

TEST(RegressionQuality, ScatterGraphKeepsBetasStandardError) {
    MemoryPriceSeries issue = binarySeries(closesOf(60, 2.0f, 0.9f, 0.05f));
    const std::vector<float> indexCloses = closesOf(60, 1.0f, 0.0f, 0.1f);
    MemoryPriceSeries index = binarySeries(indexCloses);
    OperationState scatter = quality(40, 5);
    runComputation(scatter, issue, PriceFileKind::Binary, "ScatterGraph", &index);
    OperationState error = quality(40, 5);
    const std::string text =
        runComputation(error, issue, PriceFileKind::Binary, "BetaStdErr", &index);
    EXPECT_EQ(resultText(scatter.graph.betaStandardError, 4), text);
    // A flat index gives no line and no error to draw.
    MemoryPriceSeries flat = binarySeries(std::vector<float>(60, 50.0f));
    OperationState none = quality(40, 5);
    runComputation(none, issue, PriceFileKind::Binary, "ScatterGraph", &flat);
    EXPECT_EQ(none.graph.betaStandardError, EngineText::UndefinedRegression);
}

} // namespace
} // namespace winnow
