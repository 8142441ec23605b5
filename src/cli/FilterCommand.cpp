#include "FilterCommand.h"

#include "ArgumentReader.h"
#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "screening/FieldText.h"
#include "screening/FilterService.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <utility>

namespace winnow::cli {

namespace {

using Condition = FilterCondition;

// What the command line gives a condition; the rest of its step keeps the dialog's defaults.
struct ConditionValues {
    std::string period = "5";
    std::string periodsAgo = "1";
    std::string value = "0";
};

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "filter", problem);
}

bool isCount(const std::string &text) {
    std::optional<int> number = wholeNumber(text);
    return number && *number >= 1;
}

bool isValue(const std::string &text) {
    return readFieldFloat(text).has_value();
}

} // namespace

int runFilterCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Csv |
                             SharedOptions::No | SharedOptions::Adjusted | SharedOptions::Threads,
                         "-");
    std::vector<Condition> conditions;
    std::array<ConditionValues, FilterConditionCount> values;
    const auto valuesOf = [&values](Condition condition) -> ConditionValues & {
        return values[static_cast<std::size_t>(condition)];
    };
    std::string column;
    bool keepColumns = false;

    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--volatility") {
            std::size_t colon = std::string::npos;
            if (reader.value(value))
                colon = value.find(':');
            if (colon == std::string::npos || !isCount(value.substr(0, colon)) ||
                !isCount(value.substr(colon + 1)))
                return usageError(err, "--volatility needs PERIOD:PERIODSAGO");
            conditions.push_back(Condition::Volatility);
            valuesOf(Condition::Volatility).period = value.substr(0, colon);
            valuesOf(Condition::Volatility).periodsAgo = value.substr(colon + 1);
        } else if (argument == "--close-price") {
            if (!reader.value(value) || !isCount(value))
                return usageError(err, "--close-price needs PERIODSAGO");
            conditions.push_back(Condition::ClosePrice);
            valuesOf(Condition::ClosePrice).periodsAgo = value;
        } else if (argument == "--buy-volume" || argument == "--sell-volume") {
            if (!reader.value(value) || !isCount(value))
                return usageError(err, argument + " needs PERIOD");
            const Condition condition =
                argument == "--buy-volume" ? Condition::BuyVolume : Condition::SellVolume;
            conditions.push_back(condition);
            valuesOf(condition).period = value;
        } else if (argument == "--greater" || argument == "--less" || argument == "--equal") {
            if (!reader.value(value) || !isValue(value))
                return usageError(err, argument + " needs a number");
            Condition condition = argument == "--greater" ? Condition::GreaterThan
                                  : argument == "--less"  ? Condition::LessThan
                                                          : Condition::EqualTo;
            conditions.push_back(condition);
            valuesOf(condition).value = value;
        } else if (argument == "--column") {
            if (!reader.value(column))
                return usageError(err, "--column needs a column");
        } else if (argument == "--keep-columns") {
            keepColumns = true;
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    if (shared.sheetPath.empty() || conditions.empty())
        return usageError(err, "SHEET and at least one condition are needed");
    bool comparesCells = false;
    for (Condition condition : conditions) {
        comparesCells = comparesCells || condition == Condition::GreaterThan ||
                        condition == Condition::LessThan || condition == Condition::EqualTo;
    }
    if (comparesCells && column.empty())
        return usageError(err, "--greater, --less and --equal need --column");

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "filter", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;
    std::optional<int> columnNumber;
    if (!column.empty()) {
        columnNumber = columnNamed(sheet, column);
        if (!columnNumber || *columnNumber < 1 || *columnNumber > Sheet::MaxColumns)
            return usageError(err, "no column '" + column + "' in " + shared.sheetPath);
    }

    PipelineSession session(sheet, err, shared, "filter");

    // The status line as the Filtering Signals dialog's would read.
    std::string status =
        "Click on spreadsheet to select the column, and whether to include output signals.";
    FilterRequest request;
    request.status = [&](const std::string &text) {
        status = text;
        session.user.printStatus(text);
    };
    // A field the dialog would refuse stops the run before anything changes, naming it.
    struct FieldCheck {
        Condition condition;
        std::string ConditionValues::*text;
        const char *name;
        bool decimal;
    };
    static const FieldCheck Checks[] = {
        {Condition::Volatility, &ConditionValues::period, "Volatility period", false},
        {Condition::Volatility, &ConditionValues::periodsAgo, "Volatility periods ago", false},
        {Condition::ClosePrice, &ConditionValues::periodsAgo, "Closing Price periods ago", false},
        {Condition::BuyVolume, &ConditionValues::period, "Buy Volume period", false},
        {Condition::SellVolume, &ConditionValues::period, "Sell Volume period", false},
        {Condition::GreaterThan, &ConditionValues::value, "Greater Than value", true},
        {Condition::LessThan, &ConditionValues::value, "Less Than value", true},
        {Condition::EqualTo, &ConditionValues::value, "Equal To value", true},
    };
    for (const FieldCheck &check : Checks) {
        if (std::find(conditions.begin(), conditions.end(), check.condition) == conditions.end())
            continue;
        const std::string &text = valuesOf(check.condition).*check.text;
        const std::optional<std::string> message = check.decimal
                                                       ? checkNumberField(text, check.name)
                                                       : checkIntegerField(text, check.name);
        if (message) {
            request.status(*message);
            return session.user.exitStatus(false);
        }
    }
    // The conditions run in their fixed order, each once, whatever order they were given in.
    for (const FilterConditionInfo &entry : filterConditionTable()) {
        if (std::find(conditions.begin(), conditions.end(), entry.condition) == conditions.end())
            continue;
        const ConditionValues &given = valuesOf(entry.condition);
        FilterStep step;
        step.condition = entry.condition;
        step.period = std::max(readFieldInteger(given.period).value_or(1), 1);
        step.periodsAgo = std::max(readFieldInteger(given.periodsAgo).value_or(1), 1);
        step.value = readFieldFloat(given.value).value_or(0.0f);
        request.steps.push_back(step);
    }
    if (columnNumber)
        request.compareColumn = *columnNumber;
    request.keepFilterColumn = keepColumns;
    // The filtered worksheet is what goes to OUT, so the filter works on the loaded copy.
    request.outputToSame = true;
    request.parameters.useAdjustedClose = shared.adjusted;
    request.threads = shared.threads;
    // The signal conditions take the desktop program's path, their tasks done at once here.
    request.poster = TaskPoster::inlinePoster();
    filterRows(request, session.active, session.user);

    // A failed run leaves OUT as it was, also when the conditions before the one that no
    // row met have taken rows out.
    if (status != "Filtering Done.")
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "filter", err))
        return 2;
    return 0;
}

} // namespace winnow::cli
