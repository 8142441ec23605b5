// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/FilterService.h"

#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "screening/IndexLabel.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <memory>

namespace winnow {

// Runs a list of filter conditions over the issue rows of a worksheet or of a copy, one driver
// operation per condition. A constant table ties each condition to its operation, status texts and
// sort direction. filterRows goes through the steps in order: it looks up the table row, writes
// the step's values into one EngineParameters that lasts for the whole run, builds a request and
// hands it to the driver. The requests ask for failing rows to be deleted, so a later step works
// on what is left.
const std::array<FilterConditionInfo, FilterConditionCount> &filterConditionTable() {
    // The rows must stand in the order of the FilterCondition enumerators, because
    // filterConditionInfo uses the enumerator's value as the index.
    static const std::array<FilterConditionInfo, FilterConditionCount> Table = {{
        {FilterCondition::Volatility, "Volatility", Operation::FilterVolatility,
         "Please wait - Generating 'Volatility' for all rows.", "Stopped at 'Volatility'.", false},
        {FilterCondition::ClosePrice, "Close Price", Operation::FilterClosePriceChange,
         "Please wait - Reading 'Closing Prices' for all rows.", "Stopped at 'Close Price Change'.",
         false},
        {FilterCondition::BuyVolume, "Buy Volume", Operation::FilterBuyVolume,
         "Please wait - Generating Buy-Volume Signal' for all rows.",
         "Stopped at 'Buy-Volume Signal'.", false},
        {FilterCondition::SellVolume, "Sell Volume", Operation::FilterSellVolume,
         "Please wait - Generating 'Sell-Volume Signal' for all rows.",
         "Stopped at 'Sell Volume Signal'.", false},
        {FilterCondition::GreaterThan, "Cell Value >", Operation::FilterGreaterThan,
         "Please wait - Performing 'Greater Than' operation for all rows.",
         "Stopped at 'Cell Value Greater Than..'.", false},
        {FilterCondition::LessThan, "Cell Value <", Operation::FilterLessThan,
         "Please wait - Performing 'Less Than' operation for all rows.",
         "Stopped at 'Cell Value Less Than..'.", false},
        {FilterCondition::EqualTo, "Cell Value =", Operation::FilterEqualTo,
         "Please wait - Performing 'Equal To' operation for all rows.",
         "Stopped at 'Cell Value Equal To..'.", true},
    }};
    return Table;
}

const FilterConditionInfo &filterConditionInfo(FilterCondition condition) {
    // There is no range check, so condition has to be one of the enumerators; EqualTo, the last,
    // is index 6 of 7.
    return filterConditionTable()[static_cast<std::size_t>(condition)];
}

void applyFilterStep(const FilterStep &step, EngineParameters &parameters) {
    switch (step.condition) {
    case FilterCondition::Volatility:
        parameters.Period = step.period;
        // Both fields get the same number: a step with periodsAgo 3 sets PeriodsAgo and DataPoints
        // to 3.
        parameters.PeriodsAgo = parameters.DataPoints = step.periodsAgo;
        break;
    case FilterCondition::ClosePrice:
        parameters.PeriodsAgo = parameters.DataPoints = step.periodsAgo;
        break;
    case FilterCondition::BuyVolume:
    case FilterCondition::SellVolume:
        parameters.Period = step.period;
        // The zeros clear what an earlier Volatility or Close Price step left in the shared
        // parameters; the step's own periodsAgo is ignored here.
        parameters.PeriodsAgo = 0;
        parameters.DataPoints = 0;
        break;
    case FilterCondition::GreaterThan:
    case FilterCondition::LessThan:
    case FilterCondition::EqualTo:
        // Only the threshold of this condition is written. After "> 10" and then "< 50", the
        // second request carries both GreaterThanValue 10 and LessThanValue 50.
        if (step.condition == FilterCondition::GreaterThan)
            parameters.GreaterThanValue = step.value;
        else if (step.condition == FilterCondition::LessThan)
            parameters.LessThanValue = step.value;
        else
            parameters.EqualToValue = step.value;
        parameters.PeriodsAgo = 0;
        parameters.DataPoints = 0;
        break;
    }
}

OperationRequest filterStepRequest(const FilterStep &step, const EngineParameters &parameters,
                                   int compareColumn, bool keepFilterColumn, int threads) {
    const FilterConditionInfo &info = filterConditionInfo(step.condition);
    OperationRequest request = OperationRequest::of(info.operation, parameters);
    request.filter.sortAscending = info.ascending;
    request.filter.deleteFailingRows = true;
    request.filter.keepFilterColumn = keepFilterColumn;
    request.filter.compareColumn = compareColumn;
    request.threads = threads;
    return request;
}

const char *filterEndStatus(int tally) {
    // A tally of 0, as after an empty list of steps, gets the second text too.
    return tally > 0
               ? "Filtering Done."
               : "None of the remaining stocks can meet the highlighted conditions/parameters.";
}

FilterResult filterRows(const FilterRequest &request, const ActiveWorksheet &active,
                        UserInteraction &user) {
    // The status callback is optional, and calling an empty std::function would throw.
    const auto tell = [&request](const std::string &text) {
        if (request.status)
            request.status(text);
    };
    FilterResult result;
    // Pointers rather than references, because all three are redirected together when the run
    // works on a copy.
    Sheet *sheet = &active.sheet;
    SheetSelection *selection = &active.selection;
    RowOperationDriver *driver = &active.driver;
    const int rowCount = sheet->lastUsedRow();
    driver->setRowCount(rowCount);
    if (sheet->lastUsedColumn() <= 0 || rowCount <= 0)
        return result;
    user.setWaitCursor(true);

    // Output to a new worksheet: a copy, filtered by a driver of its own.
    std::unique_ptr<RowOperationDriver> copyDriver;
    if (!request.outputToSame) {
        const NewWorksheet target = user.createWorksheet();
        // Without a new worksheet the run ends with ran still false, and the wait cursor set above
        // has to be taken back first.
        if (!target) {
            user.setWaitCursor(false);
            return result;
        }
        target.sheet->copyAllFrom(*sheet);
        // The new driver shares the file cache and user of the active one. Its owner is declared
        // outside this block, so that the plain driver pointer stays valid until the function
        // returns.
        copyDriver = std::make_unique<RowOperationDriver>(*target.sheet, driver->fileCache(),
                                                          driver->user());
        copyDriver->setRowCount(rowCount);
        sheet = target.sheet;
        selection = target.selection;
        driver = copyDriver.get();
    }
    // Searched after the switch to a copy, so that the row belongs to the sheet being filtered; -1
    // tells the driver there is none.
    const int indexRow = findIndexRow(*sheet, rowCount);
    driver->setIndexRow(indexRow > 0 ? indexRow : -1);

    result.ran = true;
    EngineParameters parameters = request.parameters;
    for (const FilterStep &step : request.steps) {
        const FilterConditionInfo &info = filterConditionInfo(step.condition);
        tell(info.runningStatus);
        applyFilterStep(step, parameters);
        OperationRequest stepRequest = filterStepRequest(step, parameters, request.compareColumn,
                                                         request.keepFilterColumn, request.threads);
        stepRequest.asOf = request.asOf;
        OperationResult outcome;
        // The callback writes to a local of this iteration, so it must have run before the loop
        // goes on. That is why only the inline poster takes this path.
        if (request.poster.isInline() && RowOperationDriver::isSignalFilter(stepRequest.operation))
            scheduleOperation(*driver, stepRequest, request.poster,
                              [&outcome](const OperationResult &ended) { outcome = ended; });
        else
            outcome = driver->run(stepRequest);
        // Later conditions do not replace the first navigation target.
        if (result.navigation == Navigation::None)
            result.navigation = outcome.navigation;
        if (outcome.succeeded()) {
            ++result.tally;
        } else {
            // A condition that stops does not end the run.
            tell(info.stopStatus);
            // Sets the tally rather than lowering it, and later passes count up from there: pass,
            // stop, pass gives 1, -1, 0.
            result.tally = -1;
            result.stopped.push_back(step.condition);
        }
    }
    tell(filterEndStatus(result.tally));
    // The steps may have deleted rows and changed the columns, so both extents are read again
    // before the driver and the selection are updated.
    const int rowsLeft = sheet->lastUsedRow();
    const int lastColumn = sheet->lastUsedColumn();
    driver->setRowCount(rowsLeft);
    selection->select(1, lastColumn, rowsLeft, lastColumn);
    user.setWaitCursor(false);
    return result;
}

} // namespace winnow
