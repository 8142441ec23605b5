// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace winnow::gui {

namespace {

// Draws each picture with QPainter on a transparent pixmap and returns it as an icon. dialogIcon
// picks one draw function by the enum value. They share its painter, so each sets the pen and
// brush it needs. All coordinates are pixels in this square of 32.
constexpr int Size = 32;

const QColor Ink(40, 40, 40);
const QColor Accent(200, 30, 30);
const QColor Price(20, 90, 180);

// A small price line across the picture, used by the three output pictures.
void drawPriceLine(QPainter &painter) {
    painter.setPen(QPen(Price, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF line{{3, 22}, {8, 17}, {12, 20}, {17, 11}, {21, 15}, {25, 8}, {29, 10}};
    painter.drawPolyline(line);
}

void drawRank(QPainter &painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Price);
    const int lengths[] = {22, 17, 12, 7};
    // Bars 5 high start every 7 pixels, at 4, 11, 18 and 25, so the last ends at 30, inside the
    // square.
    for (int i = 0; i < 4; ++i)
        painter.drawRect(3, 4 + i * 7, lengths[i], 5);
    painter.setPen(QPen(Accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(28, 4), QPointF(28, 27));
    painter.drawPolyline(QPolygonF{{24, 22}, {28, 27}, {32, 22}});
}

void drawFilter(QPainter &painter) {
    QPainterPath funnel;
    funnel.moveTo(3, 4);
    funnel.lineTo(29, 4);
    funnel.lineTo(19, 16);
    funnel.lineTo(19, 27);
    funnel.lineTo(13, 30);
    funnel.lineTo(13, 16);
    // Adds the edge from (13, 16) back to (3, 4); the outline would be open there without it.
    funnel.closeSubpath();
    painter.setPen(QPen(Ink, 1.5));
    painter.setBrush(Price);
    painter.drawPath(funnel);
}

void drawCurrent(QPainter &painter) {
    drawPriceLine(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Accent);
    // The dot sits on the last point of the price line, so the two must move together.
    painter.drawEllipse(QPointF(29, 10), 3.5, 3.5);
}

void drawPeriodsAgo(QPainter &painter) {
    drawPriceLine(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Accent);
    // The third point of the price line.
    painter.drawEllipse(QPointF(12, 20), 3.5, 3.5);
    painter.setPen(QPen(Ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(28, 28), QPointF(14, 28));
    painter.drawPolyline(QPolygonF{{18, 25}, {14, 28}, {18, 31}});
}

void drawDifference(QPainter &painter) {
    painter.setPen(QPen(Accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF{{16, 4}, {29, 28}, {3, 28}});
}

} // namespace

QIcon dialogIcon(DialogIcon icon) {
    QPixmap pixmap(Size, Size);
    // A new pixmap holds undefined pixels, which would show around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case DialogIcon::Rank:
        drawRank(painter);
        break;
    case DialogIcon::Filter:
        drawFilter(painter);
        break;
    case DialogIcon::Current:
        drawCurrent(painter);
        break;
    case DialogIcon::PeriodsAgo:
        drawPeriodsAgo(painter);
        break;
    case DialogIcon::Difference:
        drawDifference(painter);
        break;
    }
    // Painting has to end before the icon takes the pixmap.
    painter.end();
    return QIcon(pixmap);
}

} // namespace winnow::gui
