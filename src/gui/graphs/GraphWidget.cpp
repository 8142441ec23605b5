// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphWidget.h"

#include "app/UserInteraction.h"
#include "graphs/PictureFiles.h"
#include "graphs/QPainterCanvas.h"
#include "graphs/SvgCanvas.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace winnow::gui {

namespace {

// Hosts a graph view above a horizontal scroll bar and turns Qt's mouse, wheel, key and scroll
// events into calls on that view. A full repaint draws the graph into m_image, and mouse and key
// handlers let the view draw its marks on top of that same image through drawInverted; paintEvent
// only copies the image to the screen. When the view reports that a zoom or scroll took effect,
// the whole image is painted again, and the bar is set from the view's position. Saving renders
// the view afresh instead of copying m_image.
GraphKey graphKeyOf(int key) {
    switch (key) {
    case Qt::Key_Delete:
        return GraphKey::Delete;
    case Qt::Key_Left:
        return GraphKey::Left;
    case Qt::Key_Right:
        return GraphKey::Right;
    case Qt::Key_Up:
        return GraphKey::Up;
    case Qt::Key_Down:
        return GraphKey::Down;
    default:
        return GraphKey::Other;
    }
}

} // namespace

GraphWidget::GraphWidget(ChartData chart, GraphSession &session, UserInteraction &user,
                         QWidget *parent)
    : QWidget(parent)
    , m_user(user)
    , m_view(std::make_unique<GraphView>(std::move(chart), session, user)) {
    setObjectName(QStringLiteral("graphView"));
    // Moves must arrive with no button held, as the view tracks the mouse all the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(smallestSize());

    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setRange(0, 100);
    m_scrollBar->setSingleStep(4);
    m_scrollBar->setPageStep(8);
    m_scrollBar->setValue(m_view->scrollPosition());
    // If a click on the bar gave it the focus, the arrow, zoom and delete keys would go there and
    // not to the graph.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // Only user actions are connected, not valueChanged, so setting the bar's value from code does
    // not scroll the graph.
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &GraphWidget::scrollRequested);
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, &GraphWidget::scrollThumbReleased);

    chooseSaveFile = [this](const QString &proposal, const QString &filter) {
        return QFileDialog::getSaveFileName(this, tr("Save Chart Picture"), proposal, filter);
    };
}

GraphWidget::~GraphWidget() = default;

// Being static, this has no bar of its own to ask, so a temporary one supplies the height the
// current style gives it.
QSize GraphWidget::smallestSize() {
    const QScrollBar bar(Qt::Horizontal);
    return {GraphView::MinimumWidth, GraphView::MinimumHeight + bar.sizeHint().height()};
}

// A widget 10 pixels high with a bar of 16 gives a height of 0, not -6. Callers that create an
// image widen the result to at least one pixel.
QSize GraphWidget::graphSize() const {
    return {width(), std::max(0, height() - m_scrollBar->sizeHint().height())};
}

// A new image replaces the old one, so marks inverted into the old image vanish with it and the
// view starts from plain white.
void GraphWidget::repaintGraph() {
    const QSize size = graphSize().expandedTo(QSize(1, 1));
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    painter.setFont(font());
    QPainterCanvas canvas(painter);
    m_view->paint(canvas, size.width(), size.height());
    painter.end();
    update();
}

// Runs one call of the view with a canvas on the live image. Nothing is cleared first, because a
// mark is removed by inverting the same pixels a second time; clearing or replacing the image
// between the two would make the second drawing leave a mark instead. A null image gets the whole
// graph first, as there is nothing to invert yet.
template <typename Drawing> void GraphWidget::drawInverted(Drawing drawing) {
    if (m_image.isNull())
        repaintGraph();
    QPainter painter(&m_image);
    painter.setFont(font());
    QPainterCanvas canvas(painter);
    drawing(canvas);
    painter.end();
    update();
}

// Uses the view's render on a separate image, where repaintGraph uses paint on m_image, so the
// marks on the screen stay as they are.
QImage GraphWidget::picture() const {
    const QSize size = graphSize().expandedTo(QSize(1, 1));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font());
    QPainterCanvas canvas(painter);
    m_view->render(canvas, size.width(), size.height());
    return picture;
}

std::string GraphWidget::svgDocument() const {
    const QSize size = graphSize().expandedTo(QSize(1, 1));
    SvgCanvas canvas(size.width(), size.height());
    // Measured and dated as the picture on the screen is, so that the drawing shows the same
    // labels at the same places.
    QImage sample(1, 1, QImage::Format_RGB32);
    QPainter painter(&sample);
    painter.setFont(font());
    // The two callbacks refer to this canvas, so it and its painter must outlive the render call.
    const QPainterCanvas screen(painter);
    canvas.setTextMeasure([&screen](std::string_view text) { return screen.textSize(text); });
    canvas.setDateFormat([&screen](const CalendarDate &date) { return screen.dateText(date); });
    m_view->render(canvas, size.width(), size.height());
    return canvas.document();
}

