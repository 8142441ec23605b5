// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/FilterController.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "engine/SignalColumnsRun.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/ScreeningState.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace winnow {

namespace {

// The periods the conditions share with the Signals for Ranking dialog.
constexpr Settings::Signal BuyVolumeSlot = Settings::BuyVolumeSignal;
constexpr Settings::Signal SellVolumeSlot = Settings::SellVolumeSignal;
constexpr Settings::Signal VolatilitySlot = Settings::Volatility;

} // namespace

FilterController::FilterController(ScreeningState &screening, Settings &settings,
                                   UserInteraction &user)
    : m_screening(&screening)
    , m_settings(&settings)
    , m_user(&user)
    , m_status("Click on spreadsheet to select the column, and whether to include output "
               "signals.")
    , m_self(std::make_shared<FilterController *>(this)) {
    // Only the comparison values get a text here. The period and volume fields stay empty until
    // setDefaults fills them, which open() calls.
    field(Field::GreaterThanValue) = "0";
    field(Field::LessThanValue) = "0";
    field(Field::EqualToValue) = "0";
}

// A run of the conditions: the worksheet and driver it filters (a copy's driver of its own),
// the conditions selected when it started, the one in progress, and for a signal condition
// computed on a thread of its own, its steps and the thread.
struct FilterController::Run {
    // The sheet, selection and driver are borrowed and have to outlive the run. For output to a
    // new worksheet, driver points at the object copyDriver owns, and moving that unique_ptr into
    // the run leaves its address unchanged.
    Sheet *sheet = nullptr;
    SheetSelection *selection = nullptr;
    RowOperationDriver *driver = nullptr;
    std::unique_ptr<RowOperationDriver> copyDriver;
    int compareColumn = 0;
    bool keepFilterColumn = true;
    int threads = 0;
    // The parameters as the conditions so far have set them.
    EngineParameters parameters;
    // Read once when the run starts, so every signal condition of a run is computed as of the same
    // date, unlike the other fields, which are read as each condition starts.
    std::optional<CalendarDate> asOf;
    std::vector<int> conditions;
    // The conditions as they ran, for the run's request.
    std::vector<FilterStep> prepared;
    // Position in conditions, not a condition's own index. It stays on a condition computed on a
    // thread until conditionComputed moves it on.
    std::size_t next = 0;
    int tally = 0;
    // Members are destroyed in reverse order, so the scheduler declared after the steps goes
    // before them, and both go before copyDriver. Keep this order, because the scheduler is built
    // on the steps.
    std::unique_ptr<SignalColumnsRun> steps;
    std::unique_ptr<RunScheduler> scheduler;
};

FilterController::~FilterController() {
    // Dropping the handle first makes the weak pointers in tasks already posted expire, so a task
    // that runs later does not reach this object.
    m_self.reset();
    if (!m_run)
        return;
    // The scheduler is released explicitly while the steps, worksheet and driver it works with
    // still exist. finish() and the done listener are not called for a run cut off this way.
    m_run->scheduler.reset();
    m_screening->filterBusy = false;
}

bool FilterController::isBusy() const {
    return m_run != nullptr;
}

void FilterController::open(const ActiveWorksheet *active) {
    m_closed = false;
    setDefaults(active);
}

void FilterController::setFieldText(Field which, const std::string &text) {
    field(which) = text;
}

// Only the first column of a selection counts: with columns 9 to 12 selected, 9 becomes the
// compared column.
void FilterController::columnClicked(const Sheet &sheet, const SheetSelection &selection) {
    int column = selection.range().firstColumn;
    m_compareColumn = column;
    showColumn(sheet, column);
}

// filter() reads this field back and lets its number replace m_compareColumn, so the text and the
// member have to be set together, as both callers do.
void FilterController::showColumn(const Sheet &sheet, int column) {
    field(Field::Column) = std::to_string(column);
    m_label = sheet.columnHeading(column);
}

