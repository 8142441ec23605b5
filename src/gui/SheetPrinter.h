// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

class QFont;
class QPainter;
class QPrinter;
class QRectF;

namespace winnow {
class Sheet;
}

namespace winnow::gui {

// Prints the used cells of a sheet as a table: the column headings across the top and the
// row headings down the left of every page (as far as the sheet shows them), cell texts as
// shown on screen, gridlines when the sheet shows them. Columns keep their widths; a sheet
// wider or longer than a page goes on over further pages, across first and then down.
class SheetPrinter {
public:
    explicit SheetPrinter(const Sheet &sheet);

    // Prints every page; returns false when the printer could not be started.
    bool print(QPrinter &printer) const;

    // The number of pages a print gives on this printer.
    int pageCount(QPrinter &printer) const;

private:
    struct Layout;
    Layout layoutFor(QPrinter &printer, QPainter &painter) const;
    // The rows and columns one page shows.
    struct PageBand {
        int firstRow;
        int lastRow;
        int firstColumn;
        int lastColumn;
    };
    // One page: the title line, then the band's headings and cells.
    void printPage(QPainter &painter, QPrinter &printer, const Layout &layout, const PageBand &band,
                   int page, int pages) const;
    // The headings of the columns between the positions x, from firstColumn on.
    void printColumnHeadings(QPainter &painter, const std::vector<double> &x, int firstColumn,
                             double top, double height) const;
    void printRowHeading(QPainter &painter, const QRectF &cell, int row,
                         const QFont &headingFont) const;
    void printCell(QPainter &painter, QPrinter &printer, const QRectF &cell, int row, int column,
                   bool gridlines) const;

    const Sheet &m_sheet;
};

} // namespace winnow::gui
