#include "screening/SignalsController.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/EngineState.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "engine/SignalColumnsRun.h"
#include "screening/ComputedRowWriting.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/ScreeningState.h"
#include "screening/SignalsRunThread.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <vector>

namespace winnow {

namespace {

const char *const ReadyText = "Select the signals and periods;  Output current values, or the "
                              "values of  N periods ago, or the difference between the two.";
const char *const NoDocumentText = "You have not yet opened a document.";
const char *const PauseText = "Pause.";

// The steps of placing a run's columns taken on one turn of the event loop, until this time
// is spent.
constexpr std::chrono::milliseconds PlacingTime(20);

// Where the settings keep the period and data points of each statistical signal, in run
// order (the settings put Rating before Standard Deviation).
constexpr std::array<Settings::Signal, SignalsController::StatisticalSignalCount> SettingsSlot = {
    Settings::Alpha,
    Settings::Beta,
    Settings::BuyVolumeSignal,
    Settings::SellVolumeSignal,
    Settings::StandardDeviation,
    Settings::Rating,
    Settings::Volatility};

std::string lettersOf(std::string_view text) {
    std::string letters;
    for (char c : text) {
        if (c != ' ' && c != '_' && c != '-')
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters;
}

} // namespace

const std::array<SignalsController::SignalInfo, SignalsController::SignalCount> &
SignalsController::signalTable() {
    static const std::array<SignalInfo, SignalCount> Table = {{
        {Signal::Alpha, "Alpha", "Alpha", 5, 40, "Please wait - Generating Alpha for all rows."},
        {Signal::Beta, "Beta", "Beta", 5, 40, "Please wait - Generating Beta for all rows."},
        {Signal::BuyVolume, "Buy Volume Signal", "BuyVol", 5, 40,
         "Please wait - Generating Buy Volume Signal for all rows."},
        {Signal::SellVolume, "Sell Volume Signal", "SellVol", 5, 40,
         "Please wait - Generating Sell Volume Signal for all rows."},
        {Signal::StandardDeviation, "Standard Deviation", "Std", 40, 40,
         "Please wait - Generating Standard Deviation for all rows."},
        {Signal::Rating, "Rating", "Rating", 30, 80,
         "Please wait - Generating Rating for all rows."},
        {Signal::Volatility, "Volatility", "Volatility", 5, 40,
         "Please wait - Generating Volatility for all rows."},
        {Signal::ClosePrice, "Closing Price", "ClosePrice", 0, 0,
         "Please wait - Retrieving Closing Price for all rows."},
        {Signal::Volume, "Volume", "Volume", 0, 0, "Please wait - Retrieving Volume for all rows."},
        {Signal::HighPrice, "High Price", "HighPrice", 0, 0,
         "Please wait - Retrieving High Price for all rows."},
        {Signal::LowPrice, "Low Price", "LowPrice", 0, 0,
         "Please wait - Retrieving Low Price for all rows."},
        {Signal::PriceRange, "Price Range", "Range", 0, 0,
         "Please wait - Retrieving Price Range for all rows."},
    }};
    return Table;
}

std::optional<SignalsController::Signal> SignalsController::findSignal(std::string_view name) {
    std::string wanted = lettersOf(name);
    if (wanted.empty())
        return std::nullopt;
    for (const SignalInfo &entry : signalTable()) {
        if (wanted == lettersOf(entry.caption) || wanted == lettersOf(entry.operation))
            return entry.signal;
    }
    return std::nullopt;
}

SignalsController::SignalsController(EngineState &engine, ScreeningState &screening,
                                     Settings &settings, UserInteraction &user)
    : m_engine(&engine)
    , m_screening(&screening)
    , m_settings(&settings)
    , m_user(&user)
    , m_status(ReadyText)
    , m_self(std::make_shared<SignalsController *>(this)) {}

// A run on a thread of its own: the steps of the run, the thread computing its rows, and
// what its end needs.
struct SignalsController::ThreadedRun {
    Sheet *sheet = nullptr;
    std::unique_ptr<SignalColumnsRun> steps;
    std::unique_ptr<SignalsRunThread> thread;
    std::vector<Signal> signals;
    int indexRow = 0;
    bool paused = false;
    std::string runningStatus;
};

SignalsController::~SignalsController() {
    m_self.reset();
    if (m_threadedRun)
        m_threadedRun->thread.reset();
}

int &SignalsController::periodSetting(Signal signal) {
    return m_settings->periods[SettingsSlot[index(signal)]];
}

int &SignalsController::dataPointsSetting(Signal signal) {
    return m_settings->dataPoints[SettingsSlot[index(signal)]];
}

void SignalsController::open(const ActiveWorksheet *active) {
    m_closed = false;
    if (m_screening->PeriodsAgoCount < 1)
        m_screening->PeriodsAgoCount = 1;
    m_periodsAgoText = std::to_string(m_screening->PeriodsAgoCount);
    for (int i = 0; i < StatisticalSignalCount; ++i) {
        Signal signal = signalTable()[i].signal;
        m_periodTexts[i] = std::to_string(periodSetting(signal));
        m_dataPointsTexts[i] = std::to_string(dataPointsSetting(signal));
    }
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
    if (indexRow >= 1) {
        active->driver.setIndexRow(indexRow);
        m_indexRowText = std::to_string(indexRow);
        return;
    }
    m_user->beep();
    setStatus("Alpha and Beta requie an index file.  Enter the index row number below, or "
              "double-click on index row label and enter 'index'.");
}

const std::string &SignalsController::periodText(Signal signal) const {
    static const std::string None;
    return isStatistical(signal) ? m_periodTexts[index(signal)] : None;
}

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

void SignalsController::setDefaults() {
    m_periodsAgoText = "1";
    for (int i = 0; i < StatisticalSignalCount; ++i) {
        m_periodTexts[i] = std::to_string(signalTable()[i].defaultPeriod);
        m_dataPointsTexts[i] = std::to_string(signalTable()[i].defaultDataPoints);
    }
}

bool SignalsController::isSelected(Signal signal) const {
    return m_screening->SignalSelected[index(signal)];
}

IndicatorColor SignalsController::indicator(Signal signal) const {
    return isSelected(signal) ? IndicatorColor::Green : IndicatorColor::Grey;
}

bool SignalsController::isBusy() const {
    return m_screening->SignalsBusy;
}

void SignalsController::current(const ActiveWorksheet *active) {
    if (m_screening->SignalsBusy) {
        m_user->beep();
        return;
    }
    m_engine->PeriodsAgo = 0;
    run(active);
}

void SignalsController::periodsAgo(const ActiveWorksheet *active) {
    startPeriodsRun(active, 1);
}

void SignalsController::difference(const ActiveWorksheet *active) {
    startPeriodsRun(active, -1);
}

void SignalsController::startPeriodsRun(const ActiveWorksheet *active, int sign) {
    if (m_screening->SignalsBusy) {
        m_user->beep();
        return;
    }
    if (std::optional<std::string> message = invalidField(true)) {
        m_user->beep();
        setStatus(*message);
        return;
    }
    if (std::optional<int> count = readFieldInteger(m_periodsAgoText))
        m_screening->PeriodsAgoCount = *count;
    if (m_screening->PeriodsAgoCount <= 0) {
        setStatus("Wrong entry for N Periods Ago.");
        return;
    }
    m_engine->PeriodsAgo = sign * m_screening->PeriodsAgoCount;
    run(active);
}

bool SignalsController::isPaused() const {
    return m_threadedRun && m_threadedRun->paused;
}

void SignalsController::pause() {
    m_user->beep();
    if (m_threadedRun) {
        // A run placing its columns has no rows left to stop at.
        if (m_threadedRun->thread)
            m_threadedRun->thread->requestStop();
        return;
    }
    m_engine->StopRequested = true;
}

void SignalsController::resume() {
    if (!isPaused()) {
        m_user->beep();
        return;
    }
    m_threadedRun->paused = false;
    setStatus(m_threadedRun->runningStatus);
    m_threadedRun->thread->start();
    if (m_runListener)
        m_runListener();
}

void SignalsController::close() {
    m_closed = true;
    if (!m_threadedRun) {
        m_engine->StopRequested = true;
        return;
    }
    // A run placing its columns places the rest now.
    if (!m_threadedRun->thread) {
        endThreadedRun();
        return;
    }
    // The rows computed before the stop are written; the columns are placed.
    SignalsRunThread &thread = *m_threadedRun->thread;
    thread.requestStop();
    thread.join();
    writeRemainingRows(thread, *m_threadedRun->steps, *m_threadedRun->sheet);
    endThreadedRun();
}

// Makes sure Alpha and Beta have an index row: the Index Row field when it names a row of
// the worksheet, otherwise the first row labelled "index" (only in lower case here). Returns
// the row, or 0 when there is none.
int SignalsController::chooseIndexRow(const ActiveWorksheet &active) {
    Sheet &sheet = active.sheet;
    int rowCount = sheet.lastUsedRow();
    active.driver.setRowCount(rowCount);
    int candidate = readFieldInteger(m_indexRowText).value_or(0);
    // A row typed in that the worksheet does not have is a mistake to point out, not a
    // reason to take another row.
    if (candidate > rowCount) {
        m_user->beep();
        setStatus("Index row " + std::to_string(candidate) +
                  " is outside the worksheet, which has " + std::to_string(rowCount) +
                  (rowCount == 1 ? " row." : " rows."));
        return 0;
    }
    if (candidate < 1 || candidate > rowCount)
        candidate = findIndexRow(sheet, rowCount, IndexLabelCase::LowerCaseOnly);
    m_indexRowText = std::to_string(candidate);
    if (candidate < 1 || candidate > rowCount) {
        m_user->beep();
        setStatus("Alpha and Beta requie a valid index file.  Enter the index row number below, "
                  "or double-click on index row label and enter 'index'.");
        return 0;
    }
    active.driver.setIndexRow(candidate);
    makeIndexRow(sheet, candidate, rowCount);
    return candidate;
}

std::optional<std::string> SignalsController::invalidField(bool periodsAgo) const {
    if (periodsAgo) {
        if (auto message = checkIntegerField(m_periodsAgoText, "N of Periods Ago"))
            return message;
    }
    for (const SignalInfo &entry : signalTable()) {
        const Signal signal = entry.signal;
        if (!isSelected(signal) || !isStatistical(signal))
            continue;
        const std::string caption = info(signal).caption;
        const int i = index(signal);
        // A number below 1 is raised to 1, and one above the engine's limits is questioned
        // by the engine; a field without a number stops the run here.
        if (auto message = checkIntegerField(m_periodTexts[i], "Period of " + caption))
            return message;
        if (auto message = checkIntegerField(m_dataPointsTexts[i], "DataPoints of " + caption))
            return message;
    }
    // An empty Index Row field lets the run look for the row labelled "index".
    if ((isSelected(Signal::Alpha) || isSelected(Signal::Beta)) &&
        m_indexRowText.find_first_not_of(" \t") != std::string::npos)
        return checkIntegerField(m_indexRowText, "Index Row", 1, Sheet::MaxRows);
    return std::nullopt;
}

// The engine may have corrected a period or a number of data points with the user's leave
// (a period above 280 taken as 280): the settings and the fields take the values the run
// used.
void SignalsController::showCorrectedParameters(const std::vector<Signal> &order,
                                                const std::vector<SignalColumn> &ran) {
    for (std::size_t k = 0; k < order.size() && k < ran.size(); ++k) {
        if (!isStatistical(order[k]))
            continue;
        const int i = index(order[k]);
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

void SignalsController::run(const ActiveWorksheet *active) {
    m_engine->StopRequested = false;
    if (!active) {
        m_user->beep();
        setStatus(NoDocumentText);
        return;
    }
    // Nothing runs on a field that holds no valid number; the status line names it.
    if (std::optional<std::string> message = invalidField(m_engine->PeriodsAgo != 0)) {
        m_user->beep();
        setStatus(*message);
        return;
    }
    int indexRow = 0; // stays 0 when neither Alpha nor Beta is selected
    if (isSelected(Signal::Alpha) || isSelected(Signal::Beta)) {
        indexRow = chooseIndexRow(*active);
        if (indexRow < 1)
            return;
    }

    m_screening->SignalsBusy = true;
    // Every selected signal is one column of a single pass over the rows: the fields are read
    // and the statuses shown in run order before the rows start.
    std::vector<SignalColumn> columns;
    std::vector<Signal> signals;
    for (const SignalInfo &entry : signalTable()) {
        if (!isSelected(entry.signal))
            continue;
        setStatus(entry.runningStatus);
        SignalColumn column{entry.operation, std::nullopt, std::nullopt};
        if (isStatistical(entry.signal)) {
            int i = index(entry.signal);
            int &period = periodSetting(entry.signal);
            int &dataPoints = dataPointsSetting(entry.signal);
            if (std::optional<int> value = readFieldInteger(m_periodTexts[i]))
                period = *value;
            if (std::optional<int> value = readFieldInteger(m_dataPointsTexts[i]))
                dataPoints = *value;
            period = std::max(period, 1);
            dataPoints = std::max(dataPoints, 1);
            column.period = period;
            column.dataPoints = dataPoints;
        }
        columns.push_back(column);
        signals.push_back(entry.signal);
    }
    if (!columns.empty() && m_poster) {
        startThreadedRun(*active, columns, signals, indexRow);
        return;
    }
    int runCount = 0;
    if (!columns.empty()) {
        m_user->beep();
        active->driver.setProgressObserver([this](const RunProgress &progress) {
            if (m_progressListener)
                m_progressListener(RunProgress{progress.rowsDone, progress.rowCount, m_status});
        });
        active->driver.setThreadCount(m_settings->workerThreads);
        const int result = active->driver.runSignalColumns(columns);
        active->driver.setProgressObserver(nullptr);
        showCorrectedParameters(signals, active->driver.lastRunColumns());
        if (result == 1) {
            for (Signal signal : signals)
                m_screening->SignalSelected[index(signal)] = false;
            runCount = static_cast<int>(columns.size());
        } else {
            runCount = -1;
        }
    }
    endRun(runCount, indexRow);
}

void SignalsController::endRun(int runCount, int indexRow) {
    if (m_engine->StopRequested)
        setStatus(PauseText);
    else if (runCount <= 0)
        setStatus("Click to select the signals, or select all.");
    else if (indexRow >= 1)
        setStatus("Done. The current index row is " + std::to_string(indexRow));
    else
        setStatus("Done.");
    m_user->beep();
    m_screening->SignalsBusy = false;
}

void SignalsController::startThreadedRun(const ActiveWorksheet &active,
                                         const std::vector<SignalColumn> &columns,
                                         const std::vector<Signal> &order, int indexRow) {
    m_user->beep();
    // The questions are asked here, before the run's thread starts.
    std::unique_ptr<SignalColumnsRun> steps = active.driver.startSignalColumns(columns);
    showCorrectedParameters(order, active.driver.lastRunColumns());
    if (!steps) {
        endRun(-1, indexRow);
        return;
    }
    auto run = std::make_unique<ThreadedRun>();
    run->sheet = &active.sheet;
    run->steps = std::move(steps);
    run->signals = order;
    run->indexRow = indexRow;
    run->runningStatus = m_status;
    const int threads =
        m_settings->workerThreads > 0 ? m_settings->workerThreads : RowWorkerPool::allCores();
    run->thread = std::make_unique<SignalsRunThread>(
        *run->steps, threads, m_deliveryWindow,
        [poster = m_poster, self = std::weak_ptr<SignalsController *>(m_self)] {
            poster([self] {
                if (const std::shared_ptr<SignalsController *> controller = self.lock())
                    (*controller)->writeComputedRows();
            });
        });
    m_threadedRun = std::move(run);
    if (m_progressListener)
        m_progressListener(RunProgress{0, m_threadedRun->steps->rowCount(), m_status});
    m_threadedRun->thread->start();
}

void SignalsController::post(void (SignalsController::*step)()) {
    m_poster([self = std::weak_ptr<SignalsController *>(m_self), step] {
        if (const std::shared_ptr<SignalsController *> controller = self.lock())
            ((*controller)->*step)();
    });
}

void SignalsController::writeComputedRows() {
    ThreadedRun *run = m_threadedRun.get();
    if (!run || run->paused || !run->thread)
        return;
    SignalsRunThread &thread = *run->thread;
    const WrittenRows written = winnow::writeComputedRows(thread, *run->steps, *run->sheet);
    if (m_progressListener) {
        m_progressListener(
            RunProgress{run->steps->rowsDelivered(), run->steps->rowCount(), m_status});
        // The listener may have ended the run ("Close" clicked from it).
        if (m_threadedRun.get() != run || run->paused)
            return;
    }
    switch (afterWriting(written, thread)) {
    case AfterWriting::Wait:
        return;
    case AfterWriting::WriteAgain:
        // The run's end (placing the columns) comes on a turn of its own after the last
        // rows, so that neither keeps events waiting for the time of both.
        post(&SignalsController::writeComputedRows);
        return;
    case AfterWriting::ThreadEnded:
        break;
    }
    if (!joinRunThread(thread, *m_user)) {
        endThreadedRun();
        return;
    }
    if (run->steps->complete()) {
        // The columns are placed a few at a turn, so that a rerun's replacing of its
        // earlier columns over a whole market keeps no event waiting long.
        run->thread.reset();
        post(&SignalsController::placeColumns);
        return;
    }
    run->paused = true;
    setStatus(PauseText);
    if (m_runListener)
        m_runListener();
}

void SignalsController::placeColumns() {
    ThreadedRun *run = m_threadedRun.get();
    if (!run || run->thread)
        return;
    const auto deadline = std::chrono::steady_clock::now() + PlacingTime;
    while (!run->steps->finishStep()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            post(&SignalsController::placeColumns);
            return;
        }
    }
    endThreadedRun();
}

void SignalsController::endThreadedRun() {
    std::unique_ptr<ThreadedRun> run = std::move(m_threadedRun);
    run->thread.reset();
    const int result = run->steps->finish();
    run->steps.reset();
    // As the driver's end of a run.
    m_user->beep();
    m_engine->StopRequested = false;
    int runCount = -1;
    if (result == 1) {
        for (Signal signal : run->signals)
            m_screening->SignalSelected[index(signal)] = false;
        runCount = static_cast<int>(run->signals.size());
    }
    endRun(runCount, run->indexRow);
    if (m_runListener)
        m_runListener();
}

int SignalsController::workerThreads() const {
    return m_settings->workerThreads;
}

void SignalsController::setWorkerThreads(int threads) {
    m_settings->workerThreads = std::clamp(threads, 0, Settings::MaximumWorkerThreads);
}

void SignalsController::setStatus(const std::string &text) {
    m_status = text;
    // A closed dialog is no longer shown; a run that goes on after "Close" leaves it alone.
    if (m_statusListener && !m_closed)
        m_statusListener(text);
}

} // namespace winnow
