// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace winnow::gui {

class SheetTableModel;

// The spreadsheet grid of a worksheet view: a table over a sheet's model that keeps its view's
// selection and active cell, and the sheet's column widths and row heights, in step with the
// screen.
// A row heading is edited in place by double-clicking it (to type "index", say).
class SheetGridView : public QTableView {
    Q_OBJECT

public:
    SheetGridView(SheetTableModel &model, SheetSelection &selection, QWidget *parent = nullptr);

    SheetTableModel &sheetModel() const { return m_model; }
    Sheet &sheet() const;

    SheetSelection &selection() const { return m_selection; }

    // Puts the view's selection and active cell on the screen.
    void showSheetSelection();
    // Applies the sheet's column widths, row heights and show flags to the table.
    void applySheetLayout();

    // Sizes the used columns to their headings and, with contents, to the texts of their
    // first rows too, each at most maximumPixels wide. growOnly keeps a column that is wider
    // already (the user's own width). Rows grow to the grid's font.
    static constexpr int FittedColumnCap = 320;
    void fitColumns(bool contents, bool growOnly, int maximumPixels = FittedColumnCap);
    // The same over the columns firstColumn to lastColumn (from 1) only.
    void fitColumnRange(int firstColumn, int lastColumn, bool contents, bool growOnly,
                        int maximumPixels = FittedColumnCap);

    // Starts editing the heading of a row (from 1); used by a double-click on it.
    void editRowHeading(int row);
    // The row whose heading is being edited, or 0.
    int editedRowHeading() const { return m_editedRow; }
    QLineEdit *rowHeadingEditor() const { return m_headingEditor; }

    // The screen's density for the grid's twips.
    double dotsPerInch() const;

signals:
    // A mouse press on a cell, row and column from 1.
    void cellClicked(int row, int column);
    // The selection or the active cell changed.
    void sheetSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    // Ctrl+End goes to the last used cell (the last used row's, in the last used column), not
    // to the end of the rows offered; Ctrl+Home to the first cell.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void takeSelectionFromScreen();
    // The width of a cell's text in the font it is drawn in.
    int textWidth(int row, int column, const QString &text, const QFontMetrics &gridMetrics) const;
    void finishRowHeadingEdit(bool accept);

    SheetTableModel &m_model;
    SheetSelection &m_selection;
    bool m_syncing = false;
    int m_editedRow = 0;
    QPointer<QLineEdit> m_headingEditor;
};

} // namespace winnow::gui
