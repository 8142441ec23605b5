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

SheetFormulas::SheetFormulas(const SheetFormulas &other)
    : m_mode(other.m_mode)
    , m_names(other.m_names)
    , m_inUse(other.m_inUse) {}

SheetFormulas &SheetFormulas::operator=(const SheetFormulas &other) {
    if (this == &other)
        return *this;
    m_mode = other.m_mode;
    m_names = other.m_names;
    m_inUse = other.m_inUse;
    m_engine.reset();
    m_stale = true;
    return *this;
}

SheetFormulas::~SheetFormulas() = default;

FormulaEngine &SheetFormulas::engine() {
    m_inUse = true;
    if (!m_engine) {
        m_engine = std::make_unique<FormulaEngine>(Sheet::MaxRows, Sheet::MaxColumns);
        m_stale = true;
    }
    return *m_engine;
}

void SheetFormulas::setMode(CalculationMode mode) {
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
    if (!engine().defineName(name, reference))
        return false;
    if (found != m_names.end()) {
        found->reference = reference;
        // The engine keeps the first expression of a name: build it again with the new one.
        m_engine.reset();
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
    // The engine cannot forget a name: build it again without.
    m_engine.reset();
    m_stale = true;
    return true;
}

void SheetFormulas::setNames(const std::vector<DefinedName> &names) {
    m_names.clear();
    m_engine.reset();
    for (const DefinedName &entry : names) {
        if (FormulaEngine::isValidName(entry.name))
            defineName(entry.name, entry.reference);
    }
    m_stale = true;
}

void SheetFormulas::cellChanged(const Sheet &sheet, int row, int column) {
    const std::string_view text = sheet.cellTextView(row, column);
    if (!m_engine) {
        // No formula so far: nothing to keep up to date until one is typed.
        if (FormulaEngine::isFormula(text)) {
            m_stale = true;
            m_inUse = true;
        }
        return;
    }
    if (m_stale)
        return;
    m_engine->setCell({row, column}, text);
}

void SheetFormulas::rowsPermuted(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                 const std::vector<int> &sourceOf) {
    if (m_stale || !m_engine)
        return;
    if (!m_engine->permuteRows(firstRow, lastRow, firstColumn, lastColumn, sourceOf)) {
        m_stale = true;
        return;
    }
    m_calculateAll = true;
}

void SheetFormulas::rebuild(const Sheet &sheet) {
    m_inUse = true;
    // The engine keeps its names (a removed one takes the engine with it): only the cells go.
    if (m_engine)
        m_engine->clearCells();
    else
        m_engine = std::make_unique<FormulaEngine>(Sheet::MaxRows, Sheet::MaxColumns);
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
    if (m_stale || !m_engine) {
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
    return m_engine->value({row, column});
}

void SheetFormulas::recalculate(const Sheet &sheet) {
    if (m_stale || !m_engine) {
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

std::optional<std::string> SheetFormulas::shifted(std::string_view formula, int fromRow,
                                                  int fromColumn, int toRow, int toColumn,
                                                  const CellShift &shift) {
    return engine().shifted(formula, {fromRow, fromColumn}, {toRow, toColumn}, shift);
}

} // namespace winnow
