#include "graphs/ChartWindow.h"

#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/GraphWidget.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace winnow::gui {

namespace {

constexpr int CascadeStep = 18;

QFont templateFont() {
    return QFont(QStringLiteral("Times New Roman"), 8);
}

} // namespace

QRect ChartWindow::templateGeometry(const QWidget *owner) {
    // Dialog units: a quarter of the font's average character width across, an eighth of its
    // height down.
    const QFontMetrics metrics(templateFont());
    const int averageWidth = (metrics.horizontalAdvance(QStringLiteral(
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                                  26 +
                              1) /
                             2;
    const int height = metrics.height();
    auto across = [&](int units) { return units * averageWidth / 4; };
    auto down = [&](int units) { return units * height / 8; };
    QPoint origin(0, 0);
    if (owner)
        origin = owner->mapToGlobal(QPoint(0, 0));
    return {origin + QPoint(across(500), down(250)), QSize(across(238), down(148))};
}

ChartWindow::ChartWindow(ChartData chart, GraphSession &session, UserInteraction &user,
                         QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_session(session) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    setFont(templateFont());

    m_cascadeNumber = m_session.chartOpened();
    const QRect place = templateGeometry(owner).translated(-CascadeStep * m_cascadeNumber,
                                                           -CascadeStep * m_cascadeNumber);
    // The cascade only moves a chart up and to the left; it stops at the screen's top-left
    // corner, so that the title bar stays within reach.
    QPoint topLeft = place.topLeft();
    if (const QScreen *screen = owner ? owner->screen() : QApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        topLeft.setX(std::max(topLeft.x(), available.left()));
        topLeft.setY(std::max(topLeft.y(), available.top()));
    }
    resize(place.size());
    move(topLeft);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("chartFrame"));
    frame->setFrameShape(QFrame::Box);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_graph = new GraphWidget(std::move(chart), session, user, frame);
    // The graph is drawn in the program's text font, not the window's.
    m_graph->setFont(QApplication::font());
    frameLayout->addWidget(m_graph);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    setWindowTitle(QString::fromStdString(m_graph->view().title()));
    connect(m_graph, &GraphWidget::activated, this, &ChartWindow::activated);
}

ChartWindow::~ChartWindow() {
    m_session.chartClosed(&m_graph->view());
}

GraphView &ChartWindow::view() const {
    return m_graph->view();
}

bool ChartWindow::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        m_session.setActiveGraph(&m_graph->view());
        emit activated();
    }
    return QDialog::event(event);
}

} // namespace winnow::gui
