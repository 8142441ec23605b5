// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepDialog.h"

#include "SweepWindow.h"
#include "marketdata/PriceFileCache.h"
#include "sweep/ScreenSweep.h"
#include "sweep/SweepController.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

// Lets the user fill in four fields and runs a screen sweep from them off the GUI thread. Typed
// text goes straight to the controller, which judges it when sweep() starts. The worker thread has
// its own request and file cache and touches the dialog only by posting queued calls, so widgets
// and m_running are used on the GUI thread alone. m_running is the state the other methods turn
// on: sweep() sets it, sweepEnded() or reject() clears it, and results that arrive after that are
// dropped. Pausing and closing both work through m_stop.
QString text(const std::string &value) {
    return QString::fromStdString(value);
}

// The labels, hints and texts in the constructor are matched to this list by position, so a change
// of order has to be made in all of them.
constexpr SweepField Fields[] = {SweepField::From, SweepField::To, SweepField::Every,
                                 SweepField::Hold};

// A problem of the sweep's own, in the batch tool's words, as a sentence.
QString sentenceOf(const std::string &problem) {
    // For example "no records found" becomes "No records found.", while a text that already ends
    // in a full stop keeps just the one.
    QString sentence = text(problem);
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    if (!sentence.endsWith(u'.'))
        sentence += u'.';
    return sentence;
}

} // namespace

SweepDialog::SweepDialog(Screen screen, QWidget *parent)
    : QDialog(parent)
    , m_screen(std::make_unique<Screen>(std::move(screen)))
    , m_controller(std::make_unique<SweepController>()) {
    setObjectName(QStringLiteral("sweepDialog"));
    setWindowTitle(QStringLiteral("Sweep"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Rerun the screen \"%1\" as of every index date "
                                              "from From to To and measure what its picks did "
                                              "over the next Hold records against the index.")
                                   .arg(text(m_screen->name)));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    // The year up to today, the dates a user asks about first.
    const QDate today = QDate::currentDate();
    // Has to come before the texts are read from the controller below, or the fields would open
    // without the proposed range.
    m_controller->proposeRange(CalendarDate{today.year(), today.month(), today.day()});
    auto *form = new QFormLayout;
    const char *const labels[] = {"&From:", "&To:", "&Every:", "&Hold:"};
    const char *const hints[] = {"YYYY-MM-DD, the first as-of date",
                                 "YYYY-MM-DD, the last as-of date",
                                 "every N-th record date of the index (1: every date)",
                                 "the records a pick is held for its return"};
    const std::string texts[] = {m_controller->fromText(), m_controller->toText(),
                                 m_controller->everyText(), m_controller->holdText()};
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        auto *edit = new QLineEdit(text(texts[i]));
        edit->setObjectName(QStringLiteral("sweep") +
                            QString::fromLatin1(SweepController::fieldName(Fields[i])));
        edit->setPlaceholderText(QString::fromLatin1(hints[i]));
        edit->setToolTip(QString::fromLatin1(hints[i]));
        form->addRow(QString::fromLatin1(labels[i]), edit);
        m_fields[i] = edit;
        // A copy for the lambda to capture by value, because the loop is long over when the user
        // types.
        const SweepField field = Fields[i];
        // textEdited comes from the user's typing and not from setText(), so code that fills a
        // field must also tell the controller.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &value) {
            std::string typed = value.toStdString();
            switch (field) {
            case SweepField::From:
                m_controller->setFrom(std::move(typed));
                break;
            case SweepField::To:
                m_controller->setTo(std::move(typed));
                break;
            case SweepField::Every:
                m_controller->setEvery(std::move(typed));
                break;
            case SweepField::Hold:
                m_controller->setHold(std::move(typed));
                break;
            }
            // m_problem is created further down; that works because no edit can arrive before the
            // constructor returns.
            m_problem->clear();
        });
    }
    layout->addLayout(form);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("sweepProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    layout->addWidget(m_problem);
    m_status = new QLabel(QStringLiteral("Give the dates and press Sweep."));
    m_status->setObjectName(QStringLiteral("sweepStatus"));
    layout->addWidget(m_status);

    auto *footer = new QHBoxLayout;
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("sweepProgress"));
    // A range of 0 to 1 at value 0 shows an empty bar at rest; a range of 0 to 0 would show the
    // moving busy bar.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_sweep = new QPushButton(QStringLiteral("&Sweep"));
    m_sweep->setDefault(true);
    m_pause = new QPushButton(QStringLiteral("&Pause"));
    // Buttons in a dialog are auto-default, so without this Enter would press Pause instead of
    // Sweep while Pause has the focus.
    m_pause->setAutoDefault(false);
    auto *closeButton = new QPushButton(QStringLiteral("&Close"));
    closeButton->setAutoDefault(false);
    footer->addWidget(m_progress, 1);
    footer->addWidget(m_sweep);
    footer->addWidget(m_pause);
    footer->addWidget(closeButton);
    layout->addLayout(footer);
    connect(m_sweep, &QPushButton::clicked, this, [this] { sweep(); });
    connect(m_pause, &QPushButton::clicked, this, [this] { pause(); });
    // reject() is virtual, so this reaches the override below, as Escape and the window's own
    // close button do.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
    resize(560, sizeHint().height());
}

