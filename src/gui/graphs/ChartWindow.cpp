// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartWindow.h"

#include "WorksheetView.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/GraphWidget.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace winnow::gui {

namespace {

// Wraps one graph in a dialog with an "As of" field below it, and keeps the command, worksheet and
// row it was drawn from. The charts share one session: the constructor reports the chart opened
// and gets its cascade number, activation makes its graph the active one, and the destructor
// reports it closed, so the session must outlive the windows. showChart() later swaps the data
// inside the same view.
constexpr int CascadeStep = 18;

} // namespace

QRect ChartWindow::templateGeometry(const QWidget *owner) {
    // Three fifths of the main window each way, centred on it; without one, of the screen.
    QRect area(0, 0, 1280, 900);
    if (owner) {
        // The dialog is placed in screen coordinates, so the owner's corner is mapped to them
        // first.
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    } else if (const QScreen *screen = QApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // Width and height are raised to the smallest size separately, so over a small owner the
    // dialog can be larger than three fifths, or even than the owner itself.
    const QSize size =
        QSize(area.width() * 3 / 5, area.height() * 3 / 5).expandedTo(GraphWidget::smallestSize());
    // The first chart is one cascade step down and right of the centred place, so that it
    // lands there.
    const QPoint topLeft =
        area.topLeft() + QPoint((area.width() - size.width()) / 2 + CascadeStep,
                                (area.height() - size.height()) / 2 + CascadeStep);
    return {topLeft, size};
}

ChartWindow::ChartWindow(ChartData chart, GraphSession &session, UserInteraction &user,
                         QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_session(session) {
    // close() deletes the window, so a holder of its pointer has to drop it on destroyed(), as
    // ChartCommands does.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);

    m_cascadeNumber = m_session.chartOpened();
    // For an owner 1500 by 1000 the size is 900 by 600 and the template corner lies at 318, 218
    // from the owner's; number 1 moves it to 300, 200 and number 2 to 282, 182.
    const QRect place = templateGeometry(owner).translated(-CascadeStep * m_cascadeNumber,
                                                           -CascadeStep * m_cascadeNumber);
    // The cascade only moves a chart up and to the left; it stops at the screen's top-left
    // corner, so that the title bar stays within reach.
    QPoint topLeft = place.topLeft();
    if (const QScreen *screen = owner ? owner->screen() : QApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Each axis stops by itself: with the screen's corner at 0, 0, a place of 12, -6 becomes
        // 12, 0.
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
    // The graph is drawn in the desktop's font.
    m_graph->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    frameLayout->addWidget(m_graph);
    // The charts' "As of" field: the date the next graph command draws its chart as of.
    m_asOfField = new QLineEdit(QString::fromStdString(session.asOfText()), this);
    m_asOfField->setObjectName(QStringLiteral("asOfField"));
    m_asOfField->setPlaceholderText(QStringLiteral("latest"));
    m_asOfField->setMaxLength(32);
    m_asOfField->setFixedWidth(m_asOfField->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11 +
                               12);
    m_asOfField->setToolTip(QStringLiteral("The date the graph commands draw their charts as of "
                                           "(YYYY-MM-DD); empty for the latest data"));
    // The text is read back from the session, so the field shows the date in force whatever was
    // typed. The user is captured by reference and has to outlive the window.
    connect(m_asOfField, &QLineEdit::editingFinished, this, [this, &user] {
        m_session.setAsOfText(m_asOfField->text().toStdString(), user);
        m_asOfField->setText(QString::fromStdString(m_session.asOfText()));
    });
    auto *asOfRow = new QHBoxLayout;
    asOfRow->setContentsMargins(6, 2, 6, 2);
    asOfRow->addWidget(new QLabel(QStringLiteral("As of:"), this));
    asOfRow->addWidget(m_asOfField);
    asOfRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame, 1);
    layout->addLayout(asOfRow);

    // The chart was moved into the graph widget above, so the title comes from its view.
    setWindowTitle(QString::fromStdString(m_graph->view().title()));
    connect(m_graph, &GraphWidget::activated, this, &ChartWindow::activated);
}

// The graph widget is a child and is deleted only after this body, so its view still exists here.
// The session hears of the closing before destroyed() makes ChartCommands update its actions.
ChartWindow::~ChartWindow() {
    m_session.chartClosed(&m_graph->view());
}

// The row is kept so that ChartCommands::follow() can skip drawing again while the selection stays
// on it.
void ChartWindow::setSource(GraphCommandKind kind, WorksheetView *worksheet, int row) {
    m_kind = kind;
    m_worksheet = worksheet;
    m_shownRow = row;
}

WorksheetView *ChartWindow::worksheet() const {
    return m_worksheet;
}

bool ChartWindow::canFollowSelection() const {
    return m_worksheet && drawsSelectedIssue(m_kind);
}

// The view stays the same object, so the address the session was given for the active graph still
// holds. The tab text is left to the caller, which calls ChartPane::updateTitle().
void ChartWindow::showChart(ChartData chart, int row) {
    m_graph->view().replaceChart(std::move(chart));
    m_shownRow = row;
    m_graph->repaintGraph();
}

QString ChartWindow::tabText() const {
    QString title = windowTitle();
    if (!canFollowSelection())
        return title;
    // A title "Prices" with the issue name "ABC " gives "Prices: ABC"; a blank name leaves the
    // title alone.
    const QString issue = QString::fromStdString(m_graph->view().chart().graph.IssueName).trimmed();
    return issue.isEmpty() ? title : title + QStringLiteral(": ") + issue;
}

GraphView &ChartWindow::view() const {
    return m_graph->view();
}

bool ChartWindow::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        // The session is set before the signal, because ChartCommands::updateActions(), connected
        // to it, reads the session's state.
        m_session.setActiveGraph(&m_graph->view());
        emit activated();
    }
    return QDialog::event(event);
}

} // namespace winnow::gui
