// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartData.h"
#include "graphs/GraphCommand.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace winnow {
class GraphSession;
class GraphView;
class UserInteraction;
} // namespace winnow

namespace winnow::gui {

class GraphWidget;
class WorksheetView;

// A chart window: a resizable window titled by its graph, whose client area is a framed graph
// view with its own copy of the graph data. The program shows it as a tab of the chart pane
// beside the worksheets; on its own it opens at three fifths of the main window's size,
// centred on it, each further open chart 18 pixels further up and to the left. A chart made
// by a graph command knows its command and worksheet, and can follow that worksheet's
// selection.
class ChartWindow : public QDialog {
    Q_OBJECT

public:
    // Opens over the owner (the main window), counted among the session's open charts.
    ChartWindow(ChartData chart, GraphSession &session, UserInteraction &user,
                QWidget *owner = nullptr);
    ~ChartWindow() override;

    GraphWidget *graphWidget() const { return m_graph; }
    GraphView &view() const;
    // The cascade number the window got when it opened: 1 for the first open chart.
    int cascadeNumber() const { return m_cascadeNumber; }

    // Where the cascade starts and how large a chart is: three fifths of the owner's size (no
    // less than the graph's smallest size), one cascade step down and right of its centre.
    static QRect templateGeometry(const QWidget *owner);

    // The graph command and the worksheet the chart was drawn from, and the row it shows.
    void setSource(GraphCommandKind kind, WorksheetView *worksheet, int row);
    GraphCommandKind kind() const { return m_kind; }
    WorksheetView *worksheet() const;
    int shownRow() const { return m_shownRow; }
    // "Follow Selection": only a chart of one issue made from a worksheet can follow it.
    bool canFollowSelection() const;
    bool followsSelection() const { return m_follows && canFollowSelection(); }
    void setFollowsSelection(bool follows) { m_follows = follows; }
    // Shows another row's chart in place.
    void showChart(ChartData chart, int row);
    // The tab text: the graph's title and, for one issue's graph, the name.
    QString tabText() const;

signals:
    // The window became active, or its view was clicked: its graph is the active graph.
    void activated();

protected:
    bool event(QEvent *event) override;

private:
    GraphSession &m_session;
    GraphWidget *m_graph = nullptr;
    QLineEdit *m_asOfField = nullptr;
    int m_cascadeNumber = 0;
    GraphCommandKind m_kind = GraphCommandKind::PriceVolume;
    QPointer<WorksheetView> m_worksheet;
    int m_shownRow = 0;
    bool m_follows = false;
};

} // namespace winnow::gui
