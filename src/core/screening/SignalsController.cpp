// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/SignalsController.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/ParameterCheck.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "engine/RunScheduler.h"
#include "engine/SignalColumnsRun.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/ScreeningState.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <vector>

namespace winnow {

namespace {

// Takes a run of signal columns from the typed fields to the finished worksheet columns. The three
// commands set the signed m_periodsAgo and enter run(), which checks the fields, settles the index
// row and builds one column for each selected signal. With a poster the run goes on in steps
// through startThreadedRun, rowsEnded, placeColumns and endThreadedRun; without one, runHere does
// it in a single call. Both ways finish in endRun, which clears SignalsBusy, the shared flag that
// keeps a second run from starting.
const char *const ReadyText = "Select the signals and periods;  Output current values, or the "
                              "values of  N periods ago, or the difference between the two.";
const char *const NoDocumentText = "You have not yet opened a document.";
// The steps of placing a run's columns taken on one turn of the event loop, until this time
// is spent.
constexpr std::chrono::milliseconds PlacingTime(20);

} // namespace

// m_self is a shared cell holding this pointer. Posted steps keep only a weak reference to it, so
// a step that is still queued when the controller is destroyed finds the cell gone and does
// nothing.
SignalsController::SignalsController(ScreeningState &screening, Settings &settings,
                                     UserInteraction &user)
    : m_screening(&screening)
    , m_settings(&settings)
    , m_user(&user)
    , m_status(ReadyText)
    , m_self(std::make_shared<SignalsController *>(this)) {}

// A run taken in steps: the steps of the run, the scheduler computing its rows (none once
// its columns are being placed), and what its end needs.
struct SignalsController::ThreadedRun {
    std::unique_ptr<SignalColumnsRun> steps;
    // Built over *steps and therefore declared after it: members are destroyed in reverse order,
    // so the scheduler goes first.
    std::unique_ptr<RunScheduler> scheduler;
    std::vector<Signal> signals;
    std::vector<QualitySignal> qualitySignals;
    int indexRow = 0;
    SignalsRequest request;
    // Not owned; the sheet handed to the done listener at the end.
    Sheet *sheet = nullptr;
    // True from a stop with rows left until resume(); the scheduler is kept during that time.
    bool paused = false;
    // The status line as it stood when the rows started, shown again by resume().
    std::string runningStatus;
};

// m_self goes first so that queued steps expire, then the scheduler, whose listeners hold a bare
// this. The run is dropped here without finish() or endRun().
SignalsController::~SignalsController() {
    m_self.reset();
    if (m_threadedRun)
        m_threadedRun->scheduler.reset();
}

// Returns a reference into the settings, so assigning to the result changes the stored setting.
// The settings are addressed by settingsSlotOf, while the text fields are addressed by index();
// the two must not be mixed.
int &SignalsController::periodSetting(Signal signal) {
    return m_settings->periods[settingsSlotOf(signal)];
}

int &SignalsController::dataPointsSetting(Signal signal) {
    return m_settings->dataPoints[settingsSlotOf(signal)];
}

// The fields are filled before the worksheet is looked at, so the dialog shows its values even
// with no document open.
void SignalsController::open(const ActiveWorksheet *active) {
    m_closed = false;
    // startPeriodsRun stores N before testing that it is positive, so the kept count is raised to
    // 1 here before it is shown.
    if (m_screening->PeriodsAgoCount < 1)
        m_screening->PeriodsAgoCount = 1;
    m_periodsAgoText = std::to_string(m_screening->PeriodsAgoCount);
    // Text i is written from table entry i but read elsewhere through index(signal), so each of
    // the first seven table entries must stand at its own index.
    for (int i = 0; i < StatisticalSignalCount; ++i) {
        Signal signal = signalTable()[i].signal;
        m_periodTexts[i] = std::to_string(periodSetting(signal));
        m_dataPointsTexts[i] = std::to_string(dataPointsSetting(signal));
    }
    for (std::size_t i = 0; i < QualitySignalCount; ++i) {
        m_qualityPeriodTexts[i] = std::to_string(m_screening->qualityPeriods[i]);
        m_qualityDataPointsTexts[i] = std::to_string(m_screening->qualityDataPoints[i]);
    }
    // Each opening selects all twelve signals again; the picks of the quality group stay as the
    // user left them.
    selectAll();
    setStatus(ReadyText);

    if (!active) {
        m_user->beep();
        setStatus(NoDocumentText);
        return;
    }
    int rowCount = active->sheet.lastUsedRow();
    active->driver.setRowCount(rowCount);
    const int indexRow = findIndexRow(active->sheet, rowCount);
    // The driver and the field get the row only when one is found. Otherwise the field keeps its
    // text and the status line asks for a number.
    if (indexRow >= 1) {
        active->driver.setIndexRow(indexRow);
        m_indexRowText = std::to_string(indexRow);
        return;
    }
    m_user->beep();
    setStatus("Alpha and Beta requie an index file.  Enter the index row number below, or "
              "double-click on index row label and enter 'index'.");
}

// The result is a reference, so signals without a period share one static empty string that
// outlives the call.
const std::string &SignalsController::periodText(Signal signal) const {
    static const std::string None;
    return isStatistical(signal) ? m_periodTexts[index(signal)] : None;
}

// Text for a signal without a period is dropped; index() would lie beyond the seven fields.
void SignalsController::setPeriodText(Signal signal, const std::string &text) {
    if (isStatistical(signal))
        m_periodTexts[index(signal)] = text;
}

const std::string &SignalsController::dataPointsText(Signal signal) const {
    static const std::string None;
    return isStatistical(signal) ? m_dataPointsTexts[index(signal)] : None;
}

void SignalsController::setDataPointsText(Signal signal, const std::string &text) {
    if (isStatistical(signal))
        m_dataPointsTexts[index(signal)] = text;
}

const std::string &SignalsController::qualityPeriodText(QualitySignal signal) const {
    return m_qualityPeriodTexts[static_cast<std::size_t>(signal)];
}

void SignalsController::setQualityPeriodText(QualitySignal signal, const std::string &text) {
    m_qualityPeriodTexts[static_cast<std::size_t>(signal)] = text;
}

const std::string &SignalsController::qualityDataPointsText(QualitySignal signal) const {
    return m_qualityDataPointsTexts[static_cast<std::size_t>(signal)];
}

void SignalsController::setQualityDataPointsText(QualitySignal signal, const std::string &text) {
    m_qualityDataPointsTexts[static_cast<std::size_t>(signal)] = text;
}

void SignalsController::toggleQualitySignal(QualitySignal signal) {
    bool &selected = m_screening->qualitySelected[static_cast<std::size_t>(signal)];
    selected = !selected;
}

bool SignalsController::isQualitySelected(QualitySignal signal) const {
    return m_screening->qualitySelected[static_cast<std::size_t>(signal)];
}

IndicatorColor SignalsController::qualityIndicator(QualitySignal signal) const {
    return isQualitySelected(signal) ? IndicatorColor::Chosen : IndicatorColor::Off;
}

// A copy, so that a caller can check and read one consistent set of fields.
QualityFields SignalsController::qualityFields() const {
    QualityFields fields;
    fields.selected = m_screening->qualitySelected;
    fields.periodTexts = m_qualityPeriodTexts;
    fields.dataPointsTexts = m_qualityDataPointsTexts;
    return fields;
}

// Called after a successful runHere with the columns as the engine ran them. It clears the picks
// of the measures and stores the values used, in both the session state and the fields.
void SignalsController::qualityRunDone(const std::vector<QualitySignal> &order,
                                       const std::vector<SignalColumn> &columns) {
    for (QualitySignal signal : order)
        m_screening->qualitySelected[static_cast<std::size_t>(signal)] = false;
    // The measures' columns come last; the engine may have corrected their parameters.
    const std::size_t first = columns.size() >= order.size() ? columns.size() - order.size() : 0;
    // With three signals and two measures there are five columns, so first is 3 and order[0] pairs
    // with columns[3]. The second condition ends the loop when there are fewer columns than
    // measures.
    for (std::size_t k = 0; k < order.size() && first + k < columns.size(); ++k) {
        const auto i = static_cast<std::size_t>(order[k]);
        const SignalColumn &column = columns[first + k];
        // A column without a value leaves the stored one and its field alone.
        if (column.period) {
            m_screening->qualityPeriods[i] = *column.period;
            m_qualityPeriodTexts[i] = std::to_string(*column.period);
        }
        if (column.dataPoints) {
            m_screening->qualityDataPoints[i] = *column.dataPoints;
            m_qualityDataPointsTexts[i] = std::to_string(*column.dataPoints);
        }
    }
}

void SignalsController::toggleSignal(Signal signal) {
    bool &selected = m_screening->SignalSelected[index(signal)];
    selected = !selected;
}

void SignalsController::selectAll() {
    m_screening->SignalSelected.fill(true);
}

void SignalsController::clearAll() {
    m_screening->SignalSelected.fill(false);
}

// Changes the fields only. The settings and the session state keep their old values until a run
// reads the fields, so closing without a run loses nothing stored.
void SignalsController::setDefaults() {
    m_periodsAgoText = "1";
    for (int i = 0; i < StatisticalSignalCount; ++i) {
        m_periodTexts[i] = std::to_string(signalTable()[i].defaultPeriod);
        m_dataPointsTexts[i] = std::to_string(signalTable()[i].defaultDataPoints);
    }
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        const auto i = static_cast<std::size_t>(entry.signal);
        m_qualityPeriodTexts[i] = std::to_string(entry.defaultPeriod);
        m_qualityDataPointsTexts[i] = std::to_string(entry.defaultDataPoints);
    }
}

