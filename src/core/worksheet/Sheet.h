// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/CellFormat.h"
#include "worksheet/SheetObserver.h"
#include "worksheet/formula/SheetFormulas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace winnow {

// A rectangle of cells, rows and columns counted from 1. Columns of -1 on both sides mean
// whole rows; -1 in all four fields means every cell of the sheet.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    bool operator==(const CellRange &) const = default;
};

struct CellPosition {
    int row = 1;
    int column = 1;

    bool operator==(const CellPosition &) const = default;
};

enum class ShiftDirection { Horizontal, Vertical };

// What clearing a range empties: the cells' texts (their formats stay), their formats, or
// both.
enum class ClearKind { Text, Formats, TextAndFormats };

// A range clamped to the sheet with its corners in order: -1 in both column fields means
// whole rows (columns 1..MaxColumns), -1 in both row fields whole columns, -1 everywhere
// every cell.
CellRange normalizedRange(CellRange range);

class SheetHistory;

// The worksheet grid: cell texts, row and column headings, formats and view flags. What a
// view has selected is the view's (SheetSelection); the commands that work on a selection
// take its range, which they normalise as normalizedRange does.
// Cells are stored sparsely by row, so a sheet of 1,048,576 rows costs only what it holds.
// Cell text is what the engine, the files and the clipboard see; number formats change only
// the text shown (displayText).
class Sheet {
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 256;

    Sheet();

    // Cell text; empty outside the sheet. setCellText refuses (returns false) outside the
    // sheet and on a locked cell while protection is enabled.
    std::string cellText(int row, int column) const;
    // The same without a copy; the view is valid until the sheet next changes.
    std::string_view cellTextView(int row, int column) const;
    // Makes room for a number of cells in a row, so that filling it does not reallocate.
    void reserveCells(int row, int count);
    // Calls function(column, text) for each cell of a row that holds text, left to right.
    template <typename Function> void forEachTextInRow(int row, Function function) const {
        if (row < 1 || row > static_cast<int>(m_rows.size()))
            return;
        for (const Cell &cell : m_rows[static_cast<std::size_t>(row - 1)]) {
            if (!cell.text.empty())
                function(cell.column, std::string_view(cell.text));
        }
    }
    bool setCellText(int row, int column, std::string_view text);

    // The text as shown, with the cell's number format applied; empty for a zero while zero
    // values are not shown. While formulas are shown, a formula cell shows its text.
    std::string displayText(int row, int column) const;
    // The same, but a formula always as its value.
    std::string displayValue(int row, int column) const;

    // Formulas. A cell text that begins with "=" is a formula over the other cells (A1
    // references, ranges, names); its value is what the grid shows, what a sort compares and
    // what valueText gives. Values are current whenever they are read in Automatic mode; in
    // Manual mode formulas that depend on a change keep their value until recalculate().
    bool isFormula(int row, int column) const;
    FormulaValue cellValue(int row, int column) const;
    // The cell's text, or for a formula the text of its value ("0.5", "#DIV/0!").
    std::string valueText(int row, int column) const;
    CalculationMode calculationMode() const { return m_formulas.mode(); }
    void setCalculationMode(CalculationMode mode);
    void recalculate();
    // The text a cell's text becomes when it moves to another cell: a formula's relative
    // references keep their distance; other texts stay as they are.
    std::string movedText(const std::string &text, int fromRow, int fromColumn, int toRow,
                          int toColumn) const;
    // A formula as it reads at the cell a shift (an insert or delete, see CellShift) moves
    // (row, column) to, with its references following the cells they name; nothing when
    // nothing changes.
    std::optional<std::string> shiftedFormula(const std::string &text, int row, int column,
                                              const CellShift &shift) const;
    // Names for cells and ranges, usable in formulas.
    const std::vector<DefinedName> &definedNames() const { return m_formulas.names(); }
    bool defineName(std::string_view name, std::string_view reference);
    bool removeName(std::string_view name);
    void setDefinedNames(const std::vector<DefinedName> &names);
    FormulaSettings formulaSettings() const { return {calculationMode(), definedNames()}; }
    // Both at once, as undo brings them back.
    void setFormulaSettings(const FormulaSettings &settings);

    // The steps that made the worksheet (its adds, signal runs, ranks and filters), oldest
    // first, each a text the screen layer writes and reads; the worksheet only keeps them, in
    // its file and in its copies.
    const std::vector<std::string> &worksheetSteps() const { return m_worksheetSteps; }
    void setWorksheetSteps(std::vector<std::string> steps) { m_worksheetSteps = std::move(steps); }
    void appendWorksheetStep(std::string step) { m_worksheetSteps.push_back(std::move(step)); }

    // Row headings (rows 1..MaxRows) and column headings (columns 0..MaxColumns; column 0's
    // heading may be set but is never shown).
    std::string rowHeading(int row) const;
    void setRowHeading(int row, std::string_view text);
    std::string columnHeading(int column) const;
    void setColumnHeading(int column, std::string_view text);
    // Rows below this one have no heading.
    int rowHeadingExtent() const { return static_cast<int>(m_rowHeadings.size()); }