void FilterController::toggleCondition(Condition condition) {
    bool &selected = m_screening->FilterSelected[index(condition)];
    selected = !selected;
    // Clearing the mark matters when the condition is switched off again: marker() would otherwise
    // go back to showing it as stopped by an earlier run.
    m_stopped[index(condition)] = false;
}

void FilterController::same() {
    m_outputToSame = true;
}

void FilterController::newSpreadsheet() {
    m_outputToSame = false;
}

void FilterController::toggleIncludeRankingOrder() {
    m_screening->KeepFilterColumn = !m_screening->KeepFilterColumn;
}

void FilterController::clearAll() {
    m_screening->FilterSelected.fill(false);
    m_stopped.fill(false);
}

void FilterController::setDefaults(const ActiveWorksheet *active) {
    auto &selected = m_screening->FilterSelected;
    selected[index(Condition::Volatility)] = true;
    selected[index(Condition::ClosePrice)] = true;
    selected[index(Condition::BuyVolume)] = true;
    selected[index(Condition::SellVolume)] = false;
    m_stopped.fill(false);
    m_outputToSame = false;

    if (active) {
        Sheet &sheet = active->sheet;
        int rowCount = sheet.lastUsedRow();
        int lastColumn = sheet.lastUsedColumn();
        active->driver.setRowCount(rowCount);
        // Columns 1 to 7 describe the issue; the compared column is a date or signal column.
        int column = std::max(active->selection.range().firstColumn, int{IssueColumn::FirstDate});
        // A selection left of FirstDate has just been raised to it; this lowers it again on a
        // worksheet that ends sooner. With a last column of 0 the test below fails, and the
        // compared column and selection stay as they were.
        if (column > lastColumn)
            column = lastColumn;
        if (column >= 1 && rowCount >= 1) {
            m_compareColumn = column;
            active->selection.select(1, column, rowCount, column);
            showColumn(sheet, column);
        }
    }

    // Every signal parameter goes back to its default, those of the Signals for Ranking
    // dialog included.
    m_settings->periods = Settings::DefaultPeriods;
    m_settings->dataPoints = Settings::DefaultDataPoints;
    m_settings->filterPeriods[Settings::VolatilityPeriodsAgo] = 1;
    m_settings->filterPeriods[Settings::ClosePricePeriodsAgo] = 1;

    // The texts are taken from the settings just reset, so the fields and the settings agree until
    // the user types or a run reads the fields.
    field(Field::VolatilityPeriod) = std::to_string(m_settings->periods[VolatilitySlot]);
    field(Field::BuyVolumePeriod) = std::to_string(m_settings->periods[BuyVolumeSlot]);
    field(Field::SellVolumePeriod) = std::to_string(m_settings->periods[SellVolumeSlot]);
    field(Field::VolatilityPeriodsAgo) = "1";
    field(Field::ClosePricePeriodsAgo) = "1";
    // The volume values come from the screening state, where prepareCondition stores the text of
    // the last run, so they are not reset to a fixed value as the periods are.
    field(Field::BuyVolumeValue) = m_screening->buyVolumeValueText;
    field(Field::SellVolumeValue) = m_screening->sellVolumeValueText;
    field(Field::GreaterThanValue) = "0";
}

// Text without a number leaves the setting as it was, and the result is then raised to at least 1:
// "20" gives 20, while "0" and "-3" both give 1. The setting itself is changed, so the value
// outlasts the run.
void FilterController::readPeriod(Field which, int &setting) {
    if (std::optional<int> value = readFieldInteger(field(which)))
        setting = *value;
    setting = std::max(setting, 1);
}

void FilterController::readValue(Field which, float &value) {
    if (std::optional<float> read = readFieldFloat(field(which)))
        value = *read;
}