bool SignalsController::isSelected(Signal signal) const {
    return m_screening->SignalSelected[index(signal)];
}

IndicatorColor SignalsController::indicator(Signal signal) const {
    return isSelected(signal) ? IndicatorColor::Chosen : IndicatorColor::Off;
}

bool SignalsController::isBusy() const {
    return m_screening->SignalsBusy;
}

void SignalsController::current(const ActiveWorksheet *active) {
    // Tested before anything is set, because run() replaces m_stop and could replace the run in
    // progress.
    if (m_screening->SignalsBusy) {
        m_user->beep();
        return;
    }
    m_periodsAgo = 0;
    run(active);
}

void SignalsController::periodsAgo(const ActiveWorksheet *active) {
    startPeriodsRun(active, 1);
}

void SignalsController::difference(const ActiveWorksheet *active) {
    startPeriodsRun(active, -1);
}

// The sign carries the choice of output: with N = 3, periodsAgo() passes on 3 and difference()
// passes on -3, while 0 is left for current().
void SignalsController::startPeriodsRun(const ActiveWorksheet *active, int sign) {
    if (m_screening->SignalsBusy) {
        m_user->beep();
        return;
    }
    // Checked before N is stored, so a refused entry changes nothing. run() repeats the check
    // because current() reaches it directly.
    if (std::optional<std::string> message = invalidField(true)) {
        m_user->beep();
        setStatus(*message);
        return;
    }
    if (std::optional<int> count = readFieldInteger(m_periodsAgoText))
        m_screening->PeriodsAgoCount = *count;
    // A count of 0 would turn the run into one of current values, and a negative one would swap
    // the two kinds of output.
    if (m_screening->PeriodsAgoCount <= 0) {
        setStatus("Wrong entry for N Periods Ago.");
        return;
    }
    m_periodsAgo = sign * m_screening->PeriodsAgoCount;
    run(active);
}