// The thread's function takes no stop token from its jthread, so the jthread's own destructor
// would wait for the whole sweep; the stop has to be asked through m_stop first.
SweepDialog::~SweepDialog() {
    // The sweep's thread ends before the dialog it reports to.
    m_stop.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

QLineEdit *SweepDialog::field(SweepField field) const {
    // Counts on the enumerators having the values 0 to 3 in the order of Fields, since m_fields
    // was filled by position.
    return m_fields[static_cast<std::size_t>(field)];
}

QString SweepDialog::problemText() const {
    return m_problem->text();
}

QString SweepDialog::statusText() const {
    return m_status->text();
}

void SweepDialog::updateButtons() {
    m_sweep->setEnabled(!m_running);
    m_pause->setEnabled(m_running);
    for (QLineEdit *edit : m_fields)
        edit->setEnabled(!m_running);
}

// True means started, not finished: the outcome comes later through sweepEnded(). A second call
// during a sweep returns false and changes nothing.
bool SweepDialog::sweep() {
    if (m_running)
        return false;
    const std::vector<SweepFieldProblem> problems = m_controller->problems();
    if (!problems.empty()) {
        // Only the first problem is shown, with its field selected for retyping; the next one
        // turns up at the next press.
        m_problem->setText(text(problems.front().message));
        QLineEdit *edit = field(problems.front().field);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    m_problem->clear();
    // The dereference relies on the check above: a request is there to take once problems() is
    // empty.
    SweepRequest request = *m_controller->request(*m_screen);
    // A stop once requested cannot be taken back, so a source left from a paused sweep would stop
    // this one at once. The token must be taken from the new source.
    m_stop = std::stop_source();
    request.stop = m_stop.get_token();
    // Called while the sweep runs on its thread; the queued call moves the widget work to the
    // dialog's thread, with the numbers copied.
    request.progress = [this](int done, int count) {
        QMetaObject::invokeMethod(
            this, [this, done, count] { showProgress(done, count); }, Qt::QueuedConnection);
    };
    m_running = true;
    m_status->setText(QStringLiteral("Please wait - Reading the universe."));
    // Shows the busy bar, as the count of dates is not known until the first showProgress().
    m_progress->setRange(0, 0);
    updateButtons();
    if (m_thread.joinable())
        m_thread.join();
    // The sweep has its own copy of the screen and its own file cache; its result is handed
    // over when it ends.
    m_thread = std::jthread([this, request = std::move(request)] {
        PriceFileCache cache;
        // Shared, so that the queued call can hold the result and the result window can keep it
        // after the dialog is gone.
        auto result = std::make_shared<SweepResult>(runSweep(request, cache));
        // Posted after the sweep's progress calls and so delivered after them. Hold and every come
        // from the request that ran, so the window describes that sweep.
        QMetaObject::invokeMethod(
            this,
            [this, result, hold = request.hold, every = request.every] {
                sweepEnded(result, hold, every);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Only asks for the stop. The fields stay disabled and m_running stays true until the thread
// returns and sweepEnded() is delivered.
void SweepDialog::pause() {
    if (m_running)
        m_stop.request_stop();
}

void SweepDialog::showProgress(int done, int count) {
    // Progress posted before reject() can still be delivered after it and is dropped here.
    if (!m_running)
        return;
    m_progress->setRange(0, count);
    m_progress->setValue(done);
    m_status->setText(QStringLiteral("Swept %1 of %2 dates.").arg(done).arg(count));
}

void SweepDialog::sweepEnded(const std::shared_ptr<SweepResult> &result, int hold, int every) {
    // A sweep stopped by closing the dialog opens nothing.
    if (!m_running)
        return;
    m_running = false;
    // Posting this call was the thread's last work, so the wait is short.
    if (m_thread.joinable())
        m_thread.join();
    m_progress->setRange(0, 1);
    m_progress->setValue(result->ran ? 1 : 0);
    updateButtons();
    // Paused while the universe was read, or before a date was done: nothing to show.
    if (m_stop.stop_requested() && (!result->ran || result->dates.empty())) {
        m_status->setText(QStringLiteral("Paused before the first date was done."));
        return;
    }
    // A pause before the universe was read has returned above, so this is a real failure to start.
    // A paused sweep with some dates done goes on to its window.
    if (!result->ran) {
        QString problem = sentenceOf(result->problem);
        if (result->indexFirst && result->indexLast)
            problem += QStringLiteral(" The index has records from %1 to %2.")
                           .arg(text(isoDateText(*result->indexFirst)),
                                text(isoDateText(*result->indexLast)));
        m_problem->setText(problem);
        m_status->setText(QStringLiteral("The sweep could not start."));
        return;
    }
    // The parent is the dialog's owner, not the dialog, so the window outlives the dialog that
    // opened it.
    auto *window = new SweepWindow(result, m_screen->name, hold, every, parentWidget());
    window->show();
    window->raise();
    window->activateWindow();
    emit resultOpened(window);
    accept();
}

void SweepDialog::reject() {
    // Closing stops a sweep under way; its thread ends before the dialog goes.
    if (m_running) {
        // The GUI thread waits here for the sweep to return. This cannot deadlock because the
        // thread's calls are queued; a blocking connection would wait for this thread in turn.
        m_stop.request_stop();
        if (m_thread.joinable())
            m_thread.join();
        // Makes sweepEnded() ignore a result already posted, so no window opens after the dialog
        // was closed.
        m_running = false;
    }
    QDialog::reject();
}

} // namespace winnow::gui
