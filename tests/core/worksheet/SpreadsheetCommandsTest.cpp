// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/SpreadsheetCommands.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace winnow {
namespace {

// A sheet of three rows and three columns, "r1c1" to "r3c3".
Sheet threeByThree() {
    // Each text names the cell it was written to, so after a shift, fill or paste the text alone
    // tells where a cell came from.
    Sheet sheet;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column)
            sheet.setCellText(row, column,
                              "r" + std::to_string(row) + "c" + std::to_string(column));
    }
    return sheet;
}

// Runs one command on the caller's sheet and selection, both changed in place, so later calls in a
// test build on earlier ones. The returned text is what Copy and Cut hand over for the clipboard;
// Paste and the dialog-only commands return an empty string.
std::string apply(SheetCommand command, Sheet &sheet, SheetSelection &selection,
                  const SheetCommandArguments &arguments = {}) {
    return SpreadsheetCommands::apply(command, arguments, sheet, selection);
}

TEST(SpreadsheetCommandsTest, IdentifiersNameTheWorksheetCommandsOnly) {
    // The result is an optional, so an unknown identifier gives nullopt and cannot be mistaken for
    // a command.
    EXPECT_EQ(sheetCommandFromId(57635), SheetCommand::Cut);
    EXPECT_EQ(sheetCommandFromId(32796), SheetCommand::Insert);
    EXPECT_EQ(sheetCommandFromId(32812), SheetCommand::Conformation);
    // File New, a section title and nothing at all are not worksheet commands.
    EXPECT_EQ(sheetCommandFromId(57600), std::nullopt);
    EXPECT_EQ(sheetCommandFromId(32850), std::nullopt);
    EXPECT_EQ(sheetCommandFromId(0), std::nullopt);
}

TEST(SpreadsheetCommandsTest, PasteIsOfferedWhileTheClipboardHoldsTextOrAfterACut) {
    // A new state has no clipboard text and no Cut noted, which leaves Paste off while Copy and
    // Cut are on from the start.
    SpreadsheetCommandState state;
    EXPECT_FALSE(SpreadsheetCommands::isEnabled(SheetCommand::Paste, state));
    EXPECT_TRUE(SpreadsheetCommands::isEnabled(SheetCommand::Copy, state));
    EXPECT_TRUE(SpreadsheetCommands::isEnabled(SheetCommand::Cut, state));

    // Copy leaves Paste off; the first Cut switches it on for good.
    SpreadsheetCommands::noteGiven(SheetCommand::Copy, state);
    // Noting a Copy does not set clipboardHasText by itself; the caller keeps that flag, as the
    // last part of this test does.
    EXPECT_FALSE(SpreadsheetCommands::isEnabled(SheetCommand::Paste, state));
    SpreadsheetCommands::noteGiven(SheetCommand::Cut, state);
    EXPECT_TRUE(SpreadsheetCommands::isEnabled(SheetCommand::Paste, state));
    SpreadsheetCommands::noteGiven(SheetCommand::Paste, state);
    // Giving Paste does not use up what Cut switched on, so the same text can be pasted again.
    EXPECT_TRUE(SpreadsheetCommands::isEnabled(SheetCommand::Paste, state));

    // Text on the clipboard, from this program's Copy or from another program.
    SpreadsheetCommandState fresh;
    // The flag is enough on its own: no Cut has been noted in this second state.
    fresh.clipboardHasText = true;
    EXPECT_TRUE(SpreadsheetCommands::isEnabled(SheetCommand::Paste, fresh));
}

