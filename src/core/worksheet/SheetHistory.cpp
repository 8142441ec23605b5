// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/SheetHistory.h"

#include <algorithm>
#include <utility>

namespace winnow {

namespace {

// Texts this short live inside the string object itself.
constexpr std::size_t ShortTextCapacity = 15;

// A capacity of 15 or less counts as 0, since the size of the object around the text already
// covers it; a capacity of 30 counts as 31, with the terminating null.
std::size_t textBytes(const std::string &text) {
    return text.capacity() > ShortTextCapacity ? text.capacity() + 1 : 0;
}

} // namespace

struct SheetHistory::Step {
    std::string label;
    std::size_t firstRow = 0; // index of the first row of the band
    std::vector<Sheet::RowState> before;
    std::vector<Sheet::RowState> after;
    std::optional<Sheet::ColumnState> columnsBefore;
    std::optional<Sheet::ColumnState> columnsAfter;
    // The calculation mode and the defined names, when they changed.
    std::optional<FormulaSettings> formulasBefore;
    std::optional<FormulaSettings> formulasAfter;
    SheetSelection selectionBefore;
    SheetSelection selectionAfter;
    // Kept with the step, so that dropping it takes off m_bytes exactly what was added.
    std::size_t bytes = 0;
};

// An estimate of what a step holds: its objects, the cells' storage and every text too long
// to live inside its string object.
std::size_t SheetHistory::estimateBytes(const Step &step) {
    const auto rowBytes = [](const std::vector<Sheet::RowState> &rows) {
        std::size_t bytes = rows.capacity() * sizeof(Sheet::RowState);
        for (const Sheet::RowState &row : rows) {
            bytes += row.cells.capacity() * sizeof(Sheet::Cell) + textBytes(row.heading);
            for (const Sheet::Cell &cell : row.cells)
                bytes += textBytes(cell.text);
        }
        return bytes;
    };
    const auto columnBytes = [](const std::optional<Sheet::ColumnState> &columns) {
        if (!columns)
            return std::size_t{0};
        std::size_t bytes =
            columns->headings.capacity() * sizeof(std::string) +
            columns->formats.capacity() * sizeof(CellFormat) +
            (columns->columnFormats.capacity() + columns->widths.capacity()) * sizeof(int);
        for (const std::string &heading : columns->headings)
            bytes += textBytes(heading);
        for (const CellFormat &format : columns->formats)
            bytes += textBytes(format.customPattern) + textBytes(format.font.family);
        return bytes;
    };
    const auto formulaBytes = [](const std::optional<FormulaSettings> &formulas) {
        std::size_t bytes = 0;
        if (formulas) {
            for (const DefinedName &name : formulas->names)
                bytes += sizeof(DefinedName) + textBytes(name.name) + textBytes(name.reference);
        }
        return bytes;
    };
    return sizeof(Step) + step.label.size() + rowBytes(step.before) + rowBytes(step.after) +
           columnBytes(step.columnsBefore) + columnBytes(step.columnsAfter) +
           formulaBytes(step.formulasBefore) + formulaBytes(step.formulasAfter);
}

// A negative maxSteps becomes 0, under which checkpoint still follows the sheet but keeps no step.
SheetHistory::SheetHistory(int maxSteps, std::size_t byteBudget)
    : m_maxSteps(std::max(maxSteps, 0))
    , m_byteBudget(byteBudget)
    , m_base(std::make_unique<Sheet>()) {}

// Defined here because destroying the vector of steps needs the complete Step, which the header
// only declares.
SheetHistory::~SheetHistory() = default;

void SheetHistory::reset(const Sheet &sheet, const SheetSelection &selection) {
    m_steps.clear();
    m_position = 0;
    m_bytes = 0;
    m_savedPosition = 0;
    *m_base = sheet;
    m_baseSelection = selection;
    m_baseRevision = sheet.revision();
}

void SheetHistory::noteSelection(const Sheet &sheet, const SheetSelection &selection) {
    if (hasPendingChanges(sheet))
        return;
    m_baseSelection = selection;
}

bool SheetHistory::hasPendingChanges(const Sheet &sheet) const {
    // An equal revision settles it without a comparison. A different one does not prove a change,
    // since an edit may have been changed back, so the contents are compared below.
    if (sheet.revision() == m_baseRevision)
        return false;
    const Sheet &base = *m_base;
    if (base.m_columnHeadings != sheet.m_columnHeadings || base.m_formats != sheet.m_formats ||
        base.m_columnFormats != sheet.m_columnFormats ||
        base.m_columnWidths != sheet.m_columnWidths ||
        base.formulaSettings() != sheet.formulaSettings())
        return true;
    const std::size_t extent = std::max(base.rowStateExtent(), sheet.rowStateExtent());
    for (std::size_t index = 0; index < extent; ++index) {
        if (!base.sameRowState(index, sheet, index))
            return true;
    }
    return false;
}

bool SheetHistory::checkpoint(const Sheet &sheet, const SheetSelection &selection,
                              std::string_view label) {
    Sheet &base = *m_base;
    if (sheet.revision() == m_baseRevision) {
        // Nothing changed (a Goto, say), but the next step starts from where it left the
        // selection.
        m_baseSelection = selection;
        return false;
    }
    const bool columnsChanged = base.m_columnHeadings != sheet.m_columnHeadings ||
                                base.m_formats != sheet.m_formats ||
                                base.m_columnFormats != sheet.m_columnFormats ||
                                base.m_columnWidths != sheet.m_columnWidths;
    const bool formulasChanged = base.formulaSettings() != sheet.formulaSettings();
    // Cells name their format by its place in the table; the table only grows, except when a
    // whole sheet is copied in, and then no row can be trusted to be unchanged.
    const bool formatsKept =
        base.m_formats.size() <= sheet.m_formats.size() &&
        std::equal(base.m_formats.begin(), base.m_formats.end(), sheet.m_formats.begin());

    // The band of changed rows: what lies between the rows equal at the start and the rows
    // equal at the end (so that an inserted row moves nothing else into the step).
    const std::size_t baseExtent = base.rowStateExtent();
    const std::size_t sheetExtent = sheet.rowStateExtent();
    std::size_t first = 0;
    std::size_t same = 0;
    if (formatsKept) {
        while (first < baseExtent && first < sheetExtent && base.sameRowState(first, sheet, first))
            ++first;
        while (first + same < baseExtent && first + same < sheetExtent &&
               base.sameRowState(baseExtent - 1 - same, sheet, sheetExtent - 1 - same))
            ++same;
    }
    if (!columnsChanged && !formulasChanged && first == baseExtent && first == sheetExtent) {
        // Changed and changed back: nothing to record.
        m_baseRevision = sheet.revision();
        m_baseSelection = selection;
        return false;
    }

    Step step;
    step.label = label;
    step.firstRow = first;
    for (std::size_t index = first; index + same < baseExtent; ++index)
        step.before.push_back(base.rowState(index));
    for (std::size_t index = first; index + same < sheetExtent; ++index)
        step.after.push_back(sheet.rowState(index));
    if (columnsChanged) {
        step.columnsBefore = base.columnState();
        step.columnsAfter = sheet.columnState();
    }
    if (formulasChanged) {
        step.formulasBefore = base.formulaSettings();
        step.formulasAfter = sheet.formulaSettings();
    }
    step.selectionBefore = m_baseSelection;
    step.selectionAfter = selection;
    step.bytes = estimateBytes(step);

    // The base follows the sheet.
    base.replaceRowStates(first, step.before.size(), step.after);
    if (columnsChanged)
        base.setColumnState(*step.columnsAfter);
    if (formulasChanged)
        base.setFormulaSettings(*step.formulasAfter);
    m_baseSelection = selection;
    m_baseRevision = sheet.revision();

    // A new step ends what could be redone.
    while (m_steps.size() > m_position) {
        m_bytes -= m_steps.back().bytes;
        m_steps.pop_back();
    }
    if (m_savedPosition && *m_savedPosition > m_position)
        m_savedPosition.reset();

    if (step.bytes > m_byteBudget || m_maxSteps == 0) {
        // Too big to keep: nothing before it can be undone any more either.
        m_steps.clear();
        m_bytes = 0;
        m_position = 0;
        m_savedPosition.reset();
        return true;
    }
    m_bytes += step.bytes;
    m_steps.push_back(std::move(step));
    ++m_position;
    while (static_cast<int>(m_steps.size()) > m_maxSteps || m_bytes > m_byteBudget)
        dropOldest();
    return true;
}

// Positions shift down with the steps, so a saved position of 3 becomes 2. Position 0 is the state
// before the dropped step, which can no longer be reached, so it is cleared. The oldest step must
// exist and be a done one, as m_position is lowered without a test.
void SheetHistory::dropOldest() {
    m_bytes -= m_steps.front().bytes;
    m_steps.erase(m_steps.begin());
    --m_position;
    if (m_savedPosition) {
        if (*m_savedPosition == 0)
            m_savedPosition.reset();
        else
            --*m_savedPosition;
    }
}

bool SheetHistory::canRedo() const {
    return m_position < m_steps.size();
}

int SheetHistory::stepCount() const {
    return static_cast<int>(m_steps.size());
}

// With three steps and m_position 2, the step to undo is at index 1 and the step to redo at index
// 2.
std::string SheetHistory::undoLabel() const {
    return canUndo() ? m_steps[m_position - 1].label : std::string();
}

std::string SheetHistory::redoLabel() const {
    return canRedo() ? m_steps[m_position].label : std::string();
}

void SheetHistory::apply(const Step &step, bool forward, Sheet &sheet, SheetSelection &selection) {
    const std::vector<Sheet::RowState> &from = forward ? step.before : step.after;
    const std::vector<Sheet::RowState> &to = forward ? step.after : step.before;
    const std::optional<Sheet::ColumnState> &columns =
        forward ? step.columnsAfter : step.columnsBefore;
    const std::optional<FormulaSettings> &formulas =
        forward ? step.formulasAfter : step.formulasBefore;
    // The views hear of the whole step at once.
    const Sheet::ChangeBatch batch(sheet);
    for (Sheet *target : {&sheet, m_base.get()}) {
        target->replaceRowStates(step.firstRow, from.size(), to);
        if (columns)
            target->setColumnState(*columns);
        if (formulas)
            target->setFormulaSettings(*formulas);
    }
    selection = forward ? step.selectionAfter : step.selectionBefore;
    m_baseSelection = selection;
    m_baseRevision = sheet.revision();
}

std::optional<bool> SheetHistory::undo(Sheet &sheet, SheetSelection &selection) {
    checkpoint(sheet, selection, "Edit");
    if (!canUndo())
        return std::nullopt;
    --m_position;
    apply(m_steps[m_position], false, sheet, selection);
    return isModified();
}

std::optional<bool> SheetHistory::redo(Sheet &sheet, SheetSelection &selection) {
    // A change since the last undo ends what could be redone.
    checkpoint(sheet, selection, "Edit");
    if (!canRedo())
        return std::nullopt;
    apply(m_steps[m_position], true, sheet, selection);
    ++m_position;
    return isModified();
}

bool SheetHistory::isModified() const {
    return !m_savedPosition || *m_savedPosition != m_position;
}

void SheetHistory::noteSaved() {
    m_savedPosition = m_position;
}

void SheetHistory::noteUnsavedChange() {
    m_savedPosition.reset();
}

} // namespace winnow
