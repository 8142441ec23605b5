// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalsDialog.h"

#include "DialogButton.h"
#include "DialogIcons.h"
#include "DialogWidgets.h"
#include "FittingScrollArea.h"
#include "ProgramContext.h"
#include "RegressionQualityGroup.h"
#include "RunInputGuard.h"
#include "app/Settings.h"
#include "engine/ParameterCheck.h"
#include "worksheet/Sheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

// Lets the user choose signals with their periods and data points, and starts, pauses and follows
// the run that computes them. The form mirrors a SignalsController: edits and clicks go to it, and
// updateFromController() shows its state again. An output button enters run(), which puts up an
// input guard and starts the controller; progress and status return through listeners, and
// runPausedOrEnded() takes the guard down at the end. m_running spans that whole time, and
// m_closeAfterRun lets a dialog closed during a run outlive it until the run has ended.
constexpr int FirstSignalRow = 1;

} // namespace

// This is the order on the screen only. The widget arrays are indexed by the enum value instead,
// so the order here can change without touching them, as long as each signal stays in the list
// once.
const std::array<SignalsDialog::Signal, RankingSignalCount> &SignalsDialog::shownOrder() {
    static const std::array<Signal, RankingSignalCount> Order{
        Signal::Alpha,      Signal::Beta,      Signal::Rating,     Signal::StandardDeviation,
        Signal::Volatility, Signal::BuyVolume, Signal::SellVolume, Signal::ClosePrice,
        Signal::HighPrice,  Signal::LowPrice,  Signal::PriceRange, Signal::Volume,
    };
    return Order;
}