TEST(SpreadsheetCommandsTest, HtmlTableOfSelectionText) {
    struct Case {
        std::string text;
        std::string html;
    };
    // Tabs part the cells and line ends part the rows. In the second case CR LF has to count as
    // one row end, or an empty row would appear between "a b" and "c d". Empty text still gives a
    // table with one empty cell. Markup characters are escaped, so a cell's text cannot end its
    // own tag.
    const Case cases[] = {
        {"a", "<table><tr><td>a</td></tr></table>"},
        {"a\tb\r\nc\td",
         "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"},
        // A closing line end starts no row; a bare LF ends a row too; empty fields stay.
        {"a\t\nb\n", "<table><tr><td>a</td><td></td></tr><tr><td>b</td></tr></table>"},
        {"<b>&\"x\"", "<table><tr><td>&lt;b&gt;&amp;&quot;x&quot;</td></tr></table>"},
        {"", "<table><tr><td></td></tr></table>"},
    };
    for (const Case &each : cases)
        EXPECT_EQ(SpreadsheetCommands::htmlTable(each.text), each.html) << each.text;
}

TEST(SpreadsheetCommandsTest, ClipboardFieldsLoseTheirTrailingBlanks) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // Only the blanks before a tab, a line end or the end of the text go. The separators stay as
    // they came, CR LF or bare LF, and so does a closing line end, so the number of rows and
    // fields is the same before and after.
    const Case cases[] = {
        // Padded symbols and names, at the ends of fields, rows and the text.
        {"IBM          \tINTL BUSINESS MACHINES  \r\nAA  \t1.5",
         "IBM\tINTL BUSINESS MACHINES\r\nAA\t1.5"},
        {"AA  \nBB  \n", "AA\nBB\n"},
        // Blanks inside a field and leading ones stay; a field of blanks becomes empty.
        {"  A B\t   \tC", "  A B\t\tC"},
        {"", ""},
    };
    for (const Case &each : cases)
        EXPECT_EQ(SpreadsheetCommands::trimmedFields(each.text), each.trimmed) << each.text;
}

TEST(SpreadsheetCommandsTest, CommandsThatChangeCellTextSetTheModifiedMark) {
    struct Case {
        SheetCommand command;
        ModifiedMarkEffect effect;
    };
    // The mark follows cell text, not looks: Font and Fixed change the format of cells and still
    // keep the mark as it is. A new command that writes cell text belongs with the Set group.
    const std::vector<Case> cases = {
        // Cut changes the cells like Paste does; it must not leave the mark clear.
        {SheetCommand::Cut, ModifiedMarkEffect::Set},
        {SheetCommand::Paste, ModifiedMarkEffect::Set},
        {SheetCommand::Clear, ModifiedMarkEffect::Set},
        {SheetCommand::Insert, ModifiedMarkEffect::Set},
        {SheetCommand::Delete, ModifiedMarkEffect::Set},
        {SheetCommand::CopyRight, ModifiedMarkEffect::Set},
        {SheetCommand::CopyDown, ModifiedMarkEffect::Set},
        {SheetCommand::Sort, ModifiedMarkEffect::Set},
        {SheetCommand::Copy, ModifiedMarkEffect::Keep},
        {SheetCommand::Goto, ModifiedMarkEffect::Keep},
        {SheetCommand::Font, ModifiedMarkEffect::Keep},
        {SheetCommand::Fixed, ModifiedMarkEffect::Keep},
        {SheetCommand::Print, ModifiedMarkEffect::Keep},
    };
    // The command is printed as its number when a case fails, since the enum has no text form
    // here.
    for (const Case &c : cases)
        EXPECT_EQ(SpreadsheetCommands::modifiedMarkEffect(c.command), c.effect)
            << static_cast<int>(c.command);
}

