// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/Sheet.h"

#include "app/AsciiCase.h"
#include "worksheet/formula/FormulaLexer.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace winnow {

// A formula names any cell of the sheet, and no cell past it.
static_assert(formula::ReferenceRows == Sheet::MaxRows &&
              formula::ReferenceColumns == Sheet::MaxColumns);

namespace {

// Rows and columns count from 1 and the vectors that hold them from 0, hence the many "row - 1"
// and "column - 1". The test is against the sheet's limit and not against the rows stored so far,
// which may be fewer.
bool isValidRow(int row) {
    return row >= 1 && row <= Sheet::MaxRows;
}

bool isValidColumn(int column) {
    return column >= 1 && column <= Sheet::MaxColumns;
}

// True for what clippedToUsed returns when nothing used lies in a range: its last row or column is
// then one before its first.
bool isEmpty(const CellRange &range) {
    return range.lastRow < range.firstRow || range.lastColumn < range.firstColumn;
}

// The sort key of one cell: numbers, then texts, then empty cells in ascending order.
struct SortKey {
    // compareSortKeys spells out the order of the kinds itself, since it changes with the
    // direction. The enumerator values carry no order.
    enum Kind : unsigned char { Number, Text, Empty };
    Kind kind = Empty;
    double number = 0;
    std::string text; // lower case, for comparing without regard to case
};

SortKey makeSortKey(const std::string &text) {
    SortKey key;
    if (text.empty())
        return key;
    // Numbers are tried first, so "9" sorts before "10"; compared as texts they would stand the
    // other way round.
    if (const std::optional<double> number = parseCellNumber(text)) {
        key.kind = SortKey::Number;
        key.number = *number;
        return key;
    }
    key.kind = SortKey::Text;
    key.text = asciiLowerCase(text);
    return key;
}

// The sort key of a formula's value: error values sort as texts.
SortKey makeSortKey(const FormulaValue &value) {
    SortKey key;
    switch (value.kind) {
    case FormulaValue::Kind::Empty:
        break;
    case FormulaValue::Kind::Number:
        key.kind = SortKey::Number;
        key.number = value.number;
        break;
    case FormulaValue::Kind::Text:
    case FormulaValue::Kind::Error:
        // A formula whose result is an empty text counts as an empty cell and goes last with the
        // others.
        key.kind = value.text.empty() ? SortKey::Empty : SortKey::Text;
        key.text = asciiLowerCase(value.text);
        break;
    }
    return key;
}

// Negative when a sorts before b, positive when after, 0 when they are equal for the sort.
// Descending order puts texts before numbers; empty cells go last either way.
int compareSortKeys(const SortKey &a, const SortKey &b, bool descending) {
    if (a.kind != b.kind) {
        // Settled before the direction is looked at, which keeps empty cells last in descending
        // order too.
        if (a.kind == SortKey::Empty || b.kind == SortKey::Empty)
            return a.kind == SortKey::Empty ? 1 : -1;
        const bool aFirst = descending ? a.kind == SortKey::Text : a.kind == SortKey::Number;
        return aFirst ? -1 : 1;
    }
    int order = 0;
    if (a.kind == SortKey::Number)
        order = a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    else if (a.kind == SortKey::Text)
        order = a.text.compare(b.text);
    // string::compare may return any negative or positive int. It is brought to -1 or 1 so that
    // negating it below cannot overflow.
    if (order != 0)
        order = order < 0 ? -1 : 1;
    // Two keys of the same kind arrive here. Two empty ones compare as 0, so the next key decides
    // or the rows keep their order.
    return descending ? -order : order;
}

} // namespace

// The headings have one entry more than there are columns, because column 0 has a heading as well.
// The format table starts with one default CellFormat at index 0, which the columns refer to from
// the beginning, so an index of 0 is valid at any time.
Sheet::Sheet()
    : m_columnHeadings(MaxColumns + 1)
    , m_formats(1)
    , m_columnFormats(MaxColumns, 0)
    , m_columnWidths(MaxColumns, DefaultColumnWidth) {}

// Cells and their storage.

namespace {

// The cell at (row, column) of a sheet's rows, or null; const when the rows are.
template <typename Rows> auto *cellAt(Rows &rows, int row, int column) {
    using CellPointer = decltype(&rows.front().front());
    // Rows are stored just as far down as something needed them. A row past the end is an empty
    // row and not an error.
    if (row < 1 || row > static_cast<int>(rows.size()))
        return CellPointer{nullptr};
    auto &cells = rows[static_cast<std::size_t>(row - 1)];
    // Each row keeps its cells sorted by column with no column twice, and the binary searches here
    // and below depend on it. Code that adds cells or renumbers columns has to keep that order. A
    // column outside the sheet simply finds nothing.
    const auto found =
        std::lower_bound(cells.begin(), cells.end(), column,
                         [](const auto &cell, int wanted) { return cell.column < wanted; });
    if (found == cells.end() || found->column != column)
        return CellPointer{nullptr};
    return &*found;
}

} // namespace

const Sheet::Cell *Sheet::findCell(int row, int column) const {
    return cellAt(m_rows, row, column);
}

Sheet::Cell *Sheet::findCell(int row, int column) {
    return cellAt(m_rows, row, column);
}

// The row and column must be valid, because nothing is checked here. A new cell starts with the
// format it would inherit, so adding it does not change how the position looks. The pointer holds
// until a cell is next added to or removed from the row.
Sheet::Cell *Sheet::findOrAddCell(int row, int column) {
    if (static_cast<int>(m_rows.size()) < row)
        m_rows.resize(static_cast<std::size_t>(row));
    Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
    if (cells.empty() || cells.back().column < column) {
        // Filling a row from left to right, as loading and pasting do.
        cells.push_back(Cell{column, {}, inheritedFormatIndex(row, column)});
        return &cells.back();
    }
    auto found =
        std::lower_bound(cells.begin(), cells.end(), column,
                         [](const Cell &cell, int wanted) { return cell.column < wanted; });
    if (found != cells.end() && found->column == column)
        return &*found;
    // Inserting at the place the search found keeps the row sorted. Cells to its right move along,
    // so pointers to them are no longer good.
    found = cells.insert(found, Cell{column, {}, inheritedFormatIndex(row, column)});
    return &*found;
}

void Sheet::removeEmptyCell(int row, int column) {
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return;
    Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
    const auto found =
        std::lower_bound(cells.begin(), cells.end(), column,
                         [](const Cell &cell, int wanted) { return cell.column < wanted; });
    if (found == cells.end() || found->column != column)
        return;
    // A cell earns its storage by having a text or a format that differs from the inherited one.
    // Without either, its position reads the same with the cell gone. Pointers into the row are
    // stale after the erase.
    if (found->text.empty() && found->formatIndex == inheritedFormatIndex(row, column))
        cells.erase(found);
}

int Sheet::formatIndexOf(const CellFormat &format) {
    // Equal formats share one entry, and cells, rows and columns hold its index. New entries go at
    // the end, so indexes already handed out keep their meaning. The search is linear, which
    // callers over large ranges avoid by remembering results, as changeRangeFormat does.
    const auto found = std::find(m_formats.begin(), m_formats.end(), format);
    if (found != m_formats.end())
        return static_cast<int>(found - m_formats.begin());
    m_formats.push_back(format);
    return static_cast<int>(m_formats.size() - 1);
}