// WA_DeleteOnClose is not set, because the dialog may have to outlive its closing while a run
// winds down; reject() and runPausedOrEnded() delete it instead.
SignalsDialog::SignalsDialog(DialogEnvironment environment, QWidget *parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_controller(m_environment.context->screening(), m_environment.context->settings(),
                   m_environment.context->user()) {
    setObjectName(QStringLiteral("SignalsDialog"));
    setWindowTitle(QStringLiteral("Signals for Ranking"));
    setModal(false);

    createWidgets();
    createLayout();
    createConnections();

    // The run's rows come back through this dialog's event queue; a task still queued when
    // the dialog goes is dropped with it.
    m_controller.setTaskPoster([this](std::function<void()> task) {
        // The queued call runs in the dialog's own thread when its event loop gets to it, so a
        // task posted from the run's thread can touch widgets and the worksheet.
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
    });
    m_controller.setRunListener([this] { runPausedOrEnded(); });
    // A run that could not start sends the user to add issues or to choose the index row.
    m_controller.setNavigationListener([context = m_environment.context](Navigation navigation) {
        context->user().followNavigation(navigation);
    });

    // Opening comes last, when the listeners are in place, and passes null if no worksheet is
    // active.
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_controller.open(active ? &*active : nullptr);
    updateFromController();
}

// With the listener cleared, ending a run while the controller is destroyed cannot call
// runPausedOrEnded() on a dialog that is being taken apart.
SignalsDialog::~SignalsDialog() {
    // The run's thread ends before the dialog does (the program is closing).
    m_controller.setRunListener(nullptr);
}

void SignalsDialog::createWidgets() {
    for (Signal signal : shownOrder()) {
        const SignalsController::SignalInfo &info = SignalsController::info(signal);
        const int index = static_cast<int>(signal);
        DialogButton *button =
            DialogButton::create(QString::fromLatin1(info.caption),
                                 QStringLiteral("signal%1").arg(info.operation), this);
        button->addIndicator();
        m_signalButtons[index] = button;
        // Only statistical signals get the two fields. For the others the pointers stay null, and
        // the layout, the connections and the refresh test for that before using them.
        if (SignalsController::isStatistical(signal)) {
            m_periodFields[index] = makeNumberField(4, this);
            m_periodFields[index]->setObjectName(QStringLiteral("period%1").arg(info.operation));
            m_dataPointsFields[index] = makeNumberField(4, this);
            m_dataPointsFields[index]->setObjectName(
                QStringLiteral("dataPoints%1").arg(info.operation));
            // The engine questions a period above 280 and more than 400 data points.
            acceptWholeNumbers(m_periodFields[index], 0, MaximumPeriod);
            acceptWholeNumbers(m_dataPointsFields[index], 0, MaximumDataPoints);
        }
    }

    // The output column beside the signals.
    m_current = DialogButton::create(QStringLiteral("Current"), QStringLiteral("current"), this);
    m_current->setIcon(dialogIcon(DialogIcon::Current));
    m_periodsAgo =
        DialogButton::create(QStringLiteral("Periods Ago"), QStringLiteral("periodsAgo"), this);
    m_periodsAgo->setIcon(dialogIcon(DialogIcon::PeriodsAgo));
    m_periodsAgoField = m_periodsAgo->addField(DialogButton::FieldPlace::Left, 3);
    m_periodsAgoField->setObjectName(QStringLiteral("periodsAgoField"));
    acceptWholeNumbers(m_periodsAgoField, 0, 9999);
    m_difference =
        DialogButton::create(QStringLiteral("Difference"), QStringLiteral("difference"), this);
    m_difference->setIcon(dialogIcon(DialogIcon::Difference));
    // These buttons are checkable so that the output of the last run can look pressed. A click
    // flips the check mark by itself, and updateFromController() sets it again from the
    // controller's output mode.
    for (DialogButton *button : {m_current, m_periodsAgo, m_difference}) {
        button->setCheckable(true);
        button->setIconSize(QSize(20, 20));
        button->setMinimumHeight(40);
    }
    m_selectAll =
        DialogButton::create(QStringLiteral("Select All"), QStringLiteral("selectAll"), this);
    m_clearAll =
        DialogButton::create(QStringLiteral("Clear All"), QStringLiteral("clearAll"), this);
    m_defaults = DialogButton::create(QStringLiteral("Default"), QStringLiteral("default"), this);
    m_pause = DialogButton::create(QStringLiteral("Pause"), QStringLiteral("pause"), this);
    m_close = DialogButton::create(QStringLiteral("Close"), QStringLiteral("close"), this);
    m_indexRowField = makeNumberField(5, this);
    m_indexRowField->setObjectName(QStringLiteral("indexRowField"));
    acceptWholeNumbers(m_indexRowField, 1, Sheet::MaxRows);
    m_asOfField = makeAsOfField(this);

    m_status = makeStatusLine(3, this);
    m_progressBar = makeRowProgressBar(this);
    // The group edits the same controller as the dialog, so its signals are part of the same
    // selection and need no copying before a run.
    m_qualityGroup = new RegressionQualityGroup(m_controller, this);
}

void SignalsDialog::createLayout() {
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    // The column header: one raised panel behind the four titles.
    auto *header = new QFrame(this);
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel is created before the titles, so it lies beneath them in the cells they share.
    grid->addWidget(header, 0, 0, 1, 5);
    // Column 3 has no title: it is the narrow gap between the fields and the output buttons.
    const std::array<std::pair<int, const char *>, 4> titles{
        {{0, "Signals"}, {1, "Period"}, {2, "DataPoints"}, {4, "Output"}}};
    for (const auto &[column, title] : titles) {
        auto *label = new QLabel(QString::fromLatin1(title), this);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(4, 3, 4, 3);
        grid->addWidget(label, 0, column);
    }

    // Grid row 0 belongs to the titles. The signals take the rows from 1 on in shown order, so
    // Alpha is in row 1 and Beta in row 2.
    int row = FirstSignalRow;
    for (Signal signal : shownOrder()) {
        const int index = static_cast<int>(signal);
        grid->addWidget(m_signalButtons[index], row, 0);
        if (m_periodFields[index]) {
            grid->addWidget(m_periodFields[index], row, 1, Qt::AlignCenter);
            grid->addWidget(m_dataPointsFields[index], row, 2, Qt::AlignCenter);
        }
        ++row;
    }
    grid->setColumnMinimumWidth(3, 10);

    auto *indexRow = new QHBoxLayout;
    indexRow->addWidget(makeCaption(QStringLiteral("Index Row:"), this), 1);
    indexRow->addWidget(m_indexRowField);

    // The output column fills the same twelve rows as the signals: the three tall buttons span
    // rows 1-2, 3-4 and 5-6, "Select All" is in row 7, and the single rows go on down to "Close"
    // in row 12. A signal more or less means new offsets here.
    const int top = FirstSignalRow;
    grid->addWidget(m_current, top, 4, 2, 1);
    grid->addWidget(m_periodsAgo, top + 2, 4, 2, 1);
    grid->addWidget(m_difference, top + 4, 4, 2, 1);
    grid->addWidget(m_selectAll, top + 6, 4);
    grid->addWidget(m_clearAll, top + 7, 4);
    grid->addWidget(m_defaults, top + 8, 4);
    grid->addLayout(indexRow, top + 9, 4);
    grid->addWidget(m_pause, top + 10, 4);
    grid->addWidget(m_close, top + 11, 4);
    // The measures of Alpha's and Beta's fit, a group of their own below the twelve.
    grid->addWidget(m_qualityGroup, FirstSignalRow + RankingSignalCount, 0, 1, 5);
    // Tab follows the column as it is shown, the Index Row field before Pause and Close.
    setTabOrder(m_defaults, m_indexRowField);
    setTabOrder(m_indexRowField, m_pause);
    setTabOrder(m_pause, m_close);

    // The threads the rows are computed on, kept in the settings; the next run takes it.
    m_threadsField = new QSpinBox(this);
    m_threadsField->setObjectName(QStringLiteral("threadsField"));
    // A spin box shows its special text at the minimum, so the value 0 reads "All cores".
    m_threadsField->setRange(0, Settings::MaximumWorkerThreads);
    m_threadsField->setSpecialValueText(QStringLiteral("All cores"));
    // Set before createConnections() connects valueChanged, so showing the stored number does not
    // write it back to the controller.
    m_threadsField->setValue(m_controller.workerThreads());
    m_threadsField->setToolTip(QStringLiteral("Threads that compute the rows of a run"));
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(makeCaption(QStringLiteral("As of:"), this));
    progressRow->addWidget(m_asOfField);
    progressRow->addWidget(makeCaption(QStringLiteral("Threads:"), this));
    progressRow->addWidget(m_threadsField);

    // The signals and commands scroll on a screen too short for them; the status line and
    // the progress stay in view below.
    auto *fields = new QWidget(this);
    // The outer layout has margins of its own, so a second set inside the scroll area would only
    // indent the fields.
    grid->setContentsMargins(0, 0, 0, 0);
    fields->setLayout(grid);
    auto *layout = new QVBoxLayout(this);
    // The stretch of 1 gives extra height to the scroll area, and the status line and the progress
    // row keep theirs.
    layout->addWidget(new FittingScrollArea(fields, this), 1);
    layout->addWidget(m_status);
    layout->addLayout(progressRow);
}

// Period and data points fields are connected only where they exist. The lambdas copy the signal,
// since they run after the loop has ended.
void SignalsDialog::createConnections() {
    for (Signal signal : shownOrder()) {
        const int index = static_cast<int>(signal);
        connect(m_signalButtons[index], &QPushButton::clicked, this, [this, signal] {
            m_controller.toggleSignal(signal);
            updateFromController();
        });
        if (!m_periodFields[index])
            continue;
        connect(m_periodFields[index], &QLineEdit::textChanged, this,
                [this, signal](const QString &text) {
                    m_controller.setPeriodText(signal, toStdString(text));
                });
        connect(m_dataPointsFields[index], &QLineEdit::textChanged, this,
                [this, signal](const QString &text) {
                    m_controller.setDataPointsText(signal, toStdString(text));
                });
    }
    connect(m_periodsAgoField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setPeriodsAgoText(toStdString(text)); });
    // Takes effect on the controller at each change of the value, without waiting for a run to
    // start.
    connect(m_threadsField, &QSpinBox::valueChanged, this,
            [this](int threads) { m_controller.setWorkerThreads(threads); });
    connect(m_indexRowField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setIndexRowText(toStdString(text)); });
    connect(m_asOfField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setAsOfText(toStdString(text)); });
    connect(m_current, &QPushButton::clicked, this, [this] { run(&SignalsController::current); });
    connect(m_periodsAgo, &QPushButton::clicked, this,
            [this] { run(&SignalsController::periodsAgo); });
    connect(m_difference, &QPushButton::clicked, this,
            [this] { run(&SignalsController::difference); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        m_controller.selectAll();
        updateFromController();
    });
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        m_controller.clearAll();
        updateFromController();
    });
    connect(m_defaults, &QPushButton::clicked, this, [this] {
        m_controller.setDefaults();
        updateFromController();
    });
    connect(m_pause, &QPushButton::clicked, this, [this] { pauseOrContinue(); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });

    // Both listeners are set before the constructor opens the controller. The first goes through
    // statusChanged() rather than straight to the label, because a status during a run also calls
    // for a refresh of the form.
    m_controller.setStatusListener([this](const std::string &text) { statusChanged(text); });
    m_controller.setProgressListener(
        [this](const RunProgress &progress) { showProgress(progress); });
}

