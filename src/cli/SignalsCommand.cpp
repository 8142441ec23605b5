#include "SignalsCommand.h"

#include "ArgumentReader.h"
#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "screening/SignalsController.h"
#include "worksheet/Sheet.h"

#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "signals", problem);
}

struct SignalRequest {
    SignalsController::Signal signal;
    std::string period;     // empty: the default
    std::string dataPoints; // empty: the default
};

// NAME, or NAME:PERIOD:DATAPOINTS for the seven statistical signals; either number may be
// left out (NAME:PERIOD, NAME::DATAPOINTS) to keep its default.
std::optional<SignalRequest> parseSignal(const std::string &text, std::string &problem) {
    std::size_t colon = text.find(':');
    std::optional<SignalsController::Signal> signal =
        SignalsController::findSignal(text.substr(0, colon));
    if (!signal) {
        problem = "unknown signal '" + text.substr(0, colon) + "'";
        return std::nullopt;
    }
    SignalRequest request{*signal, {}, {}};
    if (colon == std::string::npos)
        return request;
    if (!SignalsController::isStatistical(*signal)) {
        problem = std::string(SignalsController::info(*signal).operation) + " has no period";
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

} // namespace

int runSignalsCommand(const std::vector<std::string> &arguments, std::istream &in,
                      std::ostream &out, std::ostream &err) {
    enum class Mode { Current, PeriodsAgo, Difference };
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

    SignalsController dialog(session.engine, session.screening, session.settings, session.user);
    dialog.open(&session.active);
    dialog.setStatusListener(
        [&session](const std::string &text) { session.user.printStatus(text); });
    dialog.clearAll();
    for (const SignalRequest &request : requests) {
        if (!dialog.isSelected(request.signal))
            dialog.toggleSignal(request.signal);
        if (!request.period.empty())
            dialog.setPeriodText(request.signal, request.period);
        if (!request.dataPoints.empty())
            dialog.setDataPointsText(request.signal, request.dataPoints);
    }
    if (!indexRow.empty())
        dialog.setIndexRowText(indexRow);
    switch (mode) {
    case Mode::Current:
        dialog.current(&session.active);
        break;
    case Mode::PeriodsAgo:
        dialog.setPeriodsAgoText(periodsAgo);
        dialog.periodsAgo(&session.active);
        break;
    case Mode::Difference:
        dialog.setPeriodsAgoText(periodsAgo);
        dialog.difference(&session.active);
        break;
    }

    // Every requested signal that completed has been deselected.
    bool allDone = true;
    for (const SignalRequest &request : requests)
        allDone = allDone && !dialog.isSelected(request.signal);

    // A failed run leaves OUT as it was (a refused index row, say, has been relabelled).
    if (!allDone)
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "signals", err))
        return 2;
    return 0;
}

} // namespace winnow::cli
