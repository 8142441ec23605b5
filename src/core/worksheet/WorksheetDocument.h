// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/Sheet.h"
#include "worksheet/SpreadsheetCommands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// The view options a worksheet document keeps a flag for, by the identifier of the command
// that toggles each.
enum class DocumentOption {
    Formulas = static_cast<int>(SheetCommand::Formulas),
    Gridlines = static_cast<int>(SheetCommand::Gridlines),
    RowHeading = static_cast<int>(SheetCommand::RowHeading),
    ColumnHeading = static_cast<int>(SheetCommand::ColumnHeading),
    Zeros = static_cast<int>(SheetCommand::Zeros),
    EnableProtection = static_cast<int>(SheetCommand::EnableProtection),
    Conformation = static_cast<int>(SheetCommand::Conformation),
};

// The small state of one worksheet: its view options, active cell, title and modified mark.
// The cells themselves live in the sheets of its views.
class WorksheetDocument {
public:
    // The option a command identifier toggles, if it is one of them.
    static std::optional<DocumentOption> optionFromCommandId(int id);

    bool option(DocumentOption option) const;
    void setOption(DocumentOption option, bool on);

    // Inverts an option. Every toggle but Enable Protection sets the modified mark; every
    // option but Conformation is then applied to the views' grids (see applyViewOptions).
    void toggle(DocumentOption option);

    // The menu entry of an option: its text ("Disa&ble Protection" while protection is on)
    // and whether it shows a check mark.
    std::string menuText(DocumentOption option) const;
    bool isChecked(DocumentOption option) const { return this->option(option); }

    // Puts the show flags and protection onto a view's grid.
    void applyViewOptions(Sheet &sheet) const;

    // The grid's active cell, followed on every change of selection.
    int activeRow() const { return m_activeRow; }
    int activeColumn() const { return m_activeColumn; }
    void setActiveCell(int row, int column);

    std::string title() const { return m_title; }
    void setTitle(std::string_view title) { m_title = title; }
    // The title given at the first initial update of a view.
    std::string titleCopy() const { return m_titleCopy; }
    void setTitleCopy(std::string_view title) { m_titleCopy = title; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Kept in the document-state record and nowhere used.
    std::uint8_t reservedFlag() const { return m_reservedFlag; }
    void setReservedFlag(std::uint8_t flag) { m_reservedFlag = flag; }
    std::string reservedText() const { return m_reservedText; }
    void setReservedText(std::string_view text) { m_reservedText = text; }

private:
    std::uint8_t m_reservedFlag = 0;
    bool m_showGridlines = true;
    bool m_showRowHeadings = true;
    bool m_showColumnHeadings = true;
    bool m_showZeroValues = true;
    bool m_conformation = false;
    bool m_showFormulas = false;
    bool m_protectionEnabled = false;
    std::string m_reservedText;
    int m_activeRow = 1;
    int m_activeColumn = 1;
    std::string m_titleCopy;
    std::string m_title;
    bool m_modified = false;
};

} // namespace winnow
