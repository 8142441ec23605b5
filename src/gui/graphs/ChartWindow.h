#pragma once

#include "graphs/ChartData.h"

#include <QDialog>

class QLineEdit;

namespace winnow {
class GraphSession;
class GraphView;
class UserInteraction;
} // namespace winnow

namespace winnow::gui {

class GraphWidget;

// A chart window: a modeless, resizable window titled by its graph, whose client area is a
// framed graph view with its own copy of the graph data. A chart opens at three fifths of the
// main window's size, centred on it; each further open chart lands 18 pixels further up and
// to the left, so that successive charts cascade.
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
};

} // namespace winnow::gui
