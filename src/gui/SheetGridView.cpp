// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetGridView.h"

#include "SheetTableModel.h"
#include "worksheet/SpreadsheetCommands.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <functional>

namespace winnow::gui {

namespace {

// Closes the heading editor with Escape without taking its text.
class HeadingEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called on Escape in place of the line edit's own handling. While it is empty, Escape goes to
    // QLineEdit like any other key.
    std::function<void()> cancelled;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // The handler still runs inside the editor after cancelled() returns, so the callback must
        // not delete the editor at once. finishRowHeadingEdit uses deleteLater for this.
        if (event->key() == Qt::Key_Escape && cancelled) {
            cancelled();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

// Sets up the grid and the traffic from the headers back to the sheet. The headers count sections
// from 0 while the sheet counts rows and columns from 1, so each handler adds 1: a double click on
// section 4 edits the heading of row 5.
SheetGridView::SheetGridView(SheetTableModel &model, SheetSelection &selection, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
    , m_selection(selection) {
    setModel(&m_model);
    // One block at a time, as the sheet's selection is a single CellRange.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(true);
    setTabKeyNavigation(true);

    // Fixed sections: the table never asks every row of a long sheet for its size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(
        SpreadsheetCommands::twipsToPixels(Sheet::DefaultRowHeight, dotsPerInch()));
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);

    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { editRowHeading(section + 1); });
    // A width or height changed with the mouse becomes the sheet's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // applySheetLayout resizes sections itself, and each resize arrives here too.
                // Without this check, widths rounded to whole pixels would be written back over
                // the sheet's twips.
                if (m_syncing)
                    return;
                const int twips = SpreadsheetCommands::pixelsToTwips(size, dotsPerInch());
                if (sheet().columnWidth(section + 1) == twips)
                    return;
                sheet().setColumnWidth(section + 1, section + 1, twips);
            });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (m_syncing)
                    return;
                const int twips = SpreadsheetCommands::pixelsToTwips(size, dotsPerInch());
                if (sheet().rowHeight(section + 1) == twips)
                    return;
                sheet().setRowHeight(section + 1, section + 1, twips);
            });
    // Rows added as the view scrolls get the sheet's heights.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, [this] { applySheetLayout(); });
}

Sheet &SheetGridView::sheet() const {
    return m_model.sheet();
}

// Both widths and heights are converted with the vertical resolution. 96 stands in when the device
// reports none, so the conversions never get a zero.
double SheetGridView::dotsPerInch() const {
    const int dpi = logicalDpiY();
    return dpi > 0 ? dpi : 96.0;
}

// Pushes the sheet's sizes and heading visibility to the headers, the opposite way to the resize
// handlers in the constructor. m_syncing is a plain flag, not a counter: it is false on return
// even if the caller had set it, so callers must not rely on it across this call.
void SheetGridView::applySheetLayout() {
    m_syncing = true;
    const double dpi = dotsPerInch();
    QHeaderView *columns = horizontalHeader();
    for (int column = 1; column <= Sheet::MaxColumns; ++column) {
        const int pixels = SpreadsheetCommands::twipsToPixels(sheet().columnWidth(column), dpi);
        if (columns->sectionSize(column - 1) != pixels)
            columns->resizeSection(column - 1, pixels);
    }
    QHeaderView *rows = verticalHeader();
    // A row of the standard height is never lower than the grid's font needs.
    const int defaultPixels =
        std::max(SpreadsheetCommands::twipsToPixels(Sheet::DefaultRowHeight, dpi),
                 QFontMetrics(font()).height() + 4);
    // The default is set before the rows are looped over, so that the loop only has to touch rows
    // that differ from it.
    if (rows->defaultSectionSize() != defaultPixels)
        rows->setDefaultSectionSize(defaultPixels);
    const int rowCount = m_model.rowCount();
    for (int row = 1; row <= rowCount; ++row) {
        const int height = sheet().rowHeight(row);
        // Only a row of exactly the standard height gets the font's minimum. Another height is
        // taken as it is, even when it is too low for the text.
        const int pixels = height == Sheet::DefaultRowHeight
                               ? defaultPixels
                               : SpreadsheetCommands::twipsToPixels(height, dpi);
        if (rows->sectionSize(row - 1) != pixels)
            rows->resizeSection(row - 1, pixels);
    }
    const Sheet::ShowFlags flags = sheet().showFlags();
    setShowGrid(flags.gridlines);
    verticalHeader()->setVisible(flags.rowHeadings);
    horizontalHeader()->setVisible(flags.columnHeadings);
    m_syncing = false;
}

