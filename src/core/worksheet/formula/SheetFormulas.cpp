// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/formula/SheetFormulas.h"

#include "app/AsciiCase.h"
#include "worksheet/Sheet.h"

#include <algorithm>

namespace winnow {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoringAsciiCase(a, b);
}

} // namespace

// The engine pointer stays null and the stale mark keeps its default of true, so the first read of
// the copy builds an engine from the sheet passed to it.
SheetFormulas::SheetFormulas(const SheetFormulas &other)
    : m_mode(other.m_mode)
    , m_names(other.m_names)
    , m_inUse(other.m_inUse) {}

SheetFormulas &SheetFormulas::operator=(const SheetFormulas &other) {
    if (this == &other)
        return *this;
    // The engine stays for the other sheet's cells and names, forgetting its own: building
    // its model of the whole sheet is what costs.
    if (m_engine && !m_names.empty())
        m_namesOutdated = true;
    m_mode = other.m_mode;
    m_names = other.m_names;
    m_inUse = other.m_inUse;
    m_stale = true;
    return *this;
}

SheetFormulas::~SheetFormulas() = default;

FormulaEngine &SheetFormulas::engine() {
    m_inUse = true;
    if (!m_engine) {
        m_engine = std::make_unique<FormulaEngine>(Sheet::MaxRows, Sheet::MaxColumns);
        m_stale = true;
    } else if (m_namesOutdated) {
        // As a new engine: without cells, and without names until they are defined again.
        m_engine->clearCells();
        m_engine->clearNames();
        m_stale = true;
    }
    m_namesOutdated = false;
    return *m_engine;
}

FormulaEngine &SheetFormulas::nameChecker() {
    // Whether the engine takes a name does not depend on the other names it knows, so an
    // engine whose names are outdated still tells it: a file that defines a name twice, or
    // a run of changes to names, sets the engine's names afresh once, when next needed.
    if (m_engine && m_namesOutdated) {
        m_inUse = true;
        return *m_engine;
    }
    return engine();
}

void SheetFormulas::setMode(CalculationMode mode) {
    // Manual mode can leave formulas that depend on a change with old values, so the switch forces
    // a full rebuild at the next read.
    if (mode == CalculationMode::Automatic && m_mode == CalculationMode::Manual)
        m_stale = true;
    m_mode = mode;
}

bool SheetFormulas::defineName(std::string_view name, std::string_view reference) {
    const auto found = std::find_if(m_names.begin(), m_names.end(), [&](const DefinedName &entry) {
        return sameName(entry.name, name);
    });
    // A changed name keeps the spelling formulas use.
    if (found != m_names.end())
        name = found->name;
    if (!nameChecker().defineName(name, reference))
        return false;
    if (found != m_names.end()) {
        found->reference = reference;
        // The engine keeps the first expression of a name: it forgets its names, to be told
        // them again with the new one.
        m_namesOutdated = true;
    } else {
        m_names.push_back({std::string(name), std::string(reference)});
    }
    // Formulas that use the name read it again.
    m_stale = true;
    return true;
}

bool SheetFormulas::defineIn(std::vector<DefinedName> &names, std::string_view name,
                             std::string_view reference) {
    const auto found = std::find_if(names.begin(), names.end(), [&](const DefinedName &entry) {
        return sameName(entry.name, name);
    });
    const std::string spelling = found != names.end() ? found->name : std::string(name);
    // A small engine of its own tells whether formulas could use the name.
    FormulaEngine engine(1, 1);
    if (!engine.defineName(spelling, reference))
        return false;
    if (found != names.end())
        found->reference = reference;
    else
        names.push_back({spelling, std::string(reference)});
    return true;
}

bool SheetFormulas::removeFrom(std::vector<DefinedName> &names, std::string_view name) {
    return std::erase_if(names,
                         [&](const DefinedName &entry) { return sameName(entry.name, name); }) > 0;
}

