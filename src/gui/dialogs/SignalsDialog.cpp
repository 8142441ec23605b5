#include "SignalsDialog.h"

#include "DialogButton.h"
#include "DialogIcons.h"
#include "DialogWidgets.h"
#include "ProgramContext.h"
#include "RunInputGuard.h"
#include "worksheet/Sheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

constexpr int FirstSignalRow = 1;

// How often the progress bar counts the rows done.
constexpr int ProgressIntervalMilliseconds = 40;

} // namespace

const std::array<SignalsDialog::Signal, SignalsController::SignalCount> &
SignalsDialog::shownOrder() {
    static const std::array<Signal, SignalsController::SignalCount> order{
        Signal::Alpha,      Signal::Beta,      Signal::Rating,     Signal::StandardDeviation,
        Signal::Volatility, Signal::BuyVolume, Signal::SellVolume, Signal::ClosePrice,
        Signal::HighPrice,  Signal::LowPrice,  Signal::PriceRange, Signal::Volume,
    };
    return order;
}

SignalsDialog::SignalsDialog(DialogEnvironment environment, QWidget *parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_controller(m_environment.context->engine(), m_environment.context->screening(),
                   m_environment.context->settings(), m_environment.context->user()) {
    setObjectName(QStringLiteral("SignalsDialog"));
    setWindowTitle(QStringLiteral("Signals for Ranking"));
    setModal(false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    // The column header: one raised panel behind the four titles.
    auto *header = new QFrame(this);
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grid->addWidget(header, 0, 0, 1, 5);
    const std::array<std::pair<int, const char *>, 4> titles{
        {{0, "Signals"}, {1, "Period"}, {2, "DataPoints"}, {4, "Output"}}};
    for (const auto &[column, title] : titles) {
        auto *label = new QLabel(QString::fromLatin1(title), this);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(4, 3, 4, 3);
        grid->addWidget(label, 0, column);
    }

    int row = FirstSignalRow;
    for (Signal signal : shownOrder()) {
        const SignalsController::SignalInfo &info = SignalsController::info(signal);
        const int index = static_cast<int>(signal);
        DialogButton *button = addButton(QString::fromLatin1(info.caption),
                                         QStringLiteral("signal%1").arg(info.operation));
        button->addIndicator();
        m_signalButtons[index] = button;
        grid->addWidget(button, row, 0);
        connect(button, &QPushButton::clicked, this, [this, signal] {
            m_controller.toggleSignal(signal);
            updateFromController();
        });
        if (SignalsController::isStatistical(signal)) {
            QLineEdit *period = makeNumberField(4, this);
            period->setObjectName(QStringLiteral("period%1").arg(info.operation));
            QLineEdit *dataPoints = makeNumberField(4, this);
            // The engine questions a period above 280 and more than 400 data points.
            acceptWholeNumbers(period, 0, 99999);
            acceptWholeNumbers(dataPoints, 0, 99999);
            dataPoints->setObjectName(QStringLiteral("dataPoints%1").arg(info.operation));
            m_periodFields[index] = period;
            m_dataPointsFields[index] = dataPoints;
            grid->addWidget(period, row, 1, Qt::AlignCenter);
            grid->addWidget(dataPoints, row, 2, Qt::AlignCenter);
            connect(period, &QLineEdit::textChanged, this, [this, signal](const QString &text) {
                m_controller.setPeriodText(signal, toStdString(text));
            });
            connect(dataPoints, &QLineEdit::textChanged, this, [this, signal](const QString &text) {
                m_controller.setDataPointsText(signal, toStdString(text));
            });
        }
        ++row;
    }
    grid->setColumnMinimumWidth(3, 10);

    // The output column beside the signals.
    DialogButton *current = addButton(QStringLiteral("Current"), QStringLiteral("current"));
    current->setIcon(dialogIcon(DialogIcon::Current));
    DialogButton *periodsAgo =
        addButton(QStringLiteral("Periods Ago"), QStringLiteral("periodsAgo"));
    periodsAgo->setIcon(dialogIcon(DialogIcon::PeriodsAgo));
    m_periodsAgoField = periodsAgo->addField(DialogButton::FieldPlace::Left, 3);
    m_periodsAgoField->setObjectName(QStringLiteral("periodsAgoField"));
    acceptWholeNumbers(m_periodsAgoField, 0, 9999);
    DialogButton *difference =
        addButton(QStringLiteral("Difference"), QStringLiteral("difference"));
    difference->setIcon(dialogIcon(DialogIcon::Difference));
    for (DialogButton *button : {current, periodsAgo, difference}) {
        button->setIconSize(QSize(20, 20));
        button->setMinimumHeight(40);
    }
    DialogButton *selectAll = addButton(QStringLiteral("Select All"), QStringLiteral("selectAll"));
    DialogButton *clearAll = addButton(QStringLiteral("Clear All"), QStringLiteral("clearAll"));
    DialogButton *defaults = addButton(QStringLiteral("Default"), QStringLiteral("default"));
    DialogButton *pause = addButton(QStringLiteral("Pause"), QStringLiteral("pause"));
    DialogButton *close = addButton(QStringLiteral("Close"), QStringLiteral("close"));

    auto *indexRow = new QHBoxLayout;
    indexRow->addWidget(makeCaption(QStringLiteral("Index Row:"), this), 1);
    m_indexRowField = makeNumberField(5, this);
    m_indexRowField->setObjectName(QStringLiteral("indexRowField"));
    acceptWholeNumbers(m_indexRowField, 1, Sheet::MaxRows);
    indexRow->addWidget(m_indexRowField);

    const int top = FirstSignalRow;
    grid->addWidget(current, top, 4, 2, 1);
    grid->addWidget(periodsAgo, top + 2, 4, 2, 1);
    grid->addWidget(difference, top + 4, 4, 2, 1);
    grid->addWidget(selectAll, top + 6, 4);
    grid->addWidget(clearAll, top + 7, 4);
    grid->addWidget(defaults, top + 8, 4);
    grid->addLayout(indexRow, top + 9, 4);
    grid->addWidget(pause, top + 10, 4);
    grid->addWidget(close, top + 11, 4);
    // Tab follows the column as it is shown, the Index Row field before Pause and Close.
    setTabOrder(defaults, m_indexRowField);
    setTabOrder(m_indexRowField, pause);
    setTabOrder(pause, close);

    m_status = makeStatusLine(3, this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progress"));
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_progressBar->setFormat(QStringLiteral("%v of %m rows"));
    // The count shows once a run has begun.
    m_progressBar->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_status);
    layout->addWidget(m_progressBar);

    connect(m_periodsAgoField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setPeriodsAgoText(toStdString(text)); });
    connect(m_indexRowField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller.setIndexRowText(toStdString(text)); });
    connect(current, &QPushButton::clicked, this, [this] { run(&SignalsController::current); });
    connect(periodsAgo, &QPushButton::clicked, this,
            [this] { run(&SignalsController::periodsAgo); });
    connect(difference, &QPushButton::clicked, this,
            [this] { run(&SignalsController::difference); });
    connect(selectAll, &QPushButton::clicked, this, [this] {
        m_controller.selectAll();
        updateFromController();
    });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        m_controller.clearAll();
        updateFromController();
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_controller.setDefaults();
        updateFromController();
    });
    connect(pause, &QPushButton::clicked, this, [this] { m_controller.pause(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });

    m_controller.setStatusListener([this](const std::string &text) { statusChanged(text); });
    // Counted when the run lets events through and the interval is up. A timer that is due
    // at every pass would keep each pass busy for its whole time bound and slow the run
    // down many times over.
    m_progressTimer.setInterval(ProgressIntervalMilliseconds);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { countProgress(); });

    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_controller.open(active ? &*active : nullptr);
    updateFromController();
}