QModelIndex SheetGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Ctrl+End goes to where the last used row and last used column cross, not to the end of the
    // table, which may hold spare rows. With row 120 and column 7 last in use, the index is (119,
    // 6), and that cell may itself be empty. An empty sheet gives the first cell.
    if (cursorAction == MoveEnd && modifiers.testFlag(Qt::ControlModifier)) {
        const Sheet &cells = sheet();
        const int row = std::max(cells.lastUsedRow(), 1);
        const int column = std::clamp(cells.lastUsedColumn(), 1, Sheet::MaxColumns);
        // The row must be in the model before an index can be made for it.
        m_model.ensureRows(row);
        return m_model.index(row - 1, column - 1);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void SheetGridView::fitColumns(bool contents, bool growOnly, int maximumPixels) {
    fitColumnRange(1, Sheet::MaxColumns, contents, growOnly, maximumPixels);
}

// Sets each column to the widest of its heading and, when contents is true, its sampled cells,
// plus padding and capped at maximumPixels. With growOnly no column gets narrower. Columns past
// the last one used or headed keep their widths.
void SheetGridView::fitColumnRange(int firstColumn, int lastColumn, bool contents, bool growOnly,
                                   int maximumPixels) {
    // The rows looked at for the contents' widths: enough to see what a column holds.
    constexpr int SampledRows = 400;
    const Sheet &cells = sheet();
    const double dpi = dotsPerInch();
    const QFontMetrics headingMetrics(horizontalHeader()->font());
    const QFontMetrics gridMetrics(font());
    // The used columns and those with a heading (a new worksheet has headings only).
    int lastUsed = std::min(cells.lastUsedColumn(), Sheet::MaxColumns);
    // Searches from the right, so the first heading found is the last one. With cells used up to
    // column 3 and a heading over column 6, lastUsed becomes 6.
    for (int column = Sheet::MaxColumns; column > lastUsed; --column) {
        if (!cells.columnHeading(column).empty()) {
            lastUsed = column;
            break;
        }
    }
    lastColumn = std::min(lastColumn, lastUsed);
    const int lastRow = std::min(cells.lastUsedRow(), SampledRows);
    const int padding = gridMetrics.horizontalAdvance(QLatin1Char('0')) * 2;
    Sheet &target = sheet();
    const Sheet::ChangeBatch batch(target);
    for (int column = std::max(firstColumn, 1); column <= lastColumn; ++column) {
        int wanted = headingMetrics.horizontalAdvance(
                         m_model.headerData(column - 1, Qt::Horizontal).toString()) +
                     padding;
        for (int row = 1; contents && row <= lastRow; ++row) {
            // The text as the model shows it: a date column's dates, say.
            const QString text =
                m_model.data(m_model.index(row - 1, column - 1), Qt::DisplayRole).toString();
            if (!text.isEmpty())
                wanted = std::max(wanted, textWidth(row, column, text, gridMetrics) + padding);
        }
        // The cap applies to the heading as well as the contents. With a maximum of 200, a wanted
        // width of 350 becomes 200; a column now 250 wide then stays so under growOnly and shrinks
        // to 200 otherwise.
        wanted = std::min(wanted, maximumPixels);
        // Compared in pixels, so a width that differs only by rounding in twips is left alone.
        const int current = SpreadsheetCommands::twipsToPixels(cells.columnWidth(column), dpi);
        if (wanted == current || (growOnly && wanted <= current))
            continue;
        target.setColumnWidth(column, column, SpreadsheetCommands::pixelsToTwips(wanted, dpi));
    }
}

int SheetGridView::textWidth(int row, int column, const QString &text,
                             const QFontMetrics &gridMetrics) const {
    // A cell in a font of its own is measured in that font, as it is drawn.
    const CellFont cellFont = sheet().cellFormat(row, column).font;
    // The common case reuses the caller's metrics rather than building new ones for every cell.
    if (cellFont == sheet().defaultFont())
        return gridMetrics.horizontalAdvance(text);
    return QFontMetrics(m_model.fontFor(cellFont)).horizontalAdvance(text);
}

// Shows the sheet's selection in the table; takeSelectionFromScreen goes the other way. The range
// is a local copy, put in order and cut to the model's rows here without changing m_selection.
void SheetGridView::showSheetSelection() {
    if (!selectionModel())
        return;
    CellRange range = m_selection.range();
    const CellPosition active = m_selection.activeCell();
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstColumn > range.lastColumn)
        std::swap(range.firstColumn, range.lastColumn);
    // A first column below 1 means whole rows, the form takeSelectionFromScreen writes as -1. Rows
    // 5 to 7 with columns -1 to -1 are shown from column 1 to the last.
    if (range.firstColumn < 1) {
        range.firstColumn = 1;
        range.lastColumn = Sheet::MaxColumns;
    }
    // Grows the model by the first and active rows, not the last: a whole column ends at
    // Sheet::MaxRows and would otherwise fill the table with every row. The bottom is clamped to
    // the rows there are.
    m_model.ensureRows(std::min(std::max(range.firstRow, active.row) + SheetTableModel::SpareRows,
                                Sheet::MaxRows));
    const int lastModelRow = m_model.rowCount() - 1;
    const int top = std::clamp(range.firstRow - 1, 0, lastModelRow);
    const int bottom = std::clamp(range.lastRow - 1, 0, lastModelRow);
    const int left = std::clamp(range.firstColumn - 1, 0, Sheet::MaxColumns - 1);
    const int right = std::clamp(range.lastColumn - 1, 0, Sheet::MaxColumns - 1);

    // Set only after ensureRows, because inserted rows run applySheetLayout, which clears the
    // flag. While it is set, takeSelectionFromScreen ignores the changes below; otherwise a range
    // cut to the model's rows would replace the sheet's longer one.
    m_syncing = true;
    const QModelIndex current =
        m_model.index(std::clamp(active.row - 1, 0, lastModelRow),
                      std::clamp(active.column - 1, 0, Sheet::MaxColumns - 1));
    // NoUpdate moves the current cell without touching the selection, which the next call then
    // replaces as a whole.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(m_model.index(top, left), m_model.index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(current);
    m_syncing = false;
}

