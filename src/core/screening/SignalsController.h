// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/RowOperationDriver.h"
#include "engine/RunScheduler.h"
#include "screening/ActiveWorksheet.h"
#include "screening/IndicatorColor.h"
#include "screening/RegressionQualitySignals.h"
#include "screening/SignalsService.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

struct SignalColumn;

class Sheet;
struct ScreeningState;
class Settings;
class UserInteraction;

// The "Signals for Ranking" dialog: the user chooses any of twelve signals, sets the period
// and data points of the seven statistical ones, and a run adds one worksheet column per
// chosen signal, current values, values N periods ago or the difference of the two. Each
// column is one signal-column operation of the worksheet's row operation driver; a signal
// that completes is deselected, so pressing an output button again after a failure or a
// pause computes just the signals still outstanding.
//
// With a task poster (the desktop program's event loop), a run computes its rows on a thread
// of its own and the output button returns at once: the rows reach the worksheet in row
// order through the tasks posted back, "Pause" stops the run at a row boundary with every
// column of the rows done written, and "Continue" (resume()) goes on from the next row; the
// run ends when its last row is written, or with "Close", which writes the rows already
// computed and places the columns. Without a poster a run is done when its button returns:
// the driver lets one user event through after each row, so the signal buttons, "Select
// All", "Clear All", "Default", "Pause" and "Close" act while it works, and the view must keep
// the controller alive until the run returns, also after "Close".
class SignalsController {
public:
    // The signals in run order.
    using Signal = RankingSignal;
    // The first seven have a period and a number of data points.
    static constexpr int StatisticalSignalCount = winnow::StatisticalSignalCount;

    using SignalInfo = RankingSignalInfo;
    static const std::array<SignalInfo, RankingSignalCount> &signalTable() {
        return rankingSignalTable();
    }
    static const SignalInfo &info(Signal signal) { return signalTable()[index(signal)]; }
    // The signal whose caption or operation name is the given text, ignoring case and blanks
    // ("Alpha", "BuyVol", "Buy Volume Signal", "closeprice").
    static std::optional<Signal> findSignal(std::string_view name) {
        return findRankingSignal(name);
    }
    static bool isStatistical(Signal signal) { return isStatisticalSignal(signal); }

    SignalsController(ScreeningState &screening, Settings &settings, UserInteraction &user);
    // Stops a run in progress and waits for its thread; the worksheet is left as it stands
    // (it may be gone already when the program ends).
    ~SignalsController();
    SignalsController(const SignalsController &) = delete;
    SignalsController &operator=(const SignalsController &) = delete;

    // With a poster, runs compute their rows on a thread of their own (see above).
    void setTaskPoster(TaskPoster poster) { m_poster = std::move(poster); }
    // Told when a run started with a poster pauses or ends, on the thread that started it.
    void setRunListener(std::function<void()> listener) { m_runListener = std::move(listener); }
    // Told of every run that did all its columns: the worksheet it ran on and its request,
    // so the program can keep the step that made the worksheet.
    void setDoneListener(std::function<void(Sheet &, const SignalsRequest &)> listener) {
        m_doneListener = std::move(listener);
    }
    // How many computed rows may wait to be written before the run's thread waits.
    void setDeliveryWindow(std::size_t rows) { m_deliveryWindow = rows; }
    // Told where a run that could not start sends the user (NoIssues: to add issues,
    // NeedsIndexRow: to choose the index row), for the program to open that dialog.
    void setNavigationListener(std::function<void(Navigation)> listener) {
        m_navigationListener = std::move(listener);
    }

    // Opening: every signal selected, the fields filled from the settings, and the index row
    // looked up in the active worksheet.
    void open(const ActiveWorksheet *active);

    // The fields, as typed. Period and data-points fields exist for the statistical signals.
    const std::string &periodText(Signal signal) const;
    void setPeriodText(Signal signal, const std::string &text);
    const std::string &dataPointsText(Signal signal) const;
    void setDataPointsText(Signal signal, const std::string &text);
    const std::string &periodsAgoText() const { return m_periodsAgoText; }
    void setPeriodsAgoText(const std::string &text) { m_periodsAgoText = text; }
    const std::string &indexRowText() const { return m_indexRowText; }
    void setIndexRowText(const std::string &text) { m_indexRowText = text; }
    // "As of": the date the values are computed as of; empty for the latest data.
    const std::string &asOfText() const { return m_asOfText; }
    void setAsOfText(const std::string &text) { m_asOfText = text; }

    // The buttons. The three output buttons start a run unless one is in progress.
    void toggleSignal(Signal signal);
    void selectAll();
    void clearAll();
    void setDefaults();
    void current(const ActiveWorksheet *active);
    void periodsAgo(const ActiveWorksheet *active);

    // The output of the last run the dialog started (Current until one runs): the dialog
    // shows it at all times.
    enum class OutputMode { Current, PeriodsAgo, Difference };
    OutputMode outputMode() const {
        return m_periodsAgo == 0  ? OutputMode::Current
               : m_periodsAgo > 0 ? OutputMode::PeriodsAgo
                                  : OutputMode::Difference;
    }
    void difference(const ActiveWorksheet *active);
    void pause();
    // "Continue": a paused run goes on from its next row. Beeps when no run is paused.
    void resume();
    void close();

