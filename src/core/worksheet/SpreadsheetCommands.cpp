// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/SpreadsheetCommands.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace winnow {

namespace {

// Turns command identifiers into worksheet commands, answers questions about each one (dialog,
// modified mark, undo name) and carries it out on a sheet. The centre is apply, which first asks
// numberFormatOf, so that all number formats share one path, and then switches over the other
// commands, working on the range of the selection it is given. Text and unit helpers for the
// clipboard, Goto, formulas and the grid stand beside it. Nothing is remembered between calls: the
// shared flags come in as SpreadsheetCommandState, which noteGiven sets and isEnabled reads. A
// command has to be in this table for sheetCommandFromId to find it.
constexpr SheetCommand AllCommands[] = {
    SheetCommand::Formulas,
    SheetCommand::Gridlines,
    SheetCommand::RowHeading,
    SheetCommand::ColumnHeading,
    SheetCommand::Zeros,
    SheetCommand::Alignment,
    SheetCommand::Font,
    SheetCommand::Border,
    SheetCommand::Pattern,
    SheetCommand::CellProtection,
    SheetCommand::EnableProtection,
    SheetCommand::General,
    SheetCommand::Currency0,
    SheetCommand::Currency2,
    SheetCommand::Fixed,
    SheetCommand::Percent,
    SheetCommand::Fraction,
    SheetCommand::Scientific,
    SheetCommand::Date,
    SheetCommand::Time,
    SheetCommand::CustomNumber,
    SheetCommand::ColumnWidth,
    SheetCommand::RowHeight,
    SheetCommand::Insert,
    SheetCommand::Delete,
    SheetCommand::CopyRight,
    SheetCommand::CopyDown,
    SheetCommand::Goto,
    SheetCommand::Recalc,
    SheetCommand::Calculation,
    SheetCommand::DefineName,
    SheetCommand::Sort,
    SheetCommand::PageSetup,
    SheetCommand::PrintSetup,
    SheetCommand::Conformation,
    SheetCommand::Print,
    SheetCommand::Clear,
    SheetCommand::Copy,
    SheetCommand::Cut,
    SheetCommand::Paste,
};

// The rows a command needs to visit: a whole-column selection reaches only the used rows.
int lastRowToVisit(const Sheet &sheet, const CellRange &range) {
    // The inner maximum keeps the result from falling above the range. With row 20 the last used,
    // rows 1 to MaxRows end at 20, and rows 50 to 60 end at 50, so one empty row is still visited.
    return std::min(range.lastRow, std::max(sheet.lastUsedRow(), range.firstRow));
}

int lastColumnToVisit(const Sheet &sheet, const CellRange &range) {
    return std::min(range.lastColumn, std::max(sheet.lastUsedColumn(), range.firstColumn));
}

void sortSelection(Sheet &sheet, const CellRange &range, const std::array<int, 3> &keys) {
    const int lastRow = lastRowToVisit(sheet, range);
    const int lastColumn = lastColumnToVisit(sheet, range);
    // A single row has nothing to reorder. This also catches a tall selection that starts on or
    // below the last used row, since lastRowToVisit then returns its first row.
    if (lastRow <= range.firstRow)
        return;
    sheet.sortRange(range.firstRow, range.firstColumn, lastRow, lastColumn, keys[0], keys[1],
                    keys[2]);
}

} // namespace

std::optional<SheetCommand> sheetCommandFromId(int id) {
    // The table is searched because a plain cast would accept any number: 32773 lies between Zeros
    // and Alignment but names no command.
    for (SheetCommand command : AllCommands) {
        if (static_cast<int>(command) == id)
            return command;
    }
    return std::nullopt;
}

bool SpreadsheetCommands::needsDialog(SheetCommand command) {
    switch (command) {
    case SheetCommand::Alignment:
    case SheetCommand::Font:
    case SheetCommand::Border:
    case SheetCommand::Pattern:
    case SheetCommand::CellProtection:
    case SheetCommand::CustomNumber:
    case SheetCommand::ColumnWidth:
    case SheetCommand::RowHeight:
    case SheetCommand::Goto:
    case SheetCommand::Calculation:
    case SheetCommand::DefineName:
    case SheetCommand::Sort:
    case SheetCommand::PageSetup:
    case SheetCommand::PrintSetup:
    case SheetCommand::Print:
        return true;
    default:
        return false;
    }
}

