// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDockWidget>

class QCheckBox;
class QTabWidget;

namespace winnow::gui {

class ChartWindow;

// The one chart window of the main window: a pane docked beside the worksheets (never over the
// menu bar or the toolbar), whose tabs are the open charts, newest current. A tab's close
// button closes its chart; the pane hides when the last one closes. "Follow Selection" says
// whether the current chart redraws for the row selected in its worksheet. The pane can be
// pulled out into a window of its own and docked again.
class ChartPane : public QDockWidget {
    Q_OBJECT

public:
    explicit ChartPane(QWidget *parent = nullptr);

    // Takes a chart in as a new current tab and shows the pane.
    void addChart(ChartWindow *chart);
    void showChart(ChartWindow *chart);
    QTabWidget *tabs() const { return m_tabs; }
    QCheckBox *followSelectionBox() const { return m_follow; }
    ChartWindow *currentChart() const;
    // The tab texts follow the charts' titles (a followed chart names its issue).
    void updateTitle(ChartWindow *chart);

signals:
    // The current chart changed (a tab was chosen, or one opened or closed).
    void currentChartChanged(ChartWindow *chart);
    // "Follow Selection" was clicked for the current chart.
    void followSelectionToggled(ChartWindow *chart, bool follow);

private:
    void showFollowState();

    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_follow = nullptr;
};

} // namespace winnow::gui
