// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/QPainterCanvas.h"

#include "graphs/ChartPalette.h"

#include <QDate>
#include <QFontMetrics>
#include <QLineF>
#include <QLocale>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <utility>

namespace winnow::gui {

namespace {

// Draws chart lines, rectangles and text through a borrowed QPainter, which must outlive the
// canvas. The pen and brush choices are only stored, and become Qt colours when a shape is drawn;
// setInverting instead changes the painter's composition mode and antialiasing at once. drawLine
// and drawRectangle then consult the inverting flag to choose between plain white and the chosen
// colours. Text measuring and text drawing both use the painter's current font, so measured sizes
// match what is drawn.
QColor toQColor(const ChartColour &colour) {
    return {colour.red, colour.green, colour.blue};
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QPainterCanvas::QPainterCanvas(QPainter &painter)
    : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

TextSize QPainterCanvas::textSize(std::string_view text) const {
    const QFontMetrics metrics(m_painter.font());
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

std::string QPainterCanvas::dateText(const CalendarDate &date) const {
    const QDate day(date.year, date.month, date.day);
    // A day that does not exist, such as 30 February, gives an invalid QDate, and the base class
    // writes it instead.
    if (!day.isValid())
        return Canvas::dateText(date);
    return QLocale::system().toString(day, QLocale::ShortFormat).toStdString();
}

void QPainterCanvas::setInverting(bool on) {
    m_inverting = on;
    m_painter.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
    // Inverting touches whole pixels only, so that drawing a shape twice restores every one.
    m_painter.setRenderHint(QPainter::Antialiasing, !on);
}

void QPainterCanvas::drawLine(int x1, int y1, int x2, int y2) {
    // Without this return the round cap set below would paint a dot for a line of no length.
    if (x1 == x2 && y1 == y2)
        return;
    const int width = penWidth(m_pen);
    QPen pen(m_inverting ? QColor(Qt::white) : toQColor(penColour(m_pen)), width);
    pen.setCapStyle(Qt::FlatCap);
    if (m_inverting) {
        if (width == 1)
            pen.setCosmetic(true);
        m_painter.setPen(pen);
        m_painter.drawLine(x1, y1, x2, y2);
        return;
    }
    // A line of odd width runs through the middle of its pixels, so that straight lines stay
    // sharp with antialiasing on.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
    // A width of 1 at x = 10 is drawn at 10.5 and fills exactly pixel column 10; a width of 2
    // stays at 10 and fills columns 9 and 10.
    const double shift = width % 2 == 1 ? 0.5 : 0.0;
    m_painter.drawLine(QLineF(x1 + shift, y1 + shift, x2 + shift, y2 + shift));
}

void QPainterCanvas::drawRectangle(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int width = right - left;
    const int height = bottom - top;
    if (width < 1 || height < 1)
        return;
    // The right and bottom edges are exclusive: (2, 3, 10, 8) covers columns 2 to 9 and rows 3 to
    // 7.
    const QRect area(left, top, width, height);
    if (m_inverting) {
        // One fill, so that every pixel is inverted exactly once.
        m_painter.fillRect(area, Qt::white);
        return;
    }
    if (m_brush != CanvasBrush::Hollow)
        m_painter.fillRect(area, toQColor(brushColour(m_brush)));
    const QColor frame = toQColor(penColour(m_pen));
    const int thickness = std::min({1, width, height});
    m_painter.fillRect(QRect(left, top, width, thickness), frame);
    m_painter.fillRect(QRect(left, bottom - thickness, width, thickness), frame);
    m_painter.fillRect(QRect(left, top, thickness, height), frame);
    m_painter.fillRect(QRect(right - thickness, top, thickness, height), frame);
}

void QPainterCanvas::drawText(int x, int y, std::string_view text, bool opaque) {
    const QString string = toQString(text);
    const QFontMetrics metrics(m_painter.font());
    if (opaque) {
        // The background must come out white even while inverting, when a white fill would invert
        // the pixels instead, so the mode is switched for this fill and then put back.
        const QPainter::CompositionMode mode = m_painter.compositionMode();
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()),
                           Qt::white);
        m_painter.setCompositionMode(mode);
    }
    m_painter.setPen(QPen(toQColor(textColour())));
    // The caller's y is the top of the text, but QPainter places text by its baseline, hence the
    // ascent.
    m_painter.drawText(QPoint(x, y + metrics.ascent()), string);
}

} // namespace winnow::gui
