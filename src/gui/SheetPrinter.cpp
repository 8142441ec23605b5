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

// Draws a sheet onto a printer page by page. Both public methods begin a painter on the printer
// and have layoutFor measure the sheet in device units and cut its rows and columns into bands;
// print then makes one page from each pairing of a row band with a column band. A page is drawn
// from the title line down: column headings, then row by row the row heading and the cells. The
// drawing methods share one painter and leave their font and pen set on it, so each sets its own
// before drawing text.
QColor colorOf(unsigned rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Binding the font to the device makes its point size resolve at the printer's resolution instead
// of the screen's, so measured and drawn texts agree. A size of zero or less becomes 8 points,
// since Qt takes only sizes above zero.
QFont fontOf(const CellFont &cellFont, QPaintDevice *device) {
    QFont font(QString::fromStdString(cellFont.family), 8);
    font.setPointSizeF(cellFont.pointSize > 0 ? cellFont.pointSize : 8);
    font.setBold(cellFont.bold);
    font.setItalic(cellFont.italic);
    font.setUnderline(cellFont.underline);
    font.setStrikeOut(cellFont.strikeOut);
    return QFont(font, device);
}

// Width 0 is Qt's cosmetic pen: one device pixel wide whatever the painter's scale.
QPen gridPen() {
    return QPen(QColor(160, 160, 160), 0);
}

QPen textPen() {
    return QPen(Qt::black, 0);
}

QColor headingFill() {
    return QColor(230, 230, 230);
}

// A cell's text across its cell: General puts numbers right and the rest left.
Qt::Alignment horizontalAlignmentOf(HorizontalAlignment alignment, bool number) {
    switch (alignment) {
    case HorizontalAlignment::Left:
        return Qt::AlignLeft;
    case HorizontalAlignment::Center:
        return Qt::AlignHCenter;
    case HorizontalAlignment::Right:
        return Qt::AlignRight;
    case HorizontalAlignment::General:
        break;
    }
    // Only General gets this far; the explicit alignments have returned above, whatever the cell
    // holds.
    return number ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

// Measured once per job and then only read, so the page breaks and the drawing rest on the same
// scale. The bands are inclusive, follow each other without gaps and together cover 1 to lastRow
// and 1 to lastColumn.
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
    // A twip is 1/1440 inch. At 600 dots per inch the factor is 600 / 1440, so a column 720 twips
    // wide takes 300 device units.
    layout.twipsToDevice = printer.resolution() / 1440.0;
    // The rectangle starts at (0, 0) because the painter's origin is already the corner of the
    // printable area; only the size is taken from the page layout.
    layout.page =
        QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const QFont font = fontOf(m_sheet.defaultFont(), &printer);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    // Two text lines high: one for the title and page number, one left blank above the table.
    layout.headerHeight = metrics.height() * 2;
    const Sheet::ShowFlags flags = m_sheet.showFlags();
    // At least one row and one column, so an empty sheet still gives one band each way and prints
    // one page.
    layout.lastRow = std::max(m_sheet.lastUsedRow(), 1);
    layout.lastColumn = std::max(m_sheet.lastUsedColumn(), 1);
    if (flags.rowHeadings) {
        // Rows without a heading show their number, and the last row's number has the most digits,
        // so measuring that one stands for them all. The headings themselves are each measured
        // below.
        double widest = metrics.horizontalAdvance(QString::number(layout.lastRow));
        for (int row = 1; row <= layout.lastRow; ++row)
            widest = std::max(
                widest, metrics.horizontalAdvance(QString::fromStdString(m_sheet.rowHeading(row))));
        layout.headingWidth = widest + metrics.averageCharWidth() * 2;
    }
    if (flags.columnHeadings)
        layout.headingHeight = Sheet::DefaultRowHeight * layout.twipsToDevice;

    // At least 1, so that a page narrower than the row headings still leaves a positive width to
    // break on.
    const double usableWidth = std::max(layout.page.width() - layout.headingWidth, 1.0);
    int first = 1;
    double width = 0;
    for (int column = 1; column <= layout.lastColumn; ++column) {
        const double columnWidth = m_sheet.columnWidth(column) * layout.twipsToDevice;
        // A band closes before the column that would overflow it. With 1000 units usable and three
        // columns of 400, column 3 would reach 1200, so the bands are 1 to 2 and 3 to 3. The test
        // column > first keeps a column wider than the page in a band of its own; without it an
        // empty band would be added.
        if (column > first && width + columnWidth > usableWidth) {
            layout.columnBands.emplace_back(first, column - 1);
            first = column;
            width = 0;
        }
        width += columnWidth;
    }
    // The loop closes a band only when a later column overflows it, so the last one is still open
    // here.
    layout.columnBands.emplace_back(first, layout.lastColumn);

    const double usableHeight =
        std::max(layout.page.height() - layout.headerHeight - layout.headingHeight, 1.0);
    first = 1;
    double height = 0;
    for (int row = 1; row <= layout.lastRow; ++row) {
        const double rowHeight = m_sheet.rowHeight(row) * layout.twipsToDevice;
        // Same rule as for the columns: a row taller than the page gets its own band.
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

// Uses the same layoutFor as print, so the count agrees with the "Page 1 of 6" texts on the same
// printer. Gives 0 when the painter cannot begin.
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
    const int pages = static_cast<int>(layout.columnBands.size() * layout.rowBands.size());
    int page = 0;
    for (const auto &rows : layout.rowBands) {
        for (const auto &columns : layout.columnBands) {
            // Beginning the painter has already opened the first page, so a new one is asked for
            // only between pages. With two row bands and three column bands, page 4 is the second
            // row band with the first column band.
            if (page > 0)
                printer.newPage();
            ++page;
            printPage(painter, printer, layout,
                      {rows.first, rows.second, columns.first, columns.second}, page, pages);
        }
    }
    painter.end();
    return true;
}

void SheetPrinter::printPage(QPainter &painter, QPrinter &printer, const Layout &layout,
                             const PageBand &band, int page, int pages) const {
    const Sheet::ShowFlags flags = m_sheet.showFlags();
    const QFont headingFont = fontOf(m_sheet.defaultFont(), &printer);
    // Set again on each page, because the last cell of the page before left its own font and pen
    // on the painter.
    painter.setFont(headingFont);
    painter.setPen(textPen());
    const QRectF header(0, 0, layout.page.width(), layout.headerHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(m_sheet.title()));
    painter.drawText(header, Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Page %1 of %2").arg(page).arg(pages));

    const double top = layout.headerHeight;
    // Column positions of this band.
    std::vector<double> x{layout.headingWidth};
    // One more position than columns: a heading width of 50 and columns of 100 and 80 give 50, 150
    // and 230. Column i of the band lies between x[i] and x[i + 1], which the headings and the
    // cells both rely on.
    for (int column = band.firstColumn; column <= band.lastColumn; ++column)
        x.push_back(x.back() + m_sheet.columnWidth(column) * layout.twipsToDevice);

    if (flags.columnHeadings)
        printColumnHeadings(painter, x, band.firstColumn, top, layout.headingHeight);
    // With the column headings off, headingHeight is 0 and the rows start right below the title.
    double y = top + layout.headingHeight;
    for (int row = band.firstRow; row <= band.lastRow; ++row) {
        const double height = m_sheet.rowHeight(row) * layout.twipsToDevice;
        if (flags.rowHeadings)
            printRowHeading(painter, QRectF(0, y, layout.headingWidth, height), row, headingFont);
        for (int column = band.firstColumn; column <= band.lastColumn; ++column) {
            const std::size_t i = static_cast<std::size_t>(column - band.firstColumn);
            printCell(painter, printer, QRectF(x[i], y, x[i + 1] - x[i], height), row, column,
                      flags.gridlines);
        }
        y += height;
    }
}

void SheetPrinter::printColumnHeadings(QPainter &painter, const std::vector<double> &x,
                                       int firstColumn, double top, double height) const {
    // Starts at 0 rather than x[0], so the corner above the row headings is filled too.
    const QRectF band(0, top, x.back(), height);
    painter.fillRect(band, headingFill());
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        const int column = firstColumn + static_cast<int>(i);
        const QRectF cell(x[i], top, x[i + 1] - x[i], height);
        QString heading = QString::fromStdString(m_sheet.columnHeading(column));
        if (heading.isEmpty())
            heading = SheetTableModel::columnLetters(column);
        painter.setPen(textPen());
        painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, heading);
        painter.setPen(gridPen());
        painter.drawRect(cell);
    }
}

void SheetPrinter::printRowHeading(QPainter &painter, const QRectF &cell, int row,
                                   const QFont &headingFont) const {
    painter.fillRect(cell, headingFill());
    QString heading = QString::fromStdString(m_sheet.rowHeading(row));
    if (heading.isEmpty())
        heading = QString::number(row);
    // The cells of the row above have changed the painter's font, so the heading font is set for
    // each row.
    painter.setFont(headingFont);
    painter.setPen(textPen());
    painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.setPen(gridPen());
    painter.drawRect(cell);
}

// Fill, gridlines and text go on in that order, so the fill covers neither the cell's lines nor
// its text. A cell without text still gets its fill and lines.
void SheetPrinter::printCell(QPainter &painter, QPrinter &printer, const QRectF &cell, int row,
                             int column, bool gridlines) const {
    const CellFormat format = m_sheet.cellFormat(row, column);
    if (format.pattern.solid)
        painter.fillRect(cell, colorOf(format.pattern.foreground));
    if (gridlines) {
        painter.setPen(gridPen());
        painter.drawRect(cell);
    }
    const QString text = QString::fromStdString(m_sheet.displayText(row, column));
    if (text.isEmpty())
        return;
    const Qt::Alignment alignment =
        Qt::AlignVCenter |
        horizontalAlignmentOf(format.alignment, m_sheet.cellValue(row, column).isNumber());
    painter.setFont(fontOf(format.font, &printer));
    painter.setPen(QPen(colorOf(format.font.color), 0));
    // Save and restore confine the clipping to this cell; left on, it would cut off whatever is
    // drawn next. The font and pen were set before the save and so stay in force.
    painter.save();
    painter.setClipRect(cell);
    painter.drawText(cell.adjusted(2, 0, -2, 0), alignment, text);
    painter.restore();
}

} // namespace winnow::gui
