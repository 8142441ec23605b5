// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PriceComputation.h"

#include "engine/EngineTexts.h"
#include "engine/NumberText.h"
#include "engine/OperationState.h"
#include "engine/PriceSeries.h"
#include "engine/SignalMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace winnow {

namespace {

// The closes of the items of a window that could be used, in reading order.
std::vector<float> closesOf(const PriceWindow &window) {
    // An empty entry stands for an item that could not be used. Dropping it can make the result
    // shorter than the window, so callers take their counts from the closes and not from the
    // length they asked for.
    std::vector<float> closes;
    closes.reserve(window.size());
    for (const auto &item : window) {
        if (item)
            closes.push_back(item->Close);
    }
    return closes;
}

// One computation on one issue: the operation's name and file kind pick what is read and how
// the result is written.
class PriceComputation {
public:
    // Holds references to its arguments, so they have to outlive the object.
    PriceComputation(const EngineParameters &parameters, ComputationOutput &output,
                     PriceSeries &issue, PriceFileKind kind, const OperationDescriptor &operation,
                     const IndexOpener &openIndex, RegressionPasses *passes)
        : m_parameters(parameters)
        , m_state(output)
        , m_issue(issue)
        , m_kind(kind)
        , m_operation(operation)
        , m_openIndex(openIndex)
        , m_passes(passes) {}

    // Meant for one call per object: some counts in the output are added to, not set, so a second
    // run would count twice.
    void run();

private:
    // Besides the decimals, this decides which records closePriceChange compares, whether
    // filterVolatility passes an unchanged value and how many points alphaPlot regresses over.
    bool isText() const { return m_kind == PriceFileKind::Text; }
    // Alpha, Beta and Rating results: four decimals for binary issues, two for text issues.
    int statisticDecimals() const { return isText() ? 2 : 4; }
    std::string formatStatistic(double value) const {
        return resultText(value, statisticDecimals());
    }
    // Ends the computation with the out-of-range error when a value it computed lies outside
    // the single range (see isSingleRangeValue): such a value neither passes a filter nor
    // becomes a result. Returns whether it did.
    bool outOfRange(double value);
    PriceWindow readWindow(PriceSeries &series, std::int64_t length, std::int64_t endBack);

    void singleValue(Computation computation);
    void date(Computation computation);
    void volumeSignal(Computation computation);
    void closePriceChange();
    void deviation();
    void filterVolatility();
    void rating();
    // scatter may be null; no graph points are then added.
    RegressionPass readRegressionPass(PriceSeries &index, bool keepPairs, GraphData *scatter);
    void regression();
    // The pass over the index's windows a regression reads: the row's shared one when it has
    // what the output needs, else one read now into ownPass.
    const RegressionPass &regressionPassFor(PriceSeries &index, RegressionPass &ownPass);
    // The line's alpha and beta into the graph data and the result; returns whether the
    // line has values.
    bool assignRegressionLine(const RegressionLine &line, const RegressionSums &sums);
    // An alpha or beta histogram's entry of this row.
    void addRegressionHistogramValue(bool valued);
    void regressionQualityResult(const RegressionLine &line, const RegressionPass &pass);
    void alphaPlot();
    void priceVolume();

