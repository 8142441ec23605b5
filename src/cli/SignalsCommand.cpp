#include "SignalsCommand.h"

#include "ArgumentReader.h"
#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/RegressionQualitySignals.h"
#include "screening/SignalsService.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "signals", problem);
}

struct SignalRequest {
    RankingSignal signal;
    std::string period;     // empty: the default
    std::string dataPoints; // empty: the default
    // A measure of the regression's fit, of the group beside the twelve (signal unused).
    std::optional<QualitySignal> quality;
};

// NAME, or NAME:PERIOD:DATAPOINTS for the seven statistical signals; either number may be
// left out (NAME:PERIOD, NAME::DATAPOINTS) to keep its default.
std::optional<SignalRequest> parseSignal(const std::string &text, std::string &problem) {
    std::size_t colon = text.find(':');
    std::optional<RankingSignal> signal = findRankingSignal(text.substr(0, colon));
    const std::optional<QualitySignal> quality =
        signal ? std::nullopt : findQualitySignal(text.substr(0, colon));
    if (!signal && !quality) {
        problem = "unknown signal '" + text.substr(0, colon) + "'";
        return std::nullopt;
    }
    SignalRequest request{signal.value_or(RankingSignal::Alpha), {}, {}, quality};
    if (colon == std::string::npos)
        return request;
    if (!quality && !isStatisticalSignal(*signal)) {
        problem = std::string(rankingSignalInfo(*signal).operation) + " has no period";
        return std::nullopt;
    }
    std::string rest = text.substr(colon + 1);
    std::size_t second = rest.find(':');
    request.period = rest.substr(0, second);
    request.dataPoints = second == std::string::npos ? "" : rest.substr(second + 1);
    auto valid = [](const std::string &number) {
        return number.empty() || (wholeNumber(number) && *wholeNumber(number) >= 1);
    };
    if (!valid(request.period) || !valid(request.dataPoints)) {
        problem = "'" + text + "' is not NAME:PERIOD:DATAPOINTS with numbers from 1";
        return std::nullopt;
    }
    return request;
}

enum class Mode { Current, PeriodsAgo, Difference };