// The direction comes from the selection's rows. Only a range from row 1 to Sheet::MaxRows counts
// as whole columns and shifts sideways; a shorter one shifts the cells below it up or down. The
// table checks the choice, and the two sheets after it check where the cells land.
TEST(SpreadsheetCommandsTest, InsertAndDeleteMoveWholeColumnsOnlyForAFullColumnSelection) {
    struct Case {
        const char *what;
        CellRange selection;
        ShiftDirection shift;
    };
    // A range is written as row, column, row, column. The second case gives its larger row first,
    // so the choice must not rely on the order of the corners.
    const std::vector<Case> cases = {
        {"column 2, rows 1 to the last possible",
         {1, 2, Sheet::MaxRows, 2},
         ShiftDirection::Horizontal},
        {"columns 1 to 3 selected bottom-up",
         {Sheet::MaxRows, 1, 1, 3},
         ShiftDirection::Horizontal},
        {"a block", {1, 2, 3, 2}, ShiftDirection::Vertical},
        {"from row 2 down to the end", {2, 2, Sheet::MaxRows, 2}, ShiftDirection::Vertical},
        {"one cell", {2, 2, 2, 2}, ShiftDirection::Vertical},
    };
    for (const Case &c : cases) {
        // The sheet is left empty to show that the direction depends on the selection and not on
        // which cells are filled.
        Sheet sheet;
        SheetSelection selection;
        selection.select(c.selection);
        EXPECT_EQ(SpreadsheetCommands::shiftFor(sheet, selection), c.shift) << c.what;
    }

    Sheet columns = threeByThree();

    SheetSelection columnsSelection;
    columnsSelection.select(1, 2, Sheet::MaxRows, 2);
    // Inserting at column 2 pushes columns 2 and 3 one to the right, so "r1c2" goes to column 3
    // and "r3c3" to column 4. Column 2 is left blank.
    apply(SheetCommand::Insert, columns, columnsSelection);
    EXPECT_EQ(columns.cellText(1, 2), "");
    EXPECT_EQ(columns.cellText(1, 3), "r1c2");
    EXPECT_EQ(columns.cellText(3, 4), "r3c3");
    // The selection still covers column 2, now the blank one, so Delete removes just that and puts
    // the old columns back in place.
    apply(SheetCommand::Delete, columns, columnsSelection);
    EXPECT_EQ(columns.cellText(1, 2), "r1c2");
    EXPECT_EQ(columns.cellText(3, 3), "r3c3");

    Sheet cells = threeByThree();

    SheetSelection cellsSelection;
    cellsSelection.select(2, 2, 2, 2);
    // For one cell only column 2 moves, from row 2 down: "r2c2" goes to row 3 and "r3c2" to row 4,
    // one row past the filled block.
    apply(SheetCommand::Insert, cells, cellsSelection);
    EXPECT_EQ(cells.cellText(2, 2), "");
    EXPECT_EQ(cells.cellText(3, 2), "r2c2");
    EXPECT_EQ(cells.cellText(4, 2), "r3c2");
    EXPECT_EQ(cells.cellText(2, 3), "r2c3") << "the neighbouring column stays";
    // Delete pulls the cells below up by one, which undoes the Insert because the selection still
    // stands on the blank cell.
    apply(SheetCommand::Delete, cells, cellsSelection);
    EXPECT_EQ(cells.cellText(2, 2), "r2c2");
    EXPECT_EQ(cells.cellText(3, 2), "r3c2");
}

TEST(SpreadsheetCommandsTest, ClipboardCommands) {
    Sheet sheet = threeByThree();
    SheetSelection selection;
    selection.select(1, 1, 2, 2);
    // Fields are joined by tabs and rows by CR LF, with no line end after the last row.
    EXPECT_EQ(apply(SheetCommand::Copy, sheet, selection), "r1c1\tr1c2\r\nr2c1\tr2c2");
    EXPECT_EQ(sheet.cellText(1, 1), "r1c1");

    // Cut must take the text before it empties the cells, or it would return blanks. It gives the
    // same text as Copy because Copy left the cells alone.
    EXPECT_EQ(apply(SheetCommand::Cut, sheet, selection), "r1c1\tr1c2\r\nr2c1\tr2c2");
    EXPECT_EQ(sheet.cellText(1, 1), "");
    EXPECT_EQ(sheet.cellText(2, 2), "");
    EXPECT_EQ(sheet.cellText(3, 3), "r3c3");

    // Text from another spreadsheet program: line feeds only, and a closing line end.
    SheetCommandArguments arguments;
    arguments.clipboardText = "a\tb\nc\td\n";
    // One selected cell is only the top left corner: the two rows of two fields spread over rows 2
    // to 3 and columns 2 to 3, replacing what was there.
    selection.select(2, 2, 2, 2);
    EXPECT_EQ(apply(SheetCommand::Paste, sheet, selection, arguments), "");
    EXPECT_EQ(sheet.cellText(2, 2), "a");
    EXPECT_EQ(sheet.cellText(2, 3), "b");
    EXPECT_EQ(sheet.cellText(3, 2), "c");
    EXPECT_EQ(sheet.cellText(3, 3), "d");
    EXPECT_EQ(sheet.cellText(4, 2), "");
}