bool SignalsController::isPaused() const {
    return m_threadedRun && m_threadedRun->paused;
}

// A run in steps is asked to stop, and rowsEnded later marks it paused if rows are left. Until
// then isPaused() stays false.
void SignalsController::pause() {
    m_user->beep();
    if (m_threadedRun) {
        // A run placing its columns has no rows left to stop at.
        if (m_threadedRun->scheduler)
            m_threadedRun->scheduler->requestStop();
        return;
    }
    // runHere gives this source's token to its request. A run stopped that way ends and cannot be
    // resumed.
    m_stop.request_stop();
}

// A paused run still has its scheduler, since rowsEnded gives it up only on the paths that do not
// pause.
void SignalsController::resume() {
    if (!isPaused()) {
        m_user->beep();
        return;
    }
    // Cleared before the listener is told, so that a view asking isPaused() already sees a running
    // run.
    m_threadedRun->paused = false;
    setStatus(m_threadedRun->runningStatus);
    if (m_runListener)
        m_runListener();
    m_threadedRun->scheduler->start();
}

void SignalsController::close() {
    // Set first: setStatus then stops telling the status listener, and rowsEnded knows that a run
    // with rows left must end instead of pausing.
    m_closed = true;
    if (!m_threadedRun) {
        // There are no steps to wind up here; a run inside runHere sees the stop through its token
        // and returns to run() by itself.
        m_stop.request_stop();
        return;
    }
    // A run placing its columns places the rest now.
    if (!m_threadedRun->scheduler) {
        // A placeColumns step may still be queued; it finds no run and returns.
        endThreadedRun();
        return;
    }
    // The rows computed before the stop are written; the columns are placed. Rows computed
    // inline on this thread stop at the next row, and the run ends then.
    if (m_threadedRun->scheduler->stop())
        endThreadedRun();
}

