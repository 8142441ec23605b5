#pragma once

#include "graphs/ChartData.h"

#include <QDialog>

namespace winnow {
class GraphSession;
class GraphView;
class UserInteraction;
} // namespace winnow

namespace winnow::gui {

class GraphWidget;

// A chart window: a modeless, resizable window titled by its graph, whose client area is a
// framed graph view with its own copy of the graph data. Each new chart opens 18 pixels
// further up and to the left per open chart, so that successive charts cascade.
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

    // Where the first chart goes and how large it is: 238 by 148 dialog units at (500, 250)
    // from the owner's top-left corner, in the units of the window's 8-point Times New Roman.
    static QRect templateGeometry(const QWidget *owner);

signals:
    // The window became active, or its view was clicked: its graph is the active graph.
    void activated();

protected:
    bool event(QEvent *event) override;

private:
    GraphSession &m_session;
    GraphWidget *m_graph = nullptr;
    int m_cascadeNumber = 0;
};

} // namespace winnow::gui
