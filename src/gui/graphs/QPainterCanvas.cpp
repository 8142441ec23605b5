#include "graphs/QPainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <utility>

namespace winnow::gui {

namespace {

QColor penColour(CanvasPen pen) {
    return pen == CanvasPen::Grey1 || pen == CanvasPen::Grey2 ? QColor(128, 128, 128)
                                                              : QColor(Qt::black);
}

int penWidth(CanvasPen pen) {
    return pen == CanvasPen::Black2 || pen == CanvasPen::Grey2 ? 2 : 1;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QPainterCanvas::QPainterCanvas(QPainter &painter)
    : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

TextSize QPainterCanvas::textSize(std::string_view text) const {
    const QFontMetrics metrics(m_painter.font());
    return {metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

void QPainterCanvas::setInverting(bool on) {
    m_inverting = on;
    m_painter.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::drawLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2)
        return;
    QPen pen(m_inverting ? QColor(Qt::white) : penColour(m_pen), penWidth(m_pen));
    pen.setCapStyle(Qt::FlatCap);
    if (penWidth(m_pen) == 1)
        pen.setCosmetic(true);
    m_painter.setPen(pen);
    m_painter.drawLine(x1, y1, x2, y2);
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
    const QRect area(left, top, width, height);
    if (m_inverting) {
        // One fill, so that every pixel is inverted exactly once.
        m_painter.fillRect(area, Qt::white);
        return;
    }
    if (m_brush != CanvasBrush::Hollow)
        m_painter.fillRect(area,
                           m_brush == CanvasBrush::Blue ? QColor(0, 0, 255) : QColor(Qt::white));
    const QColor frame = penColour(m_pen);
    const int thickness = std::min({penWidth(m_pen), width, height});
    m_painter.fillRect(QRect(left, top, width, thickness), frame);
    m_painter.fillRect(QRect(left, bottom - thickness, width, thickness), frame);
    m_painter.fillRect(QRect(left, top, thickness, height), frame);
    m_painter.fillRect(QRect(right - thickness, top, thickness, height), frame);
}

void QPainterCanvas::drawText(int x, int y, std::string_view text, bool opaque) {
    const QString string = toQString(text);
    const QFontMetrics metrics(m_painter.font());
    if (opaque) {
        const QPainter::CompositionMode mode = m_painter.compositionMode();
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()),
                           Qt::white);
        m_painter.setCompositionMode(mode);
    }
    m_painter.setPen(QPen(Qt::black));
    m_painter.drawText(QPoint(x, y + metrics.ascent()), string);
}

} // namespace winnow::gui
