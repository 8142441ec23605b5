// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/CommandSteps.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "screen/CommandValues.h"
#include "screening/FieldText.h"
#include "screening/FilterService.h"
#include "screening/IndexLabel.h"
#include "screening/RankService.h"
#include "screening/SignalsService.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace winnow {

namespace {

using Condition = FilterCondition;

// A count of 1 reads "1 issue did not fit"; any other count takes the plural. addStepProblem calls
// this only for counts above 0.
std::string withoutRoomText(int count) {
    return std::to_string(count) + (count == 1 ? " issue" : " issues") +
           " did not fit in the worksheet, which has room for " + std::to_string(Sheet::MaxRows) +
           " rows";
}

// The dialog's fields as the signals options fill them: the settings' periods, the signals
// asked for with theirs, the worksheet's index row unless one is given, and N.
SignalsFields signalsFields(const SignalsStepOptions &run, const StepContext &context) {
    SignalsFields fields;
    for (const RankingSignalInfo &entry : rankingSignalTable()) {
        // The other signals get no period or data points here, and runSignalsStep leaves both
        // unset in their columns.
        if (!isStatisticalSignal(entry.signal))
            continue;
        const auto i = static_cast<std::size_t>(entry.signal);
        // Two numberings meet here: the signal's own value indexes the field texts, the slot
        // indexes the settings' arrays. Swapping them would give a signal another one's defaults.
        const Settings::Signal slot = settingsSlotOf(entry.signal);
        fields.periodTexts[i] = std::to_string(context.settings.periods[slot]);
        fields.dataPointsTexts[i] = std::to_string(context.settings.dataPoints[slot]);
    }
    for (const SignalChoice &choice : run.choices) {
        if (choice.quality)
            continue; // the group beside the twelve: qualityFieldsOf
        // A signal chosen twice is still selected once. The later choice's texts win, but an empty
        // one leaves what stands: a period of 10 followed by a choice without a period stays 10.
        const auto i = static_cast<std::size_t>(choice.signal);
        fields.selected[i] = true;
        if (!choice.period.empty())
            fields.periodTexts[i] = choice.period;
        if (!choice.dataPoints.empty())
            fields.dataPointsTexts[i] = choice.dataPoints;
    }
    // The worksheet's index row, as the dialog finds it when it opens, unless one is given.
    const int rowCount = context.active.sheet.lastUsedRow();
    // A result below 1 means that no index row was found; the text then stays as the fields start
    // out.
    const int labelledRow = findIndexRow(context.active.sheet, rowCount);
    if (labelledRow >= 1)
        fields.indexRowText = std::to_string(labelledRow);
    // Tested after the search so that a given row replaces the one found. The text is not checked
    // here; chooseSignalsIndexRow receives it as it is.
    if (!run.indexRow.empty())
        fields.indexRowText = run.indexRow;
    // Current values need no N, so the field gets a plain "1", and runSignalsStep neither checks
    // nor reads it in that mode.
    fields.periodsAgoText = run.mode == SignalsMode::Current ? "1" : run.periodsAgo;
    return fields;
}

// The fields of the measures of the regression's fit: their windows Alpha's and Beta's
// defaults unless a choice gives its own.
QualityFields qualityFieldsOf(const SignalsStepOptions &signals) {
    QualityFields fields;
    // The defaults are filled in for the whole table, chosen or not, so the loop below only has to
    // overwrite. Unlike the signals' periods they do not come from the settings.
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        const auto i = static_cast<std::size_t>(entry.signal);
        fields.periodTexts[i] = std::to_string(entry.defaultPeriod);
        fields.dataPointsTexts[i] = std::to_string(entry.defaultDataPoints);
    }
    for (const SignalChoice &choice : signals.choices) {
        // The reverse of the test in signalsFields: a choice fills either those fields or these,
        // never both.
        if (!choice.quality)
            continue;
        const auto i = static_cast<std::size_t>(*choice.quality);
        fields.selected[i] = true;
        if (!choice.period.empty())
            fields.periodTexts[i] = choice.period;
        if (!choice.dataPoints.empty())
            fields.dataPointsTexts[i] = choice.dataPoints;
    }
    return fields;
}

} // namespace