// Returns the row to use, or 0 when the user declines. run() takes any result below 1 as a reason
// not to start.
int SignalsController::chooseIndexRow(const ActiveWorksheet &active) {
    // A typed row that would move the index mark, or that holds no issue, is asked about
    // first, with what it changes; No leaves everything as it was.
    const int lastRow = active.sheet.lastUsedRow();
    // An empty, unreadable or out-of-range entry raises no question here and goes on to
    // chooseSignalsIndexRow as typed.
    const std::optional<int> typed = readFieldInteger(m_indexRowText);
    if (typed && *typed >= 1 && *typed <= lastRow) {
        if (std::optional<std::string> question = indexRowQuestion(active.sheet, *typed, lastRow);
            question && !m_user->askYesNo(*question, UserInteraction::Icon::Exclamation)) {
            setStatus(IndexRowKeptText);
            return 0;
        }
    }
    return chooseSignalsIndexRow(active, m_indexRowText, *m_user,
                                 [this](const std::string &text) { setStatus(text); });
}

SignalsFields SignalsController::fields() const {
    SignalsFields fields;
    fields.selected = m_screening->SignalSelected;
    fields.periodTexts = m_periodTexts;
    fields.dataPointsTexts = m_dataPointsTexts;
    fields.periodsAgoText = m_periodsAgoText;
    fields.indexRowText = m_indexRowText;
    fields.asOfText = m_asOfText;
    return fields;
}

namespace {

// The message for a field whose number is above the most the engine takes, or nothing.
std::optional<std::string> aboveLimit(const std::string &text, const std::string &name,
                                      int maximum) {
    const std::optional<int> value = readFieldInteger(text);
    // Text without a number passes this check, and so does the limit itself: with a maximum of
    // 280, 280 passes and 281 gives the message.
    if (!value || *value <= maximum)
        return std::nullopt;
    return name + " \"" + std::to_string(*value) + "\" is above " + std::to_string(maximum) +
           ", the most it takes.";
}

} // namespace

