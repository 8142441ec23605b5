// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/formula/CalculationMode.h"
#include "worksheet/formula/FormulaEngine.h"
#include "worksheet/formula/FormulaValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

class Sheet;

// A name for a cell or a range, usable in formulas: "Profit" for "$M$2:$M$500".
struct DefinedName {
    std::string name;
    std::string reference;

    bool operator==(const DefinedName &) const = default;
};

// What a worksheet keeps of its formulas besides the cells: the calculation mode and the
// names. Undo takes back a change of either as of any cell.
struct FormulaSettings {
    CalculationMode mode = CalculationMode::Automatic;
    std::vector<DefinedName> names;

    bool operator==(const FormulaSettings &) const = default;
};

// The formula layer of a sheet, kept beside its cell store: the calculation mode, the
// defined names and the formula engine that computes the formula cells. The sheet tells it
// each changed cell and each change that moves cells; the engine is built only once the
// sheet holds a formula or a name, so a sheet without formulas pays nothing for it.
// Values are brought up to date when they are read: in Automatic mode everything that depends
// on a change, in Manual mode only formulas typed since the last calculation.
//
// A copy keeps the mode and the names and builds its engine afresh from its own sheet.
class SheetFormulas {
public:
    SheetFormulas() = default;
    SheetFormulas(const SheetFormulas &other);
    SheetFormulas &operator=(const SheetFormulas &other);
    SheetFormulas(SheetFormulas &&) noexcept = default;
    SheetFormulas &operator=(SheetFormulas &&) noexcept = default;
    ~SheetFormulas();

    CalculationMode mode() const { return m_mode; }
    // Switching to Automatic computes every formula.
    void setMode(CalculationMode mode);

    const std::vector<DefinedName> &names() const { return m_names; }
    // Adds a name or gives an existing one (compared without regard to case) a new reference.
    // False for a name or reference that formulas could not use.
    bool defineName(std::string_view name, std::string_view reference);
    bool removeName(std::string_view name);
    // The same on a list of names: adds the name, or gives the one spelt alike (without
    // regard to case) the new reference; false, with the list unchanged, when formulas
    // could not use the name or the reference.
    static bool defineIn(std::vector<DefinedName> &names, std::string_view name,
                         std::string_view reference);
    static bool removeFrom(std::vector<DefinedName> &names, std::string_view name);
    // Replaces every name at once, as loading does; invalid entries are left out.
    void setNames(const std::vector<DefinedName> &names);

    // Whether the sheet has had a formula or a name, so that a change of one cell may change
    // the values of others.
    bool inUse() const { return m_inUse; }

    // A cell's text changed in the sheet.
    void cellChanged(const Sheet &sheet, int row, int column);
    // Cells moved or changed in bulk: the engine is built again from the sheet when next read.
    void invalidate() { m_stale = true; }
    // Rows were put in a new order, as a sort does (see FormulaEngine::permuteRows): the
    // engine follows them without being built again when it can. Every formula is computed
    // when next read, as after a build.
    void rowsPermuted(int firstRow, int lastRow, int firstColumn, int lastColumn,
                      const std::vector<int> &sourceOf);

    // The value of a formula cell.
    FormulaValue value(const Sheet &sheet, int row, int column);
    // Recalc: computes every formula, in either mode.
    void recalculate(const Sheet &sheet);

    // A formula copied from one cell to another (see FormulaEngine::translate).
    std::string translate(std::string_view formula, int fromRow, int fromColumn, int toRow,
                          int toColumn);
    // Moves the names' references with an insert or delete, as formulas' references move;
    // a name whose cells are all deleted refers to #REF!.
    void shiftNames(const CellShift &shift);
    // A formula after an insert or delete (see FormulaEngine::shifted).
    std::optional<std::string> shifted(std::string_view formula, int fromRow, int fromColumn,
                                       int toRow, int toColumn, const CellShift &shift);

private:
    FormulaEngine &engine();
    // An engine that tells whether formulas could use a name.
    FormulaEngine &nameChecker();
    void rebuild(const Sheet &sheet);
    void bringUpToDate(const Sheet &sheet);

    CalculationMode m_mode = CalculationMode::Automatic;
    std::vector<DefinedName> m_names;
    std::unique_ptr<FormulaEngine> m_engine;
    // The engine no longer matches the sheet and is built again when next needed.
    bool m_stale = true;
    // The engine knows names that were changed or removed since: it serves only to check
    // new ones until it forgets them all, when next needed.
    bool m_namesOutdated = false;
    // Every formula is computed when next read.
    bool m_calculateAll = false;
    bool m_inUse = false;
};

} // namespace winnow