bool SpreadsheetCommands::needsDocument(SheetCommand command) {
    return command == SheetCommand::Clear || command == SheetCommand::Cut ||
           command == SheetCommand::Paste;
}

bool SpreadsheetCommands::isEnabled(SheetCommand command, const SpreadsheetCommandState &state) {
    if (command == SheetCommand::Paste)
        return state.pasteAllowed || state.clipboardHasText;
    return true;
}

ModifiedMarkEffect SpreadsheetCommands::modifiedMarkEffect(SheetCommand command) {
    // The answer depends on the command alone, not on whether the sheet changed: a Sort of one
    // row, which sortSelection skips, still answers Set. Fonts, number formats, widths and heights
    // fall to Keep, just as SheetChange::ContentParts leaves out Layout.
    switch (command) {
    case SheetCommand::Cut:
    case SheetCommand::Paste:
    case SheetCommand::Clear:
    case SheetCommand::Insert:
    case SheetCommand::Delete:
    case SheetCommand::CopyRight:
    case SheetCommand::CopyDown:
    case SheetCommand::Sort:
    case SheetCommand::Calculation:
    case SheetCommand::DefineName:
        return ModifiedMarkEffect::Set;
    default:
        return ModifiedMarkEffect::Keep;
    }
}

void SpreadsheetCommands::noteGiven(SheetCommand command, SpreadsheetCommandState &state) {
    // Copy does not set the flag, so after a Copy alone Paste is offered only while
    // clipboardHasText is set.
    if (command == SheetCommand::Cut)
        state.pasteAllowed = true;
}

ShiftDirection SpreadsheetCommands::shiftFor(const Sheet &sheet, const SheetSelection &selection) {
    // A selection's range is in order and inside the sheet (normalizedRange).
    const CellRange &range = selection.range();
    // Only the rows are tested, so a selection of the entire sheet also counts as whole columns
    // and shifts sideways. A selection that starts in row 2 shifts vertically even when it reaches
    // the last row.
    const bool wholeColumns = range.firstRow <= 1 && range.lastRow >= sheet.lastPossibleRow();
    return wholeColumns ? ShiftDirection::Horizontal : ShiftDirection::Vertical;
}

std::string SpreadsheetCommands::trimmedFields(std::string_view selectionText) {
    std::string text;
    text.reserve(selectionText.size());
    // Blanks are held back until something other than a field's end follows them.
    std::size_t blanks = 0;
    for (const char character : selectionText) {
        if (character == ' ') {
            ++blanks;
            continue;
        }
        // At a tab or line end the held blanks are dropped; before any other character they are
        // written back first. So "AB  \t C D " becomes "AB\t C D": leading and inner blanks stay,
        // and those at the very end of the text are never written.
        if (character != '\t' && character != '\r' && character != '\n')
            text.append(blanks, ' ');
        blanks = 0;
        text += character;
    }
    return text;
}

std::string SpreadsheetCommands::htmlTable(std::string_view selectionText) {
    std::string html = "<table>";
    const auto appendEscaped = [&html](std::string_view text) {
        for (const char character : text) {
            switch (character) {
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '&':
                html += "&amp;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += character;
            }
        }
    };
    std::size_t position = 0;
    // The bound includes size() so that an empty text still gives one row with one empty cell.
    // After a closing line end, position equals size(), where substr is still valid and returns
    // the empty line that ends the loop below: "A\tB\r\nC\n" gives two rows. An empty line in the
    // middle keeps its row.
    while (position <= selectionText.size()) {
        std::size_t lineEnd = selectionText.find('\n', position);
        std::string_view line = selectionText.substr(position, lineEnd == std::string_view::npos
                                                                   ? std::string_view::npos
                                                                   : lineEnd - position);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line end that closes the text starts no further row.
        if (line.empty() && lineEnd == std::string_view::npos && position > 0)
            break;
        html += "<tr>";
        std::size_t fieldStart = 0;
        // A line with n tabs gives n + 1 cells, so empty fields keep their column: "A\t\tB" has
        // three. After a tab at the line's end, fieldStart equals the line's length, which find
        // and substr accept, and a last empty cell follows.
        for (;;) {
            const std::size_t tab = line.find('\t', fieldStart);
            html += "<td>";
            appendEscaped(line.substr(fieldStart, tab == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : tab - fieldStart));
            html += "</td>";
            if (tab == std::string_view::npos)
                break;
            fieldStart = tab + 1;
        }
        html += "</tr>";
        if (lineEnd == std::string_view::npos)
            break;
        position = lineEnd + 1;
    }
    html += "</table>";
    return html;
}

