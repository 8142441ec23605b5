// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPainter;
class QPrinter;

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

    const Sheet &m_sheet;
};

} // namespace winnow::gui