bool GraphWidget::savePng(const QString &path, QString &errorText) const {
    return writePngFile(picture(), path, errorText);
}

bool GraphWidget::saveSvg(const QString &path, QString &errorText) const {
    return writePictureFile(path, QByteArray::fromStdString(svgDocument()), errorText);
}

void GraphWidget::paintEvent(QPaintEvent *) {
    // repaintGraph schedules one more paint from here. That one finds an image of at least one
    // pixel, so the two do not go on calling each other.
    if (m_image.isNull())
        repaintGraph();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    const QSize size = graphSize();
    // Anything the image does not cover (never, once painted) stays white.
    if (m_image.width() < size.width() || m_image.height() < size.height()) {
        // With an image of 300 by 200 in an area of 320 by 210, this fills a strip 20 wide on the
        // right and the next call one 10 high along the bottom.
        painter.fillRect(QRect(m_image.width(), 0, size.width() - m_image.width(), size.height()),
                         Qt::white);
        painter.fillRect(QRect(0, m_image.height(), size.width(), size.height() - m_image.height()),
                         Qt::white);
    }
}

void GraphWidget::resizeEvent(QResizeEvent *) {
    // The same height is subtracted in graphSize, so the graph ends exactly where the bar begins.
    const int barHeight = m_scrollBar->sizeHint().height();
    m_scrollBar->setGeometry(0, height() - barHeight, width(), barHeight);
    {
        // Signals are held back while the range and position are restored, so that a resize is not
        // taken for a scroll.
        const QSignalBlocker blocker(m_scrollBar);
        m_scrollBar->setRange(0, 100);
        m_scrollBar->setValue(m_view->scrollPosition());
    }
    repaintGraph();
}

void GraphWidget::mouseMoveEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    drawInverted([&](Canvas &canvas) { m_view->mouseMove(canvas, point.x(), point.y()); });
}

void GraphWidget::mousePressEvent(QMouseEvent *event) {
    // Other buttons go to the base class, and only a left press makes this graph the active one.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    drawInverted([&](Canvas &canvas) { m_view->mousePress(canvas, point.x(), point.y()); });
    // Emitted after the view has handled the press, so listeners find its state up to date.
    emit activated();
}

void GraphWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // The result is carried out of the lambda because the full repaint must wait: repaintGraph
    // replaces m_image, which drawInverted's painter still holds until it returns.
    bool zoomed = false;
    drawInverted(
        [&](Canvas &canvas) { zoomed = m_view->mouseRelease(canvas, point.x(), point.y()); });
    // A drag across the time axis zoomed to the dragged dates.
    if (zoomed) {
        repaintGraph();
        m_scrollBar->setSliderPosition(m_view->scrollPosition());
    }
}

void GraphWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double click is this event alone, as the view expects.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    drawInverted([&](Canvas &canvas) { m_view->doubleClick(canvas, point.x(), point.y()); });
}

// A factor above 1 zooms in and one below 1 zooms out. The image and the bar change only when the
// view reports that the zoom took effect.
void GraphWidget::zoom(double factor) {
    if (m_view->zoomBy(factor)) {
        repaintGraph();
        // Moving the slider from code can raise a slider-move action, but scrollRequested ignores
        // that one, so the view is not scrolled a second time.
        m_scrollBar->setSliderPosition(m_view->scrollPosition());
    }
}

void GraphWidget::resetZoom() {
    if (m_view->resetZoom()) {
        repaintGraph();
        m_scrollBar->setSliderPosition(m_view->scrollPosition());
    }
}

void GraphWidget::wheelEvent(QWheelEvent *event) {
    // A wheel notch is 120 units, and dividing a QPoint rounds: 120 gives 1, -240 gives -2 and 40
    // gives 0.
    const QPoint steps = event->angleDelta() / 120;
    const int across = steps.x() != 0 ? steps.x() : 0;
    const int up = steps.y();
    if (event->modifiers().testFlag(Qt::ShiftModifier) || across != 0) {
        // Shift and the wheel, or a sideways wheel, pan the time series.
        const int amount = across != 0 ? across : up;
        // The view takes one line per request, so 3 sends LineLeft three times and -2 sends
        // LineRight twice. The bar is set once, after the last.
        for (int i = 0; i < std::abs(amount); ++i)
            applyScroll(amount > 0 ? ScrollRequest::LineLeft : ScrollRequest::LineRight);
        m_scrollBar->setSliderPosition(m_view->scrollPosition());
        event->accept();
        return;
    }
    // Two steps up multiply the zoom by 1.5625 and one step down by 0.8, so equal turns up and
    // down cancel out.
    if (up != 0)
        zoom(std::pow(1.25, up));
    event->accept();
}