    const EngineParameters &m_parameters;
    // The output of this computation alone; mergeComputationOutput joins it to the operation's
    // results afterwards.
    ComputationOutput &m_state;
    PriceSeries &m_issue;
    PriceFileKind m_kind;
    const OperationDescriptor &m_operation;
    // May be an empty function, which is why the computations against the index test it before
    // calling it.
    const IndexOpener &m_openIndex;
    // Null when there are no passes to share; a regression then reads its own.
    RegressionPasses *m_passes;
};

// Leaves ResultText alone when the value is in range, so a caller only has to return on true and
// can go on to write its result otherwise.
bool PriceComputation::outOfRange(double value) {
    if (isSingleRangeValue(value))
        return false;
    m_state.ResultText = EngineText::ValueOutOfRange;
    return true;
}

// The positions are worked out by the series itself, so the same length and endBack can be given
// to the issue and to the index although their files differ in size.
PriceWindow PriceComputation::readWindow(PriceSeries &series, std::int64_t length,
                                         std::int64_t endBack) {
    PriceWindow window;
    series.read(series.windowEndingBack(length, endBack), window);
    return window;
}

void PriceComputation::run() {
    // The file kind takes part in the choice, so one operation can lead to different computations
    // for binary and text issues.
    const Computation computation = m_operation.computation(m_kind);
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a Computation is added.
    switch (computation) {
    case Computation::PriceVolume:
        priceVolume();
        return;
    case Computation::Rating:
        rating();
        return;
    case Computation::ClosePrice:
    case Computation::Volume:
    case Computation::HighPrice:
    case Computation::LowPrice:
    case Computation::Range:
        singleValue(computation);
        return;
    case Computation::StartDate:
    case Computation::EndDate:
        date(computation);
        return;
    case Computation::BuyVolume:
    case Computation::SellVolume:
    case Computation::FilterBuyVolume:
    case Computation::FilterSellVolume:
        volumeSignal(computation);
        return;
    case Computation::Deviation:
        deviation();
        return;
    case Computation::FilterVolatility:
        filterVolatility();
        return;
    case Computation::FilterClosePriceChange:
        closePriceChange();
        return;
    case Computation::AlphaPlot:
        alphaPlot();
        return;
    case Computation::Regression:
        regression();
        return;
    case Computation::NotImplemented:
        m_state.ResultText = EngineText::NotImplemented;
        return;
    }
}

void PriceComputation::singleValue(Computation computation) {
    // A PeriodsAgo of 0 takes the newest item, the same one that EndDate reads.
    const std::optional<PriceRecord> item = m_issue.itemBack(m_parameters.PeriodsAgo);
    if (!item) {
        m_state.ResultText = EngineText::CannotReadRecord;
        return;
    }
    m_state.PointCount = 1;
    switch (computation) {
    case Computation::ClosePrice:
        m_state.ResultText = resultText(item->Close, 4);
        return;
    case Computation::HighPrice:
        m_state.ResultText = resultText(item->High, 4);
        return;
    case Computation::LowPrice:
        m_state.ResultText = resultText(item->Low, 4);
        return;
    case Computation::Volume:
        m_state.ResultText = resultText(item->Vol, 0);
        return;
    // Range is the one computation left, as run sends nothing else here. A High of 12.5 and a Low
    // of 11.25 give 1.25.
    default: {
        const float range = item->High - item->Low;
        m_state.ResultText = resultText(range, 4);
        return;
    }
    }
}

void PriceComputation::date(Computation computation) {
    // The first item is found by its position from the front, at the place where the series says
    // its data begin; the last one is found by counting back.
    const std::optional<PriceRecord> item = computation == Computation::StartDate
                                                ? m_issue.itemAt(m_issue.firstDataItem())
                                                : m_issue.itemBack(0);
    if (!item) {
        m_state.ResultText = EngineText::CannotReadRecord;
        return;
    }
    m_state.PointCount = 1;
    m_state.ResultText = resultText(item->Date, 0, 6, false);
}

void PriceComputation::volumeSignal(Computation computation) {
    // P is the record PeriodsAgo + 1 back, R the record right after it.
    const std::int64_t earlierPosition = itemBack(
        m_issue.count(), std::int64_t(m_parameters.PeriodsAgo) + 1, m_issue.firstDataItem());
    // With PeriodsAgo 3, P is 4 back and R is 3 back; with 0, R is the newest record.
    PriceWindow window;
    // Both records come from one read of two neighbouring positions. A short window means a record
    // was not there and an empty entry means it could not be used; the two checks below turn
    // either case into the text for the record concerned.
    m_issue.read({earlierPosition, 2}, window);
    if (window.empty() || !window[0]) {
        m_state.ResultText = EngineText::CannotReadEarlierRecord;
        return;
    }
    if (window.size() < 2 || !window[1]) {
        m_state.ResultText = EngineText::CannotReadLaterRecord;
        return;
    }
    m_state.PointCount = 2;
    const PriceRecord &earlier = *window[0];
    const PriceRecord &later = *window[1];
    const bool buying =
        computation == Computation::BuyVolume || computation == Computation::FilterBuyVolume;
    // Volume has to rise for both signals; high and low must then move together, up for buying and
    // down for selling. The comparisons are strict: volume 900 to 1000, high 10 to 11 and low 8 to
    // 8 give no buy signal, because the low did not rise.
    const bool signal =
        later.Vol > earlier.Vol && (buying ? later.High > earlier.High && later.Low > earlier.Low
                                           : later.High < earlier.High && later.Low < earlier.Low);
    // The columns and the filters share this ending, so the plain BuyVolume and SellVolume raise
    // PassCount as well.
    m_state.ResultText = signal ? "1" : "0";
    if (signal)
        ++m_state.PassCount;
}

void PriceComputation::closePriceChange() {
    // A binary file compares the record PeriodsAgo back with the record after it; a text file
    // compares the line PeriodsAgo back with the last line.
    const std::int64_t earlierPosition =
        itemBack(m_issue.count(), m_parameters.PeriodsAgo, m_issue.firstDataItem());
    const std::optional<PriceRecord> earlier = m_issue.itemAt(earlierPosition);
    if (!earlier) {
        m_state.ResultText = EngineText::CannotReadFirstRequested;
        return;
    }
    // For a text file with PeriodsAgo 0 both items are the last line, so the change is 0 and the
    // issue passes.
    const std::optional<PriceRecord> later =
        isText() ? m_issue.itemBack(0) : m_issue.itemAt(earlierPosition + 1);
    if (!later) {
        m_state.ResultText = EngineText::CannotReadSecondRequested;
        return;
    }
    m_state.PointCount = 2;
    const float change = later->Close - earlier->Close;
    // Tested before the sign: an overflowing difference would otherwise pass as a huge rise, or be
    // written as an ordinary zero when negative.
    if (outOfRange(change))
        return;
    // Only a fall fails. Closes of 20 and then 18 give -2, so the text is a zero and PassCount
    // stays; closes of 20 and 20 give 0 and pass.
    if (change < 0.0f) {
        m_state.ResultText = formatFixed(0.0, 4);
        return;
    }
    ++m_state.PassCount;
    m_state.ResultText = resultText(change, 4);
}

void PriceComputation::deviation() {
    const std::vector<float> closes =
        closesOf(readWindow(m_issue, m_parameters.Period, m_parameters.PeriodsAgo));
    // Set before the deviation is tested, so the count of usable closes is reported on failure
    // too.
    m_state.PointCount = static_cast<int>(closes.size());
    const std::optional<double> deviation = populationDeviation(closes);
    if (!deviation) {
        m_state.ResultText = EngineText::FewerThanTwoItems;
        return;
    }
    m_state.ResultText = resultText(*deviation, 4);
}

void PriceComputation::filterVolatility() {
    const char *tooFew = isText() ? EngineText::NotEnoughItems : EngineText::FewerThanTwoItems;
    // Two windows of Period items are compared, one ending at the newest item and one ending
    // PeriodsAgo back. They overlap when PeriodsAgo is less than Period. With PeriodsAgo 0 they
    // are the same window, so the rise is 0, which passes for a binary file and fails for a text
    // file.
    const std::vector<float> recent = closesOf(readWindow(m_issue, m_parameters.Period, 0));
    m_state.PointCount = static_cast<int>(recent.size());
    const std::optional<double> recentDeviation = populationDeviation(recent);
    if (!recentDeviation) {
        m_state.ResultText = tooFew;
        return;
    }
    m_state.PointCount = 0;
    const std::vector<float> past =
        closesOf(readWindow(m_issue, m_parameters.Period, m_parameters.PeriodsAgo));
    // The count left on success is that of the earlier window alone, not the total of both.
    m_state.PointCount = static_cast<int>(past.size());
    const std::optional<double> pastDeviation = populationDeviation(past);
    if (!pastDeviation) {
        m_state.ResultText = tooFew;
        return;
    }
    // The result is a plain difference, not a ratio: deviations of 1.5 now and 1.25 before give
    // 0.25.
    const double rise = *recentDeviation - *pastDeviation;
    if (outOfRange(rise))
        return;
    // A text file needs a real rise; a binary file passes an unchanged volatility too.
    const bool passes = isText() ? rise > 0.0 : rise >= 0.0;
    if (!passes) {
        m_state.ResultText = formatFixed(0.0, 4);
        return;
    }
    ++m_state.PassCount;
    m_state.ResultText = resultText(rise, 4);
}

void PriceComputation::rating() {
    // The rating sets this window against one of equal length ending Period items earlier. With
    // DataPoints 40, Period 5 and PeriodsAgo 0, two full windows share 35 items, so only the 5 at
    // either end make the difference.
    const std::vector<float> recent =
        closesOf(readWindow(m_issue, m_parameters.DataPoints, m_parameters.PeriodsAgo));
    m_state.PointCount = static_cast<int>(recent.size());
    if (recent.size() < 2) {
        m_state.ResultText = EngineText::RatingInsufficientData;
        return;
    }
    m_state.PointCount = 0;
    // The two distances are added in 64 bits, so a large PeriodsAgo cannot overflow an int.
    const std::vector<float> earlier =
        closesOf(readWindow(m_issue, m_parameters.DataPoints,
                            std::int64_t(m_parameters.PeriodsAgo) + m_parameters.Period));
    m_state.PointCount = static_cast<int>(earlier.size());
    const float earlierSum = singleSum(earlier);
    // A sum beyond the single range would pass for a large divisor.
    if (outOfRange(earlierSum))
        return;
    // This comes before the count test, so an earlier window with no usable closes, whose sum is
    // 0, gets the division text. The insufficient data text below is left for a single close with
    // a positive sum.
    if (earlierSum <= 0.000001f) {
        m_state.ResultText = EngineText::RatingDivideByZero;
        return;
    }
    if (earlier.size() < 2) {
        m_state.ResultText = EngineText::RatingInsufficientData;
        return;
    }
    // The counts go along with the sums because unusable items can leave the two windows with
    // different numbers of closes.
    const double percent = ratingPercent(singleSum(recent), static_cast<int>(recent.size()),
                                         earlierSum, static_cast<int>(earlier.size()));
    if (outOfRange(percent))
        return;
    m_state.ResultText = formatStatistic(percent);
}

RegressionPass PriceComputation::readRegressionPass(PriceSeries &index, bool keepPairs,
                                                    GraphData *scatter) {
    RegressionPass pass;
    // These three numbers are what RegressionPasses::find compares. The issue and the index are
    // not recorded, so a pass must not be offered to another row.
    pass.period = m_parameters.Period;
    pass.dataPoints = m_parameters.DataPoints;
    pass.periodsAgo = m_parameters.PeriodsAgo;
    pass.pairsKept = keepPairs;
    const int points = m_parameters.DataPoints;
    const PriceWindow issueWindow = readWindow(m_issue, points, m_parameters.PeriodsAgo);
    // Length and distance back must equal those of the issue's window, or the pairing below would
    // set closes of different periods against each other.
    const PriceWindow indexWindow = readWindow(index, points, m_parameters.PeriodsAgo);
    const std::vector<PairedClose> steps = pairInStep(issueWindow, indexWindow, points);
    if (keepPairs)
        pass.pairs.reserve(steps.size());
    for (std::size_t j = 0; j < steps.size(); ++j) {
        // A step yields no return when there is no step Period places before it or when the
        // earlier close is 0. With 40 steps and a period of 5, at most 35 pairs come out, and
        // fewer when closes of 0 occur.
        const std::optional<ReturnPair> pair = stepReturn(steps, j, m_parameters.Period);
        if (!pair)
            continue;
        pass.sums.add(*pair);
        ++pass.pointCount;
        if (keepPairs)
            pass.pairs.push_back(*pair);
        if (scatter)
            scatter->addPoint(ScatterPoint{pair->x, pair->y});
        // The bounds are gathered for each pass, even where the column has no graph, because the
        // caller reads them from the pass.
        GraphData::includeInBounds(pair->x, pass.maxX, pass.minX);
        GraphData::includeInBounds(pair->y, pass.maxY, pass.minY);
    }
    return pass;
}

// The result refers either to a pass stored in m_passes or to ownPass, so the caller must keep
// ownPass alive for as long as it uses the reference.
const RegressionPass &PriceComputation::regressionPassFor(PriceSeries &index,
                                                          RegressionPass &ownPass) {
    const RegressionOutput output = m_operation.regression;
    const bool scatter = output == RegressionOutput::Scatter;
    const bool quality = isRegressionQuality(output);
    // A signal column shares its pass with the row's other columns over the same windows; a
    // graph's pass adds its points as it goes.
    const bool shared = m_passes && m_operation.family == OperationFamily::SignalColumn;
    const RegressionPass *pass = shared ? m_passes->find(m_parameters) : nullptr;
    // The fit is worked out from the pairs, so a stored pass that dropped them cannot serve a
    // measure of the fit and the windows are read again.
    if (pass && quality && !pass->pairsKept)
        pass = nullptr;
    if (pass)
        return *pass;
    // Scatter needs the pairs because regression asks its pass for the standard error of beta. A
    // shared pass also keeps them when another column of the row will want them.
    const bool keepPairs = quality || scatter || (shared && m_passes->keepPairs());
    ownPass = readRegressionPass(index, keepPairs, scatter ? &m_state.graph : nullptr);
    // After the move the pass lives in m_passes and ownPass must no longer be read.
    return shared ? m_passes->add(std::move(ownPass)) : ownPass;
}

bool PriceComputation::assignRegressionLine(const RegressionLine &line,
                                            const RegressionSums &sums) {
    const RegressionOutput output = m_operation.regression;
    GraphData &graph = m_state.graph;
    const bool alphaHistogram = output == RegressionOutput::AlphaHistogram;
    const bool betaOnly =
        output == RegressionOutput::Beta || output == RegressionOutput::BetaHistogram;
    // Narrowed before the finite tests, so that these judge the single-precision values the graph
    // will hold. A beta can be finite as a double and still be too large for a float.
    const auto beta = static_cast<float>(line.beta);
    const auto alpha = static_cast<float>(line.alpha);
    // Returns or sums beyond the single range leave a line whose values are no numbers: it
    // has no value, as an undefined line has none, and its result is the out-of-range error.
    const bool inRange =
        sums.finite() &&
        (!line.defined || (std::isfinite(beta) && (betaOnly || std::isfinite(alpha))));
    if (!line.defined || !inRange) {
        graph.AlphaValue = EngineText::UndefinedRegression;
        graph.BetaValue = EngineText::UndefinedRegression;
        // Flagged as assigned although there is no line, so that the merge overwrites the values
        // an earlier row left in the operation's graph.
        m_state.alphaAssigned = m_state.betaAssigned = true;
        m_state.ResultText =
            inRange ? EngineText::IndexMayContainError : EngineText::ValueOutOfRange;
        return false;
    }
    graph.BetaValue = beta;
    m_state.betaAssigned = true;
    // Alpha is neither stored nor flagged for the beta outputs. An alpha that is not finite was
    // also ignored in the range test above, so it cannot spoil a usable beta.
    if (betaOnly) {
        m_state.ResultText = formatStatistic(graph.BetaValue);
        return true;
    }
    graph.AlphaValue = alpha;
    m_state.alphaAssigned = true;
    // Scatter comes through here without a text: its result is the line's values and the points in
    // the graph.
    if (output == RegressionOutput::Alpha || alphaHistogram)
        m_state.ResultText = formatStatistic(graph.AlphaValue);
    return true;
}

void PriceComputation::addRegressionHistogramValue(bool valued) {
    GraphData &graph = m_state.graph;
    const bool alphaHistogram = m_operation.regression == RegressionOutput::AlphaHistogram;
    // When the row has no line, this is the UndefinedRegression value that assignRegressionLine
    // stored.
    const float value = alphaHistogram ? graph.AlphaValue : graph.BetaValue;
    // A row whose line has no value still gets an entry, which carries its error text in place of
    // a number.
    if (valued)
        graph.addHistogramValue(value, statisticDecimals());
    else
        graph.addHistogramError(m_state.ResultText);
    // valued is not consulted here: this comparison alone decides whether a value, the undefined
    // one included, may stretch the bounds.
    if (value < EngineText::HistogramBoundLimit)
        GraphData::includeInBounds(value, graph.MaxHistogram, graph.MinHistogram);
}

void PriceComputation::regression() {
    std::string errorText;
    // Opened before any shared pass is looked up, so an index that cannot be opened gives its
    // error text even where a stored pass would do.
    PriceSeries *index = m_openIndex ? m_openIndex(errorText) : nullptr;
    if (!index) {
        m_state.ResultText = errorText;
        return;
    }
    const RegressionOutput output = m_operation.regression;
    const bool histogram =
        output == RegressionOutput::AlphaHistogram || output == RegressionOutput::BetaHistogram;
    GraphData &graph = m_state.graph;

    // Declared at this level because pass may refer to it; in a narrower scope the reference would
    // dangle.
    RegressionPass ownPass;
    const RegressionPass &pass = regressionPassFor(*index, ownPass);
    const RegressionSums &sums = pass.sums;
    m_state.PointCount += pass.pointCount;
    // Here the A bounds hold the index's returns and the B bounds the issue's. Histograms keep
    // separate bounds of their own.
    if (!histogram) {
        graph.MaxA = std::max(graph.MaxA, pass.maxX);
        graph.MinA = std::min(graph.MinA, pass.minX);
        graph.MaxB = std::max(graph.MaxB, pass.maxY);
        graph.MinB = std::min(graph.MinB, pass.minY);
    }
    // A line needs two pairs. Returning here also means that a histogram gets no entry for this
    // row and that Alpha and Beta stay unassigned.
    if (m_state.PointCount < 2) {
        m_state.ResultText = EngineText::InsufficientData;
        return;
    }
    const RegressionLine line = regress(sums);
    // The measures of the fit leave before the line is assigned, so they do not touch the graph's
    // Alpha and Beta.
    if (isRegressionQuality(output)) {
        regressionQualityResult(line, pass);
        return;
    }
    const bool valued = assignRegressionLine(line, sums);
    // A scatter of two pairs has a line but no errors, so its standard error stays unset. fit()
    // can be asked here because a scatter pass keeps its pairs.
    if (output == RegressionOutput::Scatter && valued) {
        const RegressionQuality &fit = pass.fit();
        if (fit.errorsDefined && std::isfinite(fit.betaStandardError))
            graph.betaStandardError = static_cast<float>(fit.betaStandardError);
    }
    if (histogram)
        addRegressionHistogramValue(valued);
}

// The measures of the fit fail where the line fails, with the same texts; beyond that they
// need a third pair (the line through two pairs fits them exactly, and says nothing of its
// errors), and R squared and the correlation need an issue whose returns vary.
void PriceComputation::regressionQualityResult(const RegressionLine &line,
                                               const RegressionPass &pass) {
    // Sums that are not finite give the range text whether or not the line is defined. An
    // undefined line with finite sums passes this test and gets the index text from the next one.
    const bool inRange = pass.sums.finite() &&
                         (!line.defined || (std::isfinite(line.beta) && std::isfinite(line.alpha)));
    if (!inRange) {
        m_state.ResultText = EngineText::ValueOutOfRange;
        return;
    }
    if (!line.defined) {
        m_state.ResultText = EngineText::IndexMayContainError;
        return;
    }
    // The first measure asked of a pass works out all of them; the row's other measures over the
    // same pass reuse the result.
    const RegressionQuality &fit = pass.fit();
    const RegressionOutput output = m_operation.regression;
    const bool fitMeasure =
        output == RegressionOutput::RSquared || output == RegressionOutput::Correlation;
    // The standard errors and the two fit measures depend on different conditions, so one column
    // of a row can have a value where another reports insufficient data.
    if (fitMeasure ? !fit.fitDefined : !fit.errorsDefined) {
        m_state.ResultText = EngineText::InsufficientData;
        return;
    }
    // Correlation is the value that stays when none of the other three outputs is asked for.
    double value = fit.correlation;
    if (output == RegressionOutput::RSquared)
        value = fit.rSquared;
    else if (output == RegressionOutput::BetaStandardError)
        value = fit.betaStandardError;
    else if (output == RegressionOutput::AlphaStandardError)
        value = fit.alphaStandardError;
    if (outOfRange(value))
        return;
    m_state.ResultText = formatStatistic(value);
}

void PriceComputation::alphaPlot() {
    std::string errorText;
    PriceSeries *index = m_openIndex ? m_openIndex(errorText) : nullptr;
    if (!index) {
        m_state.ResultText = errorText;
        return;
    }
    const int period = m_parameters.Period;
    // A text issue's plot regresses over 8 x Period points, whatever DataPoints says.
    const int dataPoints = isText() ? 8 * period : m_parameters.DataPoints;
    const int graphPoints = m_parameters.GraphPoints;
    // Both windows end at the newest item: PeriodsAgo plays no part in this plot, and GraphPoints
    // sets the length.
    const PriceWindow issueWindow = readWindow(m_issue, graphPoints, 0);
    const PriceWindow indexWindow = readWindow(*index, graphPoints, 0);
    const std::vector<PairedClose> steps = pairInStep(issueWindow, indexWindow, graphPoints);

    // The steps read after the first Period steps: the points, and the steps whose earlier
    // close was 0.
    m_state.PointCount =
        static_cast<int>(std::max<std::int64_t>(std::int64_t(steps.size()) - period, 0));

    // Each regression takes `pairs` returns spaced Period points apart, the newest being the
    // current point's. Without a positive period there is no spacing and no regression.
    const int pairs = period >= 1 ? (dataPoints + 1) / period + 1 : 0;
    GraphData &graph = m_state.graph;
    graph.alphaBetaDatesRightAligned = isText();
    std::vector<ReturnPair> returns;
    for (std::size_t j = 0; j < steps.size(); ++j) {
        const std::optional<ReturnPair> pair = stepReturn(steps, j, period);
        if (!pair)
            continue;
        // Only usable returns are stored, so the spacing of the regression counts points and not
        // steps; a skipped step moves the later points up by one.
        returns.push_back(*pair);
        const PairedClose &step = steps[j];
        // Unlike in regression, the A and B bounds cover closes here, not returns.
        GraphData::includeInBounds(step.indexClose, graph.MaxA, graph.MinA);
        GraphData::includeInBounds(step.issueClose, graph.MaxB, graph.MinB);

        // Points too early for a regression are still plotted, with both values at 0, but stay out
        // of the alpha and beta bounds.
        float alpha = 0.0f;
        float beta = 0.0f;
        const std::int64_t point = std::int64_t(returns.size()); // 1-based
        // With 40 data points and Period 5, pairs is 41 / 5 + 1 = 9 and the oldest return lies 40
        // points back, so point 41 is the first regressed (41 - 40 = 1). With Period 1, pairs is
        // 42 and reaches 41 back: point 41 gives 0 and is refused, which keeps the index below
        // from going under 0, and point 42 is the first.
        const bool regressed = pairs > 0 && point >= std::int64_t(dataPoints) + 1 &&
                               point - std::int64_t(pairs - 1) * period >= 1;
        if (regressed) {
            RegressionSums sums;
            // Point 41 with Period 5 takes the elements 40, 35 and so on down to 0.
            for (int k = 0; k < pairs; ++k)
                sums.add(returns[static_cast<std::size_t>(point - 1 - std::int64_t(k) * period)]);
            const RegressionLine line = regress(sums);
            // The intercept is worked out from the narrowed beta, so the two plotted values belong
            // to one line. With 9 pairs, sums of 18 for y and 9 for x and a beta of 0.5, alpha is
            // (18 - 4.5) / 9 = 1.5. An undefined line counts as beta 0, which makes alpha the
            // average of the issue's returns.
            beta = line.defined ? static_cast<float>(line.beta) : 0.0f;
            const double intercept =
                (static_cast<double>(sums.sumY) - double(beta) * sums.sumX) / pairs;
            alpha = static_cast<float>(intercept);
        }
        graph.addPoint(AlphaBetaPoint{step.indexDate, step.indexClose, step.issueDate,
                                      step.issueClose, alpha, beta});
        if (regressed) {
            GraphData::includeInBounds(alpha, graph.MaxAlpha, graph.MinAlpha);
            GraphData::includeInBounds(beta, graph.MaxBeta, graph.MinBeta);
        }
    }
    // The points already added stay in the graph beside this text.
    if (m_state.PointCount < 2)
        m_state.ResultText = EngineText::InsufficientData;
}

void PriceComputation::priceVolume() {
    GraphData &graph = m_state.graph;
    // The loop keeps the returned window alive until it ends, so the items can be used by
    // reference.
    for (const auto &item : readWindow(m_issue, m_parameters.GraphPoints, 0)) {
        if (!item)
            continue;
        // Unusable items are left out altogether, so neighbouring points of the graph need not be
        // neighbouring records.
        graph.addPoint(PriceVolumePoint{item->Date, item->Close, item->Vol});
        GraphData::includeInBounds(item->Close, graph.MaxA, graph.MinA);
        GraphData::includeInBounds(item->Vol, graph.MaxB, graph.MinB);
        ++m_state.PointCount;
    }
    if (m_state.PointCount <= 1)
        m_state.ResultText = EngineText::InsufficientData;
}

} // namespace

