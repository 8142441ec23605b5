// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenWindow.h"

#include "app/SilentUserInteraction.h"
#include "marketdata/PriceFileCache.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

// Edits a screen as a list of steps and runs it on a background thread. The ScreenEditor holds the
// screen: step edits go to it first, then the list, form, problem text and buttons are redrawn
// from it. run() checks the date and the steps and hands a copy of the screen to the thread, which
// touches no widget but posts showProgress() and runEnded() to the window's own thread. m_running
// is used on that thread alone and locks the step controls during a run. The thread must be joined
// before the window goes.
QString text(const std::string &value) {
    return QString::fromStdString(value);
}

// saveAs() appends the same ending, so the two must agree.
const QString ScreenFilter = QStringLiteral("Screen Files (*.wscreen)");

} // namespace

// Takes over the editor, builds the widgets, connects them and only then fills the step list, so
// that selecting the first step already finds its form and buttons in place.
ScreenWindow::ScreenWindow(ScreenEditor editor, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_editor(std::move(editor)) {
    setObjectName(QStringLiteral("screenWindow"));
    // An accepted close deletes the window, so it must be created with new and no plain pointer to
    // it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QFormLayout;
    m_name = new QLineEdit(text(m_editor.screen().name));
    m_name->setObjectName(QStringLiteral("screenName"));
    m_description = new QLineEdit(text(m_editor.screen().description));
    m_description->setObjectName(QStringLiteral("screenDescription"));
    m_asOf = new QLineEdit;
    m_asOf->setObjectName(QStringLiteral("screenAsOf"));
    m_asOf->setPlaceholderText(QStringLiteral("YYYY-MM-DD; empty for the latest data"));
    header->addRow(QStringLiteral("&Name:"), m_name);
    header->addRow(QStringLiteral("&Description:"), m_description);
    header->addRow(QStringLiteral("As &of:"), m_asOf);
    layout->addLayout(header);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_steps = new QListWidget;
    m_steps->setObjectName(QStringLiteral("screenSteps"));
    m_steps->setMinimumWidth(360);
    m_steps->setIconSize(QSize(16, 16));
    left->addWidget(m_steps, 1);
    auto *stepButtons = new QHBoxLayout;
    m_newCommand = new QComboBox;
    m_newCommand->setObjectName(QStringLiteral("screenNewCommand"));
    // The entry's text is itself the command that addStep() passes back to the editor, so it must
    // not be reworded for display.
    for (const std::string &command : ScreenEditor::stepCommands())
        m_newCommand->addItem(text(command));
    m_add = new QPushButton(QStringLiteral("&Add Step"));
    m_up = new QPushButton(QStringLiteral("&Up"));
    m_down = new QPushButton(QStringLiteral("Do&wn"));
    m_remove = new QPushButton(QStringLiteral("&Remove"));
    for (QPushButton *button : {m_add, m_up, m_down, m_remove})
        button->setAutoDefault(false);
    stepButtons->addWidget(m_newCommand);
    stepButtons->addWidget(m_add);
    stepButtons->addWidget(m_up);
    stepButtons->addWidget(m_down);
    stepButtons->addWidget(m_remove);
    left->addLayout(stepButtons);
    body->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    m_formBox = new QGroupBox(QStringLiteral("Step options"));
    m_form = new QFormLayout(m_formBox);
    right->addWidget(m_formBox, 1);
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("screenProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    right->addWidget(m_problem);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);

    auto *footer = new QHBoxLayout;
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("screenProgress"));
    // A range of 0 to 1 shows an empty bar; 0 to 0 would show Qt's moving busy bar.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel(QStringLiteral("Select a step to edit its options."));
    m_status->setObjectName(QStringLiteral("screenStatus"));
    m_run = new QPushButton(QStringLiteral("R&un"));
    m_pause = new QPushButton(QStringLiteral("&Pause"));
    auto *sweepButton = new QPushButton(QStringLiteral("Sw&eep..."));
    sweepButton->setToolTip(QStringLiteral("Rerun the screen as of every date of a range and see "
                                           "how its picks did against the index"));
    m_save = new QPushButton(QStringLiteral("&Save"));
    auto *saveAsButton = new QPushButton(QStringLiteral("Save &As..."));
    auto *closeButton = new QPushButton(QStringLiteral("&Close"));
    footer->addWidget(m_progress, 1);
    footer->addWidget(m_run);
    footer->addWidget(m_pause);
    footer->addWidget(sweepButton);
    footer->addWidget(m_save);
    footer->addWidget(saveAsButton);
    footer->addWidget(closeButton);
    layout->addWidget(m_status);
    layout->addLayout(footer);

    // textEdited fires for typing only, not for text set by the program.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &name) {
        m_editor.setName(name.toStdString());
        setWindowTitle(QStringLiteral("Screen - ") + text(m_editor.title()));
    });
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString &description) {
        m_editor.setDescription(description.toStdString());
    });
    // Covers clicks and arrow keys in the list. refreshSteps() blocks this signal, so code that
    // refills the list calls selectStep() afterwards.
    connect(m_steps, &QListWidget::currentRowChanged, this, [this] {
        buildForm();
        updateButtons();
    });
    connect(m_add, &QPushButton::clicked, this, [this] { addStep(); });
    connect(m_up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeCurrent(); });
    connect(m_run, &QPushButton::clicked, this, [this] { run(); });
    connect(m_pause, &QPushButton::clicked, this, [this] { pause(); });
    connect(sweepButton, &QPushButton::clicked, this, &ScreenWindow::sweepRequested);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(saveAsButton, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    setWindowTitle(QStringLiteral("Screen - ") + text(m_editor.title()));
    refreshSteps();
    // The new list has no current row, and refreshSteps() leaves it at -1, so the first step is
    // chosen here; an empty screen keeps -1.
    selectStep(m_editor.stepCount() > 0 ? 0 : -1);
    resize(980, 560);
}