void GraphWidget::keyPressEvent(QKeyEvent *event) {
    // + and - zoom the time series, 0 shows all of it again.
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus is Shift and the equals key, so this lets the key zoom without Shift.
    case Qt::Key_Equal:
        zoom(1.25);
        return;
    case Qt::Key_Minus:
        zoom(0.8);
        return;
    case Qt::Key_0:
        resetZoom();
        return;
    default:
        break;
    }
    const GraphKey key = graphKeyOf(event->key());
    // Keys the graph has no use for, such as Escape, go to the base class, which leaves them for
    // the parent window.
    if (key == GraphKey::Other) {
        QWidget::keyPressEvent(event);
        return;
    }
    drawInverted([&](Canvas &canvas) { m_view->keyPress(canvas, key); });
}

// While a key is held, Qt can send extra releases marked as auto-repeat. Those go to the base
// class, and the view sees just the real one.
void GraphWidget::keyReleaseEvent(QKeyEvent *event) {
    const GraphKey key = graphKeyOf(event->key());
    // A held key moves the line once, when it is let go.
    if (key == GraphKey::Other || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    drawInverted([&](Canvas &canvas) { m_view->keyRelease(canvas, key); });
}

void GraphWidget::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *png = menu.addAction(tr("Save Picture as &PNG..."));
    QAction *svg = menu.addAction(tr("Save Picture as &SVG..."));
    // These stay null when the graph's type does not offer them. A dismissed menu also returns
    // null, so the comparisons below test chosen first; otherwise a null choice would equal a
    // missing entry and be acted on.
    QAction *zoomIn = nullptr;
    QAction *zoomOut = nullptr;
    QAction *reset = nullptr;
    if (isTimeSeries(m_view->type())) {
        menu.addSeparator();
        zoomIn = menu.addAction(tr("Zoom &In\t+"));
        zoomOut = menu.addAction(tr("Zoom &Out\t-"));
        reset = menu.addAction(tr("&Reset Zoom\t0"));
        zoomOut->setEnabled(m_view->zoom() > 1.0);
    }
    QAction *betaError = nullptr;
    if (m_view->type() == GraphType::ScatterGraph) {
        menu.addSeparator();
        betaError = menu.addAction(tr("Show Beta's Standard &Error"));
        betaError->setCheckable(true);
        betaError->setChecked(m_view->chart().showBetaError);
    }
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen && chosen == betaError) {
        // Qt has already toggled the checkable entry by the time the menu returns, so isChecked is
        // the newly chosen state.
        m_view->setShowsBetaError(betaError->isChecked());
        repaintGraph();
        return;
    }
    if (chosen && chosen == zoomIn)
        zoom(1.25);
    else if (chosen && chosen == zoomOut)
        zoom(0.8);
    else if (chosen && chosen == reset)
        resetZoom();
    if (chosen == png)
        savePicture(false);
    else if (chosen == svg)
        savePicture(true);
}

// The title "Price Volume" proposes "Price-Volume.png". Cancelling ends quietly, while a failed
// write is reported through m_user.
void GraphWidget::savePicture(bool svg) {
    QString proposal = QString::fromStdString(m_view->title());
    proposal.replace(QLatin1Char(' '), QLatin1Char('-'));
    proposal += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    const QString path =
        chooseSaveFile(proposal, svg ? tr("SVG drawings (*.svg)") : tr("PNG pictures (*.png)"));
    if (path.isEmpty())
        return;
    QString errorText;
    if (!(svg ? saveSvg(path, errorText) : savePng(path, errorText))) {
        m_user.showMessage(tr("The chart picture could not be written to %1: %2")
                               .arg(path, errorText)
                               .toStdString());
    }
}

// The bar sends this after choosing its new slider position but before taking it as its value, so
// the last line can still override it. If a page step moves the slider from 40 to 48 and the view
// ends at 60, the bar shows 60.
void GraphWidget::scrollRequested(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        applyScroll(ScrollRequest::LineLeft);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        applyScroll(ScrollRequest::LineRight);
        break;
    case QAbstractSlider::SliderPageStepSub:
        applyScroll(ScrollRequest::PageLeft);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        applyScroll(ScrollRequest::PageRight);
        break;
    case QAbstractSlider::SliderToMinimum:
        applyScroll(ScrollRequest::Leftmost);
        break;
    case QAbstractSlider::SliderToMaximum:
        applyScroll(ScrollRequest::Rightmost);
        break;
    default:
        // The thumb being dragged moves on its own; the graph follows when it is let go.
        return;
    }
    // The bar takes the view's position instead of its own step.
    m_scrollBar->setSliderPosition(m_view->scrollPosition());
}

// The view may settle somewhere other than where the thumb was dropped, so the bar is then set to
// the view's position.
void GraphWidget::scrollThumbReleased() {
    applyScroll(ScrollRequest::ThumbPosition, m_scrollBar->sliderPosition());
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setValue(m_view->scrollPosition());
}

// Only scrollThumbReleased passes a thumb position; other requests leave it at 0. Callers move the
// bar themselves afterwards, whether or not the view scrolled.
void GraphWidget::applyScroll(ScrollRequest request, int thumbPosition) {
    if (m_view->scroll(request, thumbPosition))
        repaintGraph();
}

} // namespace winnow::gui