void runPriceComputation(const EngineParameters &parameters, ComputationOutput &output,
                         PriceSeries &issue, PriceFileKind kind,
                         const OperationDescriptor &operation, const IndexOpener &openIndex,
                         RegressionPasses *passes) {
    PriceComputation(parameters, output, issue, kind, operation, openIndex, passes).run();
}

// A linear search that returns the first match. The pointer leads into m_passes and is good only
// until the next add.
const RegressionPass *RegressionPasses::find(const EngineParameters &parameters) const {
    for (const RegressionPass &pass : m_passes) {
        if (pass.period == parameters.Period && pass.dataPoints == parameters.DataPoints &&
            pass.periodsAgo == parameters.PeriodsAgo)
            return &pass;
    }
    return nullptr;
}

// Growing the vector may move the passes it holds, so no pointer or reference from an earlier find
// or add may be used after this call.
const RegressionPass &RegressionPasses::add(RegressionPass pass) {
    // Few passes a row: the windows of one run's regression columns are mostly alike.
    m_passes.push_back(std::move(pass));
    return m_passes.back();
}

// Outputs have to be merged in row order: the text and the item count are those of the last one
// merged, and the series are appended as they come.
void mergeComputationOutput(const ComputationOutput &output, EngineResults &results) {
    results.ResultText = output.ResultText;
    results.PointCount = output.PointCount;
    results.PassCount += output.PassCount;
    GraphData &graph = results.graph;
    const GraphData &part = output.graph;
    graph.appendSeries(part);
    // An output that set no Alpha leaves the one from an earlier merge standing, as a beta column
    // does.
    if (output.alphaAssigned)
        graph.AlphaValue = part.AlphaValue;
    // The standard error travels with Beta, so a new beta never stands beside the error of an
    // earlier line.
    if (output.betaAssigned) {
        graph.BetaValue = part.BetaValue;
        graph.betaStandardError = part.betaStandardError;
    }
    // Bounds only grow: a part reaching from 0 to 5 turns bounds of -1 to 3 into -1 to 5. A bound
    // that is not a number fails both comparisons and changes nothing.
    const auto widen = [](float partMaximum, float partMinimum, float &maximum, float &minimum) {
        if (partMaximum > maximum)
            maximum = partMaximum;
        if (partMinimum < minimum)
            minimum = partMinimum;
    };
    widen(part.MaxA, part.MinA, graph.MaxA, graph.MinA);
    widen(part.MaxB, part.MinB, graph.MaxB, graph.MinB);
    widen(part.MaxAlpha, part.MinAlpha, graph.MaxAlpha, graph.MinAlpha);
    widen(part.MaxBeta, part.MinBeta, graph.MaxBeta, graph.MinBeta);
    widen(part.MaxHistogram, part.MinHistogram, graph.MaxHistogram, graph.MinHistogram);
}

} // namespace winnow
