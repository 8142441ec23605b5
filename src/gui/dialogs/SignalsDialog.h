// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialogEnvironment.h"
#include "screening/SignalsController.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;

namespace winnow::gui {

class DialogButton;
class RegressionQualityGroup;
class RunInputGuard;

// The modeless "Signals for Ranking" dialog: the user picks any of twelve signals and their
// periods, and an output button adds one column per picked signal to the active worksheet.
// A run computes its rows off the GUI thread; the rows come back to the worksheet in row
// order through this dialog's event queue, and a progress bar shows the rows done. The
// dialog's own buttons act while it works: Pause stops the run at a row boundary and turns
// into Continue, which goes on from there; Close stops the run, keeps the rows done and
// closes. Other windows take no input until the run ends. At most one is open; it deletes
// itself when it closes.
class SignalsDialog : public QDialog {
    Q_OBJECT

public:
    using Signal = SignalsController::Signal;

    // The signals top to bottom as the dialog shows them.
    static const std::array<Signal, RankingSignalCount> &shownOrder();

    explicit SignalsDialog(DialogEnvironment environment, QWidget *parent = nullptr);
    ~SignalsDialog() override;

    SignalsController &controller() { return m_controller; }
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_controller.isPaused(); }
    QProgressBar *progressBar() const { return m_progressBar; }

    // Shows the controller's fields, indicators and status.
    void updateFromController();

    // "Close" and the close box: stops a run and closes.
    void reject() override;

signals:
    // More rows of the run have every column written.
    void progressed(int rowsDone, int rowsToDo);
    // The run paused, went on, or ended.
    void runStateChanged();

private:
    using Start = void (SignalsController::*)(const ActiveWorksheet *);

    void createWidgets();
    void createLayout();
    void createConnections();
    void run(Start start);
    void statusChanged(const std::string &text);
    void showProgress(const RunProgress &progress);
    void pauseOrContinue();
    void runPausedOrEnded();

    DialogEnvironment m_environment;
    SignalsController m_controller;
    QLabel *m_status = nullptr;
    QProgressBar *m_progressBar = nullptr;
    std::array<DialogButton *, RankingSignalCount> m_signalButtons{};
    std::array<QLineEdit *, RankingSignalCount> m_periodFields{};
    std::array<QLineEdit *, RankingSignalCount> m_dataPointsFields{};
    QLineEdit *m_periodsAgoField = nullptr;
    QLineEdit *m_indexRowField = nullptr;
    QLineEdit *m_asOfField = nullptr;
    DialogButton *m_current = nullptr;
    DialogButton *m_periodsAgo = nullptr;
    DialogButton *m_difference = nullptr;
    DialogButton *m_selectAll = nullptr;
    DialogButton *m_clearAll = nullptr;
    DialogButton *m_defaults = nullptr;
    DialogButton *m_pause = nullptr;
    DialogButton *m_close = nullptr;
    QSpinBox *m_threadsField = nullptr;
    RegressionQualityGroup *m_qualityGroup = nullptr;

    // A run is in progress (paused or not); the dialog was closed while the run was being
    // started.
    bool m_running = false;
    bool m_closeAfterRun = false;
    std::unique_ptr<RunInputGuard> m_inputGuard;
};

} // namespace winnow::gui
