// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetPrinter.h"

#include "SheetTableModel.h"
#include "worksheet/Sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <vector>

namespace winnow::gui {

namespace {

QColor colorOf(unsigned rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QFont fontOf(const CellFont &cellFont, QPaintDevice *device) {
    QFont font(QString::fromStdString(cellFont.family), 8);
    font.setPointSizeF(cellFont.pointSize > 0 ? cellFont.pointSize : 8);
    font.setBold(cellFont.bold);
    font.setItalic(cellFont.italic);
    font.setUnderline(cellFont.underline);
    font.setStrikeOut(cellFont.strikeOut);
    return QFont(font, device);
}

} // namespace

struct SheetPrinter::Layout {
    double twipsToDevice = 1.0;
    QRectF page;              // the printable area, device units
    double headerHeight = 0;  // the title line above the table
    double headingWidth = 0;  // the row-heading column, 0 when not shown
    double headingHeight = 0; // the column-heading row, 0 when not shown
    int lastRow = 0;
    int lastColumn = 0;
    // Pages across: the first and last column of each. Pages down: first and last row.
    std::vector<std::pair<int, int>> columnBands;
    std::vector<std::pair<int, int>> rowBands;
};

SheetPrinter::SheetPrinter(const Sheet &sheet)
    : m_sheet(sheet) {}

SheetPrinter::Layout SheetPrinter::layoutFor(QPrinter &printer, QPainter &painter) const {
    Layout layout;
    layout.twipsToDevice = printer.resolution() / 1440.0;
    layout.page =
        QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const QFont font = fontOf(m_sheet.defaultFont(), &printer);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    layout.headerHeight = metrics.height() * 2;
    const Sheet::ShowFlags flags = m_sheet.showFlags();
    layout.lastRow = std::max(m_sheet.lastUsedRow(), 1);
    layout.lastColumn = std::max(m_sheet.lastUsedColumn(), 1);
    if (flags.rowHeadings) {
        double widest = metrics.horizontalAdvance(QString::number(layout.lastRow));
        for (int row = 1; row <= layout.lastRow; ++row)
            widest = std::max(
                widest, metrics.horizontalAdvance(QString::fromStdString(m_sheet.rowHeading(row))));
        layout.headingWidth = widest + metrics.averageCharWidth() * 2;
    }
    if (flags.columnHeadings)
        layout.headingHeight = Sheet::DefaultRowHeight * layout.twipsToDevice;

    const double usableWidth = std::max(layout.page.width() - layout.headingWidth, 1.0);
    int first = 1;
    double width = 0;
    for (int column = 1; column <= layout.lastColumn; ++column) {
        const double columnWidth = m_sheet.columnWidth(column) * layout.twipsToDevice;
        if (column > first && width + columnWidth > usableWidth) {
            layout.columnBands.emplace_back(first, column - 1);
            first = column;
            width = 0;
        }
        width += columnWidth;
    }
    layout.columnBands.emplace_back(first, layout.lastColumn);

    const double usableHeight =
        std::max(layout.page.height() - layout.headerHeight - layout.headingHeight, 1.0);
    first = 1;
    double height = 0;
    for (int row = 1; row <= layout.lastRow; ++row) {
        const double rowHeight = m_sheet.rowHeight(row) * layout.twipsToDevice;
        if (row > first && height + rowHeight > usableHeight) {
            layout.rowBands.emplace_back(first, row - 1);
            first = row;
            height = 0;
        }
        height += rowHeight;
    }
    layout.rowBands.emplace_back(first, layout.lastRow);
    return layout;
}

int SheetPrinter::pageCount(QPrinter &printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const Layout layout = layoutFor(printer, painter);
    painter.end();
    return static_cast<int>(layout.columnBands.size() * layout.rowBands.size());
}

bool SheetPrinter::print(QPrinter &printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const Layout layout = layoutFor(printer, painter);
    const Sheet::ShowFlags flags = m_sheet.showFlags();
    const QFont headingFont = fontOf(m_sheet.defaultFont(), &printer);
    const QPen gridPen(QColor(160, 160, 160), 0);
    const QPen textPen(Qt::black, 0);
    const int pages = static_cast<int>(layout.columnBands.size() * layout.rowBands.size());
    int page = 0;
    for (const auto &[firstRow, lastRow] : layout.rowBands) {
        for (const auto &[firstColumn, lastColumn] : layout.columnBands) {
            if (page > 0)
                printer.newPage();
            ++page;
            painter.setFont(headingFont);
            painter.setPen(textPen);
            const QRectF header(0, 0, layout.page.width(), layout.headerHeight);
            painter.drawText(header, Qt::AlignLeft | Qt::AlignTop,
                             QString::fromStdString(m_sheet.title()));
            painter.drawText(header, Qt::AlignRight | Qt::AlignTop,
                             QStringLiteral("Page %1 of %2").arg(page).arg(pages));

            const double top = layout.headerHeight;
            // Column positions of this band.
            std::vector<double> x{layout.headingWidth};
            for (int column = firstColumn; column <= lastColumn; ++column)
                x.push_back(x.back() + m_sheet.columnWidth(column) * layout.twipsToDevice);
            const double right = x.back();

            if (flags.columnHeadings) {
                const QRectF band(0, top, right, layout.headingHeight);
                painter.fillRect(band, QColor(230, 230, 230));
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    const std::size_t i = static_cast<std::size_t>(column - firstColumn);
                    const QRectF cell(x[i], top, x[i + 1] - x[i], layout.headingHeight);
                    QString heading = QString::fromStdString(m_sheet.columnHeading(column));
                    if (heading.isEmpty())
                        heading = SheetTableModel::columnLetters(column);
                    painter.setPen(textPen);
                    painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, heading);
                    painter.setPen(gridPen);
                    painter.drawRect(cell);
                }
            }
            double y = top + layout.headingHeight;
            for (int row = firstRow; row <= lastRow; ++row) {
                const double height = m_sheet.rowHeight(row) * layout.twipsToDevice;
                if (flags.rowHeadings) {
                    const QRectF cell(0, y, layout.headingWidth, height);
                    painter.fillRect(cell, QColor(230, 230, 230));
                    QString heading = QString::fromStdString(m_sheet.rowHeading(row));
                    if (heading.isEmpty())
                        heading = QString::number(row);
                    painter.setFont(headingFont);
                    painter.setPen(textPen);
                    painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                     heading);
                    painter.setPen(gridPen);
                    painter.drawRect(cell);
                }
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    const std::size_t i = static_cast<std::size_t>(column - firstColumn);
                    const QRectF cell(x[i], y, x[i + 1] - x[i], height);
                    const CellFormat format = m_sheet.cellFormat(row, column);
                    if (format.pattern.solid)
                        painter.fillRect(cell, colorOf(format.pattern.foreground));
                    if (flags.gridlines) {
                        painter.setPen(gridPen);
                        painter.drawRect(cell);
                    }
                    const QString text = QString::fromStdString(m_sheet.displayText(row, column));
                    if (text.isEmpty())
                        continue;
                    Qt::Alignment alignment = Qt::AlignVCenter;
                    switch (format.alignment) {
                    case HorizontalAlignment::Left:
                        alignment |= Qt::AlignLeft;
                        break;
                    case HorizontalAlignment::Center:
                        alignment |= Qt::AlignHCenter;
                        break;
                    case HorizontalAlignment::Right:
                        alignment |= Qt::AlignRight;
                        break;
                    case HorizontalAlignment::General:
                        alignment |= m_sheet.cellValue(row, column).isNumber() ? Qt::AlignRight
                                                                               : Qt::AlignLeft;
                        break;
                    }
                    painter.setFont(fontOf(format.font, &printer));
                    painter.setPen(QPen(colorOf(format.font.color), 0));
                    painter.save();
                    painter.setClipRect(cell);
                    painter.drawText(cell.adjusted(2, 0, -2, 0), alignment, text);
                    painter.restore();
                }
                y += height;
            }
        }
    }
    painter.end();
    return true;
}

} // namespace winnow::gui