AddIssuesRequest addIssuesRequestFor(const AddStepOptions &add,
                                     std::function<void(const std::string &)> status) {
    std::error_code error;
    // With an error code the call reports a failed lookup instead of throwing, and the directory
    // is then used as it was given. Otherwise, run from /work, "data/../prices/" becomes
    // "/work/prices/", and the loop below cuts it to "/work/prices".
    const std::filesystem::path absolute = std::filesystem::absolute(add.directory, error);
    std::string dataDirectory = error ? add.directory : absolute.lexically_normal().string();
    // The size test keeps the root directory "/" from being cut to an empty path.
    while (dataDirectory.size() > 1 && dataDirectory.back() == '/')
        dataDirectory.pop_back();

    AddIssuesRequest request;
    request.dataType = add.dataType.value_or(DataType::MetaStock);
    request.directory = dataDirectory;
    request.includeSubfolders = add.recursive;
    request.followLinks = add.followLinks;
    request.listRow = add.issue;
    request.asIndex = add.asIndex;
    request.includeStartDate = add.startDate;
    request.includeEndDate = add.endDate;
    request.status = std::move(status);
    return request;
}

std::string addStepProblem(const AddStepOptions &add, const AddIssuesResult &result) {
    // Missing room is looked at first, so a single issue that found no room is not reported as an
    // empty list row. With room enough, asking for list row 7 and adding nothing gives "list row 7
    // holds no issue".
    if (result.withoutRoom > 0)
        return withoutRoomText(result.withoutRoom);
    if (add.issue && result.added < 1)
        return "list row " + std::to_string(*add.issue) + " holds no issue";
    return {};
}

StepRun runSignalsStep(const StepOptions &options, const StepContext &context) {
    const SignalsStepOptions &run = options.signalRun;
    SignalsFields fields = signalsFields(run, context);
    const QualityFields quality = qualityFieldsOf(run);
    const bool readsPeriodsAgo = run.mode != SignalsMode::Current;
    // The signals' fields are checked before the quality fields, and the second check runs only
    // when the first finds nothing, so one message at most is told.
    std::optional<std::string> message = invalidSignalsField(fields, readsPeriodsAgo);
    if (!message)
        message = invalidQualityField(quality);
    if (message) {
        // The reason goes out as a status text, so the returned problem stays empty and the reason
        // is not given twice.
        context.status(*message);
        return {};
    }
    SignalsRequest request;
    if (readsPeriodsAgo) {
        const int count = readFieldInteger(fields.periodsAgoText).value_or(1);
        // Zero and negative counts are refused because the sign is used below to tell the two
        // modes apart.
        if (count <= 0) {
            context.status("Wrong entry for N Periods Ago.");
            return {};
        }
        // With N = 5 the values five periods ago are asked for as 5 and the differences from then
        // as -5. Current mode skips this and keeps the request's own default.
        request.periodsAgo = run.mode == SignalsMode::PeriodsAgo ? count : -count;
    }
    int indexRow = 0;
    // Only these columns need an index row. For the others nothing is asked, and indexRow stays 0
    // for the end status.
    if (fields.isSelected(RankingSignal::Alpha) || fields.isSelected(RankingSignal::Beta) ||
        quality.anySelected()) {
        indexRow = chooseSignalsIndexRow(context.active, fields.indexRowText, context.user,
                                         context.status);
        // Without a usable row the step fails before any column is computed.
        if (indexRow < 1)
            return {};
        request.indexRow = indexRow;
    }
    // The columns follow the table's order, not the order of the choices, and a signal contributes
    // one column however often it was named.
    for (const RankingSignalInfo &entry : rankingSignalTable()) {
        if (!fields.isSelected(entry.signal))
            continue;
        context.status(entry.runningStatus);
        SignalColumn column{entry.operation, std::nullopt, std::nullopt};
        if (isStatisticalSignal(entry.signal)) {
            const auto i = static_cast<std::size_t>(entry.signal);
            // Text that does not read as an integer falls back to 1, and the maximum lifts zero or
            // less to 1, so the column never gets a period or data point count below 1.
            column.period = std::max(readFieldInteger(fields.periodTexts[i]).value_or(1), 1);
            column.dataPoints =
                std::max(readFieldInteger(fields.dataPointsTexts[i]).value_or(1), 1);
        }
        request.columns.push_back(column);
    }
    std::vector<QualitySignal> qualityOrder;
    // The quality columns go after all the signal columns, whatever the order of the choices.
    for (const SignalColumn &column : qualityColumns(quality, qualityOrder, context.status))
        request.columns.push_back(column);
    request.threads = options.threads;
    request.useAdjustedClose = options.adjusted;
    request.asOf = options.asOf;
    request.stop = context.stop;
    request.progress = context.progress;
    context.active.driver.setThreadCount(options.threads);
    // The run takes the desktop program's path, its tasks done at once on this thread.
    SignalsResult result;
    // The callback writes to a local variable by reference. That holds only because the inline
    // poster finishes the work before this call returns; with a poster that queues tasks, result
    // would be read too early and might be gone when written.
    scheduleSignals(request, context.active.driver, TaskPoster::inlinePoster(),
                    [&result](const SignalsResult &ended) { result = ended; });
    // Told for a failed run as well, and before the end status. The callback may be left empty.
    if (context.navigate)
        context.navigate(result.navigation);
    // A failed run passes -1 in place of a count; a successful one counts signal and quality
    // columns together.
    const int runCount = result.succeeded() ? static_cast<int>(request.columns.size()) : -1;
    context.status(signalsEndStatus(result.stoppedEarly, runCount, indexRow));
    return {result.succeeded(), {}};
}