// Called by runConditions as each condition starts, not when the run does. What it reads goes into
// the settings and screening state as well as the step, so these values remain after the run.
FilterStep FilterController::prepareCondition(Condition condition) {
    auto &periods = m_settings->periods;
    FilterStep step;
    step.condition = condition;
    switch (condition) {
    case Condition::Volatility:
        readPeriod(Field::VolatilityPeriod, periods[VolatilitySlot]);
        readPeriod(Field::VolatilityPeriodsAgo,
                   m_settings->filterPeriods[Settings::VolatilityPeriodsAgo]);
        step.period = periods[VolatilitySlot];
        step.periodsAgo = m_settings->filterPeriods[Settings::VolatilityPeriodsAgo];
        break;
    case Condition::ClosePrice:
        readPeriod(Field::ClosePricePeriodsAgo,
                   m_settings->filterPeriods[Settings::ClosePricePeriodsAgo]);
        step.periodsAgo = m_settings->filterPeriods[Settings::ClosePricePeriodsAgo];
        break;
    case Condition::BuyVolume:
    case Condition::SellVolume: {
        bool buy = condition == Condition::BuyVolume;
        // A reference into the settings, so readPeriod below writes the period shared with the
        // Signals for Ranking dialog; the step then gets a copy.
        int &period = periods[buy ? BuyVolumeSlot : SellVolumeSlot];
        readPeriod(buy ? Field::BuyVolumePeriod : Field::SellVolumePeriod, period);
        (buy ? m_screening->buyVolumeValueText : m_screening->sellVolumeValueText) =
            field(buy ? Field::BuyVolumeValue : Field::SellVolumeValue);
        step.period = period;
        break;
    }
    case Condition::GreaterThan:
    case Condition::LessThan:
    case Condition::EqualTo: {
        // Refers to the value kept in the screening state, so text without a number leaves the
        // last value in force, and zero or a negative number is taken as it is.
        float &value = condition == Condition::GreaterThan ? m_screening->GreaterThanValue
                       : condition == Condition::LessThan  ? m_screening->LessThanValue
                                                           : m_screening->EqualToValue;
        readValue(condition == Condition::GreaterThan ? Field::GreaterThanValue
                  : condition == Condition::LessThan  ? Field::LessThanValue
                                                      : Field::EqualToValue,
                  value);
        step.value = value;
        break;
    }
    }
    return step;
}

std::optional<std::string> FilterController::invalidField() const {
    struct FieldCheck {
        Condition condition;
        Field field;
        const char *name;
        bool decimal;
    };
    // The order of the rows decides which message comes first when several fields are invalid. A
    // new condition needs a row for each number field it reads, or filter() would start without
    // checking it. The column field is checked separately, since three conditions share it.
    static const FieldCheck Checks[] = {
        {Condition::Volatility, Field::VolatilityPeriod, "Volatility period", false},
        {Condition::Volatility, Field::VolatilityPeriodsAgo, "Volatility periods ago", false},
        {Condition::ClosePrice, Field::ClosePricePeriodsAgo, "Closing Price periods ago", false},
        {Condition::BuyVolume, Field::BuyVolumePeriod, "Buy Volume period", false},
        {Condition::BuyVolume, Field::BuyVolumeValue, "Buy Volume value", true},
        {Condition::SellVolume, Field::SellVolumePeriod, "Sell Volume period", false},
        {Condition::SellVolume, Field::SellVolumeValue, "Sell Volume value", true},
        {Condition::GreaterThan, Field::GreaterThanValue, "Greater Than value", true},
        {Condition::LessThan, Field::LessThanValue, "Less Than value", true},
        {Condition::EqualTo, Field::EqualToValue, "Equal To value", true},
    };
    bool comparing = false;
    for (const FieldCheck &check : Checks) {
        if (!m_screening->FilterSelected[index(check.condition)])
            continue;
        const std::string &text = fieldText(check.field);
        std::optional<std::string> message = check.decimal ? checkNumberField(text, check.name)
                                                           : checkIntegerField(text, check.name);
        if (message)
            return message;
        comparing = comparing || check.condition == Condition::GreaterThan ||
                    check.condition == Condition::LessThan || check.condition == Condition::EqualTo;
    }
    // Checked whichever conditions are selected, since filter() reads the date for the run in any
    // case.
    if (std::optional<std::string> message = checkAsOfField(m_asOfText))
        return message;
    const std::string &column = fieldText(Field::Column);
    // A blank column is no error: filter() then keeps the column last clicked or set by default.
    // Without a selected comparison, even an invalid column text goes unreported.
    if (comparing && column.find_first_not_of(" \t") != std::string::npos)
        return checkIntegerField(column, "Column", 1, Sheet::MaxColumns);
    return std::nullopt;
}