TEST(SpreadsheetCommandsTest, ClearFillAndSortWorkOnTheSelection) {
    Sheet cleared = threeByThree();
    SheetSelection clearedSelection;
    // The selection runs to the last possible row, far past the filled ones, and must still stop
    // at the column's edge.
    clearedSelection.select(1, 2, Sheet::MaxRows, 2);
    apply(SheetCommand::Clear, cleared, clearedSelection);
    EXPECT_EQ(cleared.cellText(3, 2), "");
    EXPECT_EQ(cleared.cellText(3, 3), "r3c3");

    Sheet filled = threeByThree();

    SheetSelection filledSelection;
    filledSelection.select(1, 1, 3, 1);
    // CopyDown repeats the first selected row in the rows below, so column 1 now holds "r1c1" in
    // rows 1 to 3.
    apply(SheetCommand::CopyDown, filled, filledSelection);
    EXPECT_EQ(filled.cellText(3, 1), "r1c1");
    filledSelection.select(2, 1, 2, 3);
    apply(SheetCommand::CopyRight, filled, filledSelection);
    EXPECT_EQ(filled.cellText(2, 3), "r1c1");

    Sheet sorted;

    SheetSelection sortedSelection;
    // These values tell number order from text order: descending by number gives 10, 2, 1, while
    // descending by text would put "2" first.
    const char *values[] = {"2", "10", "1"};
    for (int row = 1; row <= 3; ++row) {
        sorted.setCellText(row, 1, values[row - 1]);
        sorted.setCellText(row, 2, "row" + std::to_string(row));
    }
    // Only three rows are filled, so the blank rows below them must not rise above the values,
    // even in descending order.
    sortedSelection.select(1, 1, Sheet::MaxRows, 2);
    SheetCommandArguments descending;
    // A key is a column number whose sign gives the direction: -1 is column 1, descending. Columns
    // start at 1, so the two zeros name no further column.
    descending.sortKeys = {-1, 0, 0};
    apply(SheetCommand::Sort, sorted, sortedSelection, descending);
    EXPECT_EQ(sorted.cellText(1, 1), "10");
    EXPECT_EQ(sorted.cellText(1, 2), "row2") << "a row's cells move together";
    EXPECT_EQ(sorted.cellText(3, 1), "1");
}

