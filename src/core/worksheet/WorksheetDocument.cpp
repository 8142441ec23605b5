// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/WorksheetDocument.h"

#include <algorithm>

namespace winnow {

// Keeps one flag for each view option and ties the options to command identifiers and menu texts.
// An identifier becomes an option in optionFromCommandId; toggle then reads the flag through
// option and writes its inverse through setOption. A changed flag reaches a grid only when
// applyViewOptions is called with its sheet. A new option needs a case in each switch here.
std::optional<DocumentOption> WorksheetDocument::optionFromCommandId(int id) {
    switch (id) {
    case static_cast<int>(DocumentOption::Formulas):
    case static_cast<int>(DocumentOption::Gridlines):
    case static_cast<int>(DocumentOption::RowHeading):
    case static_cast<int>(DocumentOption::ColumnHeading):
    case static_cast<int>(DocumentOption::Zeros):
    case static_cast<int>(DocumentOption::EnableProtection):
    case static_cast<int>(DocumentOption::Conformation):
        // The enumerators take their values from SheetCommand, so a matched identifier casts
        // straight to its option.
        return static_cast<DocumentOption>(id);
    default:
        return std::nullopt;
    }
}

bool WorksheetDocument::option(DocumentOption option) const {
    switch (option) {
    case DocumentOption::Formulas:
        return m_showFormulas;
    case DocumentOption::Gridlines:
        return m_showGridlines;
    case DocumentOption::RowHeading:
        return m_showRowHeadings;
    case DocumentOption::ColumnHeading:
        return m_showColumnHeadings;
    case DocumentOption::Zeros:
        return m_showZeroValues;
    case DocumentOption::EnableProtection:
        return m_protectionEnabled;
    case DocumentOption::Conformation:
        return m_conformation;
    }
    // Reached only when the value is none of the enumerators, since every case above returns.
    return false;
}

// Leaves m_modified alone, unlike toggle, so a caller can set a flag without marking the worksheet
// as changed.
void WorksheetDocument::setOption(DocumentOption option, bool on) {
    switch (option) {
    case DocumentOption::Formulas:
        m_showFormulas = on;
        break;
    case DocumentOption::Gridlines:
        m_showGridlines = on;
        break;
    case DocumentOption::RowHeading:
        m_showRowHeadings = on;
        break;
    case DocumentOption::ColumnHeading:
        m_showColumnHeadings = on;
        break;
    case DocumentOption::Zeros:
        m_showZeroValues = on;
        break;
    case DocumentOption::EnableProtection:
        m_protectionEnabled = on;
        break;
    case DocumentOption::Conformation:
        m_conformation = on;
        break;
    }
}

void WorksheetDocument::toggle(DocumentOption option) {
    // The parameter hides the method of the same name, hence the call through this.
    setOption(option, !this->option(option));
    if (option != DocumentOption::EnableProtection)
        m_modified = true;
}

std::string WorksheetDocument::menuText(DocumentOption option) const {
    switch (option) {
    case DocumentOption::Formulas:
        return "&Formulas";
    case DocumentOption::Gridlines:
        return "&Gridlines";
    case DocumentOption::RowHeading:
        return "&Row Heading";
    case DocumentOption::ColumnHeading:
        return "&Column Heading";
    case DocumentOption::Zeros:
        return "&Zeros";
    case DocumentOption::EnableProtection:
        // This text names what the command will do next, so it must be asked for again after the
        // flag changes; the others are fixed.
        return m_protectionEnabled ? "Disa&ble Protection" : "Ena&ble Protection";
    case DocumentOption::Conformation:
        return "C&onformation";
    }
    return {};
}

// Hands over the show flags as one set and protection by a call of its own. m_conformation is not
// passed on.
void WorksheetDocument::applyViewOptions(Sheet &sheet) const {
    Sheet::ShowFlags flags;
    flags.gridlines = m_showGridlines;
    flags.rowHeadings = m_showRowHeadings;
    flags.columnHeadings = m_showColumnHeadings;
    flags.formulas = m_showFormulas;
    flags.zeroValues = m_showZeroValues;
    sheet.setShowFlags(flags);
    sheet.setProtectionEnabled(m_protectionEnabled);
}

void WorksheetDocument::setActiveCell(int row, int column) {
    // Positions count from 1, and one outside the sheet moves to the nearest edge: row 0 becomes
    // 1.
    m_activeRow = std::clamp(row, 1, Sheet::MaxRows);
    m_activeColumn = std::clamp(column, 1, Sheet::MaxColumns);
}

} // namespace winnow