// A cell without its own format takes its row's format, else its column's.
int Sheet::inheritedFormatIndex(int row, int column) const {
    // -1 marks a row without a format of its own. If row 3 has format 4 and column 2 has format 7,
    // an unstored cell at (3, 2) takes 4.
    if (row >= 1 && row <= static_cast<int>(m_rowFormats.size()) &&
        m_rowFormats[static_cast<std::size_t>(row - 1)] >= 0)
        return m_rowFormats[static_cast<std::size_t>(row - 1)];
    if (isValidColumn(column))
        return m_columnFormats[static_cast<std::size_t>(column - 1)];
    return 0;
}

int Sheet::effectiveFormatIndex(int row, int column) const {
    // A stored cell holds its final index and does not look at its row or column again. Code that
    // changes a row or column format must therefore update the stored cells as well.
    if (const Cell *cell = findCell(row, column))
        return cell->formatIndex;
    return inheritedFormatIndex(row, column);
}

// Answers from the format alone: CellFormat starts out locked, so an untouched cell is locked. The
// lock takes effect while m_protection is set, which callers test themselves.
bool Sheet::isLocked(int row, int column) const {
    return m_formats[static_cast<std::size_t>(effectiveFormatIndex(row, column))].locked;
}

bool Sheet::anyLocked(const CellRange &range) const {
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (isLocked(row, column))
                return true;
        }
    }
    return false;
}

std::string Sheet::cellText(int row, int column) const {
    const Cell *cell = findCell(row, column);
    return cell ? cell->text : std::string();
}

// Makes room for a row about to be filled, without adding a cell. The list of rows may grow to
// reach the row, but texts and used extent stay as they were.
void Sheet::reserveCells(int row, int count) {
    if (!isValidRow(row) || count <= 0)
        return;
    if (static_cast<int>(m_rows.size()) < row)
        m_rows.resize(static_cast<std::size_t>(row));
    m_rows[static_cast<std::size_t>(row - 1)].reserve(
        static_cast<std::size_t>(std::min(count, MaxColumns)));
}

// The view points into the cell's own string. It goes stale when that text changes or when cells
// are added to or removed from the row; cellText gives a copy that does not.
std::string_view Sheet::cellTextView(int row, int column) const {
    const Cell *cell = findCell(row, column);
    return cell ? std::string_view(cell->text) : std::string_view();
}

// Returns false for a position outside the sheet and for a locked cell under protection. Emptying
// a cell that is not stored succeeds without a change, so neither the revision nor the observers
// hear of it.
bool Sheet::setCellText(int row, int column, std::string_view text) {
    if (!isValidRow(row) || !isValidColumn(column))
        return false;
    if (m_protection && isLocked(row, column))
        return false;
    if (text.empty()) {
        if (Cell *cell = findCell(row, column)) {
            cell->text.clear();
            // The text must already be empty here, or the cell would be kept. The cell may be gone
            // after this call, so the pointer is not used again. A cell with a format of its own
            // stays, with no text.
            removeEmptyCell(row, column);
            m_formulas.cellChanged(*this, row, column);
            touch(cellsChanged(row));
        }
        return true;
    }
    findOrAddCell(row, column)->text = text;
    // The formula engine is handed the sheet, so the new text has to be in place first. The
    // observers follow in touch, once the engine knows of the change.
    m_formulas.cellChanged(*this, row, column);
    touch(cellsChanged(row));
    return true;
}

std::string Sheet::displayText(int row, int column) const {
    // The formula view affects formula cells alone. Other cells still go through their number
    // format and the zero setting.
    if (m_show.formulas && isFormula(row, column))
        return cellText(row, column);
    return displayValue(row, column);
}

std::string Sheet::displayValue(int row, int column) const {
    if (!isValidRow(row) || !isValidColumn(column))
        return {};
    std::string text = cellText(row, column);
    if (text.empty())
        return text;
    if (FormulaEngine::isFormula(text)) {
        // Texts and error values are returned as they are: neither the zero setting nor a number
        // format applies to them.
        const FormulaValue value = m_formulas.value(*this, row, column);
        if (!value.isNumber())
            return value.text;
        // TRUE and FALSE show as they are, whatever the number format.
        if (value.logical)
            return value.toText();
        // From here on a formula's number is treated like a number typed into the cell.
        text = value.toText();
    }
    // Judged by value before formatting: "0", "0.00" and "-0" all show as blank, while 0.004 in a
    // Percent cell is not zero and still shows. A logical FALSE has already returned above.
    if (!m_show.zeroValues) {
        const std::optional<double> number = parseCellNumber(text);
        if (number && *number == 0)
            return {};
    }
    const CellFormat &format =
        m_formats[static_cast<std::size_t>(effectiveFormatIndex(row, column))];
    return formatCellText(text, format.number, format.customPattern);
}

// Formulas.

bool Sheet::isFormula(int row, int column) const {
    return FormulaEngine::isFormula(cellTextView(row, column));
}

// The value for calculation, free of number format and zero setting. A typed text becomes a number
// when parseCellNumber takes the whole of it, else it stays a text; a cell without text gives the
// default value.
FormulaValue Sheet::cellValue(int row, int column) const {
    const std::string_view text = cellTextView(row, column);
    if (FormulaEngine::isFormula(text))
        return m_formulas.value(*this, row, column);
    if (text.empty())
        return {};
    if (const std::optional<double> number = parseCellNumber(text))
        return FormulaValue::fromNumber(*number);
    return FormulaValue::fromText(std::string(text));
}

// Like cellText, but a formula gives its result in place of its text. Unlike displayText, no
// number format is applied.
std::string Sheet::valueText(int row, int column) const {
    if (!isFormula(row, column))
        return cellText(row, column);
    return m_formulas.value(*this, row, column).toText();
}

// The mode and the names are kept with the worksheet, and may change any formula's value.
void Sheet::setCalculationMode(CalculationMode mode) {
    // Setting the mode that is already in force must not count as a change, or the revision would
    // move and the observers would be told for nothing.
    if (mode == m_formulas.mode())
        return;
    m_formulas.setMode(mode);
    touch(SheetChange::ofPart(SheetChange::Cells));
}

void Sheet::recalculate() {
    // Without formulas there is nothing to work out. The change is reported as Values and not
    // Cells, because the stored texts stay the same.
    if (!m_formulas.inUse())
        return;
    m_formulas.recalculate(*this);
    touch(SheetChange::ofPart(SheetChange::Values));
}

bool Sheet::defineName(std::string_view name, std::string_view reference) {
    if (!m_formulas.defineName(name, reference))
        return false;
    touch(SheetChange::ofPart(SheetChange::Cells));
    return true;
}

bool Sheet::removeName(std::string_view name) {
    if (!m_formulas.removeName(name))
        return false;
    touch(SheetChange::ofPart(SheetChange::Cells));
    return true;
}

void Sheet::setDefinedNames(const std::vector<DefinedName> &names) {
    m_formulas.setNames(names);
    touch(SheetChange::ofPart(SheetChange::Cells));
}

void Sheet::setFormulaSettings(const FormulaSettings &settings) {
    // Both steps skip what already agrees, so applying the settings the sheet already has leaves
    // the revision as it was.
    if (settings.names != definedNames())
        setDefinedNames(settings.names);
    setCalculationMode(settings.mode);
}

std::string Sheet::movedText(const std::string &text, int fromRow, int fromColumn, int toRow,
                             int toColumn) const {
    // Plain texts and moves onto the same cell come back unchanged, so callers may pass any cell's
    // text without looking at it first.
    if (!FormulaEngine::isFormula(text) || (fromRow == toRow && fromColumn == toColumn))
        return text;
    return m_formulas.translate(text, fromRow, fromColumn, toRow, toColumn);
}