// Checks everything that can refuse the run, picks the worksheet to filter, gathers the choices
// into a Run and hands over to runConditions. Without a poster the run is over on return; with one
// it may still be going on.
void FilterController::filter(const ActiveWorksheet *active) {
    // One run at a time.
    if (m_run) {
        m_user->beep();
        return;
    }
    if (!active) {
        m_user->beep();
        return;
    }
    // A field without a number stops the filtering before anything changes, naming the field.
    if (std::optional<std::string> message = invalidField()) {
        m_user->beep();
        setStatus(*message);
        return;
    }
    Sheet *sheet = &active->sheet;
    SheetSelection *selection = &active->selection;
    RowOperationDriver *driver = &active->driver;
    int lastColumn = sheet->lastUsedColumn();
    int rowCount = sheet->lastUsedRow();
    driver->setRowCount(rowCount);
    if (lastColumn <= 0 || rowCount <= 0)
        return;
    // The cursor stays until endRun resets it, so a return between here and the start of the run
    // has to reset it itself, as the one for a failed createWorksheet does.
    m_user->setWaitCursor(true);

    // Output to a new worksheet: a copy, filtered by a driver of its own.
    std::unique_ptr<RowOperationDriver> copyDriver;
    if (!m_outputToSame) {
        const NewWorksheet target = m_user->createWorksheet();
        if (!target) {
            m_user->setWaitCursor(false);
            return;
        }
        target.sheet->copyAllFrom(*sheet);
        // The copy's driver shares the original driver's file cache and user, but has its own row
        // count and index row, so filtering the copy leaves those of the original driver alone.
        copyDriver = std::make_unique<RowOperationDriver>(*target.sheet, driver->fileCache(),
                                                          driver->user());
        copyDriver->setRowCount(rowCount);
        copyDriver->setThreadCount(driver->threadCount());
        // From here on the three pointers mean the copy, so the index row lookup, the conditions
        // and the final selection all work on it and not on the active worksheet.
        sheet = target.sheet;
        selection = target.selection;
        driver = copyDriver.get();
    }

    // A number in the column field wins over the column last clicked; a blank field leaves
    // m_compareColumn unchanged.
    if (std::optional<int> column = readFieldInteger(field(Field::Column)))
        m_compareColumn = *column;
    const int compareColumn = m_compareColumn;
    const int indexRow = findIndexRow(*sheet, rowCount);
    // The driver is told -1 when no index row is found, which also replaces a row set by an
    // earlier run on the same driver.
    driver->setIndexRow(indexRow > 0 ? indexRow : -1);

    auto run = std::make_unique<Run>();
    run->sheet = sheet;
    run->selection = selection;
    run->driver = driver;
    run->copyDriver = std::move(copyDriver);
    run->compareColumn = compareColumn;
    run->keepFilterColumn = m_screening->KeepFilterColumn;
    // A positive thread count on the driver takes precedence; otherwise the settings decide. With
    // 4 on the driver and 8 in the settings, the run uses 4.
    run->threads = driver->threadCount() > 0 ? driver->threadCount() : m_settings->workerThreads;
    run->parameters.useAdjustedClose = m_settings->useAdjustedClose;
    run->asOf = asOfFieldDate(m_asOfText);
    // Going through the table gives the fixed run order, whatever order the user selected the
    // conditions in. Keeping their indices lets conditionEnded clear the selections without
    // changing what is still to run.
    for (const ConditionInfo &entry : conditionTable()) {
        if (m_screening->FilterSelected[index(entry.condition)])
            run->conditions.push_back(index(entry.condition));
    }
    // runConditions works on m_run, so the run has to be in place first. With no condition
    // selected it goes straight to endRun with a tally of 0.
    m_run = std::move(run);
    m_screening->filterBusy = true;
    runConditions();
}

