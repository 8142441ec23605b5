// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/formula/FormulaValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// A cell position for the formula engine, rows and columns counted from 1.
struct FormulaCell {
    int row = 1;
    int column = 1;

    bool operator==(const FormulaCell &) const = default;
};

// How an insert or a delete moves cells: the cells of a band of rows (or columns) within a
// span of the other direction move by count; a delete removes the band itself.
struct CellShift {
    bool rows = true;  // rows move up or down; else columns move left or right
    int first = 1;     // first row (column) of the inserted or deleted band
    int count = 0;     // rows (columns) inserted when positive, deleted when negative
    int spanFirst = 1; // the columns (rows) that move, for a block of cells
    int spanLast = 1 << 30;
};

// Where a cell goes in a shift on a sheet of that size; nothing when the shift deletes it or
// pushes it off the sheet.
std::optional<FormulaCell> shiftedPosition(FormulaCell cell, const CellShift &shift, int rows,
                                           int columns);

// A spreadsheet formula engine for one sheet: cell values, formulas in A1 notation over them
// (relative and $-absolute references, ranges such as C2:C500, whole columns such as M:M,
// names), the dependencies between cells and their recalculation. The engine keeps its own
// copy of the values; the owner tells it every change. A text that begins with "=" is a
// formula, a text that is a number is a number, "?" (the worksheet file's mark for an empty
// cell) is empty and every other text is a text.
//
// Formula errors never escape: an unknown function or name gives "#NAME?", a division by
// zero "#DIV/0!", a reference that cannot be followed (deleted, off the sheet or in a cycle)
// "#REF!", and a formula the engine cannot take (too long, nested too deep, wrong argument
// types) "#VALUE!".
class FormulaEngine {
public:
    // Formulas longer than this, or with parentheses nested deeper, are refused as #VALUE!.
    static constexpr std::size_t MaxFormulaLength = 8192;
    static constexpr int MaxNestingDepth = 64;

    FormulaEngine(int rows, int columns);
    ~FormulaEngine();
    FormulaEngine(const FormulaEngine &) = delete;
    FormulaEngine &operator=(const FormulaEngine &) = delete;

    static bool isFormula(std::string_view text) { return text.size() > 1 && text[0] == '='; }

    // Forgets every cell, keeping the names: as a new engine of the same size, without the
    // cost of building one.
    void clearCells();

    // Gives a cell a new text and notes it for the next calculation.
    void setCell(FormulaCell cell, std::string_view text);

    // Defines a name for an expression such as "$C$2:$C$500" or "$B$1" (an "=" before it is
    // allowed). The name must begin with a letter or "_", hold only letters, digits, "_" and
    // ".", and not read as a cell reference or a function. Returns false for an invalid name
    // or expression. Formulas already set see a new name only after they are set again.
    bool defineName(std::string_view name, std::string_view expression);
    // Forgets every name, as a new engine would not know them; formulas already set see
    // this only after they are set again.
    void clearNames();
    static bool isValidName(std::string_view name);

    // Computes the formulas that depend on what changed since the last calculation, in
    // dependency order. With dependents false only the formula cells set since then are
    // computed (manual calculation keeps the rest as they were until a full recalculation).
    void calculateChanged(bool dependents = true);
    // Computes every formula cell.
    void calculateAll();
    bool hasPendingChanges() const;

    // The value of a cell: a formula's last computed result, else the cell's own value.
    FormulaValue value(FormulaCell cell) const;

    // Rows firstRow..lastRow of columns firstColumn..lastColumn were put in a new order, as a
    // sort does: row firstRow + i now holds the cells of row firstRow + sourceOf[i], each
    // formula translated so that its relative references keep their distance. The engine
    // moves its values and formulas alike, and tells its dependency tracker only about the
    // cells whose formula differs from the one they held before (a column of formulas copied
    // down holds the same relative formula in every row, so a sort of it changes nothing
    // there). Every moved cell is noted for the next calculation. Returns false, changing
    // nothing, when a moved formula would refer beyond the sheet or was refused: the owner
    // then sets the cells again.
    bool permuteRows(int firstRow, int lastRow, int firstColumn, int lastColumn,
                     const std::vector<int> &sourceOf);

    // A formula as it reads when copied from one cell to another: relative references keep
    // their distance, absolute ones their target. A text that does not parse as a formula
    // comes back as it is.
    std::string translate(std::string_view formula, FormulaCell from, FormulaCell to);

    // A formula after cells were inserted or deleted: references into cells that moved follow
    // them, references into deleted cells become #REF!, and the formula, itself moved from
    // `from` to `to`, keeps its relative references relative. Nothing when the formula needs
    // no change.
    std::optional<std::string> shifted(std::string_view formula, FormulaCell from, FormulaCell to,
                                       const CellShift &shift);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace winnow