    // Extent of the cells that hold text; 0 for an empty sheet.
    int lastUsedRow() const;
    int lastUsedColumn() const;
    int lastPossibleRow() const { return MaxRows; }
    int lastPossibleColumn() const { return MaxColumns; }

    // A range as text: fields separated by tabs, each row ended by CR LF except the last;
    // whole rows and columns end at the used extent. A put fills the sheet from a top left
    // cell, one text row per sheet row (rows end at CR LF, a bare LF or the end of the text);
    // an empty field empties its cell, and what falls outside the sheet is dropped.
    std::string rangeText(const CellRange &range) const;
    void putText(CellPosition topLeft, std::string_view text);

    // Empties the cells of a range: their texts, keeping the formats; their formats; or both.
    // The range is normalised (normalizedRange), so -1 in all four fields clears every cell.
    // Locked cells stay as they are while protection is on.
    void clearRange(int firstRow, int firstColumn, int lastRow, int lastColumn,
                    ClearKind kind = ClearKind::Text);

    // Sorts the rows of a range by up to three keys: a key is a column number, negative for
    // descending, 0 for none. Cells that hold numbers compare numerically; ascending puts
    // numbers before texts, descending texts before numbers. The cells of a row within the
    // range move together, formats included; row headings stay with their positions. Texts
    // compare without regard to case and empty cells go last in either direction. The sort is
    // stable. Nothing moves while protection is on and a cell of the range is locked.
    void sortRange(int firstRow, int firstColumn, int lastRow, int lastColumn, int key1,
                   int key2 = 0, int key3 = 0);

    // Makes this sheet a copy of another: cells, headings, formats, widths and flags. Its own
    // title stays.
    void copyAllFrom(const Sheet &other);

    // Inserts or deletes the cells of a range, moving the neighbours right/left (Horizontal)
    // or down/up (Vertical); cells pushed past the sheet's edge are lost. Whole rows take their
    // headings, heights and formats along, whole columns their headings, widths and formats.
    // Refused while protection is on.
    void insertCells(const CellRange &range, ShiftDirection shift);
    void deleteCells(const CellRange &range, ShiftDirection shift);

    // Copies the first row of a range into its other rows, or the first column into its
    // other columns, texts and formats; whole rows and columns end at the used extent.
    void fillDown(const CellRange &range);
    void fillRight(const CellRange &range);

    // The range's text (rangeText), its cells' texts then cleared.
    std::string cutRange(const CellRange &range);

    // Column widths and row heights in the grid's units (twips: 1440 to the inch).
    static constexpr int DefaultColumnWidth = 1000;
    static constexpr int DefaultRowHeight = 240;
    int columnWidth(int column) const;
    void setColumnWidth(int firstColumn, int lastColumn, int width);
    int rowHeight(int row) const;
    void setRowHeight(int firstRow, int lastRow, int height);

    // Formats of single cells, and of every cell of a range at once. Whole rows and columns
    // keep their format for cells typed into them later. Cells are locked by default.
    CellFormat cellFormat(int row, int column) const;
    void setCellFormat(int row, int column, const CellFormat &format);
    void setRangeNumberFormat(const CellRange &range, NumberFormat format,
                              std::string_view custom = {});
    void setRangeFont(const CellRange &range, const CellFont &font);
    void setRangeAlignment(const CellRange &range, HorizontalAlignment alignment);
    void setRangeBorder(const CellRange &range, const CellBorder &border);
    void setRangePattern(const CellRange &range, const CellPattern &pattern);
    void setRangeLocked(const CellRange &range, bool locked);

    CellFont defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const CellFont &font) { m_defaultFont = font; }

    std::string title() const { return m_title; }
    void setTitle(std::string_view title) { m_title = title; }

    // View flags.
    struct ShowFlags {
        bool gridlines = true;
        bool rowHeadings = true;
        bool columnHeadings = true;
        bool formulas = false;
        bool zeroValues = true;
    };
    ShowFlags showFlags() const { return m_show; }
    void setShowFlags(const ShowFlags &flags) { m_show = flags; }
    bool protectionEnabled() const { return m_protection; }
    void setProtectionEnabled(bool enabled) { m_protection = enabled; }

    // Counts changes to cells, headings and formats.
    std::uint64_t revision() const { return m_revision; }

    // The observers told of every change (SheetObserver). They are not part of the sheet's
    // value: a copy starts without any and an assignment keeps the target's. An observer
    // removes itself before it goes.
    void addObserver(SheetObserver *observer);
    void removeObserver(SheetObserver *observer);

    // While one of these lives the sheet gathers its changes and tells them as one when the
    // outermost batch ends; batches nest.
    class ChangeBatch {
    public:
        explicit ChangeBatch(Sheet &sheet);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

    private:
        Sheet &m_sheet;
    };
    // Tells the changes gathered so far in an open batch, as a long run does before it lets
    // the screen update; the batch stays open.
    void deliverChanges();
    bool isBatchOpen() const { return m_observers.batchDepth > 0; }