// Runs the run's conditions from the next one on, until one computes its rows on a thread of
// its own (the run goes on as they come back) or every one is done.
void FilterController::runConditions() {
    Run &run = *m_run;
    // A condition that ends at once is passed by this increment, a threaded one by
    // conditionComputed. With conditions {0, 2, 4} and 2 on a thread, next stays 1 during the
    // computation and the loop resumes at 4.
    for (; run.next < run.conditions.size(); ++run.next) {
        const ConditionInfo &entry = conditionTable()[run.conditions[run.next]];
        setStatus(entry.runningStatus);
        const FilterStep step = prepareCondition(entry.condition);
        run.prepared.push_back(step);
        // The run's parameters are carried from one condition to the next, so each request is
        // built on what the earlier steps have set.
        applyFilterStep(step, run.parameters);
        OperationRequest request = filterStepRequest(step, run.parameters, run.compareColumn,
                                                     run.keepFilterColumn, run.threads);
        request.asOf = run.asOf;
        // Cell comparisons run here to their end even with a poster; only signal filters are given
        // a thread, and without a poster neither are they.
        if (!m_poster || !RowOperationDriver::isSignalFilter(entry.operation)) {
            const OperationResult result = run.driver->run(request);
            followNavigation(result.navigation);
            conditionEnded(result.status);
            continue;
        }
        OperationResult started;
        // No steps means the condition could not start. started may then say where to send the
        // user, and the condition ends with result 0, which counts as stopped, before the loop
        // goes on.
        run.steps = run.driver->start(request, started);
        followNavigation(started.navigation);
        if (run.steps) {
            startThread();
            return;
        }
        conditionEnded(0);
    }
    // endRun destroys the run, so the reference above is dangling afterwards and nothing here may
    // use it after this call.
    endRun();
}

void FilterController::followNavigation(Navigation navigation) {
    if (navigation != Navigation::None && m_navigationListener)
        m_navigationListener(navigation);
}

// Only a result of 1 counts as passed; any other value marks the condition as stopped. It is
// deselected either way, so marker() shows it as stopped or off once it has run.
void FilterController::conditionEnded(int result) {
    Run &run = *m_run;
    const int i = run.conditions[run.next];
    if (result == 1) {
        ++run.tally;
        m_stopped[i] = false;
    } else {
        // A condition that stops does not end the run.
        setStatus(conditionTable()[i].stopStatus);
        // The tally is set to -1, not lowered by one: two passed conditions followed by a stopped
        // one leave -1, and endRun then does not call the done listener.
        run.tally = -1;
        m_stopped[i] = true;
    }
    m_screening->FilterSelected[i] = false;
}