// Start is a pointer to the controller's method for one of the three outputs. The method may
// return with the run still going, or with the run already over or never begun, and the last check
// sorts out these cases.
void SignalsDialog::run(Start start) {
    if (m_controller.isBusy()) {
        // Only beeps: one run at a time.
        (m_controller.*start)(nullptr);
        return;
    }
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_environment.nameUndoStep("Signals Run");
    // Set before the start, so that a status sent while starting refreshes the form and an end
    // reported at once is treated as the end of this run.
    m_running = true;
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty bar is 0 of 1.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    // In place before the start, because a question asked while starting lets events through to
    // the other windows.
    m_inputGuard = std::make_unique<RunInputGuard>(this);
    (m_controller.*start)(active ? &*active : nullptr);
    // Closed while the run was starting (a question was on the screen): the run stops now.
    if (m_closeAfterRun && m_controller.isBusy())
        m_controller.close();
    // A run that did not start (a field without a number, nothing selected) has ended.
    if (!m_controller.isBusy())
        runPausedOrEnded();
}

// The caption is not changed here; runPausedOrEnded() sets it from the controller's state.
void SignalsDialog::pauseOrContinue() {
    if (m_controller.isPaused())
        m_controller.resume();
    else
        m_controller.pause();
}

// Serves as the run listener and is also called by run() when nothing is going on after the start.
// While the controller is busy, or when the end was already handled, it only updates the caption
// and reports the state, so a second call for the same run does no harm.
void SignalsDialog::runPausedOrEnded() {
    const bool paused = m_controller.isPaused();
    m_pause->setText(paused ? QStringLiteral("Continue") : QStringLiteral("Pause"));
    if (m_controller.isBusy() || !m_running) {
        emit runStateChanged();
        return;
    }
    // Cleared first, so that a call arriving during the refresh below finds the end already dealt
    // with.
    m_running = false;
    // The guard goes before the refresh, so that the other windows take input again by the time
    // they show the results.
    RunInputGuard::end(m_inputGuard);
    m_environment.refreshAfterRun(parentWidget());
    // The dialog was closed during the run and is hidden by now, so it is deleted without
    // refreshing its form or emitting runStateChanged().
    if (m_closeAfterRun) {
        deleteLater();
        return;
    }
    updateFromController();
    emit runStateChanged();
}

