// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/CellFormat.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The editing, format and view-option commands of a worksheet view. The numbers are the
// program's command identifiers, shared with the menus and the toolbar.
enum class SheetCommand : int {
    Formulas = 32768,
    Gridlines = 32769,
    RowHeading = 32770,
    ColumnHeading = 32771,
    Zeros = 32772,
    Alignment = 32776,
    Font = 32777,
    Border = 32778,
    Pattern = 32779,
    CellProtection = 32780,
    EnableProtection = 32781,
    General = 32782,
    Currency0 = 32783,
    Currency2 = 32784,
    Fixed = 32785,
    Percent = 32786,
    Fraction = 32787,
    Scientific = 32788,
    Date = 32789,
    Time = 32790,
    CustomNumber = 32791,
    ColumnWidth = 32792,
    RowHeight = 32793,
    Insert = 32796,
    Delete = 32797,
    CopyRight = 32798,
    CopyDown = 32799,
    Goto = 32800,
    Recalc = 32801,
    Calculation = 32802,
    DefineName = 32803,
    Sort = 32804,
    PageSetup = 32809,
    PrintSetup = 32810,
    Conformation = 32812,
    Print = 57607,
    Clear = 57632,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
};

// Returns the command with that identifier, or nothing when the identifier is not one of
// the worksheet commands.
std::optional<SheetCommand> sheetCommandFromId(int id);

// What the view that issued a command asked of the user (a font, a width, the clipboard
// text) before the command reaches every view of the worksheet. Each command reads only
// the members it needs.
struct SheetCommandArguments {
    CellFont font;
    HorizontalAlignment alignment = HorizontalAlignment::General;
    CellBorder border;
    CellPattern pattern;
    bool locked = true;
    bool hidden = false;
    std::string customPattern;
    int size = 0;                  // column width or row height, in twips
    CellPosition target;           // the cell Goto moves to
    std::array<int, 3> sortKeys{}; // column numbers, negative for descending, 0 for none
    std::string clipboardText;     // what Paste puts in
    CalculationMode calculationMode = CalculationMode::Automatic; // what Calculation chose
    std::vector<DefinedName> names;                               // Define Name's whole list
};

// The state the worksheet commands share across every worksheet of the program.
struct SpreadsheetCommandState {
    bool pasteAllowed = false;     // switched on by the first Cut anywhere, never off again
    bool clipboardHasText = false; // the system clipboard holds text, from any program
};

// What a command does to the document's modified mark.
enum class ModifiedMarkEffect { Keep, Set };

// Decides what each worksheet command does to a sheet, so that the views only forward.
class SpreadsheetCommands {
public:
    // Commands whose effect the user chooses in a dialog first.
    static bool needsDialog(SheetCommand command);

    // Commands that change cell text, so they are ignored by a view without a document.
    static bool needsDocument(SheetCommand command);

    // Whether the command is offered now. Only Paste depends on the state: it is offered
    // while the clipboard holds text (this program's or another's) and after a Cut.
    static bool isEnabled(SheetCommand command, const SpreadsheetCommandState &state);

    // The commands that change cell text set the document's modified mark. Cut sets it
    // too, so cut cells are never lost without the save question. (The view-option toggles
    // are the document's own business.)
    static ModifiedMarkEffect modifiedMarkEffect(SheetCommand command);

    // Records that a command was given once (a Cut allows Paste from then on).
    static void noteGiven(SheetCommand command, SpreadsheetCommandState &state);

    // Insert and Delete move whole columns sideways when the selection runs from row 1 to
    // the last possible row; any other selection moves cells up or down.
    static ShiftDirection shiftFor(const Sheet &sheet, const SheetSelection &selection);

    // Applies an editing or format command to one sheet, on the issuing view's selection, with
    // the arguments that view gathered (a Goto moves the selection). Returns the clipboard text for
    // Cut and Copy, and an empty text otherwise. Commands that only open something (printing, page
    // set-up, formula dialogs) and the view options, which the document applies, leave the sheet
    // unchanged.
    static std::string apply(SheetCommand command, const SheetCommandArguments &arguments,
                             Sheet &sheet, SheetSelection &selection);

    // The clipboard's HTML form of selection text (tab-separated fields, rows ended by CR LF
    // or LF): a table of one row per line, the texts escaped. Other programs paste it as
    // cells.
    static std::string htmlTable(std::string_view selectionText);
    // The clipboard's text of selection text for other programs: each field without the
    // blanks at its end, which the vendors' files pad symbols and names with. The cells keep
    // them.
    static std::string trimmedFields(std::string_view selectionText);

    // The name of a command's change in the undo history ("Paste", "Sort").
    static std::string label(SheetCommand command);

    // The number format a format command puts on the selection, if it is one.
    static std::optional<NumberFormat> numberFormatOf(SheetCommand command);

    // The cell a Goto names: "B12" (column letters, row number), "R12C2", or "12,2" (row,
    // column). Blanks around the parts are allowed. Nothing for a reference outside the
    // sheet or one that is not a reference.
    static std::optional<CellPosition> parseCellReference(std::string_view text);

    // A range as an absolute reference for formulas: "$B$3" for one cell, "$C$2:$C$500", and
    // "$M:$M" or "$2:$2" for whole columns or rows.
    static std::string absoluteReference(const CellRange &range);

    // Twips are 1/1440 inch; the grid converts them for a screen of the given density.
    static int twipsToPixels(int twips, double dotsPerInch);
    static int pixelsToTwips(int pixels, double dotsPerInch);
};

} // namespace winnow
