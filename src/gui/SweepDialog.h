// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>
#include <stop_token>
#include <thread>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The sweep's types are declared only: moc reads this header, and the core's date header
// first reached through <compare> is more than it parses.
namespace winnow {
struct Screen;
struct SweepResult;
class SweepController;
enum class SweepField;
} // namespace winnow

namespace winnow::gui {

class SweepWindow;

// Screen > Sweep: the screen's name, the fields From, To, Every and Hold (checked by the
// core's SweepController, each problem shown under the fields), and Sweep, which runs the
// core's runSweep on a thread of its own with a progress bar; Pause stops it through the
// sweep's stop token, keeping the dates done. A sweep that ran opens its result window beside
// the dialog's owner and closes the dialog; one that could not start says why.
class SweepDialog : public QDialog {
    Q_OBJECT

public:
    explicit SweepDialog(Screen screen, QWidget *parent = nullptr);
    ~SweepDialog() override;

    SweepController &controller() { return *m_controller; }
    QLineEdit *field(SweepField field) const;
    QString problemText() const;
    QString statusText() const;
    bool running() const { return m_running; }

    // Checks the fields and starts the sweep; false when a field has a problem.
    bool sweep();
    // Stops a sweep between its dates.
    void pause();

signals:
    // A sweep ran (to its end, or paused) and its result window opened.
    void resultOpened(SweepWindow *window);

protected:
    void reject() override;

private:
    void showProgress(int done, int count);
    void sweepEnded(const std::shared_ptr<SweepResult> &result, int hold, int every);
    void updateButtons();

    std::unique_ptr<Screen> m_screen;
    std::unique_ptr<SweepController> m_controller;
    QLineEdit *m_fields[4] = {};
    QLabel *m_problem = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_sweep = nullptr;
    QPushButton *m_pause = nullptr;
    bool m_running = false;
    std::stop_source m_stop;
    std::jthread m_thread;
};

} // namespace winnow::gui