TEST(SpreadsheetCommandsTest, FormatCommandsChangeTheSelectionOnly) {
    const std::vector<std::pair<SheetCommand, NumberFormat>> numberFormats = {
        {SheetCommand::General, NumberFormat::General},
        {SheetCommand::Currency0, NumberFormat::Currency0},
        {SheetCommand::Currency2, NumberFormat::Currency2},
        {SheetCommand::Fixed, NumberFormat::Fixed},
        {SheetCommand::Percent, NumberFormat::Percent},
        {SheetCommand::Fraction, NumberFormat::Fraction},
        {SheetCommand::Scientific, NumberFormat::Scientific},
        {SheetCommand::Date, NumberFormat::Date},
        {SheetCommand::Time, NumberFormat::Time},
        {SheetCommand::CustomNumber, NumberFormat::Custom},
    };
    for (const auto &[command, format] : numberFormats) {
        EXPECT_EQ(SpreadsheetCommands::numberFormatOf(command), format);
        Sheet sheet = threeByThree();
        SheetSelection selection;
        selection.select(2, 2, 2, 2);
        SheetCommandArguments arguments;
        // The pattern goes along with each command in the table, so the commands with a built-in
        // format must ignore it and not turn the cell to Custom.
        arguments.customPattern = "0.0";
        apply(command, sheet, selection, arguments);
        EXPECT_EQ(sheet.cellFormat(2, 2).number, format);
        EXPECT_EQ(sheet.cellFormat(1, 1).number, NumberFormat::General);
    }
    // Font is a format command too, but it sets no number format, so it has no entry to give.
    EXPECT_EQ(SpreadsheetCommands::numberFormatOf(SheetCommand::Font), std::nullopt);

    Sheet sheet = threeByThree();

    SheetSelection selection;
    // Rows 1 to 3 of columns 2 and 3 are selected; column 1 stays outside and serves as the
    // comparison for the font and width checks below.
    selection.select(1, 2, 3, 3);
    SheetCommandArguments arguments;
    arguments.font.family = "Courier";
    arguments.font.bold = true;
    arguments.alignment = HorizontalAlignment::Right;
    // ColumnWidth and RowHeight both read this one field, so it has to be set anew before each
    // different use.
    arguments.size = 2000;
    apply(SheetCommand::Font, sheet, selection, arguments);
    apply(SheetCommand::Alignment, sheet, selection, arguments);
    apply(SheetCommand::ColumnWidth, sheet, selection, arguments);
    EXPECT_EQ(sheet.cellFormat(1, 2).font.family, "Courier");
    EXPECT_TRUE(sheet.cellFormat(3, 3).font.bold);
    EXPECT_EQ(sheet.cellFormat(2, 3).alignment, HorizontalAlignment::Right);
    EXPECT_EQ(sheet.cellFormat(1, 1).font.family, "Times");
    EXPECT_EQ(sheet.columnWidth(2), 2000);
    EXPECT_EQ(sheet.columnWidth(3), 2000);
    EXPECT_EQ(sheet.columnWidth(1), Sheet::DefaultColumnWidth);

    // A width or height of 0 from a cancelled question changes nothing.
    arguments.size = 0;
    apply(SheetCommand::ColumnWidth, sheet, selection, arguments);
    apply(SheetCommand::RowHeight, sheet, selection, arguments);
    EXPECT_EQ(sheet.columnWidth(2), 2000);
    // Row 1 is inside the selection, so its default height shows that RowHeight ignored the 0.
    EXPECT_EQ(sheet.rowHeight(1), Sheet::DefaultRowHeight);
}

TEST(SpreadsheetCommandsTest, GotoMovesTheSelectionToACellInsideTheSheet) {
    Sheet sheet = threeByThree();
    SheetSelection selection;
    SheetCommandArguments arguments;
    // The target lies outside the nine filled cells on purpose: the bounds are those of the sheet,
    // not of its contents.
    arguments.target = {5000, 7};
    apply(SheetCommand::Goto, sheet, selection, arguments);
    // The range shrinks to the single target cell. The extra parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(selection.range(), (CellRange{5000, 7, 5000, 7}));
    EXPECT_EQ(selection.activeCell(), (CellPosition{5000, 7}));

    // One row too far makes Goto do nothing at all: the target is not pulled back to the last row,
    // and the selection stays where the first Goto put it.
    arguments.target = {Sheet::MaxRows + 1, 1};
    apply(SheetCommand::Goto, sheet, selection, arguments);
    EXPECT_EQ(selection.activeCell(), (CellPosition{5000, 7}));
}

TEST(SpreadsheetCommandsTest, DialogOnlyCommandsLeaveTheCellsAlone) {
    for (SheetCommand command :
         {SheetCommand::Calculation, SheetCommand::DefineName, SheetCommand::Print,
          SheetCommand::PageSetup, SheetCommand::Conformation}) {
        Sheet sheet = threeByThree();
        SheetSelection selection;
        // The revision is read after the sheet is filled, so a later difference can only come from
        // the command. It spares comparing the cells one by one.
        const auto revision = sheet.revision();
        EXPECT_EQ(apply(command, sheet, selection), "");
        EXPECT_EQ(sheet.revision(), revision) << static_cast<int>(command);
    }
}

