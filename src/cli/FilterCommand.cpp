#include "FilterCommand.h"

#include "ArgumentReader.h"
#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "screening/FieldText.h"
#include "screening/FilterController.h"
#include "worksheet/Sheet.h"

#include <optional>
#include <ostream>
#include <utility>

namespace winnow::cli {

namespace {

using Condition = FilterController::Condition;
using Field = FilterController::Field;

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
    std::vector<std::pair<Field, std::string>> fields;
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
            fields.emplace_back(Field::VolatilityPeriod, value.substr(0, colon));
            fields.emplace_back(Field::VolatilityPeriodsAgo, value.substr(colon + 1));
        } else if (argument == "--close-price") {
            if (!reader.value(value) || !isCount(value))
                return usageError(err, "--close-price needs PERIODSAGO");
            conditions.push_back(Condition::ClosePrice);
            fields.emplace_back(Field::ClosePricePeriodsAgo, value);
        } else if (argument == "--buy-volume" || argument == "--sell-volume") {
            if (!reader.value(value) || !isCount(value))
                return usageError(err, argument + " needs PERIOD");
            bool buy = argument == "--buy-volume";
            conditions.push_back(buy ? Condition::BuyVolume : Condition::SellVolume);
            fields.emplace_back(buy ? Field::BuyVolumePeriod : Field::SellVolumePeriod, value);
        } else if (argument == "--greater" || argument == "--less" || argument == "--equal") {
            if (!reader.value(value) || !isValue(value))
                return usageError(err, argument + " needs a number");
            Condition condition = argument == "--greater" ? Condition::GreaterThan
                                  : argument == "--less"  ? Condition::LessThan
                                                          : Condition::EqualTo;
            Field field = argument == "--greater" ? Field::GreaterThanValue
                          : argument == "--less"  ? Field::LessThanValue
                                                  : Field::EqualToValue;
            conditions.push_back(condition);
            fields.emplace_back(field, value);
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

    FilterController dialog(session.engine, session.screening, session.settings, session.user);
    dialog.open(&session.active);
    dialog.setStatusListener(
        [&session](const std::string &text) { session.user.printStatus(text); });
    dialog.clearAll();
    for (Condition condition : conditions) {
        if (!dialog.isSelected(condition))
            dialog.toggleCondition(condition);
    }
    for (const auto &[field, text] : fields)
        dialog.setFieldText(field, text);
    if (columnNumber)
        dialog.setFieldText(Field::Column, std::to_string(*columnNumber));
    if (keepColumns != session.engine.KeepFilterColumn)
        dialog.toggleIncludeRankingOrder();
    // The filtered worksheet is what goes to OUT, so the filter works on the loaded copy.
    dialog.same();
    dialog.filter(&session.active);

    // A failed run leaves OUT as it was, also when the conditions before the one that no
    // row met have taken rows out.
    if (dialog.status() != "Filtering Done.")
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "filter", err))
        return 2;
    return 0;
}

} // namespace winnow::cli