std::string SpreadsheetCommands::label(SheetCommand command) {
    switch (command) {
    case SheetCommand::Clear:
        return "Clear";
    case SheetCommand::Cut:
        return "Cut";
    case SheetCommand::Paste:
        return "Paste";
    case SheetCommand::Insert:
        return "Insert";
    case SheetCommand::Delete:
        return "Delete";
    case SheetCommand::CopyRight:
        return "Copy Right";
    case SheetCommand::CopyDown:
        return "Copy Down";
    case SheetCommand::Sort:
        return "Sort Rows";
    case SheetCommand::ColumnWidth:
        return "Column Width";
    case SheetCommand::RowHeight:
        return "Row Height";
    // Number formats, fonts, borders and the like share one name in the history.
    default:
        return "Format";
    }
}

std::optional<NumberFormat> SpreadsheetCommands::numberFormatOf(SheetCommand command) {
    switch (command) {
    case SheetCommand::General:
        return NumberFormat::General;
    case SheetCommand::Currency0:
        return NumberFormat::Currency0;
    case SheetCommand::Currency2:
        return NumberFormat::Currency2;
    case SheetCommand::Fixed:
        return NumberFormat::Fixed;
    case SheetCommand::Percent:
        return NumberFormat::Percent;
    case SheetCommand::Fraction:
        return NumberFormat::Fraction;
    case SheetCommand::Scientific:
        return NumberFormat::Scientific;
    case SheetCommand::Date:
        return NumberFormat::Date;
    case SheetCommand::Time:
        return NumberFormat::Time;
    case SheetCommand::CustomNumber:
        return NumberFormat::Custom;
    // An empty result tells apply that the command is not a number format and belongs to its own
    // switch.
    default:
        return std::nullopt;
    }
}