TEST(SpreadsheetCommandsTest, RecalcComputesTheFormulasInManualMode) {
    Sheet sheet = threeByThree();
    SheetSelection selection;
    sheet.setCellText(1, 1, "2");
    sheet.setCellText(1, 4, "=A1*10");
    // Manual mode starts once the formula is in place. Cell (1, 4) shows 2 * 10 = 20 and keeps it
    // after A1 becomes 3; Recalc then brings it to 3 * 10 = 30.
    sheet.setCalculationMode(CalculationMode::Manual);
    EXPECT_EQ(sheet.valueText(1, 4), "20");
    sheet.setCellText(1, 1, "3");
    EXPECT_EQ(sheet.valueText(1, 4), "20");
    apply(SheetCommand::Recalc, sheet, selection);
    EXPECT_EQ(sheet.valueText(1, 4), "30");
}

TEST(SpreadsheetCommandsTest, CellReferences) {
    struct Case {
        const char *text;
        std::optional<CellPosition> position;
    };
    // Three forms are read: letters and digits with the column first, R and C with the row first,
    // and two numbers as row, column. Positions hold the row first, so "B12" is {12, 2}. Letters
    // count in base 26 from A = 1: AA is 26 + 1 = 27 and IV is 9 * 26 + 22 = 256. Text that does
    // not fit a form completely, or names a cell outside the sheet, gives nullopt and not the
    // nearest cell.
    const std::vector<Case> cases = {
        {"B12", CellPosition{12, 2}},
        {"b12", CellPosition{12, 2}},
        {" AA3 ", CellPosition{3, 27}},
        {"IV1048576", CellPosition{1048576, 256}}, // the last cell of the sheet
        {"A65537", CellPosition{65537, 1}},        // past the rows of older builds
        {"R12C2", CellPosition{12, 2}},
        {"r1c256", CellPosition{1, 256}},
        {"R12", CellPosition{12, 18}}, // column R, not a row-column reference
        {"12,2", CellPosition{12, 2}},
        {" 12 , 2", CellPosition{12, 2}},
        {"IW1", std::nullopt},      // column 257
        {"A0", std::nullopt},       // rows start at 1
        {"A1048577", std::nullopt}, // past the last row
        {"R0C1", std::nullopt},
        {"12345678,1", std::nullopt}, // too many digits, no overflow
        {"", std::nullopt},
        {"B", std::nullopt},
        {"12", std::nullopt},
        {"B12x", std::nullopt},
        {"ABCD1", std::nullopt},
        {"1,", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpreadsheetCommands::parseCellReference(c.text), c.position) << c.text;
}

TEST(SpreadsheetCommandsTest, TwipsAndPixels) {
    struct Case {
        int twips;
        double dotsPerInch;
        int pixels;
    };
    // A twip is 1/1440 inch, so pixels are twips * dotsPerInch / 1440. For 240 twips at 96 dots
    // that is 240 * 96 / 1440 = 16.
    const std::vector<Case> cases = {
        {1440, 96.0, 96},  // an inch
        {500, 96.0, 33},   // column 1 restored: 33.3 pixels
        {2900, 96.0, 193}, // column 7 restored: 193.3 pixels
        {240, 96.0, 16},   // the default row height
        {1440, 144.0, 144}, {0, 96.0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpreadsheetCommands::twipsToPixels(c.twips, c.dotsPerInch), c.pixels) << c.twips;
    EXPECT_EQ(SpreadsheetCommands::pixelsToTwips(96, 96.0), 1440);
    // At 96 dots a pixel is 15 twips, so 33 pixels are 495 twips. The 500 twips above became 33
    // pixels too, so going to pixels and back can lose a few twips.
    EXPECT_EQ(SpreadsheetCommands::pixelsToTwips(33, 96.0), 495);
    // A resolution of 0 would divide by zero here, so the answer is 0 instead.
    EXPECT_EQ(SpreadsheetCommands::pixelsToTwips(10, 0.0), 0);
}

} // namespace
} // namespace winnow
