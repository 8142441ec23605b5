// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalWindow.h"

#include "journal/Journal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace winnow::gui {

namespace {

// Lets the user browse the journal through linked tables. Choosing a screen fills the run table,
// selecting a run fills the issue table with its comparison, and double-clicking an issue fills
// the symbol box, whose entry fills the history. Each query opens the journal for reading inside
// its own try block, and a JournalError becomes text in the status line. The cell texts double as
// data: run ids, symbols and names are read back from fixed columns, so the handlers depend on the
// column order.
QTableWidget *makeTable(const QStringList &headings, QWidget *parent) {
    auto *table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The row must already exist, because QTableWidget ignores items placed beyond its row count;
// callers therefore set the row count first. The table takes ownership of the items.
void setRow(QTableWidget *table, int row, const QStringList &texts) {
    for (int column = 0; column < texts.size(); ++column) {
        auto *item = new QTableWidgetItem(texts[column]);
        table->setItem(row, column, item);
    }
}

// A missing number gives an empty cell, so that an issue without a rank is not shown with rank 0.
QString numberText(const std::optional<std::int64_t> &number) {
    return number ? QString::number(*number) : QString();
}

QString text(const std::string &value) {
    return QString::fromStdString(value);
}

} // namespace

JournalWindow::JournalWindow(std::filesystem::path journalPath, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_journalPath(std::move(journalPath)) {
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(tr("Journal"));

    m_screens = new QComboBox(this);
    m_screens->setObjectName(QStringLiteral("journalScreens"));
    m_screens->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *refreshButton = new QPushButton(tr("&Refresh"), this);
    m_runs = makeTable({tr("Run"), tr("Time"), tr("As of"), tr("Rows"), tr("Passed")}, this);
    m_runs->setObjectName(QStringLiteral("journalRuns"));
    m_issues = makeTable(
        {tr("Mark"), tr("Symbol"), tr("Issue"), tr("Rank"), tr("Rank Before"), tr("Streak")}, this);
    m_issues->setObjectName(QStringLiteral("journalIssues"));
    m_symbol = new QLineEdit(this);
    m_symbol->setObjectName(QStringLiteral("journalSymbol"));
    m_symbol->setPlaceholderText(tr("Symbol, or name of an issue without one"));
    m_history = makeTable(
        {tr("Run"), tr("Time"), tr("Screen"), tr("As of"), tr("Passed"), tr("Rank"), tr("Streak")},
        this);
    m_history->setObjectName(QStringLiteral("journalHistory"));
    m_historySummary = new QLabel(this);
    m_historySummary->setWordWrap(true);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    auto *screenLabel = new QLabel(tr("&Screen:"), this);
    screenLabel->setBuddy(m_screens);
    auto *screenRow = new QHBoxLayout;
    screenRow->addWidget(screenLabel);
    screenRow->addWidget(m_screens, 1);
    screenRow->addWidget(refreshButton);

    auto *runsPane = new QWidget(this);
    auto *runsLayout = new QVBoxLayout(runsPane);
    runsLayout->setContentsMargins(0, 0, 0, 0);
    runsLayout->addLayout(screenRow);
    runsLayout->addWidget(m_runs);

    auto *symbolPane = new QWidget(this);
    auto *symbolLayout = new QVBoxLayout(symbolPane);
    symbolLayout->setContentsMargins(0, 0, 0, 0);
    auto *symbolForm = new QFormLayout;
    symbolForm->addRow(tr("S&ymbol:"), m_symbol);
    symbolLayout->addLayout(symbolForm);
    symbolLayout->addWidget(m_history);
    symbolLayout->addWidget(m_historySummary);

    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_issues);
    right->addWidget(symbolPane);
    auto *panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(runsPane);
    panes->addWidget(right);
    panes->setStretchFactor(1, 2);
    // Wide enough for a run's line whole.
    panes->setSizes({440, 660});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addWidget(m_status);

    // The connections come before the refresh that ends the constructor: that refresh selects a
    // run, and the selection handler is what fills the issue table.
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    connect(m_screens, &QComboBox::currentIndexChanged, this, [this] { showScreen(); });
    connect(m_runs, &QTableWidget::itemSelectionChanged, this, [this] {
        // The selection can be empty, for instance once the rows are cleared, and then there is no
        // run to show. A selected row yields several items; any of them gives the row, whose
        // column 0 holds the run id.
        const QList<QTableWidgetItem *> selected = m_runs->selectedItems();
        if (!selected.isEmpty())
            showRun(m_runs->item(selected.first()->row(), 0)->text().toLongLong());
    });
    connect(m_runs, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        emit runOpenRequested(m_runs->item(row, 0)->text().toLongLong());
    });
    connect(m_issues, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QString symbol = m_issues->item(row, 1)->text();
        // An issue without a symbol is looked up by its name, from column 2. Setting the text does
        // not emit returnPressed, so the query is started explicitly afterwards.
        m_symbol->setText(symbol.isEmpty() ? m_issues->item(row, 2)->text() : symbol);
        showSymbol();
    });
    connect(m_symbol, &QLineEdit::returnPressed, this, [this] { showSymbol(); });
    resize(1100, 700);
    refresh();
}

void JournalWindow::showProblem(const QString &problem) {
    m_status->setText(problem);
}

