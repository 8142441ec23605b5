// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DatedValuesWidget.h"

#include "graphs/DatedValuesChart.h"
#include "graphs/PictureFiles.h"
#include "graphs/QPainterCanvas.h"
#include "graphs/SvgCanvas.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

namespace winnow::gui {

// Draws a chart of values by date, with a cursor at the point the mouse is over, and saves it as a
// PNG or SVG picture from a context menu. Each paint keeps the layout that drawing returns in
// m_plot, and a mouse move looks its x up in that layout to choose m_cursor. Changing the cursor
// only schedules a repaint, which then draws it. Saved pictures use the same drawing function
// without passing m_cursor, so what is under the mouse does not reach the file.
DatedValuesWidget::DatedValuesWidget(DatedValuesChart chart, QWidget *parent)
    : QWidget(parent)
    , m_chart(std::make_unique<DatedValuesChart>(std::move(chart)))
    , m_plot(std::make_unique<DatedValuesPlot>()) {
    // Without tracking, moves arrive only while a button is held, and the cursor would not follow
    // a free mouse.
    setMouseTracking(true);
    // paintEvent covers the whole widget with its image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(tr("Right-click to save the chart as a PNG or SVG picture."));
    chooseSaveFile = [this](const QString &proposal, const QString &filter) {
        return QFileDialog::getSaveFileName(this, tr("Save Chart Picture"), proposal, filter);
    };
}

DatedValuesWidget::~DatedValuesWidget() = default;

// The one-pixel image is never shown. It only gives the canvas a painter with the widget's font.
QString DatedValuesWidget::readOut() const {
    QImage sample(1, 1, QImage::Format_RGB32);
    QPainter painter(&sample);
    painter.setFont(font());
    const QPainterCanvas canvas(painter);
    return QString::fromStdString(datedValuesReadOut(canvas, *m_chart, m_cursor));
}

void DatedValuesWidget::moveCursorTo(int x) {
    // The plot's places are the last paint's; before one they are the picture's.
    if (m_plot->xs.empty()) {
        // Only the returned layout is kept from this drawing. The size is at least one pixel each
        // way, since a painter cannot open on an empty image.
        QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(font());
        QPainterCanvas canvas(painter);
        *m_plot = drawDatedValuesChart(canvas, image.width(), image.height(), *m_chart);
    }
    const int point = m_plot->pointAt(x);
    // A move that stays at the same point needs no repaint, and a repaint draws the whole chart.
    if (point == m_cursor)
        return;
    m_cursor = point;
    update();
}

void DatedValuesWidget::setCursorPoint(int point) {
    const int count = static_cast<int>(m_chart->dates.size());
    // A row outside the dates clears the cursor: with 10 dates, 0 to 9 are kept, while 10 or -3
    // becomes -1.
    m_cursor = point >= 0 && point < count ? point : -1;
    update();
}

QImage DatedValuesWidget::picture() const {
    QImage picture(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font());
    QPainterCanvas canvas(painter);
    drawDatedValuesChart(canvas, picture.width(), picture.height(), *m_chart);
    return picture;
}

std::string DatedValuesWidget::svgDocument() const {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    SvgCanvas canvas(size.width(), size.height());
    // Measured and dated as the screen is, so the saved drawing has the same labels.
    QImage sample(1, 1, QImage::Format_RGB32);
    QPainter painter(&sample);
    painter.setFont(font());
    // Both callbacks below hold this canvas by reference, so it and its painter must live until
    // the drawing is done.
    const QPainterCanvas screen(painter);
    canvas.setTextMeasure([&screen](std::string_view text) { return screen.textSize(text); });
    canvas.setDateFormat([&screen](const CalendarDate &date) { return screen.dateText(date); });
    drawDatedValuesChart(canvas, size.width(), size.height(), *m_chart);
    return canvas.document();
}

bool DatedValuesWidget::savePng(const QString &path, QString &errorText) const {
    return writePngFile(picture(), path, errorText);
}

bool DatedValuesWidget::saveSvg(const QString &path, QString &errorText) const {
    return writePictureFile(path, QByteArray::fromStdString(svgDocument()), errorText);
}

bool DatedValuesWidget::savePicture(bool svg) {
    // The title as a file name: each run of blanks, dashes and the characters file systems
    // refuse is one dash.
    QString proposal;
    // "Price / Earnings, 5 days" becomes "Price-Earnings-5-days": a separator adds a dash only
    // after some other character, so leading ones are dropped.
    for (const QChar character : QString::fromStdString(m_chart->title)) {
        const bool separator = character.isSpace() || character == u'-' || character == u'/' ||
                               character == u'\\' || character == u':' || character == u',' ||
                               character == u'%';
        if (!separator)
            proposal += character;
        else if (!proposal.isEmpty() && !proposal.endsWith(u'-'))
            proposal += u'-';
    }
    proposal += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    const QString path =
        chooseSaveFile(proposal, svg ? tr("SVG drawings (*.svg)") : tr("PNG pictures (*.png)"));
    // Cancelling returns false without a message; a failed write also returns false, but tells the
    // user first.
    if (path.isEmpty())
        return false;
    QString errorText;
    if (svg ? saveSvg(path, errorText) : savePng(path, errorText))
        return true;
    QMessageBox::warning(
        this, tr("Save Chart Picture"),
        tr("The chart picture could not be written to %1: %2").arg(path, errorText));
    return false;
}

void DatedValuesWidget::paintEvent(QPaintEvent *) {
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends this painter before the finished image is drawn on the widget.
        QPainter painter(&image);
        painter.setFont(font());
        QPainterCanvas canvas(painter);
        *m_plot = drawDatedValuesChart(canvas, image.width(), image.height(), *m_chart, m_cursor);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void DatedValuesWidget::mouseMoveEvent(QMouseEvent *event) {
    moveCursorTo(event->position().toPoint().x());
}

void DatedValuesWidget::leaveEvent(QEvent *) {
    if (m_cursor < 0)
        return;
    m_cursor = -1;
    update();
}

void DatedValuesWidget::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *png = menu.addAction(tr("Save Picture as &PNG..."));
    QAction *svg = menu.addAction(tr("Save Picture as &SVG..."));
    QAction *chosen = menu.exec(event->globalPos());
    // A dismissed menu returns null, which matches neither entry, so nothing is saved.
    if (chosen == png)
        savePicture(false);
    else if (chosen == svg)
        savePicture(true);
}

} // namespace winnow::gui
