#pragma once

#include "DialogEnvironment.h"
#include "screening/SignalsController.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;

namespace winnow::gui {

class DialogButton;

// The modeless "Signals for Ranking" dialog: the user picks any of twelve signals and their
// periods, and an output button adds one column per picked signal to the active worksheet.
// A run lets events through after each row, so the dialog's own buttons (Pause and Close
// among them) act while it works, and a progress bar shows the rows done; other windows take
// no input until the run ends. At most one is open; it deletes itself when it closes, or,
// when closed during a run, as soon as the run has returned.
class SignalsDialog : public QDialog {
    Q_OBJECT

public:
    using Signal = SignalsController::Signal;

    // The signals top to bottom as the dialog shows them.
    static const std::array<Signal, SignalsController::SignalCount> &shownOrder();

    explicit SignalsDialog(DialogEnvironment environment, QWidget *parent = nullptr);

    SignalsController &controller() { return m_controller; }
    bool isRunning() const { return m_running; }
    QProgressBar *progressBar() const { return m_progressBar; }

    // Shows the controller's fields, indicators and status.
    void updateFromController();

    // "Close" and the close box: stops a run and closes.
    void reject() override;

signals:
    // One more row of the run has every column written.
    void progressed(int rowsDone, int rowsToDo);

private:
    using Start = void (SignalsController::*)(const ActiveWorksheet *);

    void createWidgets();
    void createLayout();
    void createConnections();
    void run(Start start);
    void statusChanged(const std::string &text);
    void showProgress(const RunProgress &progress);

    DialogEnvironment m_environment;
    SignalsController m_controller;
    QLabel *m_status = nullptr;
    QProgressBar *m_progressBar = nullptr;
    std::array<DialogButton *, SignalsController::SignalCount> m_signalButtons{};
    std::array<QLineEdit *, SignalsController::SignalCount> m_periodFields{};
    std::array<QLineEdit *, SignalsController::SignalCount> m_dataPointsFields{};
    QLineEdit *m_periodsAgoField = nullptr;
    QLineEdit *m_indexRowField = nullptr;
    DialogButton *m_current = nullptr;
    DialogButton *m_periodsAgo = nullptr;
    DialogButton *m_difference = nullptr;
    DialogButton *m_selectAll = nullptr;
    DialogButton *m_clearAll = nullptr;
    DialogButton *m_defaults = nullptr;
    DialogButton *m_pause = nullptr;
    DialogButton *m_close = nullptr;
    QSpinBox *m_threadsField = nullptr;

    // A run is in progress; the dialog was closed during it.
    bool m_running = false;
    bool m_closeAfterRun = false;
};

} // namespace winnow::gui