std::string SpreadsheetCommands::apply(SheetCommand command, const SheetCommandArguments &arguments,
                                       Sheet &sheet, SheetSelection &selection) {
    // This refers into the selection and is no copy: once Goto has called select, it shows the new
    // range. Code that needs the old range after moving the selection must copy it first.
    const CellRange &selected = selection.range();
    // The test asks whether there is a format, not which one, so General is put on the cells like
    // any other.
    if (const auto format = numberFormatOf(command)) {
        // The custom pattern is handed over for CustomNumber only, so text left in the arguments
        // does not reach the other formats.
        sheet.setRangeNumberFormat(selected, *format,
                                   command == SheetCommand::CustomNumber
                                       ? std::string_view(arguments.customPattern)
                                       : std::string_view());
        return {};
    }
    switch (command) {
    case SheetCommand::Alignment:
        sheet.setRangeAlignment(selected, arguments.alignment);
        break;
    case SheetCommand::Font: {
        sheet.setRangeFont(selected, arguments.font);
        // Rows grow to a larger font (a point is 20 twips, and a line a fifth more).
        const int needed = arguments.font.pointSize * 24;
        const int lastRow =
            std::min(selected.lastRow, std::max(sheet.lastUsedRow(), selected.firstRow));
        // The font goes to the whole selection, but heights are adjusted only down to the last
        // used row, so that a whole column does not loop to the end of the sheet. Rows only grow:
        // 14 points need 336 twips, so a row of 255 is raised and one of 400 stays.
        for (int row = selected.firstRow; row <= lastRow; ++row) {
            if (sheet.rowHeight(row) < needed)
                sheet.setRowHeight(row, row, needed);
        }
        break;
    }
    case SheetCommand::Border:
        sheet.setRangeBorder(selected, arguments.border);
        break;
    case SheetCommand::Pattern:
        sheet.setRangePattern(selected, arguments.pattern);
        break;
    case SheetCommand::CellProtection:
        sheet.setRangeLocked(selected, arguments.locked);
        break;
    case SheetCommand::ColumnWidth:
        // Size 0 is the default of the arguments and means that no width was given, so the columns
        // keep theirs.
        if (arguments.size > 0)
            sheet.setColumnWidth(selected.firstColumn, selected.lastColumn, arguments.size);
        break;
    case SheetCommand::RowHeight:
        // Unlike a column width, which goes to every selected column, the height stops at the last
        // row to visit; empty rows further down keep their height.
        if (arguments.size > 0)
            sheet.setRowHeight(selected.firstRow, lastRowToVisit(sheet, selected), arguments.size);
        break;
    case SheetCommand::Insert:
        sheet.insertCells(selected, shiftFor(sheet, selection));
        break;
    case SheetCommand::Delete:
        sheet.deleteCells(selected, shiftFor(sheet, selection));
        break;
    case SheetCommand::CopyRight:
        sheet.fillRight(selected);
        break;
    case SheetCommand::CopyDown:
        sheet.fillDown(selected);
        break;
    case SheetCommand::Goto:
        // A target outside the sheet is ignored and the selection stays. Without this test, select
        // would clamp it and jump to a cell at the edge that nobody named.
        if (arguments.target.row >= 1 && arguments.target.row <= sheet.lastPossibleRow() &&
            arguments.target.column >= 1 && arguments.target.column <= sheet.lastPossibleColumn()) {
            selection.select(arguments.target.row, arguments.target.column, arguments.target.row,
                             arguments.target.column);
        }
        break;
    case SheetCommand::Sort:
        sortSelection(sheet, selected, arguments.sortKeys);
        break;
    case SheetCommand::Clear:
        // The end is cut back to the used cells, so clearing whole columns or the whole sheet does
        // not ask for every possible row.
        sheet.clearRange(selected.firstRow, selected.firstColumn, lastRowToVisit(sheet, selected),
                         lastColumnToVisit(sheet, selected));
        break;
    case SheetCommand::Copy:
        return sheet.rangeText(selected);
    case SheetCommand::Cut:
        return sheet.cutRange(selected);
    case SheetCommand::Paste:
        // The text starts at the top left cell of the range, not at the active cell, and the size
        // of the selection plays no part.
        sheet.putText(selection.topLeft(), arguments.clipboardText);
        break;
    case SheetCommand::Recalc:
        sheet.recalculate();
        break;
    case SheetCommand::Calculation:
        sheet.setCalculationMode(arguments.calculationMode);
        break;
    case SheetCommand::DefineName:
        // A list equal to the sheet's own is not set again, so confirming it unchanged leaves the
        // sheet alone.
        if (arguments.names != sheet.definedNames())
            sheet.setDefinedNames(arguments.names);
        break;
    default:
        // The printing commands and the view options change nothing in the cells.
        break;
    }
    return {};
}