// Gives the first message found, the twelve signals before the quality group. periodsAgo is true
// for the runs that use N.
std::optional<std::string> SignalsController::invalidField(bool periodsAgo) const {
    if (std::optional<std::string> message = invalidSignalsField(fields(), periodsAgo))
        return message;
    // The dialog takes no value the engine would have to question during the run: one above
    // its limit is refused here, before "Please wait" and before anything is stored.
    for (const SignalInfo &entry : signalTable()) {
        // Only the selected signals that have a period are held to the limits, so an unused field
        // cannot block a run.
        if (!isSelected(entry.signal) || !isStatistical(entry.signal))
            continue;
        const int i = index(entry.signal);
        const std::string caption = entry.caption;
        if (auto message = aboveLimit(m_periodTexts[i], "Period of " + caption, MaximumPeriod))
            return message;
        if (auto message =
                aboveLimit(m_dataPointsTexts[i], "DataPoints of " + caption, MaximumDataPoints))
            return message;
    }
    // Comes before the limits below because aboveLimit lets unreadable text through.
    if (std::optional<std::string> message = invalidQualityField(qualityFields()))
        return message;
    // The measures of the fit take the same limits as Alpha and Beta.
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        if (!isQualitySelected(entry.signal))
            continue;
        const auto i = static_cast<std::size_t>(entry.signal);
        const std::string caption = entry.caption;
        if (auto message =
                aboveLimit(m_qualityPeriodTexts[i], "Period of " + caption, MaximumPeriod))
            return message;
        if (auto message = aboveLimit(m_qualityDataPointsTexts[i], "DataPoints of " + caption,
                                      MaximumDataPoints))
            return message;
    }
    return std::nullopt;
}

// The engine may have corrected a period or a number of data points with the user's leave
// (a period above 280 taken as 280): the settings and the fields take the values the run
// used.
void SignalsController::showCorrectedParameters(const std::vector<Signal> &order,
                                                const std::vector<SignalColumn> &ran) {
    // Pairs by position, which works because the twelve signals' columns stand ahead of the
    // measures' columns; the loop ends before it reaches those.
    for (std::size_t k = 0; k < order.size() && k < ran.size(); ++k) {
        if (!isStatistical(order[k]))
            continue;
        const int i = index(order[k]);
        // Written only on a difference, so a field whose value was used as stored keeps the user's
        // own text.
        if (ran[k].period && *ran[k].period != periodSetting(order[k])) {
            periodSetting(order[k]) = *ran[k].period;
            m_periodTexts[i] = std::to_string(*ran[k].period);
        }
        if (ran[k].dataPoints && *ran[k].dataPoints != dataPointsSetting(order[k])) {
            dataPointsSetting(order[k]) = *ran[k].dataPoints;
            m_dataPointsTexts[i] = std::to_string(*ran[k].dataPoints);
        }
    }
}

