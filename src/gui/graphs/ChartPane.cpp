// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartPane.h"

#include "graphs/ChartWindow.h"

#include <QCheckBox>
#include <QTabWidget>

namespace winnow::gui {

// Holds the open charts as tabs that share one check box in the corner. The box only mirrors the
// current chart: a click is emitted together with the chart, ChartCommands sets the chart's state
// and calls updateTitle(), and showFollowState() reads that state back into the box. A tab change
// refreshes the box the same way before it is announced.
ChartPane::ChartPane(QWidget *parent)
    : QDockWidget(QStringLiteral("Charts"), parent) {
    setObjectName(QStringLiteral("chartPane"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                QDockWidget::DockWidgetClosable);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("chartTabs"));
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_tabs->setDocumentMode(true);
    m_follow = new QCheckBox(QStringLiteral("Follow Selection"), m_tabs);
    m_follow->setObjectName(QStringLiteral("followSelection"));
    m_follow->setToolTip(QStringLiteral("Redraw this chart for the row selected in its worksheet"));
    m_tabs->setCornerWidget(m_follow, Qt::TopRightCorner);
    setWidget(m_tabs);

    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        // The chart's own close: it is deleted, which takes its tab out.
        if (QWidget *chart = m_tabs->widget(index))
            chart->close();
    });
    // Removing the last tab lands here too: the signal then carries nullptr, and the pane hides.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        showFollowState();
        emit currentChartChanged(currentChart());
        if (m_tabs->count() == 0)
            hide();
    });
    // clicked() comes from the user alone; toggled() would also fire for the setChecked() in
    // showFollowState() and report a mere tab change as a request.
    connect(m_follow, &QCheckBox::clicked, this, [this](bool checked) {
        if (ChartWindow *chart = currentChart())
            emit followSelectionToggled(chart, checked);
    });
}

void ChartPane::addChart(ChartWindow *chart) {
    const int index = m_tabs->addTab(chart, chart->tabText());
    m_tabs->setTabToolTip(index, chart->tabText());
    show();
    raise();
    m_tabs->setCurrentIndex(index);
    showFollowState();
}

void ChartPane::showChart(ChartWindow *chart) {
    const int index = m_tabs->indexOf(chart);
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

ChartWindow *ChartPane::currentChart() const {
    return qobject_cast<ChartWindow *>(m_tabs->currentWidget());
}

void ChartPane::updateTitle(ChartWindow *chart) {
    // Tabs can be dragged into a new order, so the index is looked up at each update; it is -1 for
    // a chart without a tab here.
    const int index = m_tabs->indexOf(chart);
    if (index < 0)
        return;
    m_tabs->setTabText(index, chart->tabText());
    m_tabs->setTabToolTip(index, chart->tabText());
    showFollowState();
}

void ChartPane::showFollowState() {
    const ChartWindow *chart = currentChart();
    m_follow->setEnabled(chart && chart->canFollowSelection());
    m_follow->setChecked(chart && chart->followsSelection());
}

} // namespace winnow::gui