// Also called outside a run, where the label is all that changes.
void SignalsDialog::statusChanged(const std::string &text) {
    m_status->setText(toQString(text));
    // A run shows its signals as started before its rows begin.
    if (m_running)
        updateFromController();
}

void SignalsDialog::showProgress(const RunProgress &progress) {
    // At least 1, so that a run with no rows shows an empty bar and not a busy indicator.
    m_progressBar->setRange(0, std::max(progress.rowCount, 1));
    // QProgressBar ignores a value outside its range, so the count is capped: 5 rows done of 3
    // shows as 3. The signal below passes the counts on uncapped.
    m_progressBar->setValue(std::min(progress.rowsDone, m_progressBar->maximum()));
    m_progressBar->setTextVisible(true);
    emit progressed(progress.rowsDone, progress.rowCount);
}

// Goes by enum value, not by shown order, which suits arrays indexed that way.
void SignalsDialog::updateFromController() {
    for (int i = 0; i < RankingSignalCount; ++i) {
        const auto signal = static_cast<Signal>(i);
        m_signalButtons[i]->setIndicator(m_controller.indicator(signal));
        if (m_periodFields[i])
            showFieldText(m_periodFields[i], m_controller.periodText(signal));
        if (m_dataPointsFields[i])
            showFieldText(m_dataPointsFields[i], m_controller.dataPointsText(signal));
    }
    m_qualityGroup->updateFromController();
    showFieldText(m_periodsAgoField, m_controller.periodsAgoText());
    showFieldText(m_indexRowField, m_controller.indexRowText());
    showFieldText(m_asOfField, m_controller.asOfText());
    // The output of the last run looks pressed, and says so to a screen reader.
    using Mode = SignalsController::OutputMode;
    const std::array<std::pair<DialogButton *, Mode>, 3> outputs{
        {{m_current, Mode::Current},
         {m_periodsAgo, Mode::PeriodsAgo},
         {m_difference, Mode::Difference}}};
    for (const auto &[button, mode] : outputs) {
        // At most one of the three matches; if the mode is none of them, all three are shown
        // released.
        const bool chosen = m_controller.outputMode() == mode;
        button->setChecked(chosen);
        button->setAccessibleDescription(chosen ? QStringLiteral("the output of the last run")
                                                : QString());
    }
    // After closing, the last text stays on the label.
    if (!m_controller.isClosed())
        m_status->setText(toQString(m_controller.status()));
}

// Replaces QDialog::reject() altogether, since hiding, reporting and deleting happen at different
// times here. A second call, such as Escape after "Close", returns at once.
void SignalsDialog::reject() {
    if (m_controller.isClosed())
        return;
    // A run on its thread ends here, its rows done written; one still asking its questions
    // ends once they are answered.
    m_closeAfterRun = m_running;
    // close() can end the run and reach runPausedOrEnded() before it returns, so m_closeAfterRun
    // has to be set by then.
    m_controller.close();
    hide();
    // Emitted by hand because the base reject(), which would do it, is not called.
    emit finished(QDialog::Rejected);
    // m_running is read again, as close() may have cleared it. If the run is still going,
    // runPausedOrEnded() deletes the dialog later; if it ended inside close(), this repeats a
    // deleteLater() already made, which Qt allows.
    if (!m_running)
        deleteLater();
}

} // namespace winnow::gui