std::optional<CellPosition> SpreadsheetCommands::parseCellReference(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // The helpers below share this position: each reads from it and leaves it after what it took,
    // even when it fails, so a second attempt at the same text has to set it back.
    std::size_t position = 0;
    auto skipBlanks = [&] {
        while (position < text.size() && isBlank(text[position]))
            ++position;
    };
    // A decimal number of at most seven digits, so it cannot overflow.
    auto readNumber = [&](int &number) {
        const std::size_t start = position;
        number = 0;
        while (position < text.size() && isDigit(text[position]) && position - start < 7)
            number = number * 10 + (text[position++] - '0');
        // Fails when there was no digit or when an eighth one follows: "12345678" is refused, not
        // cut to its first seven digits.
        return position > start && (position >= text.size() || !isDigit(text[position]));
    };
    // All three forms end in this check, so "0,5" and "B0" are read as numbers and then refused
    // here.
    auto inside = [](int row, int column) -> std::optional<CellPosition> {
        if (row < 1 || row > Sheet::MaxRows || column < 1 || column > Sheet::MaxColumns)
            return std::nullopt;
        return CellPosition{row, column};
    };

    skipBlanks();
    if (position >= text.size())
        return std::nullopt;
    int row = 0;
    int column = 0;
    // A leading digit can only mean the row,column form, as the other two start with a letter.
    if (isDigit(text[position])) {
        // row,column
        if (!readNumber(row))
            return std::nullopt;
        skipBlanks();
        if (position >= text.size() || text[position] != ',')
            return std::nullopt;
        ++position;
        skipBlanks();
        if (!readNumber(column))
            return std::nullopt;
    } else {
        // R12C2, else B12 (at most three letters, which is past the last column already).
        const std::size_t start = position;
        bool rowColumnForm = false;
        // R may open R12C2 or be a column letter, so the longer form is tried first. The order of
        // the conditions matters: the C is stepped over only once it has been seen. "R12" fails
        // for want of a C and is then read as column R, row 12.
        if (upper(text[position]) == 'R') {
            ++position;
            rowColumnForm = readNumber(row) && position < text.size() &&
                            upper(text[position]) == 'C' && (++position, readNumber(column));
        }
        if (!rowColumnForm) {
            // The failed attempt may have moved the position and filled in row and column. The
            // letter loop adds to column, so it must start from 0 again.
            position = start;
            row = 0;
            column = 0;
            // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28. A fourth letter is
            // left for readNumber, which fails on it.
            while (position < text.size() && isLetter(text[position]) && position - start < 3)
                column = column * 26 + (upper(text[position++]) - 'A' + 1);
            if (position == start || !readNumber(row))
                return std::nullopt;
        }
    }
    // Anything left after the reference refuses the whole text, so "B12:C14" is not taken as B12.
    skipBlanks();
    if (position != text.size())
        return std::nullopt;
    return inside(row, column);
}

std::string SpreadsheetCommands::absoluteReference(const CellRange &range) {
    const auto columnName = [](int column) {
        std::string letters;
        // The reverse of the letter loop in parseCellReference. There is no letter for zero, hence
        // the column - 1: for 28, 27 % 26 gives B and 27 / 26 leaves 1, which gives A, so "AB".
        // Column 26 gives "Z" and stops.
        for (; column > 0; column = (column - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
        return "$" + letters;
    };
    const auto rowName = [](int row) { return "$" + std::to_string(row); };
    // The corners may come in either order here. Fields of -1 are not expanded, though, so a range
    // that may hold them has to be normalized first.
    const int firstRow = std::min(range.firstRow, range.lastRow);
    const int lastRow = std::max(range.firstRow, range.lastRow);
    const int firstColumn = std::min(range.firstColumn, range.lastColumn);
    const int lastColumn = std::max(range.firstColumn, range.lastColumn);
    const bool wholeColumns = firstRow <= 1 && lastRow >= Sheet::MaxRows;
    const bool wholeRows = firstColumn <= 1 && lastColumn >= Sheet::MaxColumns;
    // When the range is the entire sheet both flags are set and neither short form is used; it is
    // written with its two corner cells. One whole column still names both ends, as in "$C:$C".
    if (wholeColumns && !wholeRows)
        return columnName(firstColumn) + ":" + columnName(lastColumn);
    if (wholeRows && !wholeColumns)
        return rowName(firstRow) + ":" + rowName(lastRow);
    std::string first = columnName(firstColumn) + rowName(firstRow);
    if (firstRow == lastRow && firstColumn == lastColumn)
        return first;
    return first + ":" + columnName(lastColumn) + rowName(lastRow);
}

int SpreadsheetCommands::twipsToPixels(int twips, double dotsPerInch) {
    // Rounds to the nearest pixel, so converting there and back need not return the same size: at
    // 96 dots per inch 20 twips become 1 pixel, and 1 pixel is 15 twips.
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

int SpreadsheetCommands::pixelsToTwips(int pixels, double dotsPerInch) {
    // The density is the divisor here, so zero or less returns 0 before the division.
    if (dotsPerInch <= 0.0)
        return 0;
    return static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch));
}

} // namespace winnow