// Works out the text a formula would have after a shift and leaves the sheet as it is;
// shiftFormulas applies the same rule to the stored cells. No value means that the text is not a
// formula, that its cell gets no position from shiftedPosition, or that the engine returned none.
std::optional<std::string> Sheet::shiftedFormula(const std::string &text, int row, int column,
                                                 const CellShift &shift) const {
    if (!FormulaEngine::isFormula(text))
        return std::nullopt;
    const std::optional<FormulaCell> target =
        shiftedPosition({row, column}, shift, MaxRows, MaxColumns);
    if (!target)
        return std::nullopt;
    return m_formulas.shifted(text, row, column, target->row, target->column, shift);
}

// Has to run while the cells still stand in their old places: each old position is read from the
// row index and the cell's column, and the new one is worked out from it. insertCells and
// deleteCells therefore call it before they move anything.
void Sheet::shiftFormulas(const CellShift &shift) {
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const int row = static_cast<int>(index + 1);
        for (Cell &cell : m_rows[index]) {
            if (!FormulaEngine::isFormula(cell.text))
                continue;
            const std::optional<FormulaCell> target =
                shiftedPosition({row, cell.column}, shift, MaxRows, MaxColumns);
            if (!target)
                continue;
            // When the engine returns no text, the formula keeps the one it has.
            if (std::optional<std::string> text = m_formulas.shifted(
                    cell.text, row, cell.column, target->row, target->column, shift))
                cell.text = std::move(*text);
        }
    }
    m_formulas.shiftNames(shift);
    // The cells are about to change places without a cellChanged call for each, so the engine is
    // told once to drop what it holds.
    m_formulas.invalidate();
}

// Headings.

std::string Sheet::rowHeading(int row) const {
    // Headings are stored just as far as the last one that was set; rows past that have an empty
    // one.
    if (row < 1 || row > static_cast<int>(m_rowHeadings.size()))
        return {};
    return m_rowHeadings[static_cast<std::size_t>(row - 1)];
}

void Sheet::setRowHeading(int row, std::string_view text) {
    if (!isValidRow(row))
        return;
    if (row > static_cast<int>(m_rowHeadings.size())) {
        // An empty heading past the stored ones is what the row already has, so neither the
        // storage nor the revision changes.
        if (text.empty())
            return;
        m_rowHeadings.resize(static_cast<std::size_t>(row));
    }
    m_rowHeadings[static_cast<std::size_t>(row - 1)] = text;
    touch(SheetChange::ofRow(SheetChange::RowHeadings, row));
}

std::string Sheet::columnHeading(int column) const {
    // Column 0 is allowed here, unlike in the cells. Its heading is the first entry, so the index
    // is the column itself with no 1 taken off.
    if (column < 0 || column > MaxColumns)
        return {};
    return m_columnHeadings[static_cast<std::size_t>(column)];
}

void Sheet::setColumnHeading(int column, std::string_view text) {
    if (column < 0 || column > MaxColumns)
        return;
    m_columnHeadings[static_cast<std::size_t>(column)] = text;
    touch(SheetChange::ofPart(SheetChange::ColumnHeadings));
}

// Extent.

void Sheet::updateExtent() const {
    // The extent is counted at most once per revision. A change to the texts that does not go
    // through touch would leave the old figures standing.
    if (m_extentRevision == m_revision)
        return;
    m_lastUsedRow = 0;
    m_lastUsedColumn = 0;
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const Row &cells = m_rows[index];
        // From the right, the first cell with a text is the row's last used one, and cells that
        // hold just a format are passed over. Text in (2, 5) and (9, 3) gives last row 9 and last
        // column 5, two figures that need not meet in one used cell.
        for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
            if (!cell->text.empty()) {
                m_lastUsedRow = static_cast<int>(index + 1);
                m_lastUsedColumn = std::max(m_lastUsedColumn, cell->column);
                break;
            }
        }
    }
    m_extentRevision = m_revision;
}

int Sheet::lastUsedRow() const {
    updateExtent();
    return m_lastUsedRow;
}

int Sheet::lastUsedColumn() const {
    updateExtent();
    return m_lastUsedColumn;
}

// Ranges.

CellRange normalizedRange(CellRange range) {
    // A pair of -1 stands for all rows or all columns: rows -1 to -1 with columns 2 to 4 become
    // rows 1 to MaxRows of those columns. This must come before the clamping, which would turn
    // both into 1.
    if (range.firstRow == -1 && range.lastRow == -1) {
        range.firstRow = 1;
        range.lastRow = Sheet::MaxRows;
    }
    if (range.firstColumn == -1 && range.lastColumn == -1) {
        range.firstColumn = 1;
        range.lastColumn = Sheet::MaxColumns;
    }
    // A range may be given from either corner, so rows 9 to 4 become 4 to 9.
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstColumn > range.lastColumn)
        std::swap(range.firstColumn, range.lastColumn);
    // The result lies inside the sheet and holds at least one cell. A range wholly outside
    // collapses onto the nearest edge: rows 0 to 0 become row 1.
    range.firstRow = std::clamp(range.firstRow, 1, Sheet::MaxRows);
    range.lastRow = std::clamp(range.lastRow, 1, Sheet::MaxRows);
    range.firstColumn = std::clamp(range.firstColumn, 1, Sheet::MaxColumns);
    range.lastColumn = std::clamp(range.lastColumn, 1, Sheet::MaxColumns);
    return range;
}

// A range that runs to the sheet's last row or column ends at the used extent instead, so
// whole rows and columns cost what the sheet holds. The result may be empty.
CellRange Sheet::clippedToUsed(CellRange range) const {
    // With row 10 as the last used one, rows 1 to MaxRows become 1 to 10, and rows 20 to MaxRows
    // become 20 to 19, which isEmpty recognises. A range that ends earlier keeps its last row,
    // used or not.
    if (range.lastRow == MaxRows)
        range.lastRow = std::max(lastUsedRow(), range.firstRow - 1);
    if (range.lastColumn == MaxColumns)
        range.lastColumn = std::max(lastUsedColumn(), range.firstColumn - 1);
    return range;
}

std::string Sheet::rangeText(const CellRange &selected) const {
    const CellRange range = clippedToUsed(normalizedRange(selected));
    std::string text;
    if (isEmpty(range))
        return text;
    // Tabs stand between columns and line ends between rows, with none after the last row; putText
    // reads the same layout. An empty cell still gets its separators, so the cells after it keep
    // their columns.
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        if (row > range.firstRow)
            text += "\r\n";
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (column > range.firstColumn)
                text += '\t';
            if (const Cell *cell = findCell(row, column))
                text += cell->text;
        }
    }
    return text;
}