StepRun runRankStep(const StepOptions &options, const StepContext &context) {
    const RankStepOptions &rank = options.rank;
    Sheet &sheet = context.active.sheet;
    const std::optional<int> columnNumber = columnNamed(sheet, rank.column);
    // columnNamed returns a number without comparing it with the sheet, so 0, negative numbers and
    // numbers past the last possible column are turned down here.
    if (!columnNumber || *columnNumber < 1 || *columnNumber > Sheet::MaxColumns)
        return {false, "no column '" + rank.column + "'"};

    // The status line as the Rank dialog's would read: its greeting until the run says more.
    std::string status = "Click to activate a spreadsheet and select a column for ranking.";
    // Besides passing each text on, this keeps the last one, since the outcome below is read from
    // it.
    const auto setStatus = [&](const std::string &text) {
        status = text;
        context.status(text);
    };
    RankRequest request;
    request.column = *columnNumber;
    request.ascending = rank.ascending;
    request.includeRankOrder = rank.rankOrder;
    // The ranked worksheet is what the step hands on, so the ranking works on it.
    request.outputToSame = true;
    request.status = setStatus;
    std::optional<std::string> invalid;
    // The row count wins when both limits are given. With neither, request.keep stays at its
    // default.
    if (!rank.top.empty()) {
        request.keep = RankKeep::TopRows;
        invalid = checkIntegerField(rank.top, "Top Rows");
        request.topRows = readFieldInteger(rank.top).value_or(request.topRows);
    } else if (!rank.topPercent.empty()) {
        request.keep = RankKeep::TopPercent;
        invalid = checkIntegerField(rank.topPercent, "Top Percent");
        request.topPercent = readFieldInteger(rank.topPercent).value_or(request.topPercent);
    }
    // A refused count on an empty sheet enters neither branch: the greeting stays, and the step
    // ends below with the problem that there are no rows to rank.
    if (invalid && sheet.lastUsedColumn() > 0 && sheet.lastUsedRow() > 0) {
        context.user.beep();
        setStatus(*invalid);
    } else if (!invalid) {
        rankRows(request, context.active, context.user);
    }

    // rfind with position 0 tests only the start of the text. "Done." at the start means success,
    // and "Error" means a failure whose reason has been told, so problem stays empty.
    const bool done = status.rfind("Done.", 0) == 0;
    if (!done && status.rfind("Error", 0) != 0)
        return {false, "the worksheet has no rows to rank"};
    return {done, {}};
}

