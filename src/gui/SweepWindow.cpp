// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepWindow.h"

#include "SweepTableModel.h"
#include "graphs/DatedValuesWidget.h"
#include "sweep/ScreenSweep.h"
#include "sweep/SweepCharts.h"
#include "worksheet/Sheet.h"
#include "worksheet/export/WorksheetExport.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

// Shows one finished sweep as a summary, a table and two charts, and exports the table. All of
// them are built from the same shared, unchanging result, so a table row and a chart point with
// the same index stand for the same date, which is how selecting a row moves the cursor in both
// charts. The export writes from the result again instead of reading the table on screen.
QString text(const std::string &value) {
    return QString::fromStdString(value);
}

// The summary's lines as the batch tool prints them, with what the window adds.
QString summaryOf(const SweepResult &result, int hold, int every) {
    // Trimmed so that the lines added below, each starting with its own line break, follow without
    // a blank line.
    QString summary = text(sweepSummaryText(result.summary, hold, every)).trimmed();
    if (result.survivorshipWarning)
        summary += QStringLiteral("\n") + QString::fromLatin1(SurvivorshipWarning);
    if (result.stopped)
        summary += QStringLiteral("\nPaused: the sweep was stopped after %1 dates; the table and "
                                  "the summary hold the dates done.")
                       .arg(result.dates.size());
    return summary;
}

} // namespace

// Hold and every must be the values the sweep ran with; they go into the summary, and every into
// the compounded chart too. The result parameter is moved from, so the body reads m_result.
SweepWindow::SweepWindow(std::shared_ptr<const SweepResult> result, const std::string &screenName,
                         int hold, int every, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_result(std::move(result))
    , m_screenName(screenName) {
    setObjectName(QStringLiteral("sweepWindow"));
    // The window deletes itself when closed, so it has to be created with new, and pointers to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sweep - ") + text(screenName));
    auto *layout = new QVBoxLayout(this);

    m_summary = new QLabel(summaryOf(*m_result, hold, every));
    m_summary->setObjectName(QStringLiteral("sweepSummary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto *splitter = new QSplitter(Qt::Horizontal);
    m_model = new SweepTableModel(m_result->dates, this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("sweepTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Must come before the width sum below, which reads the fitted column widths.
    m_table->resizeColumnsToContents();
    splitter->addWidget(m_table);

    auto *charts = new QSplitter(Qt::Vertical);
    m_picksChart = new DatedValuesWidget(sweepPicksChart(m_result->dates, screenName));
    m_picksChart->setObjectName(QStringLiteral("sweepPicksChart"));
    m_compoundedChart =
        new DatedValuesWidget(sweepCompoundedChart(m_result->dates, screenName, every));
    m_compoundedChart->setObjectName(QStringLiteral("sweepCompoundedChart"));
    charts->addWidget(m_picksChart);
    charts->addWidget(m_compoundedChart);
    splitter->addWidget(charts);
    // The table as wide as its columns, the charts the rest.
    int tableWidth = m_table->verticalHeader()->sizeHint().width() +
                     m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth();
    for (int column = 0; column < m_model->columnCount(); ++column)
        tableWidth += m_table->columnWidth(column);
    // Keeps the splitter from squeezing the table until columns are hidden; with the stretch
    // factors, extra width goes to the charts.
    m_table->setMinimumWidth(tableWidth);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // setModel() creates the selection model, so this connection has to follow it, and would have
    // to be made again if another model were set.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // With no current row the index is invalid and row() is -1, which is passed on as
                // it is.
                m_picksChart->setCursorPoint(current.row());
                m_compoundedChart->setCursorPoint(current.row());
            });
    layout->addWidget(splitter, 1);

    auto *footer = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("Right-click a chart to save it as PNG or SVG."));
    auto *exportButton = new QPushButton(QStringLiteral("Export &XLSX..."));
    auto *closeButton = new QPushButton(QStringLiteral("&Close"));
    footer->addWidget(hint, 1);
    footer->addWidget(exportButton);
    footer->addWidget(closeButton);
    layout->addLayout(footer);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportXlsx(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // A replaceable function, so the export can run without opening a file dialog.
    chooseSaveFile = [this](const QString &proposal, const QString &filter) {
        return QFileDialog::getSaveFileName(this, tr("Export Sweep Table"), proposal, filter);
    };
    resize(1180, 720);
}

QString SweepWindow::summaryText() const {
    return m_summary->text();
}

QString SweepWindow::exportXlsx(const QString &path) const {
    // A fresh sheet for each export, so nothing from an earlier one is carried over.
    Sheet sheet;
    writeSweepTable(m_result->dates, sheet);
    return text(WorksheetExport::writeXlsx(sheet, path.toStdString()));
}

bool SweepWindow::exportXlsx() {
    // A screen named "Low Debt" is proposed as "Low-Debt-sweep.xlsx".
    QString proposal = text(m_screenName) + QStringLiteral("-sweep.xlsx");
    proposal.replace(QLatin1Char(' '), QLatin1Char('-'));
    QString path = chooseSaveFile(proposal, tr("Excel Workbooks (*.xlsx)"));
    // An empty path means the dialog was cancelled, which returns false without a message.
    if (path.isEmpty())
        return false;
    // "picks" becomes "picks.xlsx" and "picks.XLSX" stays, but "picks.xls" becomes
    // "picks.xls.xlsx".
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // Calls the overload that takes a path, which reports failure through its text; an empty text
    // means the workbook was written.
    const QString problem = exportXlsx(path);
    if (problem.isEmpty())
        return true;
    QMessageBox::warning(this, tr("Export Sweep Table"), problem);
    return false;
}

} // namespace winnow::gui