void Sheet::putText(CellPosition topLeft, std::string_view text) {
    // A start above or left of the sheet is moved to row 1 or column 1, and the text is not cut to
    // match.
    int row = std::max(topLeft.row, 1);
    std::size_t position = 0;
    while (row <= MaxRows) {
        const std::size_t lineEnd = text.find('\n', position);
        std::string_view line =
            text.substr(position, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                    : lineEnd - position);
        // The carriage return goes when a line feed follows it. At the very end of the text,
        // without a line feed, it stays part of the last field.
        if (lineEnd != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        int column = std::max(topLeft.column, 1);
        std::size_t fieldStart = 0;
        while (column <= MaxColumns) {
            const std::size_t tab = line.find('\t', fieldStart);
            // An empty field empties its cell: "a", two tabs and "b" clear the cell between the
            // two. An empty text is one empty field and clears the start cell. Locked cells keep
            // their text under protection while the fields after them still go to their own
            // columns. Fields past the last column are dropped.
            setCellText(row, column,
                        line.substr(fieldStart, tab == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : tab - fieldStart));
            if (tab == std::string_view::npos)
                break;
            fieldStart = tab + 1;
            ++column;
        }
        ++row;
        // A line end that closes the text starts no further row.
        if (lineEnd == std::string_view::npos || lineEnd + 1 >= text.size())
            break;
        position = lineEnd + 1;
    }
    touch();
}

void Sheet::clearRange(int firstRow, int firstColumn, int lastRow, int lastColumn, ClearKind kind) {
    const CellRange range = normalizedRange({firstRow, firstColumn, lastRow, lastColumn});
    const bool clearText = kind != ClearKind::Formats;
    const bool clearFormats = kind != ClearKind::Text;
    // The column and row formats are reset before the cells are visited, because
    // inheritedFormatIndex in the loop below must already answer with the new ones. Under
    // protection no format is cleared at all.
    if (clearFormats && !m_protection) {
        if (range.firstRow == 1 && range.lastRow == MaxRows) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                m_columnFormats[static_cast<std::size_t>(column - 1)] = 0;
        }
        if (range.firstColumn == 1 && range.lastColumn == MaxColumns) {
            // Rows past the end of m_rowFormats have no format of their own, so there is nothing
            // to reset.
            for (int row = range.firstRow;
                 row <= std::min(range.lastRow, static_cast<int>(m_rowFormats.size())); ++row)
                m_rowFormats[static_cast<std::size_t>(row - 1)] = -1;
        }
    }
    // Positions that are not stored have no text, so the rows in storage are all that need a
    // visit, even for whole columns.
    const int lastStoredRow = std::min(range.lastRow, static_cast<int>(m_rows.size()));
    std::vector<int> clearedColumns;
    for (int row = range.firstRow; row <= lastStoredRow; ++row) {
        Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
        clearedColumns.clear();
        for (Cell &cell : cells) {
            if (cell.column < range.firstColumn || cell.column > range.lastColumn)
                continue;
            // A stored cell carries its final format, so its own index tells whether it is locked.
            // Locked cells are passed over one by one, and the rest of the range is still cleared.
            if (m_protection && m_formats[static_cast<std::size_t>(cell.formatIndex)].locked)
                continue;
            if (clearText && !cell.text.empty()) {
                cell.text.clear();
                // Noted now and reported after the erase, so that the engine is not handed the
                // sheet while the loop is still going over this row's cells.
                clearedColumns.push_back(cell.column);
            }
            if (clearFormats && !m_protection)
                cell.formatIndex = inheritedFormatIndex(row, cell.column);
        }
        // Drops the cells left with neither a text nor a format that differs from the inherited
        // one. Cells outside the range pass the same test, which costs them nothing visible.
        std::erase_if(cells, [&](const Cell &cell) {
            return cell.text.empty() && cell.formatIndex == inheritedFormatIndex(row, cell.column);
        });
        for (const int column : clearedColumns)
            m_formulas.cellChanged(*this, row, column);
    }
    touch();
}

// Sorting.

void Sheet::sortRange(int firstRow, int firstColumn, int lastRow, int lastColumn, int key1,
                      int key2, int key3) {
    CellRange range = normalizedRange({firstRow, firstColumn, lastRow, lastColumn});
    // Rows below the used extent are empty, sort last and keep their order: leave them out.
    range.lastRow = std::min(range.lastRow, lastUsedRow());
    // A single row, or a range that starts below the used rows, has nothing to sort.
    if (range.lastRow <= range.firstRow)
        return;

    std::vector<std::pair<int, bool>> keys; // column, descending
    // A negative key sorts its column in descending order and 0 means no key: keys 3, -5 and 0
    // sort by column 3 ascending, then by column 5 descending. Columns outside the sheet are
    // skipped. A key column need not lie in the range, because keys are read from the sheet while
    // just the range's cells move.
    for (const int key : {key1, key2, key3}) {
        const int column = key < 0 ? -key : key;
        if (key != 0 && isValidColumn(column))
            keys.emplace_back(column, key < 0);
    }
    if (keys.empty())
        return;
    // Any cell of the range may have to move, so a single locked one stops the whole sort and
    // nothing changes.
    if (m_protection && anyLocked(range))
        return;

    const std::size_t rowCount =
        static_cast<std::size_t>(range.lastRow) - static_cast<std::size_t>(range.firstRow) + 1;
    const std::size_t keyCount = keys.size();
    // One flat table, with key k of row offset i at i * keyCount + k. Entries start out as Empty,
    // so cells that are not stored need no entry. Formula values are read here, before any row
    // moves, and each just once instead of at every comparison.
    std::vector<SortKey> sortKeys(rowCount * keyCount);
    for (std::size_t index = 0; index < rowCount; ++index) {
        const int row = range.firstRow + static_cast<int>(index);
        for (std::size_t key = 0; key < keyCount; ++key) {
            if (const Cell *cell = findCell(row, keys[key].first))
                sortKeys[index * keyCount + key] =
                    FormulaEngine::isFormula(cell->text)
                        ? makeSortKey(m_formulas.value(*this, row, keys[key].first))
                        : makeSortKey(cell->text);
        }
    }

    // order[i] becomes the old offset of the row that ends up at offset i: the values 30, 10, 20
    // give 1, 2, 0.
    std::vector<std::size_t> order(rowCount);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A later key counts just when the earlier ones are equal. Rows equal in all keys keep their
    // order, because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t key = 0; key < keyCount; ++key) {
            const int comparison = compareSortKeys(sortKeys[a * keyCount + key],
                                                   sortKeys[b * keyCount + key], keys[key].second);
            if (comparison != 0)
                return comparison < 0;
        }
        return false;
    });
    // Rows already in order leave the sheet untouched, with no new revision and no notification.
    bool unchanged = true;
    for (std::size_t index = 0; index < rowCount && unchanged; ++index)
        unchanged = order[index] == index;
    if (unchanged)
        return;

    // The range ends at the last used row at the latest, which is a stored row, so the iterators
    // below stay inside m_rows. The first and last cell of a row are enough for the test, since
    // cells are sorted by column.
    const std::size_t first = static_cast<std::size_t>(range.firstRow - 1);
    const bool wholeRows = std::all_of(
        m_rows.begin() + static_cast<std::ptrdiff_t>(first),
        m_rows.begin() + static_cast<std::ptrdiff_t>(first + rowCount), [&](const Row &cells) {
            return cells.empty() || (cells.front().column >= range.firstColumn &&
                                     cells.back().column <= range.lastColumn);
        });
    if (wholeRows) {
        // Every cell of these rows lies in the range: move the rows themselves.
        std::vector<Row> sorted(rowCount);
        // The rows are gathered in a separate vector, because a row's new place still holds
        // another row that has yet to move. Offsets count from 0, hence the + 1 for the row
        // numbers moveFormulas takes. Row headings, heights and row formats stay where they are.
        for (std::size_t index = 0; index < rowCount; ++index) {
            sorted[index] = std::move(m_rows[first + order[index]]);
            moveFormulas(sorted[index], static_cast<int>(first + order[index] + 1),
                         static_cast<int>(first + index + 1));
        }
        std::move(sorted.begin(), sorted.end(),
                  m_rows.begin() + static_cast<std::ptrdiff_t>(first));
        // Told after the rows are in place, and with the full width, because cells of every column
        // moved along.
        m_formulas.rowsPermuted(range.firstRow, range.lastRow, 1, MaxColumns,
                                std::vector<int>(order.begin(), order.end()));
        touch();
        return;
    }

    // Take the range's cells out of every row, then put each row's cells back at its new place.
    std::vector<Row> moved(rowCount);
    // All blocks are taken out before the first one goes back. Otherwise a row could receive its
    // new cells while its old ones were still there, and columns would appear twice.
    for (std::size_t index = 0; index < rowCount; ++index) {
        Row &cells = m_rows[static_cast<std::size_t>(range.firstRow - 1) + index];
        const auto begin =
            std::lower_bound(cells.begin(), cells.end(), range.firstColumn,
                             [](const Cell &cell, int wanted) { return cell.column < wanted; });
        const auto end =
            std::upper_bound(begin, cells.end(), range.lastColumn,
                             [](int wanted, const Cell &cell) { return wanted < cell.column; });
        moved[index].assign(std::make_move_iterator(begin), std::make_move_iterator(end));
        cells.erase(begin, end);
    }
    for (std::size_t index = 0; index < rowCount; ++index) {
        Row &cells = m_rows[static_cast<std::size_t>(range.firstRow - 1) + index];
        // order names each old row once, so its block can be moved from without being needed
        // again.
        Row &incoming = moved[order[index]];
        moveFormulas(incoming, range.firstRow + static_cast<int>(order[index]),
                     range.firstRow + static_cast<int>(index));
        // The row holds no cells in the range's columns now, so this is the gap the block came
        // from or would fit in, and inserting it whole keeps the row sorted.
        const auto at =
            std::lower_bound(cells.begin(), cells.end(), range.firstColumn,
                             [](const Cell &cell, int wanted) { return cell.column < wanted; });
        cells.insert(at, std::make_move_iterator(incoming.begin()),
                     std::make_move_iterator(incoming.end()));
    }
    m_formulas.rowsPermuted(range.firstRow, range.lastRow, range.firstColumn, range.lastColumn,
                            std::vector<int>(order.begin(), order.end()));
    touch();
}