void FilterController::endRun() {
    // Taking the run out of the member first makes isBusy() false before any listener is called,
    // while the local pointer keeps its worksheet, steps and driver usable until this method
    // returns.
    const std::unique_ptr<Run> run = std::move(m_run);
    setStatus(filterEndStatus(run->tally));
    // The counts are read again because the conditions may have changed the worksheet's extent
    // since filter() measured it.
    const int rowCount = run->sheet->lastUsedRow();
    const int lastColumn = run->sheet->lastUsedColumn();
    run->driver->setRowCount(rowCount);
    run->selection->select(1, lastColumn, rowCount, lastColumn);
    m_user->setWaitCursor(false);
    m_screening->filterBusy = false;
    if (run->tally > 0 && m_doneListener) {
        FilterRequest request;
        request.steps = run->prepared;
        request.compareColumn = run->compareColumn;
        request.keepFilterColumn = run->keepFilterColumn;
        request.outputToSame = m_outputToSame;
        request.parameters.useAdjustedClose = m_settings->useAdjustedClose;
        request.threads = run->threads;
        m_doneListener(*run->sheet, request);
    }
    // Without a poster the caller learns of the end from filter() returning. With a poster and
    // cell comparisons alone, this call comes before filter() returns, so a listener must not
    // assume otherwise.
    if (m_poster && m_runListener)
        m_runListener();
}

void FilterController::post(void (FilterController::*step)()) {
    // The task holds only a weak pointer to the handle. Locking it does not keep the controller
    // alive; it relies on the task running on the thread that owns the controller, so that the two
    // cannot overlap.
    m_poster([self = std::weak_ptr<FilterController *>(m_self), step] {
        if (const std::shared_ptr<FilterController *> controller = self.lock())
            ((*controller)->*step)();
    });
}

void FilterController::startThread() {
    Run &run = *m_run;
    run.scheduler =
        std::make_unique<RunScheduler>(*run.steps, *run.sheet, *m_user, m_poster,
                                       RowWorkerPool::threadsFor(run.threads), m_deliveryWindow);
    // Both listeners capture this and use m_run, which holds as long as the scheduler lives inside
    // the run. They are set before start() so that no batch or end goes unheard.
    run.scheduler->setBatchListener([this] {
        if (m_progressListener)
            m_progressListener(
                RunProgress{m_run->steps->rowsDelivered(), m_run->steps->rowCount(), m_status});
    });
    // A failed condition ends as one that stopped; the run goes on.
    run.scheduler->setEndListener([this](bool) { conditionComputed(); });
    // Reports 0 rows before the first batch, so a progress display moves to the new condition at
    // once instead of keeping the previous one's count.
    if (m_progressListener)
        m_progressListener(RunProgress{0, run.steps->rowCount(), m_status});
    run.scheduler->start();
}

// Does for a threaded condition what the loop in runConditions does for the others: ends it and
// moves next on. It needs the poster, which is present because only runConditions' poster branch
// calls startThread.
void FilterController::conditionComputed() {
    Run &run = *m_run;
    // The scheduler was built on the steps, so it has to go before they are finished and released.
    run.scheduler.reset();
    const int result = run.steps->finish();
    run.steps.reset();
    conditionEnded(result);
    ++run.next;
    // The next condition starts on the turn after.
    post(&FilterController::runConditions);
}

bool FilterController::isSelected(Condition condition) const {
    return m_screening->FilterSelected[index(condition)];
}

IndicatorColor FilterController::marker(Condition condition) const {
    if (isSelected(condition))
        return IndicatorColor::Chosen;
    return m_stopped[index(condition)] ? IndicatorColor::Stopped : IndicatorColor::Off;
}

IndicatorColor FilterController::sameIndicator() const {
    return m_outputToSame ? IndicatorColor::Chosen : IndicatorColor::Off;
}

IndicatorColor FilterController::newSpreadsheetIndicator() const {
    return m_outputToSame ? IndicatorColor::Off : IndicatorColor::Chosen;
}

IndicatorColor FilterController::includeRankingOrderIndicator() const {
    return m_screening->KeepFilterColumn ? IndicatorColor::Chosen : IndicatorColor::Off;
}

void FilterController::setStatus(const std::string &text) {
    // Stored before the listener is told, so that status() already gives the new text inside the
    // listener; progress reports also carry it.
    m_status = text;
    if (m_statusListener)
        m_statusListener(text);
}

} // namespace winnow