private:
    // The undo history compares and swaps the row and column state directly.
    friend class SheetHistory;

    struct Cell {
        int column = 0;
        std::string text;
        int formatIndex = 0; // into m_formats; 0 is the default format

        bool operator==(const Cell &) const = default;
    };
    // One row's cells, ordered by column.
    using Row = std::vector<Cell>;

    const Cell *findCell(int row, int column) const;
    Cell *findCell(int row, int column);
    Cell *findOrAddCell(int row, int column);
    void removeEmptyCell(int row, int column);
    // Gives a cell a fill's text and format, unless protection keeps it.
    void fillCell(int row, int column, const std::string &text, int formatIndex);
    int formatIndexOf(const CellFormat &format);
    int inheritedFormatIndex(int row, int column) const;
    int effectiveFormatIndex(int row, int column) const;
    bool isLocked(int row, int column) const;
    bool anyLocked(const CellRange &range) const;
    CellRange clippedToUsed(CellRange range) const;
    void updateExtent() const;
    template <typename Change> void changeRangeFormat(const CellRange &range, Change change);
    void shiftCellsRight(const CellRange &range);
    void shiftCellsLeft(const CellRange &range);
    void shiftCellsDown(const CellRange &range);
    void shiftCellsUp(const CellRange &range);
    // Takes the cells of the range's columns out of the stored rows from index from on: one
    // block per row, ordered by column, for the vertical shifts to put back elsewhere.
    std::vector<Row> takeColumnBlocks(const CellRange &range, std::size_t from);
    // Puts a block taken by takeColumnBlocks into a row, where its first column belongs.
    static void putColumnBlock(Row &cells, Row &block, int firstColumn);
    // Calls tell for every observer still watching when its turn comes.
    void tellObservers(const std::function<void(SheetObserver &)> &tell);
    // Counts a change and tells it to the observers, or keeps it for the open batch.
    void touch() { touch(SheetChange::ofEverything()); }
    void touch(const SheetChange &change);
    // A cell of a row changed; with formulas about, values of any row may follow it.
    SheetChange cellsChanged(int row) const {
        return m_formulas.inUse() ? SheetChange::ofPart(SheetChange::Cells)
                                  : SheetChange::ofRow(SheetChange::Cells, row);
    }
    static CellShift shiftOf(const CellRange &range, ShiftDirection direction, bool insert);
    // Rewrites the formulas of a row moved by a sort, so relative references keep their
    // distance.
    void moveFormulas(Row &cells, int fromRow, int toRow);
    // Rewrites the formulas of the sheet after an insert or delete moved cells.
    void shiftFormulas(const CellShift &shift);

    // Everything a sheet keeps about one row: its cells, heading, format and height.
    struct RowState {
        Row cells;
        std::string heading;
        int format = -1;
        int height = DefaultRowHeight;

        bool operator==(const RowState &) const = default;
    };
    // Everything a sheet keeps about its columns, and the table of formats the cells use.
    struct ColumnState {
        std::vector<std::string> headings;
        std::vector<CellFormat> formats;
        std::vector<int> columnFormats;
        std::vector<int> widths;

        bool operator==(const ColumnState &) const = default;
    };
    // Rows past this index hold nothing of their own.
    std::size_t rowStateExtent() const;
    RowState rowState(std::size_t index) const;
    bool sameRowState(std::size_t index, const Sheet &other, std::size_t otherIndex) const;
    // Puts rows in place of count rows from index first, moving the rows below.
    void replaceRowStates(std::size_t first, std::size_t count, const std::vector<RowState> &rows);
    ColumnState columnState() const;
    void setColumnState(const ColumnState &state);

    std::vector<Row> m_rows;                   // index row - 1, grown on demand
    std::vector<std::string> m_rowHeadings;    // index row - 1, grown on demand
    std::vector<std::string> m_columnHeadings; // index column, 0..MaxColumns
    std::vector<CellFormat> m_formats;         // distinct formats in use; [0] is the default
    std::vector<int> m_rowFormats;             // index row - 1, grown on demand; -1 = none
    std::vector<int> m_columnFormats;          // index column - 1; 0 = default
    std::vector<int> m_columnWidths;           // index column - 1
    std::vector<int> m_rowHeights;             // index row - 1, grown on demand
    CellFont m_defaultFont;
    std::string m_title;
    ShowFlags m_show;
    bool m_protection = false;
    std::uint64_t m_revision = 0;
    // Computes the formula cells; brought up to date as values are read.
    mutable SheetFormulas m_formulas;
    std::vector<std::string> m_worksheetSteps;

    // The observers and the batch state, which copies and assignments leave alone.
    struct Observers {
        std::vector<SheetObserver *> list;
        int batchDepth = 0;
        SheetChange pending;

        Observers() = default;
        Observers(const Observers &) {}
        Observers &operator=(const Observers &) { return *this; }
    };
    Observers m_observers;

    // The used extent, worked out again only after a change.
    mutable std::uint64_t m_extentRevision = ~std::uint64_t{0};
    mutable int m_lastUsedRow = 0;
    mutable int m_lastUsedColumn = 0;
};

} // namespace winnow