// Sorting changes rows alone, so each formula is translated from its old row to its new one in the
// same column.
void Sheet::moveFormulas(Row &cells, int fromRow, int toRow) {
    if (fromRow == toRow)
        return;
    for (Cell &cell : cells)
        cell.text = movedText(cell.text, fromRow, cell.column, toRow, cell.column);
}

void Sheet::copyAllFrom(const Sheet &other) {
    // Copying a sheet onto itself would otherwise count as a change and move the revision.
    if (&other == this)
        return;
    const std::string title = m_title;
    // The larger of the two revisions, raised by one in touch, lies above both. Whoever remembers
    // a revision of this sheet, even a higher one than the other sheet's, sees that it changed.
    const std::uint64_t revision = std::max(m_revision, other.m_revision);
    *this = other;
    m_title = title;
    m_revision = revision;
    // A value the revision counter does not reach in practice, so the next question about the
    // extent counts it again from the copied cells.
    m_extentRevision = ~std::uint64_t{0};
    touch();
}

// Inserting and deleting cells.

void Sheet::shiftCellsRight(const CellRange &range) {
    // The shift is as wide as the range: inserting at columns 2 to 3 moves the cell in column 2 to
    // 4 and the one in column 7 to 9.
    const int count = range.lastColumn - range.firstColumn + 1;
    const int lastStoredRow = std::min(range.lastRow, static_cast<int>(m_rows.size()));
    for (int row = range.firstRow; row <= lastStoredRow; ++row) {
        Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
        // All cells from the first column on move by the same amount, so the row stays sorted.
        // Those pushed past the sheet's last column are dropped.
        for (Cell &cell : cells) {
            if (cell.column >= range.firstColumn)
                cell.column += count;
        }
        std::erase_if(cells, [](const Cell &cell) { return cell.column > MaxColumns; });
    }
    // Headings, widths and column formats belong to whole columns, so they move along just when
    // every row shifts.
    if (range.firstRow == 1 && range.lastRow == MaxRows) {
        const auto shift = [&](auto &values, std::size_t offset, auto fresh) {
            const auto first = values.begin() + static_cast<std::ptrdiff_t>(offset);
            std::shift_right(first, values.end(), count);
            // Near the right edge fewer entries than count may remain. shift_right then moves
            // nothing, and the limit keeps the fill inside the vector while it resets all that is
            // left.
            std::fill(first, first + std::min<std::ptrdiff_t>(count, values.end() - first), fresh);
        };
        // The headings start with column 0, so the column number is the index. Widths and formats
        // start with column 1, hence first - 1.
        const std::size_t first = static_cast<std::size_t>(range.firstColumn);
        shift(m_columnHeadings, first, std::string());
        shift(m_columnWidths, first - 1, DefaultColumnWidth);
        shift(m_columnFormats, first - 1, 0);
    }
}

void Sheet::shiftCellsLeft(const CellRange &range) {
    const int count = range.lastColumn - range.firstColumn + 1;
    const int lastStoredRow = std::min(range.lastRow, static_cast<int>(m_rows.size()));
    for (int row = range.firstRow; row <= lastStoredRow; ++row) {
        Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
        // The range's cells go before the others are renumbered. In the other order, cells
        // arriving from the right would fall into the range and be erased too.
        std::erase_if(cells, [&](const Cell &cell) {
            return cell.column >= range.firstColumn && cell.column <= range.lastColumn;
        });
        for (Cell &cell : cells) {
            if (cell.column > range.lastColumn)
                cell.column -= count;
        }
    }
    if (range.firstRow == 1 && range.lastRow == MaxRows) {
        const auto shift = [&](auto &values, std::size_t offset, auto fresh) {
            const auto first = values.begin() + static_cast<std::ptrdiff_t>(offset);
            // shift_left returns the end of what it moved. The entries behind it are the columns
            // that became free at the right edge, and they get default values, so the vector keeps
            // its length.
            const auto end = std::shift_left(first, values.end(), count);
            std::fill(end, values.end(), fresh);
        };
        const std::size_t first = static_cast<std::size_t>(range.firstColumn);
        shift(m_columnHeadings, first, std::string());
        shift(m_columnWidths, first - 1, DefaultColumnWidth);
        shift(m_columnFormats, first - 1, 0);
    }
}

// Entry 0 of the result belongs to row index from, entry 1 to the next row. from must not exceed
// the number of stored rows; both callers return before this when it would.
std::vector<Sheet::Row> Sheet::takeColumnBlocks(const CellRange &range, std::size_t from) {
    const std::size_t stored = m_rows.size();
    std::vector<Row> blocks(stored - from);
    for (std::size_t index = from; index < stored; ++index) {
        Row &cells = m_rows[index];
        auto inBlock = [&](const Cell &cell) {
            return cell.column >= range.firstColumn && cell.column <= range.lastColumn;
        };
        std::copy_if(cells.begin(), cells.end(), std::back_inserter(blocks[index - from]), inBlock);
        std::erase_if(cells, inBlock);
    }
    return blocks;
}