// Expects m_periodsAgo to be set and no run in progress; the callers see to both. Each return
// before SignalsBusy is set leaves the dialog ready for another try.
void SignalsController::run(const ActiveWorksheet *active) {
    // A stop source cannot be reset once stopped, so each run gets a new one; a stop requested
    // earlier would otherwise end this run too.
    m_stop = std::stop_source();
    m_stoppedEarly = false;
    if (!active) {
        m_user->beep();
        setStatus(NoDocumentText);
        return;
    }
    // Nothing runs on a field that holds no valid number; the status line names it.
    if (std::optional<std::string> message = invalidField(m_periodsAgo != 0)) {
        m_user->beep();
        setStatus(*message);
        return;
    }
    int indexRow = 0; // stays 0 when neither Alpha nor Beta is selected
    const QualityFields quality = qualityFields();
    // The quality measures need the index row as Alpha and Beta do, so one of them alone is enough
    // to ask for it.
    if (isSelected(Signal::Alpha) || isSelected(Signal::Beta) || quality.anySelected()) {
        indexRow = chooseIndexRow(*active);
        if (indexRow < 1)
            return;
    }

    // From here on the run has to reach endRun, or the commands would go on being refused as busy.
    m_screening->SignalsBusy = true;
    // Every selected signal is one column of a single pass over the rows: the fields are read
    // and the statuses shown in run order before the rows start.
    std::vector<SignalColumn> columns;
    std::vector<Signal> signals;
    // The twelve come first and the measures after them. showCorrectedParameters counts from the
    // front and qualityRunDone from the back, so both depend on this order.
    for (const SignalInfo &entry : signalTable()) {
        if (!isSelected(entry.signal))
            continue;
        setStatus(entry.runningStatus);
        columns.push_back(signalColumnOf(entry));
        signals.push_back(entry.signal);
    }
    std::vector<QualitySignal> qualityOrder;
    for (const SignalColumn &column : qualityColumns(
             quality, qualityOrder, [this](const std::string &text) { setStatus(text); })) {
        columns.push_back(column);
    }
    // The measures' fields are kept as read, as the twelve keep theirs in the settings.
    const std::size_t firstQuality = columns.size() - qualityOrder.size();
    // qualityColumns appended one entry to qualityOrder for each of its columns, so entry k
    // belongs to column firstQuality + k.
    for (std::size_t k = 0; k < qualityOrder.size(); ++k) {
        const auto i = static_cast<std::size_t>(qualityOrder[k]);
        m_screening->qualityPeriods[i] = columns[firstQuality + k].period.value_or(1);
        m_screening->qualityDataPoints[i] = columns[firstQuality + k].dataPoints.value_or(1);
    }
    // Only a run with columns and a poster goes in steps; it calls endRun later, so this returns
    // with SignalsBusy still set. An empty selection ends at once with a count of 0.
    if (!columns.empty() && m_poster) {
        startThreadedRun(*active, columns, signals, qualityOrder, indexRow);
        return;
    }
    const int runCount =
        columns.empty() ? 0 : runHere(*active, columns, signals, qualityOrder, indexRow);
    endRun(runCount, indexRow);
}

// Reading a field also stores it: period and dataPoints are references into the settings. A signal
// without them gets a column with both left empty.
SignalColumn SignalsController::signalColumnOf(const SignalInfo &entry) {
    SignalColumn column{entry.operation, std::nullopt, std::nullopt};
    if (!isStatistical(entry.signal))
        return column;
    int i = index(entry.signal);
    int &period = periodSetting(entry.signal);
    int &dataPoints = dataPointsSetting(entry.signal);
    // Unreadable text leaves the stored setting in use.
    if (std::optional<int> value = readFieldInteger(m_periodTexts[i]))
        period = *value;
    if (std::optional<int> value = readFieldInteger(m_dataPointsTexts[i]))
        dataPoints = *value;
    // Raised in the setting as well as in the column: an entry of 0 is stored and run as 1.
    period = std::max(period, 1);
    dataPoints = std::max(dataPoints, 1);
    column.period = period;
    column.dataPoints = dataPoints;
    return column;
}

// Runs the whole pass before returning. Gives the number of columns, or -1 when the run did not
// succeed.
int SignalsController::runHere(const ActiveWorksheet &active,
                               const std::vector<SignalColumn> &columns,
                               const std::vector<Signal> &order,
                               const std::vector<QualitySignal> &qualityOrder, int indexRow) {
    m_user->beep();
    SignalsRequest request = signalsRequest(columns, indexRow);
    request.stop = m_stop.get_token();
    // Passes on the engine's row counts but puts the dialog's own status text beside them.
    request.progress = [this](const RunProgress &progress) {
        if (m_progressListener)
            m_progressListener(RunProgress{progress.rowsDone, progress.rowCount, m_status});
    };
    const SignalsResult result = runSignals(request, active.driver);
    m_stoppedEarly = result.stoppedEarly;
    followNavigation(result.navigation);
    // Done before the test for success, so corrected values are kept even when the run fails.
    showCorrectedParameters(order, result.columns);
    if (!result.succeeded())
        return -1;
    // A finished signal is deselected; after a failure the selection stays, ready for another try.
    for (Signal signal : order)
        m_screening->SignalSelected[index(signal)] = false;
    qualityRunDone(qualityOrder, result.columns);
    if (m_doneListener)
        m_doneListener(active.sheet, request);
    return static_cast<int>(columns.size());
}