bool SheetFormulas::removeName(std::string_view name) {
    const auto removed = std::erase_if(
        m_names, [&](const DefinedName &entry) { return sameName(entry.name, name); });
    if (removed == 0)
        return false;
    // The engine forgets every name, to be told the others again.
    m_namesOutdated = m_engine != nullptr;
    m_stale = true;
    return true;
}

void SheetFormulas::setNames(const std::vector<DefinedName> &names) {
    // The engine knows the names of the list (and, when outdated, others): it forgets them
    // only when it knows some.
    if (m_engine && !m_names.empty())
        m_namesOutdated = true;
    m_names.clear();
    for (const DefinedName &entry : names) {
        if (FormulaEngine::isValidName(entry.name))
            defineName(entry.name, entry.reference);
    }
    m_stale = true;
}

void SheetFormulas::cellChanged(const Sheet &sheet, int row, int column) {
    const std::string_view text = sheet.cellTextView(row, column);
    if (!m_engine || m_namesOutdated || m_stale) {
        // Nothing to keep up to date until the engine is built (again), which a formula asks
        // for.
        if (FormulaEngine::isFormula(text)) {
            m_stale = true;
            m_inUse = true;
        }
        return;
    }
    m_engine->setCell({row, column}, text);
}

void SheetFormulas::rowsPermuted(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                 const std::vector<int> &sourceOf) {
    if (m_stale || !m_engine || m_namesOutdated)
        return;
    if (!m_engine->permuteRows(firstRow, lastRow, firstColumn, lastColumn, sourceOf)) {
        m_stale = true;
        return;
    }
    m_calculateAll = true;
}

void SheetFormulas::rebuild(const Sheet &sheet) {
    // The engine keeps its names (a removed or changed one makes it forget them all): only
    // the cells go.
    engine().clearCells();
    for (const DefinedName &entry : m_names)
        m_engine->defineName(entry.name, entry.reference);
    const int lastRow = sheet.lastUsedRow();
    for (int row = 1; row <= lastRow; ++row) {
        sheet.forEachTextInRow(row, [&](int column, std::string_view text) {
            m_engine->setCell({row, column}, text);
        });
    }
    m_engine->calculateAll();
    m_stale = false;
    m_calculateAll = false;
}

void SheetFormulas::bringUpToDate(const Sheet &sheet) {
    if (m_stale || !m_engine || m_namesOutdated) {
        rebuild(sheet);
        return;
    }
    if (m_calculateAll) {
        m_engine->calculateAll();
        m_calculateAll = false;
        return;
    }
    m_engine->calculateChanged(m_mode == CalculationMode::Automatic);
}

FormulaValue SheetFormulas::value(const Sheet &sheet, int row, int column) {
    bringUpToDate(sheet);
    // The pointer is set here even on a first read, because bringUpToDate builds an engine when
    // there is none.
    return m_engine->value({row, column});
}

void SheetFormulas::recalculate(const Sheet &sheet) {
    if (m_stale || !m_engine || m_namesOutdated) {
        rebuild(sheet);
        return;
    }
    m_engine->calculateAll();
    m_calculateAll = false;
}

std::string SheetFormulas::translate(std::string_view formula, int fromRow, int fromColumn,
                                     int toRow, int toColumn) {
    return engine().translate(formula, {fromRow, fromColumn}, {toRow, toColumn});
}

void SheetFormulas::shiftNames(const CellShift &shift) {
    if (m_names.empty())
        return;
    std::vector<DefinedName> moved = m_names;
    bool changed = false;
    for (DefinedName &entry : moved) {
        // A name's reference reads as a formula of cell A1, which no shift moves.
        if (std::optional<std::string> text = shifted("=" + entry.reference, 1, 1, 1, 1, shift)) {
            entry.reference = text->substr(1);
            changed = true;
        }
    }
    if (changed)
        setNames(moved);
}

std::optional<std::string> SheetFormulas::shifted(std::string_view formula, int fromRow,
                                                  int fromColumn, int toRow, int toColumn,
                                                  const CellShift &shift) {
    return engine().shifted(formula, {fromRow, fromColumn}, {toRow, toColumn}, shift);
}

} // namespace winnow