// The receiving row must hold no cells in the block's columns. The block then fits in at a single
// place and the row stays sorted.
void Sheet::putColumnBlock(Row &cells, Row &block, int firstColumn) {
    const auto at =
        std::lower_bound(cells.begin(), cells.end(), firstColumn,
                         [](const Cell &cell, int wanted) { return cell.column < wanted; });
    cells.insert(at, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
}

void Sheet::shiftCellsDown(const CellRange &range) {
    const int count = range.lastRow - range.firstRow + 1;
    const std::size_t from = static_cast<std::size_t>(range.firstRow - 1);
    if (range.firstColumn == 1 && range.lastColumn == MaxColumns) {
        // Whole rows: insert empty rows, with their headings, heights and formats.
        const auto insertRows = [&](auto &values, auto fresh) {
            // Everything past the end has the default already, so inserting defaults there would
            // change nothing.
            if (values.size() <= from)
                return;
            values.insert(values.begin() + static_cast<std::ptrdiff_t>(from),
                          static_cast<std::size_t>(count), fresh);
            // Rows pushed below the sheet's last row are lost, as columns are at the right edge.
            if (values.size() > static_cast<std::size_t>(MaxRows))
                values.resize(static_cast<std::size_t>(MaxRows));
        };
        // Cells, headings, heights and formats live in four vectors of different lengths. All four
        // shift by the same count, or a heading would end up beside another row's cells.
        insertRows(m_rows, Row());
        insertRows(m_rowHeadings, std::string());
        insertRows(m_rowHeights, DefaultRowHeight);
        insertRows(m_rowFormats, -1);
        return;
    }
    if (m_rows.size() <= from)
        return;
    const std::size_t stored = m_rows.size();
    std::vector<Row> blocks = takeColumnBlocks(range, from);
    // The rows grow only as far as the last moved block that holds cells, so a shift of
    // whole columns costs the rows used rather than the sheet's limit.
    std::size_t lastHeld = from;
    for (std::size_t index = from; index < stored; ++index) {
        if (!blocks[index - from].empty())
            lastHeld = index + 1;
    }
    // Inserting 2 rows at row 5 with the last moved block in row 10 needs 12 stored rows. The
    // number never falls below what was stored, because cells in other columns stay where they
    // are.
    m_rows.resize(std::max(stored, std::min(lastHeld + static_cast<std::size_t>(count),
                                            static_cast<std::size_t>(MaxRows))));
    for (std::size_t index = from; index < stored; ++index) {
        const std::size_t target = index + static_cast<std::size_t>(count);
        // Targets rise with the index, so the first one past the stored rows ends the loop. The
        // blocks from there on are empty or would lie below the sheet's last row.
        if (target >= m_rows.size())
            break;
        putColumnBlock(m_rows[target], blocks[index - from], range.firstColumn);
    }
}

void Sheet::shiftCellsUp(const CellRange &range) {
    const int count = range.lastRow - range.firstRow + 1;
    const std::size_t from = static_cast<std::size_t>(range.firstRow - 1);
    if (range.firstColumn == 1 && range.lastColumn == MaxColumns) {
        const auto eraseRows = [&](auto &values) {
            if (values.size() <= from)
                return;
            // A deletion may reach past the stored entries, so it ends at the last of them.
            const auto first = values.begin() + static_cast<std::ptrdiff_t>(from);
            values.erase(first, first + std::min<std::ptrdiff_t>(count, values.end() - first));
        };
        eraseRows(m_rows);
        eraseRows(m_rowHeadings);
        eraseRows(m_rowHeights);
        eraseRows(m_rowFormats);
        return;
    }
    if (m_rows.size() <= from)
        return;
    const std::size_t stored = m_rows.size();
    std::vector<Row> blocks = takeColumnBlocks(range, from);
    // The first count blocks are the deleted cells and are simply not put back. Deleting rows 5 to
    // 6 gives from 4 and count 2, so row 7 at index 6 goes to index 4. All blocks are out of their
    // rows by now, so no target holds cells in these columns.
    for (std::size_t index = from + static_cast<std::size_t>(count); index < stored; ++index) {
        putColumnBlock(m_rows[index - static_cast<std::size_t>(count)], blocks[index - from],
                       range.firstColumn);
    }
}

// Describes a shift for the formula engine: first and count lie along the direction of the shift,
// the span across it. Inserting at rows 5 to 6 of columns 1 to 3 gives rows = true, first 5, count
// 2 and span 1 to 3; deleting the same range gives count -2.
CellShift Sheet::shiftOf(const CellRange &range, ShiftDirection direction, bool insert) {
    CellShift shift;
    shift.rows = direction == ShiftDirection::Vertical;
    shift.first = shift.rows ? range.firstRow : range.firstColumn;
    const int count =
        shift.rows ? range.lastRow - range.firstRow + 1 : range.lastColumn - range.firstColumn + 1;
    shift.count = insert ? count : -count;
    shift.spanFirst = shift.rows ? range.firstColumn : range.firstRow;
    shift.spanLast = shift.rows ? range.lastColumn : range.lastRow;
    return shift;
}

void Sheet::insertCells(const CellRange &selected, ShiftDirection shift) {
    // Protection stops the whole operation, whether or not the cells concerned are locked.
    if (m_protection)
        return;
    const CellRange range = normalizedRange(selected);
    // Formulas are rewritten first, because shiftFormulas needs every cell at its old position.
    shiftFormulas(shiftOf(range, shift, true));
    if (shift == ShiftDirection::Horizontal)
        shiftCellsRight(range);
    else
        shiftCellsDown(range);
    touch();
}

void Sheet::deleteCells(const CellRange &selected, ShiftDirection shift) {
    if (m_protection)
        return;
    const CellRange range = normalizedRange(selected);
    // The same order as in insertCells: the texts are adjusted while the cells still stand where
    // they were.
    shiftFormulas(shiftOf(range, shift, false));
    if (shift == ShiftDirection::Horizontal)
        shiftCellsLeft(range);
    else
        shiftCellsUp(range);
    touch();
}

// Filling and the clipboard.

void Sheet::fillCell(int row, int column, const std::string &text, int formatIndex) {
    if (m_protection && isLocked(row, column))
        return;
    // Both text and format are replaced, even by an empty text, so filling from an empty cell
    // empties the target. removeEmptyCell then drops a cell that ended up with nothing of its own.
    // No notification is sent here; the fill methods call touch once at the end.
    Cell *target = findOrAddCell(row, column);
    target->text = text;
    target->formatIndex = formatIndex;
    removeEmptyCell(row, column);
    m_formulas.cellChanged(*this, row, column);
}

void Sheet::fillDown(const CellRange &selected) {
    // Whole columns are filled down to the last used row and not to the sheet's limit. A range
    // that ends earlier is filled to its own end, used or not.
    const CellRange range = clippedToUsed(normalizedRange(selected));
    if (range.lastRow <= range.firstRow || range.lastColumn < range.firstColumn)
        return;
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
        const Cell *source = findCell(range.firstRow, column);
        // Copied and not referred to, because fillCell adds and removes cells and the source
        // pointer might not survive that.
        const std::string text = source ? source->text : std::string();
        const int formatIndex = effectiveFormatIndex(range.firstRow, column);
        for (int row = range.firstRow + 1; row <= range.lastRow; ++row) {
            // Each target is translated from the source row directly, and not from the target
            // above it, so a locked cell that is passed over does not disturb those below.
            fillCell(row, column, movedText(text, range.firstRow, column, row, column),
                     formatIndex);
        }
    }
    touch();
}

void Sheet::fillRight(const CellRange &selected) {
    const CellRange range = clippedToUsed(normalizedRange(selected));
    if (range.lastColumn <= range.firstColumn || range.lastRow < range.firstRow)
        return;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        const Cell *source = findCell(row, range.firstColumn);
        // The copy matters here, because the new cells go into the source's own row and may move
        // its storage.
        const std::string text = source ? source->text : std::string();
        const int formatIndex = effectiveFormatIndex(row, range.firstColumn);
        for (int column = range.firstColumn + 1; column <= range.lastColumn; ++column) {
            fillCell(row, column, movedText(text, row, range.firstColumn, row, column),
                     formatIndex);
        }
    }
    touch();
}

std::string Sheet::cutRange(const CellRange &selected) {
    // The text is read before the range is cleared, since clearing would leave nothing to return.
    std::string text = rangeText(selected);
    const CellRange range = normalizedRange(selected);
    clearRange(range.firstRow, range.firstColumn, range.lastRow, range.lastColumn);
    return text;
}