StepRun runFilterStep(const StepOptions &options, const StepContext &context) {
    const FilterStepOptions &filter = options.filter;
    std::optional<int> columnNumber;
    if (!filter.column.empty()) {
        // A given column must resolve even when no comparison is asked for.
        columnNumber = columnNamed(context.active.sheet, filter.column);
        if (!columnNumber || *columnNumber < 1 || *columnNumber > Sheet::MaxColumns)
            return {false, "no column '" + filter.column + "'"};
    }
    // The status line as the Filtering Signals dialog's would read.
    std::string status =
        "Click on spreadsheet to select the column, and whether to include output signals.";
    FilterRequest request;
    request.status = [&](const std::string &text) {
        status = text;
        context.status(text);
    };
    // Each entry points to one text of a condition's values by member pointer, so a single loop
    // can check them all. A condition with two texts to check, such as Volatility, has two
    // entries.
    struct FieldCheck {
        Condition condition;
        std::string FilterConditionValues::*text;
        const char *name;
        bool decimal;
    };
    static const FieldCheck Checks[] = {
        {Condition::Volatility, &FilterConditionValues::period, "Volatility period", false},
        {Condition::Volatility, &FilterConditionValues::periodsAgo, "Volatility periods ago",
         false},
        {Condition::ClosePrice, &FilterConditionValues::periodsAgo, "Closing Price periods ago",
         false},
        {Condition::BuyVolume, &FilterConditionValues::period, "Buy Volume period", false},
        {Condition::SellVolume, &FilterConditionValues::period, "Sell Volume period", false},
        {Condition::GreaterThan, &FilterConditionValues::value, "Greater Than value", true},
        {Condition::LessThan, &FilterConditionValues::value, "Less Than value", true},
        {Condition::EqualTo, &FilterConditionValues::value, "Equal To value", true},
    };
    // The first bad text ends the step, so the order of the entries decides which field is named.
    // This runs before filterRows, so the worksheet is still untouched.
    for (const FieldCheck &check : Checks) {
        if (!filter.has(check.condition))
            continue;
        const std::string &text = filter.valuesOf(check.condition).*check.text;
        const std::optional<std::string> message = check.decimal
                                                       ? checkNumberField(text, check.name)
                                                       : checkIntegerField(text, check.name);
        if (message) {
            request.status(*message);
            return {};
        }
    }
    // The conditions run in their fixed order, each once, whatever order they were given in.
    for (const FilterConditionInfo &entry : filterConditionTable()) {
        if (!filter.has(entry.condition))
            continue;
        const FilterConditionValues &given = filter.valuesOf(entry.condition);
        FilterStep step;
        step.condition = entry.condition;
        // The texts a condition does not use were not checked above, so each conversion has a
        // fallback: 1 for the two periods, which are also raised to at least 1, and 0 for the
        // value.
        step.period = std::max(readFieldInteger(given.period).value_or(1), 1);
        step.periodsAgo = std::max(readFieldInteger(given.periodsAgo).value_or(1), 1);
        step.value = readFieldFloat(given.value).value_or(0.0f);
        request.steps.push_back(step);
    }
    if (columnNumber)
        request.compareColumn = *columnNumber;
    request.keepFilterColumn = filter.keepColumns;
    // The filtered worksheet is what the step hands on, so the filter works on it.
    request.outputToSame = true;
    request.parameters.useAdjustedClose = options.adjusted;
    request.threads = options.threads;
    request.asOf = options.asOf;
    // The signal conditions take the desktop program's path, their tasks done at once here.
    request.poster = TaskPoster::inlinePoster();
    // The last text sent through request.status decides the result. It must equal the success text
    // exactly, where runRankStep looks only at the beginning.
    filterRows(request, context.active, context.user);
    // A failed run hands nothing on, also when the conditions before the one that no row
    // met have taken rows out.
    return {status == "Filtering Done.", {}};
}

} // namespace winnow