// Runs the requested signals as the Signals for Ranking dialog would with these fields: the
// fields checked, the index row chosen, the statuses told in run order and the columns run
// in one pass. Returns whether every requested signal was done.
bool runRequestedSignals(PipelineSession &session, const std::vector<SignalRequest> &requests,
                         Mode mode, const std::string &periodsAgoText,
                         const std::string &indexRowText) {
    const auto setStatus = [&session](const std::string &text) { session.user.printStatus(text); };
    SignalsFields fields;
    for (const RankingSignalInfo &entry : rankingSignalTable()) {
        if (!isStatisticalSignal(entry.signal))
            continue;
        const auto i = static_cast<std::size_t>(entry.signal);
        const Settings::Signal slot = settingsSlotOf(entry.signal);
        fields.periodTexts[i] = std::to_string(session.settings.periods[slot]);
        fields.dataPointsTexts[i] = std::to_string(session.settings.dataPoints[slot]);
    }
    QualityFields quality;
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        const auto i = static_cast<std::size_t>(entry.signal);
        quality.periodTexts[i] = std::to_string(entry.defaultPeriod);
        quality.dataPointsTexts[i] = std::to_string(entry.defaultDataPoints);
    }
    for (const SignalRequest &request : requests) {
        if (request.quality) {
            const auto i = static_cast<std::size_t>(*request.quality);
            quality.selected[i] = true;
            if (!request.period.empty())
                quality.periodTexts[i] = request.period;
            if (!request.dataPoints.empty())
                quality.dataPointsTexts[i] = request.dataPoints;
            continue;
        }
        const auto i = static_cast<std::size_t>(request.signal);
        fields.selected[i] = true;
        if (!request.period.empty())
            fields.periodTexts[i] = request.period;
        if (!request.dataPoints.empty())
            fields.dataPointsTexts[i] = request.dataPoints;
    }
    // The worksheet's index row, as the dialog finds it when it opens, unless one is given.
    const int rowCount = session.active.sheet.lastUsedRow();
    const int labelledRow = findIndexRow(session.active.sheet, rowCount);
    if (labelledRow >= 1)
        fields.indexRowText = std::to_string(labelledRow);
    if (!indexRowText.empty())
        fields.indexRowText = indexRowText;
    fields.periodsAgoText = mode == Mode::Current ? "1" : periodsAgoText;

    const bool readsPeriodsAgo = mode != Mode::Current;
    std::optional<std::string> message = invalidSignalsField(fields, readsPeriodsAgo);
    if (!message)
        message = invalidQualityField(quality);
    if (message) {
        setStatus(*message);
        return false;
    }
    SignalsRequest request;
    if (readsPeriodsAgo) {
        const int count = readFieldInteger(fields.periodsAgoText).value_or(1);
        if (count <= 0) {
            setStatus("Wrong entry for N Periods Ago.");
            return false;
        }
        request.periodsAgo = mode == Mode::PeriodsAgo ? count : -count;
    }
    int indexRow = 0;
    if (fields.isSelected(RankingSignal::Alpha) || fields.isSelected(RankingSignal::Beta) ||
        quality.anySelected()) {
        indexRow =
            chooseSignalsIndexRow(session.active, fields.indexRowText, session.user, setStatus);
        if (indexRow < 1)
            return false;
        request.indexRow = indexRow;
    }
    for (const RankingSignalInfo &entry : rankingSignalTable()) {
        if (!fields.isSelected(entry.signal))
            continue;
        setStatus(entry.runningStatus);
        SignalColumn column{entry.operation, std::nullopt, std::nullopt};
        if (isStatisticalSignal(entry.signal)) {
            const auto i = static_cast<std::size_t>(entry.signal);
            column.period = std::max(readFieldInteger(fields.periodTexts[i]).value_or(1), 1);
            column.dataPoints =
                std::max(readFieldInteger(fields.dataPointsTexts[i]).value_or(1), 1);
        }
        request.columns.push_back(column);
    }
    std::vector<QualitySignal> qualityOrder;
    for (const SignalColumn &column : qualityColumns(quality, qualityOrder, setStatus))
        request.columns.push_back(column);
    request.threads = session.settings.workerThreads;
    request.useAdjustedClose = session.settings.useAdjustedClose;
    // The run takes the desktop program's path, its tasks done at once on this thread.
    SignalsResult result;
    scheduleSignals(request, session.driver, TaskPoster::inlinePoster(),
                    [&result](const SignalsResult &ended) { result = ended; });
    session.user.followNavigation(result.navigation);
    const int runCount = result.succeeded() ? static_cast<int>(request.columns.size()) : -1;
    setStatus(signalsEndStatus(result.stoppedEarly, runCount, indexRow));
    return result.succeeded();
}

} // namespace

int runSignalsCommand(const std::vector<std::string> &arguments, std::istream &in,
                      std::ostream &out, std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Csv |
                         SharedOptions::No | SharedOptions::Adjusted | SharedOptions::Threads);
    std::vector<SignalRequest> requests;
    Mode mode = Mode::Current;
    int modeCount = 0;
    std::string periodsAgo;
    std::string indexRow;

    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--signal") {
            if (!reader.value(value))
                return usageError(err, "--signal needs a NAME");
            std::string problem;
            std::optional<SignalRequest> request = parseSignal(value, problem);
            if (!request)
                return usageError(err, problem);
            requests.push_back(*request);
        } else if (argument == "--current") {
            mode = Mode::Current;
            ++modeCount;
        } else if (argument == "--periods-ago" || argument == "--difference") {
            if (!reader.value(periodsAgo) || !wholeNumber(periodsAgo))
                return usageError(err, argument + " needs a number N");
            mode = argument == "--periods-ago" ? Mode::PeriodsAgo : Mode::Difference;
            ++modeCount;
        } else if (argument == "--index-row") {
            if (!reader.value(indexRow) || !wholeNumber(indexRow))
                return usageError(err, "--index-row needs a row number");
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    if (shared.sheetPath.empty() || shared.output.empty() || requests.empty())
        return usageError(err, "SHEET, at least one --signal and -o are needed");
    if (modeCount > 1)
        return usageError(err, "--current, --periods-ago and --difference exclude each other");

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "signals", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;

    PipelineSession session(sheet, err, shared, "signals");

    if (!runRequestedSignals(session, requests, mode, periodsAgo, indexRow))
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "signals", err))
        return 2;
    return 0;
}

} // namespace winnow::cli