DialogButton *SignalsDialog::addButton(const QString &caption, const QString &name) {
    auto *button = new DialogButton(caption, this);
    button->setObjectName(name);
    return button;
}

void SignalsDialog::run(Start start) {
    if (m_controller.isBusy()) {
        // Only beeps: one run at a time.
        (m_controller.*start)(nullptr);
        return;
    }
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    if (active)
        m_runWorksheet.emplace(*active);
    m_running = true;
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    {
        RunInputGuard guard(this);
        m_progressTimer.start();
        (m_controller.*start)(active ? &*active : nullptr);
        m_progressTimer.stop();
    }
    m_running = false;
    m_runWorksheet.reset();
    m_environment.notifyWorksheetsChanged();
    if (m_closeAfterRun) {
        deleteLater();
        return;
    }
    if (active && m_progress.isActive()) {
        m_progress.update(active->sheet);
        showProgress();
    }
    updateFromController();
}

void SignalsDialog::statusChanged(const std::string &text) {
    m_status->setText(toQString(text));
    if (!m_runWorksheet)
        return;
    // A running text names the signal whose column starts now.
    for (const SignalsController::SignalInfo &info : SignalsController::signalTable()) {
        if (text == info.runningStatus) {
            if (m_progress.isActive())
                m_progress.finish();
            m_progress.start(m_runWorksheet->sheet);
            showProgress();
            // The signal is no longer outstanding once it starts; its indicator follows the
            // controller when the signal ends.
            updateFromController();
            return;
        }
    }
}

void SignalsDialog::countProgress() {
    if (!m_runWorksheet || !m_progress.isActive())
        return;
    const int before = m_progress.rowsDone();
    m_progress.update(m_runWorksheet->sheet);
    if (m_progress.rowsDone() != before) {
        showProgress();
        // Indicators of signals that ended since the last row.
        updateFromController();
    }
}

void SignalsDialog::showProgress() {
    m_progressBar->setRange(0, std::max(m_progress.rowsToDo(), 1));
    m_progressBar->setValue(std::min(m_progress.rowsDone(), m_progressBar->maximum()));
    emit progressed(m_progress.rowsDone(), m_progress.rowsToDo());
}

void SignalsDialog::updateFromController() {
    for (int i = 0; i < SignalsController::SignalCount; ++i) {
        const auto signal = static_cast<Signal>(i);
        m_signalButtons[i]->setIndicator(m_controller.indicator(signal));
        if (m_periodFields[i])
            showFieldText(m_periodFields[i], m_controller.periodText(signal));
        if (m_dataPointsFields[i])
            showFieldText(m_dataPointsFields[i], m_controller.dataPointsText(signal));
    }
    showFieldText(m_periodsAgoField, m_controller.periodsAgoText());
    showFieldText(m_indexRowField, m_controller.indexRowText());
    if (!m_controller.isClosed())
        m_status->setText(toQString(m_controller.status()));
}

void SignalsDialog::reject() {
    if (m_controller.isClosed())
        return;
    m_controller.close();
    hide();
    emit finished(QDialog::Rejected);
    // The run goes on to its next row with this dialog's controller, so the dialog stays
    // until the run has returned.
    if (m_running)
        m_closeAfterRun = true;
    else
        deleteLater();
}

} // namespace winnow::gui