void JournalWindow::refresh() {
    // The choice is remembered by name, since the list is rebuilt and a new screen can shift the
    // indexes.
    const QString shown = m_screens->currentText();
    // The set both sorts the names and drops repeats: runs of B, A and B give the two entries A
    // and B.
    std::set<std::string> screens;
    try {
        Journal journal = Journal::open(m_journalPath, JournalAccess::Read);
        for (const JournalRunSummary &run : journal.listRuns())
            screens.insert(run.screen);
        m_status->setText(tr("Journal: %1").arg(QString::fromStdString(m_journalPath.string())));
    } catch (const JournalError &error) {
        // After a failure the set is empty, so the box and the tables end up empty too, and the
        // problem stays readable because showScreen returns before it touches the status line.
        showProblem(QString::fromStdString(error.what()));
    }
    // Clearing and refilling the box would emit currentIndexChanged and query the journal on the
    // way. With the signals blocked, showScreen runs exactly once, from the call below, even when
    // the index ends where it was.
    const QSignalBlocker blocker(m_screens);
    m_screens->clear();
    for (const std::string &screen : screens)
        m_screens->addItem(text(screen));
    const int index = m_screens->findText(shown);
    // If the remembered screen is gone, the first one is shown. With no screens at all the index
    // stays at -1, which showScreen tests for.
    m_screens->setCurrentIndex(index >= 0 ? index : 0);
    showScreen();
}

void JournalWindow::showScreen() {
    // Both tables are emptied before the journal is opened, so that a failure cannot leave another
    // screen's runs under the new name.
    m_runs->setRowCount(0);
    m_issues->setRowCount(0);
    if (m_screens->currentIndex() < 0)
        return;
    try {
        Journal journal = Journal::open(m_journalPath, JournalAccess::Read);
        const std::vector<JournalRunSummary> runs =
            journal.listRuns(m_screens->currentText().toStdString());
        m_runs->setRowCount(static_cast<int>(runs.size()));
        for (int row = 0; row < static_cast<int>(runs.size()); ++row) {
            const JournalRunSummary &run = runs[static_cast<std::size_t>(row)];
            setRow(m_runs, row,
                   {QString::number(run.id), text(run.time), text(run.asOf),
                    QString::number(run.rows), QString::number(run.passed)});
        }
    } catch (const JournalError &error) {
        showProblem(QString::fromStdString(error.what()));
        return;
    }
    m_runs->resizeColumnsToContents();
    // Selecting the row reaches showRun through the selection handler, which also replaces the
    // journal's path in the status line with the comparison shown.
    if (m_runs->rowCount() > 0)
        m_runs->selectRow(0);
}

void JournalWindow::showRun(std::int64_t run) {
    m_issues->setRowCount(0);
    try {
        Journal journal = Journal::open(m_journalPath, JournalAccess::Read);
        // Passing no first run leaves the choice of the run to compare with to the journal; the
        // result names it in runA.
        const JournalDiff diff = journal.diff(std::nullopt, run);
        m_issues->setRowCount(static_cast<int>(diff.entries.size()));
        for (int row = 0; row < static_cast<int>(diff.entries.size()); ++row) {
            const JournalDiffEntry &entry = diff.entries[static_cast<std::size_t>(row)];
            setRow(m_issues, row,
                   {QString::fromLatin1(journalChangeName(entry.change)), text(entry.issue.symbol),
                    text(entry.issue.name), numberText(entry.rank), numberText(entry.rankBefore),
                    QString::number(entry.streak)});
        }
        // An empty runA means that there was nothing to compare with. Otherwise the line reads,
        // for example, "Run 7 against run 5".
        m_status->setText(diff.runA ? tr("Run %1 against run %2").arg(run).arg(*diff.runA)
                                    : tr("Run %1, the screen's first").arg(run));
    } catch (const JournalError &error) {
        showProblem(QString::fromStdString(error.what()));
    }
    m_issues->resizeColumnsToContents();
}

void JournalWindow::showSymbol() {
    // The old answer goes first, so that blank input or a failure leaves an empty history and not
    // that of another symbol.
    m_history->setRowCount(0);
    m_historySummary->clear();
    const std::string symbol = m_symbol->text().trimmed().toStdString();
    if (symbol.empty())
        return;
    try {
        Journal journal = Journal::open(m_journalPath, JournalAccess::Read);
        const SymbolHistory history = journal.symbolHistory(symbol);
        m_history->setRowCount(static_cast<int>(history.runs.size()));
        for (int row = 0; row < static_cast<int>(history.runs.size()); ++row) {
            const SymbolRunEntry &entry = history.runs[static_cast<std::size_t>(row)];
            setRow(m_history, row,
                   {QString::number(entry.run), text(entry.time), text(entry.screen),
                    text(entry.asOf), entry.passed ? tr("Yes") : tr("No"), numberText(entry.rank),
                    QString::number(entry.streak)});
        }
        // One line for each screen: with 3 passes in 5 runs, a longest streak of 2 and a current
        // one of 1 it reads "passed 3 of 5 runs; longest streak 2, current streak 1" after the
        // screen's name.
        QStringList lines;
        for (const ScreenStreak &streak : history.screens)
            lines << tr("%1: passed %2 of %3 runs; longest streak %4, current streak %5")
                         .arg(text(streak.screen))
                         .arg(streak.runsPassed)
                         .arg(streak.runs)
                         .arg(streak.longest)
                         .arg(streak.current);
        m_historySummary->setText(lines.isEmpty() ? tr("No run holds %1.").arg(text(symbol))
                                                  : lines.join(QLatin1Char('\n')));
    } catch (const JournalError &error) {
        showProblem(QString::fromStdString(error.what()));
    }
    m_history->resizeColumnsToContents();
}

} // namespace winnow::gui