// Sizes.

int Sheet::columnWidth(int column) const {
    if (!isValidColumn(column))
        return DefaultColumnWidth;
    return m_columnWidths[static_cast<std::size_t>(column - 1)];
}

void Sheet::setColumnWidth(int firstColumn, int lastColumn, int width) {
    // Rows are of no interest, so 1 to 1 fills their place. The columns get the usual treatment:
    // -1 to -1 means all of them, and a reversed pair is swapped. A negative width is stored as 0.
    const CellRange range = normalizedRange({1, firstColumn, 1, lastColumn});
    for (int column = range.firstColumn; column <= range.lastColumn; ++column)
        m_columnWidths[static_cast<std::size_t>(column - 1)] = std::max(width, 0);
    touch(SheetChange::ofPart(SheetChange::Layout));
}

int Sheet::rowHeight(int row) const {
    if (row < 1 || row > static_cast<int>(m_rowHeights.size()))
        return DefaultRowHeight;
    return m_rowHeights[static_cast<std::size_t>(row - 1)];
}

void Sheet::setRowHeight(int firstRow, int lastRow, int height) {
    const CellRange range = normalizedRange({firstRow, 1, lastRow, 1});
    // Rows between the old end and the first one set get the default height, which is what they
    // read as before.
    if (static_cast<int>(m_rowHeights.size()) < range.lastRow)
        m_rowHeights.resize(static_cast<std::size_t>(range.lastRow), DefaultRowHeight);
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        m_rowHeights[static_cast<std::size_t>(row - 1)] = std::max(height, 0);
    touch(SheetChange::ofPart(SheetChange::Layout));
}

// Formats.

CellFormat Sheet::cellFormat(int row, int column) const {
    if (!isValidRow(row) || !isValidColumn(column))
        return CellFormat();
    return m_formats[static_cast<std::size_t>(effectiveFormatIndex(row, column))];
}

void Sheet::setCellFormat(int row, int column, const CellFormat &format) {
    if (!isValidRow(row) || !isValidColumn(column))
        return;
    const int index = formatIndexOf(format);
    // removeEmptyCell follows for the case that the new format equals the inherited one: an empty
    // cell then needs no storage.
    findOrAddCell(row, column)->formatIndex = index;
    removeEmptyCell(row, column);
    touch(SheetChange::ofPart(SheetChange::Layout));
}

// Applies a change to the format of every cell of a range. Whole columns and whole rows keep
// their format once, for the column or row, instead of in each of their cells.
template <typename Change> void Sheet::changeRangeFormat(const CellRange &selected, Change change) {
    const CellRange range = normalizedRange(selected);
    // Remembers the result for each format index, so that a format shared by thousands of cells is
    // changed and looked up in the table once. -1 means not worked out yet. Formats added during
    // the run have indexes past the end of this list and are worked out each time.
    std::vector<int> changedIndex(m_formats.size(), -1);
    const auto changed = [&](int index) {
        const std::size_t old = static_cast<std::size_t>(index);
        if (old < changedIndex.size() && changedIndex[old] >= 0)
            return changedIndex[old];
        // Works on a copy. Changing the entry in place would change every cell that shares it,
        // inside the range or not, and formatIndexOf may move the table when it grows.
        CellFormat format = m_formats[old];
        change(format);
        const int result = formatIndexOf(format);
        if (old < changedIndex.size())
            changedIndex[old] = result;
        return result;
    };
    const auto changeStoredCells = [&](int row) {
        if (row > static_cast<int>(m_rows.size()))
            return;
        for (Cell &cell : m_rows[static_cast<std::size_t>(row - 1)]) {
            if (cell.column >= range.firstColumn && cell.column <= range.lastColumn)
                cell.formatIndex = changed(cell.formatIndex);
        }
    };
    const bool wholeColumns = range.firstRow == 1 && range.lastRow == MaxRows;
    const bool wholeRows = range.firstColumn == 1 && range.lastColumn == MaxColumns;

    if (wholeColumns) {
        // Stored cells come before the loop over the row formats. That loop adds cells that
        // already carry the change, and visiting them afterwards would apply it twice.
        for (int row = 1; row <= static_cast<int>(m_rows.size()); ++row)
            changeStoredCells(row);
        for (int row = 1; row <= static_cast<int>(m_rowFormats.size()); ++row) {
            int &rowFormat = m_rowFormats[static_cast<std::size_t>(row - 1)];
            if (rowFormat < 0)
                continue;
            // When the range is the whole sheet, all cells of the row are included, so the row's
            // own format can take the change and no cells have to be added.
            if (wholeRows) {
                rowFormat = changed(rowFormat);
                continue;
            }
            // A row's own format wins over a column's, so its cells take the change themselves.
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                if (!findCell(row, column))
                    findOrAddCell(row, column)->formatIndex = changed(rowFormat);
            }
        }
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            int &columnFormat = m_columnFormats[static_cast<std::size_t>(column - 1)];
            columnFormat = changed(columnFormat);
        }
    } else if (wholeRows) {
        if (static_cast<int>(m_rowFormats.size()) < range.lastRow)
            m_rowFormats.resize(static_cast<std::size_t>(range.lastRow), -1);
        // A row format hides the formats of the columns, so the columns that differ from the
        // default must be known before a row gets one. For the others, the row's new format made
        // from index 0 is already right.
        std::vector<int> formattedColumns;
        for (int column = 1; column <= MaxColumns; ++column) {
            if (m_columnFormats[static_cast<std::size_t>(column - 1)] != 0)
                formattedColumns.push_back(column);
        }
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            changeStoredCells(row);
            int &rowFormat = m_rowFormats[static_cast<std::size_t>(row - 1)];
            if (rowFormat < 0) {
                // Cells that took their column's format keep it, with the change.
                for (const int column : formattedColumns) {
                    if (!findCell(row, column)) {
                        const int columnFormat =
                            m_columnFormats[static_cast<std::size_t>(column - 1)];
                        findOrAddCell(row, column)->formatIndex = changed(columnFormat);
                    }
                }
                rowFormat = changed(0);
            } else {
                // The row had a format of its own, which already hid the column formats, so
                // changing it covers the cells that are not stored.
                rowFormat = changed(rowFormat);
            }
        }
    } else {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                // A cell is added for each position, as neither a row nor a column format can
                // describe part of a row. removeEmptyCell takes it away again when the changed
                // format equals the inherited one, so a change without effect leaves no cells
                // behind.
                Cell *cell = findOrAddCell(row, column);
                cell->formatIndex = changed(cell->formatIndex);
                removeEmptyCell(row, column);
            }
        }
    }
    touch(SheetChange::ofPart(SheetChange::Layout));
}

void Sheet::setRangeNumberFormat(const CellRange &range, NumberFormat format,
                                 std::string_view custom) {
    // The pattern is kept for Custom alone. Otherwise two cells with the same plain format but
    // leftover patterns would compare as different and take two entries in the format table.
    const std::string pattern =
        format == NumberFormat::Custom ? std::string(custom) : std::string();
    changeRangeFormat(range, [&](CellFormat &cellFormat) {
        cellFormat.number = format;
        cellFormat.customPattern = pattern;
    });
}

// The change replaces one part of each format and keeps the rest, so cells with different
// alignments or borders keep them. The setters below work the same way.
void Sheet::setRangeFont(const CellRange &range, const CellFont &font) {
    changeRangeFormat(range, [&](CellFormat &format) { format.font = font; });
}