// runCount is -1 for a failed run and 0 when nothing was selected. The status is made before
// m_stoppedEarly is cleared because it depends on it, and SignalsBusy goes last, so a listener
// that starts a run from the status change is still refused.
void SignalsController::endRun(int runCount, int indexRow) {
    setStatus(signalsEndStatus(m_stoppedEarly, runCount, indexRow));
    m_stoppedEarly = false;
    m_user->beep();
    m_screening->SignalsBusy = false;
}

void SignalsController::startThreadedRun(const ActiveWorksheet &active,
                                         const std::vector<SignalColumn> &columns,
                                         const std::vector<Signal> &order,
                                         const std::vector<QualitySignal> &qualityOrder,
                                         int indexRow) {
    m_user->beep();
    // The questions are asked here, before the run's thread starts.
    SignalsResult started;
    // Gives no steps when the run cannot go on. What started holds is used either way, so
    // navigation and corrected values reach the dialog even then.
    std::unique_ptr<SignalColumnsRun> steps =
        startSignals(signalsRequest(columns, indexRow), active.driver, started);
    followNavigation(started.navigation);
    showCorrectedParameters(order, started.columns);
    if (!steps) {
        endRun(-1, indexRow);
        return;
    }
    auto run = std::make_unique<ThreadedRun>();
    run->steps = std::move(steps);
    run->signals = order;
    run->qualitySignals = qualityOrder;
    run->indexRow = indexRow;
    run->request = signalsRequest(columns, indexRow);
    run->sheet = &active.sheet;
    run->runningStatus = m_status;
    const int threads = RowWorkerPool::threadsFor(m_settings->workerThreads);
    // The scheduler refers to *run->steps. Moving run into m_threadedRun below moves only the
    // pointer, so that reference stays valid.
    run->scheduler = std::make_unique<RunScheduler>(*run->steps, active.sheet, *m_user, m_poster,
                                                    threads, m_deliveryWindow);
    run->scheduler->setBatchListener([this] { rowsWritten(); });
    run->scheduler->setEndListener([this](bool succeeded) { rowsEnded(succeeded); });
    // Must be in place before start(), since rowsWritten and rowsEnded reach the run through this
    // member.
    m_threadedRun = std::move(run);
    // Tells the number of rows before the first of them is done.
    if (m_progressListener)
        m_progressListener(RunProgress{0, m_threadedRun->steps->rowCount(), m_status});
    m_threadedRun->scheduler->start();
}

// The weak reference shows only whether the controller was still there when the step began. The
// step must therefore run on the thread that destroys the controller.
void SignalsController::post(void (SignalsController::*step)()) {
    m_poster([self = std::weak_ptr<SignalsController *>(m_self), step] {
        if (const std::shared_ptr<SignalsController *> controller = self.lock())
            ((*controller)->*step)();
    });
}

void SignalsController::rowsWritten() {
    if (m_progressListener)
        m_progressListener(RunProgress{m_threadedRun->steps->rowsDelivered(),
                                       m_threadedRun->steps->rowCount(), m_status});
}