ScreenWindow::~ScreenWindow() {
    // The run's thread ends before the window it reports to.
    m_stop.request_stop();
    // The stop request comes first, so the join lasts only until the run heeds it. Calls the
    // thread posted but Qt hasn't delivered are dropped with the window, their context object.
    if (m_thread.joinable())
        m_thread.join();
}

// Gives -1 when no step is selected; callers rely on this as "none".
int ScreenWindow::currentStep() const {
    return m_steps->currentRow();
}

// Builds the form even if the row number stays the same, since the list then emits no signal.
// After step 0 of three is removed, row 0 is current again but holds a different step.
void ScreenWindow::selectStep(int step) {
    m_steps->setCurrentRow(step);
    buildForm();
    updateButtons();
}

QString ScreenWindow::problemText() const {
    return m_problem->text();
}

QString ScreenWindow::stepText(int step) const {
    QListWidgetItem *item = m_steps->item(step);
    return item ? item->text() : QString();
}

// Rebuilds the option form from the editor's fields for the current step, or leaves it empty when
// none is selected. Must not be called from a field's own signal, because it deletes the field
// widgets.
void ScreenWindow::buildForm() {
    // While this is set, fieldEdited() ignores changes, so filling the form can't write back to
    // the screen.
    m_building = true;
    // removeRow also deletes the row's label and field, and the rows below move up, so row 0 is
    // taken until none is left.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    const int step = currentStep();
    const bool isStep = step >= 0 && step < m_editor.stepCount();
    // Steps count from 0 in the code and from 1 on the screen: step 0 appears as "Options of step
    // 1".
    m_formBox->setTitle(isStep ? QStringLiteral("Options of step %1: %2")
                                     .arg(step + 1)
                                     .arg(text(m_editor.screen().steps[step].command))
                               : QStringLiteral("Step options"));
    if (isStep) {
        for (const ScreenField &field : m_editor.fields(step)) {
            // The handlers keep their own copy of the key, since they run long after the loop's
            // field is gone.
            const std::string key = field.key;
            const QString label = text(field.label) + QStringLiteral(":");
            if (field.kind == OptionKind::Flag) {
                auto *box = new QCheckBox(text(field.hint));
                box->setObjectName(QStringLiteral("field-") + text(key));
                // A flag is stored as "true" or as an empty text, never as "false". The box is set
                // before the signal is connected, so this isn't taken for an edit.
                box->setChecked(field.text == "true");
                connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
                    fieldEdited(key, on ? QStringLiteral("true") : QString());
                });
                m_form->addRow(label, box);
                continue;
            }
            auto *edit = new QLineEdit(text(field.text));
            edit->setObjectName(QStringLiteral("field-") + text(key));
            edit->setPlaceholderText(text(field.hint));
            edit->setToolTip(text(field.hint));
            connect(edit, &QLineEdit::textEdited, this,
                    [this, key](const QString &value) { fieldEdited(key, value); });
            m_form->addRow(label, edit);
        }
    }
    m_building = false;
    refreshProblems();
}

