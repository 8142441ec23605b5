// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/WorksheetDocument.h"

#include "worksheet/WorksheetTitles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

TEST(WorksheetDocumentTest, InitialState) {
    const WorksheetDocument document;
    // Protection, formulas and the Conformation option start off and the rest start on; the toggle
    // tests below depend on these starting values.
    const std::vector<std::pair<DocumentOption, bool>> initial = {
        {DocumentOption::Formulas, false},     {DocumentOption::Gridlines, true},
        {DocumentOption::RowHeading, true},    {DocumentOption::ColumnHeading, true},
        {DocumentOption::Zeros, true},         {DocumentOption::EnableProtection, false},
        {DocumentOption::Conformation, false},
    };
    for (const auto &[option, on] : initial)
        EXPECT_EQ(document.option(option), on) << static_cast<int>(option);
    // Rows and columns count from 1, so a new document stands on the top left cell.
    EXPECT_EQ(document.activeRow(), 1);
    EXPECT_EQ(document.activeColumn(), 1);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.reservedFlag(), 0);
}

TEST(WorksheetDocumentTest, TogglesAndTheModifiedMark) {
    // EnableProtection is the odd one out: it leaves the modified mark clear, and its menu text
    // changes to name the opposite action, while the other texts stay the same.
    struct Case {
        DocumentOption option;
        bool setsModified;
        std::string menuBefore;
        std::string menuAfter;
    };
    const std::vector<Case> cases = {
        {DocumentOption::Formulas, true, "&Formulas", "&Formulas"},
        {DocumentOption::Gridlines, true, "&Gridlines", "&Gridlines"},
        {DocumentOption::RowHeading, true, "&Row Heading", "&Row Heading"},
        {DocumentOption::ColumnHeading, true, "&Column Heading", "&Column Heading"},
        {DocumentOption::Zeros, true, "&Zeros", "&Zeros"},
        {DocumentOption::Conformation, true, "C&onformation", "C&onformation"},
        {DocumentOption::EnableProtection, false, "Ena&ble Protection", "Disa&ble Protection"},
    };
    for (const Case &test : cases) {
        // Each option gets a new document, because a mark set by one toggle would stay and spoil
        // the check for the next.
        WorksheetDocument document;
        // Some options start on and others off, so the result is compared with the value read here
        // and not with a fixed one.
        const bool before = document.option(test.option);
        EXPECT_EQ(document.menuText(test.option), test.menuBefore);
        document.toggle(test.option);
        EXPECT_EQ(document.option(test.option), !before) << test.menuBefore;
        // The check mark follows the option itself, also for EnableProtection, whose text changes
        // as well.
        EXPECT_EQ(document.isChecked(test.option), !before) << test.menuBefore;
        EXPECT_EQ(document.isModified(), test.setsModified) << test.menuBefore;
        EXPECT_EQ(document.menuText(test.option), test.menuAfter);
        // Toggling back restores the flag but never clears the mark.
        document.toggle(test.option);
        EXPECT_EQ(document.option(test.option), before) << test.menuBefore;
        EXPECT_EQ(document.isModified(), test.setsModified) << test.menuBefore;
    }
}

TEST(WorksheetDocumentTest, ConformationChangesOnlyItsOwnCheck) {
    WorksheetDocument document;
    Sheet sheet;
    // The options are applied once before the first reading, so both readings come from the
    // document and not from the defaults of a new sheet.
    document.applyViewOptions(sheet);
    const Sheet::ShowFlags before = sheet.showFlags();
    document.toggle(DocumentOption::Conformation);
    // Applying again after the toggle gives Conformation the chance to reach the sheet; the flags
    // compared below must come out the same.
    document.applyViewOptions(sheet);
    const Sheet::ShowFlags after = sheet.showFlags();
    // This shows that the toggle took effect, so the equal flags are not merely the result of a
    // toggle that did nothing.
    EXPECT_TRUE(document.isChecked(DocumentOption::Conformation));
    EXPECT_EQ(after.gridlines, before.gridlines);
    EXPECT_EQ(after.rowHeadings, before.rowHeadings);
    EXPECT_EQ(after.columnHeadings, before.columnHeadings);
    EXPECT_EQ(after.formulas, before.formulas);
    EXPECT_EQ(after.zeroValues, before.zeroValues);
    EXPECT_FALSE(sheet.protectionEnabled());
}

