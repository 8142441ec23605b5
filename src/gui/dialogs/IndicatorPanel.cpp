// SPDX-License-Identifier: GPL-3.0-or-later
#include "IndicatorPanel.h"

#include <QPainter>
#include <QPalette>

namespace winnow::gui {

IndicatorPanel::IndicatorPanel(QWidget *parent)
    : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFixedSize(Side, Side);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setIndicator(IndicatorColor::Off);
}

void IndicatorPanel::setIndicator(IndicatorColor indicator) {
    m_indicator = indicator;
    QPalette fill = palette();
    fill.setColor(QPalette::Window, QColor::fromRgb(rgbOf(indicator)));
    setPalette(fill);
    update();
}

} // namespace winnow::gui

namespace winnow::gui {

void IndicatorPanel::paintEvent(QPaintEvent *event) {
    // Filled here rather than by the style, which may paint a button's face over a frame
    // that lies on a button.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A chosen option shows a check mark as well as its colour.
    if (isChosenIndicator(m_indicator)) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, 2.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        const QPointF points[] = {{box.left(), box.center().y()},
                                  {box.left() + box.width() * 0.4, box.bottom()},
                                  {box.right(), box.top()}};
        painter.drawPolyline(points, 3);
    }
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace winnow::gui