// The rows stop in one of three ways: a failure, or a closed dialog with rows left, ends the run;
// complete rows lead to the placing of the columns; anything else is a pause.
void SignalsController::rowsEnded(bool succeeded) {
    ThreadedRun *run = m_threadedRun.get();
    // A run closed while its rows were computed on this thread ends once they stop.
    if (!succeeded || (m_closed && !run->steps->complete())) {
        endThreadedRun();
        return;
    }
    if (run->steps->complete()) {
        // The columns are placed a few at a turn, so that a rerun's replacing of its
        // earlier columns over a whole market keeps no event waiting long.
        run->scheduler.reset();
        // Posted after the scheduler is given up: its empty pointer marks the placing phase for
        // pause(), close() and placeColumns, which would return at once if it were still there.
        post(&SignalsController::placeColumns);
        return;
    }
    // The steps and the scheduler stay for resume(), and SignalsBusy stays set, so no other run
    // can start during a pause.
    run->paused = true;
    setStatus(signalsEndStatus(true, 0, 0));
    if (m_runListener)
        m_runListener();
}

void SignalsController::placeColumns() {
    ThreadedRun *run = m_threadedRun.get();
    // close() may have ended the run while this step was queued.
    if (!run || run->scheduler)
        return;
    const auto deadline = std::chrono::steady_clock::now() + PlacingTime;
    // The time is looked at only after a step, so each turn takes at least one step and the
    // placing moves on even when a single step outlasts the 20 ms.
    while (!run->steps->finishStep()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            post(&SignalsController::placeColumns);
            return;
        }
    }
    endThreadedRun();
}

// The common end of a run in steps, reached from rowsEnded, placeColumns and close(); a run must
// exist. It is moved out of the member first, so the listeners called below find no run in
// progress.
void SignalsController::endThreadedRun() {
    std::unique_ptr<ThreadedRun> run = std::move(m_threadedRun);
    // The scheduler works on the steps, so it goes before finish() and before the steps
    // themselves.
    run->scheduler.reset();
    const int result = run->steps->finish();
    run->steps.reset();
    // As the driver's end of a run.
    m_user->beep();
    m_stoppedEarly = false;
    int runCount = -1;
    // Only a result of 1 counts as success. Any other leaves the selection as it was and reports
    // -1.
    if (result == 1) {
        for (Signal signal : run->signals)
            m_screening->SignalSelected[index(signal)] = false;
        for (QualitySignal signal : run->qualitySignals)
            m_screening->qualitySelected[static_cast<std::size_t>(signal)] = false;
        // Three signals and two measures give a count of 5.
        runCount = static_cast<int>(run->signals.size() + run->qualitySignals.size());
        if (m_doneListener && run->sheet)
            m_doneListener(*run->sheet, run->request);
    }
    // Ends the run before the run listener is told, so that listener finds SignalsBusy cleared,
    // while the done listener above is called with it still set.
    endRun(runCount, run->indexRow);
    if (m_runListener)
        m_runListener();
}

SignalsRequest SignalsController::signalsRequest(const std::vector<SignalColumn> &columns,
                                                 int indexRow) const {
    SignalsRequest request;
    request.columns = columns;
    request.periodsAgo = m_periodsAgo;
    // A run without an index row passes 0 here, and the request then keeps its own default.
    if (indexRow >= 1)
        request.indexRow = indexRow;
    request.threads = m_settings->workerThreads;
    request.useAdjustedClose = m_settings->useAdjustedClose;
    request.asOf = asOfFieldDate(m_asOfText);
    return request;
}

void SignalsController::followNavigation(Navigation navigation) {
    if (navigation != Navigation::None && m_navigationListener)
        m_navigationListener(navigation);
}

int SignalsController::workerThreads() const {
    return m_settings->workerThreads;
}

void SignalsController::setWorkerThreads(int threads) {
    // Values outside the range are moved to its nearest end: -2 is stored as 0.
    m_settings->workerThreads = std::clamp(threads, 0, Settings::MaximumWorkerThreads);
}

void SignalsController::setStatus(const std::string &text) {
    // Stored even when the dialog is closed, because progress reports of a run that goes on still
    // carry this text.
    m_status = text;
    // A closed dialog is no longer shown; a run that goes on after "Close" leaves it alone.
    if (m_statusListener && !m_closed)
        m_statusListener(text);
}

} // namespace winnow