    bool isSelected(Signal signal) const;
    IndicatorColor indicator(Signal signal) const;

    // The "Regression quality" group: its own selection (Select All and Clear All are the
    // twelve signals'), period and data points fields, run after the twelve against the same
    // index row. Opening leaves its selection as the session left it.
    const std::string &qualityPeriodText(QualitySignal signal) const;
    void setQualityPeriodText(QualitySignal signal, const std::string &text);
    const std::string &qualityDataPointsText(QualitySignal signal) const;
    void setQualityDataPointsText(QualitySignal signal, const std::string &text);
    void toggleQualitySignal(QualitySignal signal);
    bool isQualitySelected(QualitySignal signal) const;
    IndicatorColor qualityIndicator(QualitySignal signal) const;
    bool isBusy() const;
    // A run started with a poster stopped at a row boundary and waits for resume() or close().
    bool isPaused() const;

    const std::string &status() const { return m_status; }
    void setStatusListener(std::function<void(const std::string &)> listener) {
        m_statusListener = std::move(listener);
    }
    // Told after each row a run writes (after each batch of rows, for a run with a poster),
    // with the rows done of the run's rows and the run's status, on the thread that started
    // the run.
    void setProgressListener(std::function<void(const RunProgress &)> listener) {
        m_progressListener = std::move(listener);
    }

    bool isClosed() const { return m_closed; }

    // The first field a run would read that is empty or holds no valid number, as the
    // status-line message naming it; nothing when every field is valid. periodsAgo says
    // whether the run reads the N field.
    std::optional<std::string> invalidField(bool periodsAgo) const;

    // The threads a run computes its rows on, kept in the settings: 0 for every core.
    int workerThreads() const;
    void setWorkerThreads(int threads);

private:
    static int index(Signal signal) { return static_cast<int>(signal); }

    void startPeriodsRun(const ActiveWorksheet *active, int sign);
    void showCorrectedParameters(const std::vector<Signal> &order,
                                 const std::vector<SignalColumn> &ran);
    void run(const ActiveWorksheet *active);
    // The column a selected signal adds to a run, its period and data points read from
    // their fields into the settings.
    SignalColumn signalColumnOf(const SignalInfo &entry);
    // Runs the columns on this thread; returns how many ran, -1 when the run failed.
    int runHere(const ActiveWorksheet &active, const std::vector<SignalColumn> &columns,
                const std::vector<Signal> &order, const std::vector<QualitySignal> &qualityOrder,
                int indexRow);
    void startThreadedRun(const ActiveWorksheet &active, const std::vector<SignalColumn> &columns,
                          const std::vector<Signal> &order,
                          const std::vector<QualitySignal> &qualityOrder, int indexRow);
    // A batch of the run's rows was written: the progress is told.
    void rowsWritten();
    // The run's rows stopped coming: it pauses, places its columns or ends.
    void rowsEnded(bool succeeded);
    // Places the columns of a run whose rows are all written, a few steps a turn.
    void placeColumns();
    void endThreadedRun();
    void endRun(int runCount, int indexRow);
    // Posts a step of the run, which does nothing once the controller is gone.
    void post(void (SignalsController::*step)());
    int chooseIndexRow(const ActiveWorksheet &active);
    SignalsFields fields() const;
    QualityFields qualityFields() const;
    // The quality measures of a run that ended with every row done are deselected, and their
    // periods and data points kept.
    void qualityRunDone(const std::vector<QualitySignal> &order,
                        const std::vector<SignalColumn> &columns);
    SignalsRequest signalsRequest(const std::vector<SignalColumn> &columns, int indexRow) const;
    // Tells the navigation listener where a run that could not start sends the user.
    void followNavigation(Navigation navigation);
    std::function<void(Navigation)> m_navigationListener;
    int &periodSetting(Signal signal);
    int &dataPointsSetting(Signal signal);
    void setStatus(const std::string &text);

    ScreeningState *m_screening;
    Settings *m_settings;
    UserInteraction *m_user;
    std::array<std::string, StatisticalSignalCount> m_periodTexts;
    std::array<std::string, StatisticalSignalCount> m_dataPointsTexts;
    std::string m_periodsAgoText;
    std::string m_asOfText;
    std::string m_indexRowText;
    std::array<std::string, QualitySignalCount> m_qualityPeriodTexts;
    std::array<std::string, QualitySignalCount> m_qualityDataPointsTexts;
    std::string m_status;
    std::function<void(const std::string &)> m_statusListener;
    std::function<void(const RunProgress &)> m_progressListener;
    bool m_closed = false;
    // The run's values: now (0), N periods ago (N) or the difference (-N).
    int m_periodsAgo = 0;
    // Stops the run on the calling thread in progress (Pause and Close let through by it).
    std::stop_source m_stop;
    // The last run stopped before any row, and has yet to say so.
    bool m_stoppedEarly = false;

    struct ThreadedRun;
    TaskPoster m_poster;
    std::function<void()> m_runListener;
    std::function<void(Sheet &, const SignalsRequest &)> m_doneListener;
    std::size_t m_deliveryWindow = 4096;
    std::unique_ptr<ThreadedRun> m_threadedRun;
    // Tasks posted by a run hold this weakly: once the controller is gone they do nothing.
    std::shared_ptr<SignalsController *> m_self;
};

} // namespace winnow
