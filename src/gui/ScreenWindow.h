// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/ScreenEditor.h"
#include "screen/ScreenRunner.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <stop_token>
#include <thread>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace winnow::gui {

// The screen window: a screen's steps in a list, the selected step's options in a form, the
// steps reordered, removed and added, the problems shown at their step, and Run (with a
// progress bar and Pause) and Save. The editing and the checks are the core's ScreenEditor's;
// a run is the core's runScreen on a thread of its own, its result handed to the main window
// as a new worksheet.
class ScreenWindow : public QWidget {
    Q_OBJECT

public:
    explicit ScreenWindow(ScreenEditor editor, QWidget *parent = nullptr);
    ~ScreenWindow() override;

    const ScreenEditor &editor() const { return m_editor; }
    int currentStep() const;
    void selectStep(int step);
    // The problem shown under the form, and the list's text of a step.
    QString problemText() const;
    QString stepText(int step) const;
    bool running() const { return m_running; }
    // The date the last run was run as of (none: the latest data).
    const std::optional<CalendarDate> &runAsOf() const { return m_runAsOf; }

    // Runs the screen as of the date in the As of field (empty: the latest data).
    void run();
    // Stops a run between its rows or steps.
    void pause();
    // Saves to the screen's file, or asks for one; false when not saved.
    bool save();
    bool saveAs();

signals:
    // A run ended with a worksheet to show, titled by screenResultTitle.
    void runFinished(std::shared_ptr<const ScreenRunResult> result, const QString &title);
    // The screen was saved to this file.
    void saved(const QString &path);
    // Sweep was pressed: the screen as edited is to be swept over a range of dates.
    void sweepRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void refreshSteps();
    void refreshProblems();
    void fieldEdited(const std::string &key, const QString &text);
    void moveCurrent(int offset);
    void addStep();
    void removeCurrent();
    void showProgress(const ScreenProgress &progress);
    void runEnded(const std::shared_ptr<ScreenRunResult> &result);
    void updateButtons();

    ScreenEditor m_editor;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_asOf = nullptr;
    QListWidget *m_steps = nullptr;
    QComboBox *m_newCommand = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_remove = nullptr;
    QGroupBox *m_formBox = nullptr;
    QFormLayout *m_form = nullptr;
    QLabel *m_problem = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_save = nullptr;
    bool m_running = false;
    bool m_building = false;
    std::optional<CalendarDate> m_runAsOf;
    std::stop_source m_stop;
    std::jthread m_thread;
};

} // namespace winnow::gui