void Sheet::setRangeAlignment(const CellRange &range, HorizontalAlignment alignment) {
    changeRangeFormat(range, [&](CellFormat &format) { format.alignment = alignment; });
}

void Sheet::setRangeBorder(const CellRange &range, const CellBorder &border) {
    changeRangeFormat(range, [&](CellFormat &format) { format.border = border; });
}

void Sheet::setRangePattern(const CellRange &range, const CellPattern &pattern) {
    changeRangeFormat(range, [&](CellFormat &format) { format.pattern = pattern; });
}

void Sheet::setRangeLocked(const CellRange &range, bool locked) {
    changeRangeFormat(range, [&](CellFormat &format) { format.locked = locked; });
}

// Change notifications.

void Sheet::touch(const SheetChange &change) {
    // The revision moves at once, even inside a batch, so that what depends on it, such as the
    // used extent, is right while the notification waits. The change itself is merged with those
    // already waiting.
    ++m_revision;
    m_observers.pending.merge(change);
    if (m_observers.batchDepth == 0)
        deliverChanges();
}

void Sheet::addObserver(SheetObserver *observer) {
    // A null pointer is ignored, and an observer added twice is listed once, so it is told once
    // and one removal is enough.
    if (observer && std::find(m_observers.list.begin(), m_observers.list.end(), observer) ==
                        m_observers.list.end())
        m_observers.list.push_back(observer);
}

void Sheet::removeObserver(SheetObserver *observer) {
    std::erase(m_observers.list, observer);
}

void Sheet::deliverChanges() {
    if (m_observers.pending.empty())
        return;
    // A sheet nobody watches (one being loaded or computed) has nobody to tell.
    if (m_observers.list.empty()) {
        // Dropped and not kept, or an observer added later would be told of changes from before
        // its time.
        m_observers.pending = SheetChange();
        return;
    }
    // The waiting change is copied and reset before anyone is told. An observer that changes the
    // sheet in its turn starts a fresh one, which is delivered on its own and not mixed up with
    // this one.
    const SheetChange change = m_observers.pending;
    m_observers.pending = SheetChange();
    tellObservers([&change](SheetObserver &observer) { observer.sheetChanged(change); });
}

void Sheet::tellObservers(const std::function<void(SheetObserver &)> &tell) {
    // An observer may remove itself (or another) while it is told.
    const std::vector<SheetObserver *> observers = m_observers.list;
    // The loop runs over a copy, so changes to the list do not disturb it. The second look at the
    // list leaves out observers removed since the copy was made, which may no longer exist.
    for (SheetObserver *observer : observers) {
        if (std::find(m_observers.list.begin(), m_observers.list.end(), observer) !=
            m_observers.list.end())
            tell(*observer);
    }
}

Sheet::ChangeBatch::ChangeBatch(Sheet &sheet)
    : m_sheet(sheet) {
    // Batches may be nested: the depth counts them, and the end of the outermost one delivers. The
    // batch refers to the sheet, so the sheet must outlive it.
    ++m_sheet.m_observers.batchDepth;
}

Sheet::ChangeBatch::~ChangeBatch() {
    if (--m_sheet.m_observers.batchDepth != 0)
        return;
    // The depth is 0 by now, so the merged change goes out, followed by batchEnded. The second
    // call comes even when nothing changed, and changes an observer makes meanwhile are delivered
    // at once.
    m_sheet.deliverChanges();
    m_sheet.tellObservers([](SheetObserver &observer) { observer.batchEnded(); });
}

// Row and column state, for the undo history.

std::size_t Sheet::rowStateExtent() const {
    // The four vectors grow independently: a row may have a height but no cells. The longest one
    // decides how many rows hold any state.
    return std::max(
        {m_rows.size(), m_rowHeadings.size(), m_rowFormats.size(), m_rowHeights.size()});
}

// The index counts from 0, unlike the row numbers elsewhere. Parts that are not stored keep the
// values a new RowState has.
Sheet::RowState Sheet::rowState(std::size_t index) const {
    RowState state;
    if (index < m_rows.size())
        state.cells = m_rows[index];
    if (index < m_rowHeadings.size())
        state.heading = m_rowHeadings[index];
    if (index < m_rowFormats.size())
        state.format = m_rowFormats[index];
    if (index < m_rowHeights.size())
        state.height = m_rowHeights[index];
    return state;
}

namespace {

// The element of a row-indexed vector, or the value every row past its end has.
template <typename Value>
const Value &elementOr(const std::vector<Value> &values, std::size_t index, const Value &fallback) {
    return index < values.size() ? values[index] : fallback;
}

} // namespace

bool Sheet::sameRowState(std::size_t index, const Sheet &other, std::size_t otherIndex) const {
    static const Row NoCells;
    static const std::string NoHeading;
    static const int NoFormat = -1;
    static const int DefaultHeight = DefaultRowHeight;
    // Rows past the end of a vector compare by its default, so a sheet that stores a default and
    // one that stores nothing count as the same. The formats, of rows and cells alike, are
    // compared by index, which means the same look where both sheets number their formats alike.
    // The plain numbers come first and the cells last.
    return elementOr(m_rowFormats, index, NoFormat) ==
               elementOr(other.m_rowFormats, otherIndex, NoFormat) &&
           elementOr(m_rowHeights, index, DefaultHeight) ==
               elementOr(other.m_rowHeights, otherIndex, DefaultHeight) &&
           elementOr(m_rowHeadings, index, NoHeading) ==
               elementOr(other.m_rowHeadings, otherIndex, NoHeading) &&
           elementOr(m_rows, index, NoCells) == elementOr(other.m_rows, otherIndex, NoCells);
}

void Sheet::replaceRowStates(std::size_t first, std::size_t count,
                             const std::vector<RowState> &rows) {
    // Exchanges count rows from index first for the given ones. The numbers may differ, and the
    // rows below then move up or down: replacing 2 rows by 5 moves them down by 3.
    const std::size_t end = first + count;
    const auto splice = [&](auto &values, const auto &fallback, auto member) {
        // Filled up with defaults so that the rows to erase exist even when the vector ends before
        // them.
        if (values.size() < end)
            values.resize(end, fallback);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(first),
                     values.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<std::decay_t<decltype(fallback)>> incoming;
        incoming.reserve(rows.size());
        for (const RowState &row : rows)
            incoming.push_back(row.*member);
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(first), incoming.begin(),
                      incoming.end());
        // Trailing rows that hold nothing need no storage.
        while (!values.empty() && values.back() == fallback)
            values.pop_back();
    };
    // Each default here is what the getters answer past the end of that vector, so trimming the
    // end of it goes unnoticed from outside.
    splice(m_rows, Row{}, &RowState::cells);
    splice(m_rowHeadings, std::string{}, &RowState::heading);
    splice(m_rowFormats, -1, &RowState::format);
    splice(m_rowHeights, int{DefaultRowHeight}, &RowState::height);
    // Cells came back from the history: the formulas read them afresh.
    m_formulas.invalidate();
    touch();
}

Sheet::ColumnState Sheet::columnState() const {
    // The format table goes along with the column state, because columns, rows and cells all refer
    // to it by index.
    return ColumnState{m_columnHeadings, m_formats, m_columnFormats, m_columnWidths};
}

// Replaces the format table as well, so the indexes in the rows must fit the new one. Row states
// belong together with the column state of the same moment.
void Sheet::setColumnState(const ColumnState &state) {
    m_columnHeadings = state.headings;
    m_formats = state.formats;
    m_columnFormats = state.columnFormats;
    m_columnWidths = state.widths;
    touch();
}

} // namespace winnow