// Runs on every keystroke. It updates the step's line in the list and the problems but leaves the
// form alone, which keeps the focus and the cursor in the field.
void ScreenWindow::fieldEdited(const std::string &key, const QString &value) {
    if (m_building)
        return;
    const int step = currentStep();
    m_editor.setField(step, key, value.toStdString());
    if (QListWidgetItem *item = m_steps->item(step))
        item->setText(text(m_editor.stepSummary(step)));
    refreshProblems();
}

// Refills the list after steps were added, moved or removed. The form isn't rebuilt here, so
// callers follow with selectStep().
void ScreenWindow::refreshSteps() {
    // Read before clear(), which resets the current row to -1.
    const int current = currentStep();
    // Without the block, clearing and refilling would rebuild the form for rows that are only
    // passing through.
    m_steps->blockSignals(true);
    m_steps->clear();
    for (int step = 0; step < m_editor.stepCount(); ++step)
        m_steps->addItem(text(m_editor.stepSummary(step)));
    // Keeps the row within the new list: with row 2 current and two steps left, row 1 is chosen;
    // with no steps left it is -1.
    m_steps->setCurrentRow(std::min(current, m_editor.stepCount() - 1));
    m_steps->blockSignals(false);
    refreshProblems();
}

// Asks the editor for its problems again and marks the steps concerned. It repaints every row, so
// it also wipes the mark runEnded() puts on a failed step.
void ScreenWindow::refreshProblems() {
    const std::vector<ScreenProblem> problems = m_editor.problems();
    for (int step = 0; step < m_steps->count(); ++step) {
        QListWidgetItem *item = m_steps->item(step);
        std::string message;
        for (const ScreenProblem &problem : problems) {
            // The first problem reported for a step wins. One with a negative step matches no row
            // and can only appear in the text below the form.
            if (problem.step == step && message.empty())
                message = problem.message;
        }
        item->setForeground(message.empty() ? palette().text() : QBrush(QColor(0xb0, 0x00, 0x20)));
        item->setToolTip(message.empty() ? item->text() : text(message));
        item->setIcon(message.empty() ? QIcon()
                                      : style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    const int step = currentStep();
    std::string shown = step >= 0 ? m_editor.problemOf(step) : std::string();
    // With no step selected, a problem that belongs to no step is shown, provided it is the first
    // in the list.
    if (shown.empty() && step < 0 && !problems.empty() && problems.front().step < 0)
        shown = problems.front().message;
    m_problem->setText(text(shown));
    updateButtons();
}

void ScreenWindow::moveCurrent(int offset) {
    const int step = currentStep();
    // If the editor turns the move down, list and selection stay as they are.
    if (!m_editor.moveStep(step, step + offset))
        return;
    refreshSteps();
    // The selection follows the moved step: step 2 moved up by one is selected as row 1, so
    // repeated clicks carry it further.
    selectStep(step + offset);
}

void ScreenWindow::addStep() {
    // Inserts below the current step. With none selected, -1 + 1 gives 0 and the step becomes the
    // first. The editor's return value is the row to select.
    const int at = m_editor.addStep(m_newCommand->currentText().toStdString(), currentStep() + 1);
    refreshSteps();
    selectStep(at);
}

void ScreenWindow::removeCurrent() {
    const int step = currentStep();
    if (step < 0)
        return;
    m_editor.removeStep(step);
    refreshSteps();
    // Selects the step that moved into the gap, or the one before it when the last was removed.
    // Removing the only step gives -1.
    selectStep(std::min(step, m_editor.stepCount() - 1));
}

// Must be called whenever m_running, the selection or the number of steps changes. Pause is the
// one button enabled only during a run.
void ScreenWindow::updateButtons() {
    const int step = currentStep();
    const bool idle = !m_running;
    m_up->setEnabled(idle && step > 0);
    // The last step can't go down: step 2 of three fails the test, as 2 + 1 is not below 3.
    m_down->setEnabled(idle && step >= 0 && step + 1 < m_editor.stepCount());
    m_remove->setEnabled(idle && step >= 0);
    m_add->setEnabled(idle);
    m_run->setEnabled(idle && m_editor.stepCount() > 0);
    m_pause->setEnabled(m_running);
    m_save->setEnabled(idle);
    m_steps->setEnabled(idle);
    m_formBox->setEnabled(idle);
}

void ScreenWindow::run() {
    if (m_running)
        return;
    const QString dateText = m_asOf->text().trimmed();
    // Cleared first, so that an empty field means the latest data and no date of an earlier run is
    // left over.
    m_runAsOf.reset();
    if (!dateText.isEmpty()) {
        m_runAsOf = parseIsoDate(dateText.toStdString());
        if (!m_runAsOf) {
            m_status->setText(QStringLiteral("Wrong entry for As of: give a date as YYYY-MM-DD."));
            return;
        }
    }
    const std::vector<ScreenProblem> problems = m_editor.problems();
    if (!problems.empty()) {
        // Takes the user to the first problem's step; a problem of the whole screen has no row to
        // select.
        if (problems.front().step >= 0)
            selectStep(problems.front().step);
        m_status->setText(QStringLiteral("The screen has problems: mend the steps marked."));
        return;
    }
    ScreenRunRequest request;
    request.screen = m_editor.screen();
    request.asOf = m_runAsOf;
    // A stop source stays stopped for good, so each run needs a new one; with the old one, a run
    // after a pause would be asked to stop from the start.
    m_stop = std::stop_source();
    request.stop = m_stop.get_token();
    // The progress is copied into a queued call, because the run reports from its own thread and
    // widgets may only be touched on the window's.
    request.progress = [this](const ScreenProgress &progress) {
        QMetaObject::invokeMethod(
            this, [this, progress] { showProgress(progress); }, Qt::QueuedConnection);
    };
    m_running = true;
    m_status->setText(QStringLiteral("Please wait - Running the screen."));
    // Read before the request is moved into the thread below; it must not be used here after that.
    m_progress->setRange(0, static_cast<int>(request.screen.steps.size()));
    m_progress->setValue(0);
    updateButtons();
    if (m_thread.joinable())
        m_thread.join();
    // The run has its own copy of the screen, its own user (who answers Yes, as the batch
    // tool does) and its own file cache; its result is handed over when it ends.
    m_thread = std::jthread([this, request = std::move(request)] {
        // Both live on the thread's stack for the whole of runScreen, which gets them by reference
        // and by pointer.
        SilentUserInteraction user(true);
        PriceFileCache cache;
        auto result = std::make_shared<ScreenRunResult>(runScreen(
            request, [&user](const StepOptions &) -> UserInteraction & { return user; }, &cache));
        // Posted as the thread's last act, after its progress calls, so those are handled first.
        // The shared pointer carries the result across without copying it.
        QMetaObject::invokeMethod(
            this, [this, result] { runEnded(result); }, Qt::QueuedConnection);
    });
}

// Only asks for the stop and returns at once. The window stays locked until the run heeds it and
// runEnded() arrives. The next Run starts a new request with the whole screen.
void ScreenWindow::pause() {
    if (m_running)
        m_stop.request_stop();
}

void ScreenWindow::showProgress(const ScreenProgress &progress) {
    // Drops progress calls that were still queued when closeEvent() ended the run.
    if (!m_running)
        return;
    m_progress->setValue(progress.step);
    // The step counts from 0, so step 2 of 5 leaves the bar at 2 and reads "Step 3 of 5".
    QString message = QStringLiteral("Step %1 of %2: %3")
                          .arg(progress.step + 1)
                          .arg(progress.stepCount)
                          .arg(text(progress.command));
    if (progress.rowCount > 0)
        message += QStringLiteral(", %1 of %2 rows").arg(progress.rowsDone).arg(progress.rowCount);
    m_status->setText(message);
}

// Takes over the result on the window's thread and reports one of three outcomes: stopped, failed
// or done. Only a finished run emits runFinished.
void ScreenWindow::runEnded(const std::shared_ptr<ScreenRunResult> &result) {
    m_running = false;
    // The thread has already posted its result, so this wait is short.
    if (m_thread.joinable())
        m_thread.join();
    m_progress->setValue(m_progress->maximum());
    updateButtons();
    // Tested before success, so that a paused run isn't reported as a failed step.
    if (result->stopped) {
        m_status->setText(QStringLiteral("Paused: the screen was stopped."));
        return;
    }
    if (!result->succeeded) {
        const int failed = result->failedStep();
        const ScreenStepResult &step = result->steps[static_cast<std::size_t>(failed)];
        // Must come before the texts and marks below: it ends in refreshProblems(), which would
        // overwrite them.
        selectStep(failed);
        // The step's own problem text is preferred; if it is empty, the last status it reported
        // has to explain the failure.
        const QString why = text(step.problem.empty() ? step.lastStatus : step.problem);
        m_problem->setText(why);
        // The step that failed is marked in the list as a step with a problem is.
        if (QListWidgetItem *item = m_steps->item(failed)) {
            item->setForeground(QBrush(QColor(0xb0, 0x00, 0x20)));
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setToolTip(why);
        }
        m_status->setText(QStringLiteral("Step %1 failed.").arg(failed + 1));
        return;
    }
    m_status->setText(QStringLiteral("Done. %1 rows passed the screen.").arg(result->rowsPassed));
    // Uses the date the run started with, since the As of field can still be edited during a run.
    emit runFinished(result, text(screenResultTitle(m_editor.screen().name, m_runAsOf)));
}

// Returns true only when the file was written; closeEvent() relies on this to keep unsaved work
// open. A screen without a file yet goes to saveAs().
bool ScreenWindow::save() {
    if (m_editor.file().empty())
        return saveAs();
    // An empty text from the editor means success.
    const std::string error = m_editor.save(m_editor.file());
    if (!error.empty()) {
        QMessageBox::warning(this, QStringLiteral("Save Screen"), text(error));
        return false;
    }
    m_status->setText(QStringLiteral("Saved ") + text(m_editor.file().string()));
    emit saved(text(m_editor.file().string()));
    return true;
}

bool ScreenWindow::saveAs() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Screen As"),
                                                text(m_editor.file().string()), ScreenFilter);
    if (path.isEmpty())
        return false;
    // A name typed as "momentum" is saved as momentum.wscreen.
    if (!path.endsWith(QStringLiteral(".wscreen")))
        path += QStringLiteral(".wscreen");
    const std::string error = m_editor.save(path.toStdString());
    if (!error.empty()) {
        QMessageBox::warning(this, QStringLiteral("Save Screen"), text(error));
        return false;
    }
    setWindowTitle(QStringLiteral("Screen - ") + text(m_editor.title()));
    emit saved(path);
    return true;
}

// Ends a run first and asks about changes second, so a run is stopped even if the user then
// cancels the close.
void ScreenWindow::closeEvent(QCloseEvent *event) {
    if (m_running) {
        // The window doesn't respond during the join, which lasts until the run heeds the stop.
        m_stop.request_stop();
        if (m_thread.joinable())
            m_thread.join();
        // Lets showProgress() drop what is still queued. The queued runEnded() still arrives if
        // the window stays open, and it enables the buttons again.
        m_running = false;
    }
    if (m_editor.modified()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Screen"),
            QStringLiteral("Save changes to ") + text(m_editor.title()) + QStringLiteral("?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // The window stays open on Cancel, and also on Yes when saving failed or the file dialog
        // was cancelled. No closes it without saving.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace winnow::gui