// Reduces the table's selection to one enclosing range, counted from 1, and hands it with the
// active cell to m_selection. Model rows 2 to 4 and columns 0 to 2 become rows 3 to 5 and columns
// 1 to 3.
void SheetGridView::takeSelectionFromScreen() {
    if (m_syncing || !selectionModel())
        return;
    const QModelIndex current = currentIndex();
    const QItemSelection selection = selectionModel()->selection();
    int top = -1, bottom = -1, left = -1, right = -1;
    for (const QItemSelectionRange &range : selection) {
        top = top < 0 ? range.top() : std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = left < 0 ? range.left() : std::min(left, range.left());
        right = std::max(right, range.right());
    }
    // With nothing selected, the current cell alone is the range; without a current cell the
    // sheet's selection stays as it was.
    if (top < 0) {
        if (!current.isValid())
            return;
        top = bottom = current.row();
        left = right = current.column();
    }
    CellRange range{top + 1, left + 1, bottom + 1, right + 1};
    // A selection over every row of the table is whole columns: the sheet's rows go on past
    // what the table offers. One over every column is whole rows.
    const bool allRows = top == 0 && bottom == m_model.rowCount() - 1;
    const bool allColumns = left == 0 && right == Sheet::MaxColumns - 1;
    if (allRows)
        range.lastRow = Sheet::MaxRows;
    if (allColumns) {
        range.firstColumn = -1;
        range.lastColumn = -1;
    }
    m_selection.select(range);
    if (current.isValid())
        m_selection.setActiveCell(current.row() + 1, current.column() + 1);
    emit sheetSelectionChanged();
}

void SheetGridView::selectionChanged(const QItemSelection &selected,
                                     const QItemSelection &deselected) {
    QTableView::selectionChanged(selected, deselected);
    takeSelectionFromScreen();
}

// The current cell can move while the selection stays the same, so selectionChanged alone would
// miss it. When both change, sheetSelectionChanged may be emitted twice.
void SheetGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    takeSelectionFromScreen();
}

void SheetGridView::mousePressEvent(QMouseEvent *event) {
    // The base class goes first, so the selection is already up to date when cellClicked is
    // emitted. A press outside the cells emits nothing.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit cellClicked(index.row() + 1, index.column() + 1);
}

void SheetGridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The heading editor is a child of the view, not of the scrolled viewport, so it has to be
    // moved along with its row.
    if (m_headingEditor && m_editedRow > 0) {
        QHeaderView *header = verticalHeader();
        m_headingEditor->setGeometry(0,
                                     header->sectionViewportPosition(m_editedRow - 1) + header->y(),
                                     header->width(), header->sectionSize(m_editedRow - 1));
    }
}

void SheetGridView::editRowHeading(int row) {
    if (row < 1 || row > Sheet::MaxRows)
        return;
    // Only one heading editor is open at a time; the text of the earlier one is accepted, not
    // dropped.
    if (m_headingEditor)
        finishRowHeadingEdit(true);
    m_model.ensureRows(row);
    QHeaderView *header = verticalHeader();
    auto *editor = new HeadingEditor(this);
    editor->setObjectName(QStringLiteral("rowHeadingEditor"));
    editor->setText(QString::fromStdString(sheet().rowHeading(row)));
    editor->selectAll();
    editor->setGeometry(header->x(), header->y() + header->sectionViewportPosition(row - 1),
                        std::max(header->width(), 60), header->sectionSize(row - 1));
    editor->cancelled = [this] { finishRowHeadingEdit(false); };
    // editingFinished comes on Return and also when the focus is lost, so clicking elsewhere
    // accepts the text.
    connect(editor, &QLineEdit::editingFinished, this, [this] { finishRowHeadingEdit(true); });
    m_headingEditor = editor;
    m_editedRow = row;
    editor->show();
    editor->setFocus();
}

void SheetGridView::finishRowHeadingEdit(bool accept) {
    if (!m_headingEditor)
        return;
    QLineEdit *editor = m_headingEditor;
    const int row = m_editedRow;
    // Cleared before the editor is hidden, since hiding takes its focus and can emit
    // editingFinished again. On Escape that second call would accept the text just cancelled; with
    // the pointer null it returns at the top.
    m_headingEditor = nullptr;
    m_editedRow = 0;
    if (accept)
        m_model.setHeaderData(row - 1, Qt::Vertical, editor->text(), Qt::EditRole);
    editor->hide();
    // Deleted later because this can run from the editor's own signal or key handler.
    editor->deleteLater();
    setFocus();
}

} // namespace winnow::gui