TEST(WorksheetDocumentTest, ViewOptionsReachTheGrid) {
    WorksheetDocument document;
    // Gridlines and zeros start on and protection starts off, so each toggle moves away from its
    // starting value. The row headings are not toggled and must arrive still on.
    document.toggle(DocumentOption::Gridlines);
    document.toggle(DocumentOption::Zeros);
    document.toggle(DocumentOption::EnableProtection);
    Sheet sheet;
    // One call carries both the show flags and the protection setting from the document to the
    // sheet.
    document.applyViewOptions(sheet);
    EXPECT_FALSE(sheet.showFlags().gridlines);
    EXPECT_FALSE(sheet.showFlags().zeroValues);
    EXPECT_TRUE(sheet.showFlags().rowHeadings);
    EXPECT_TRUE(sheet.protectionEnabled());
}

TEST(WorksheetDocumentTest, CommandIdentifiers) {
    // The command that toggles each option gives it; other commands give none.
    const std::vector<std::pair<SheetCommand, std::optional<DocumentOption>>> cases = {
        {SheetCommand::Formulas, DocumentOption::Formulas},
        {SheetCommand::Gridlines, DocumentOption::Gridlines},
        {SheetCommand::RowHeading, DocumentOption::RowHeading},
        {SheetCommand::ColumnHeading, DocumentOption::ColumnHeading},
        {SheetCommand::Zeros, DocumentOption::Zeros},
        {SheetCommand::EnableProtection, DocumentOption::EnableProtection},
        {SheetCommand::Conformation, DocumentOption::Conformation},
        {SheetCommand::Alignment, std::nullopt},
        {SheetCommand::Percent, std::nullopt},
    };
    for (const auto &[command, option] : cases) {
        // The enum value of a command is its numeric identifier, so the cast gives the number that
        // the lookup takes.
        const int id = static_cast<int>(command);
        EXPECT_EQ(WorksheetDocument::optionFromCommandId(id), option) << id;
    }
    // Zero is the identifier of no option and must give nullopt, not the first option.
    EXPECT_EQ(WorksheetDocument::optionFromCommandId(0), std::nullopt);
}

TEST(WorksheetDocumentTest, ActiveCellStaysInTheSheet) {
    WorksheetDocument document;
    // Row 40000 is within the sheet and is kept as given.
    document.setActiveCell(40000, 12);
    EXPECT_EQ(document.activeRow(), 40000);
    // Each coordinate is limited on its own: row 0 rises to 1 and column 300 drops to
    // Sheet::MaxColumns. This differs from the Goto command, which ignores a target outside the
    // sheet.
    document.setActiveCell(0, 300);
    EXPECT_EQ(document.activeRow(), 1);
    EXPECT_EQ(document.activeColumn(), Sheet::MaxColumns);
}

TEST(WorksheetTitlesTest, GeneratedAndLoadedTitles) {
    // Without a file name, nextTitle joins "winnow" and the counter, then raises the counter, so
    // the order of the calls decides the numbers.
    WorksheetTitles titles;
    EXPECT_EQ(titles.nextTitle(), "winnow1");
    EXPECT_EQ(titles.nextTitle(), "winnow2");
    // A loaded file takes its name and uses up no number.
    EXPECT_EQ(titles.nextTitle(WorksheetTitles::fileNameOf("/home/ann/lists/MYLIST.WNW")),
              "mylist.wnw");
    // The number goes on from 2 as if the file had not been loaded. The small letters in its title
    // come from nextTitle, since fileNameOf keeps the case of the name.
    EXPECT_EQ(titles.nextTitle(), "winnow3");
    // The counter holds the number that the next generated title will take, not the last one used.
    EXPECT_EQ(titles.counter(), 4);
}

TEST(WorksheetTitlesTest, FileNameOfAPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/TECH.WNW", "TECH.WNW"},
        {"TECH.WNW", "TECH.WNW"},
        {"/data/my list.wnw", "my list.wnw"},
        {"/data/dir/", ""},
    };
    // The name is what follows the last slash. A path without a slash comes back whole, and one
    // that ends in a slash gives an empty name.
    for (const auto &[path, name] : cases)
        EXPECT_EQ(WorksheetTitles::fileNameOf(path), name) << path;
}

} // namespace
} // namespace winnow
