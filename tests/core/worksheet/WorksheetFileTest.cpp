// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/WorksheetFile.h"

#include "support/CountingFileOperations.h"
#include "support/Sanitizers.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetObserver.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// A worksheet with the standard headings and three issues.
Sheet threeIssues() {
    Sheet sheet;
    putStandardHeadings(sheet);
    const std::vector<std::vector<std::string>> rows = {
        {"MetaStock", "/data/MS/F1", "28", "7", "Daily", "IBM", "INTL BUSINESS MACHINES"},
        {"Computrac", "/data/CPT/F12", "24", "6", "Weekly", "T", "A T & T"},
        {"ASCII", "/data/ASCII/spx.txt", "", "", "", "", "spx.txt"},
    };
    // The vectors count from 0 and the sheet from 1. Row 0 and column 0 hold the headings, so they
    // must not be written as cells.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            sheet.setCellText(static_cast<int>(row) + 1, static_cast<int>(column) + 1,
                              rows[row][column]);
    }
    sheet.setRowHeading(3, "index");
    return sheet;
}

// The first field of a line is the row's label, which is its number unless it was given a heading.
// Fields are closed by a tab, the last one included, and lines by CR LF. An empty cell is written
// as a question mark, since the reader takes a run of tabs as one separator and would otherwise
// lose the column.
TEST(WorksheetFileTest, WritesHeadingsAndOneLinePerIssue) {
    EXPECT_EQ(WorksheetFile::toText(threeIssues()),
              "LABEL\tType\tDirectory\tByte\tField\tType\tSymbol\tIssue\t\r\n"
              "1\tMetaStock\t/data/MS/F1\t28\t7\tDaily\tIBM\tINTL BUSINESS MACHINES\t\r\n"
              "2\tComputrac\t/data/CPT/F12\t24\t6\tWeekly\tT\tA T & T\t\r\n"
              "index\tASCII\t/data/ASCII/spx.txt\t?\t?\t?\t?\tspx.txt\t\r\n");
}

TEST(WorksheetFileTest, FieldsAndRowsAsWritten) {
    struct Case {
        const char *what;
        // A cell is given as row and column, then its text. Cells not listed stay unset.
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;
        std::string expected;
    };
    // The width of a line comes from the last used column: a single cell in column 3 gives three
    // fields. A row without any text is dropped but the others keep their numbers, so rows 1 and 3
    // are written with the labels 1 and 3. A text that begins with a question mark is written as a
    // bare one. Separators inside a text become one blank per character, so a tab gives one blank
    // and CR LF gives two.
    const std::vector<Case> cases = {
        {"empty sheet", {}, "LABEL\t\r\n"},
        {"only column 3 filled", {{{1, 3}, "x"}}, "LABEL\t?\t?\t?\t\r\n1\t?\t?\tx\t\r\n"},
        {"empty row left out",
         {{{1, 1}, "a"}, {{3, 1}, "c"}},
         "LABEL\t?\t\r\n1\ta\t\r\n3\tc\t\r\n"},
        {"lower-case e kept",
         {{{1, 1}, "error - no data"}, {{1, 2}, "Error"}},
         "LABEL\t?\t?\t\r\n1\terror - no data\tError\t\r\n"},
        {"question mark texts",
         {{{1, 1}, "?abc"}, {{1, 2}, "ok"}},
         "LABEL\t?\t?\t\r\n1\t?\tok\t\r\n"},
        {"row of question marks only", {{{1, 1}, "?"}, {{2, 1}, "b"}}, "LABEL\t?\t\r\n2\tb\t\r\n"},
        {"tabs and line breaks become blanks",
         {{{1, 1}, "a\tb\r\nc"}},
         "LABEL\t?\t\r\n1\ta b  c\t\r\n"},
        {"blanks kept", {{{1, 1}, " A T & T "}}, "LABEL\t?\t\r\n1\t A T & T \t\r\n"},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        for (const auto &[position, text] : test.cells)
            sheet.setCellText(position.first, position.second, text);
        EXPECT_EQ(WorksheetFile::toText(sheet), test.expected) << test.what;
    }
}

TEST(WorksheetFileTest, RoundTripKeepsTexts) {
    const Sheet original = threeIssues();
    Sheet loaded;
    WorksheetFile::fromText(WorksheetFile::toText(original), loaded);
    EXPECT_EQ(loaded.columnHeading(0), "LABEL");
    for (int column = 1; column <= 8; ++column)
        EXPECT_EQ(loaded.columnHeading(column), original.columnHeading(column)) << column;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const std::string text = original.cellText(row, column);
            // An empty cell comes back as a question mark, because the file does not tell the two
            // apart. Texts that were not empty must return unchanged.
            EXPECT_EQ(loaded.cellText(row, column), text.empty() ? "?" : text)
                << row << "," << column;
        }
    }
    // The label of an unnamed row is in the file as its number, so after loading it is there as a
    // heading text.
    EXPECT_EQ(loaded.rowHeading(1), "1");
    EXPECT_EQ(loaded.rowHeading(3), "index");
    EXPECT_EQ(loaded.lastUsedRow(), 3);
    EXPECT_EQ(loaded.lastUsedColumn(), 7);
}

// Lines that begin with a zero byte, which every reader of the format passes over.
std::string withoutSettingLines(const std::string &text) {
    std::string kept;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = text.find('\n', position);
        // The step goes past the line end, or to the end of the text when the last line has none.
        // Without the second case the loop would not finish on such a text.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        // The zero byte counts at the start of a line only. One further in leaves the line as it
        // is.
        if (text[position] != '\0')
            kept += text.substr(position, next - position);
        position = next;
    }
    return kept;
}

TEST(WorksheetFileTest, FormulasNamesAndTheCalculationModeReadBack) {
    Sheet sheet = threeIssues();
    sheet.setColumnHeading(8, "Alpha");
    sheet.setColumnHeading(9, "Beta");
    sheet.setColumnHeading(10, "Ratio");
    // The second pair has a text above a zero, to show which error wins. The other two divide
    // cleanly.
    const std::vector<std::pair<std::string, std::string>> signals = {
        {"0.5", "2"}, {"Error-No data", "0"}, {"3", "4"}};
    for (int row = 1; row <= 3; ++row) {
        sheet.setCellText(row, 8, signals[static_cast<std::size_t>(row - 1)].first);
        sheet.setCellText(row, 9, signals[static_cast<std::size_t>(row - 1)].second);
        // Row 1 gets =H1/I1*Scale, so the formulas can be worked out only if the defined name is
        // known as well as the cells.
        sheet.setCellText(row, 10,
                          "=H" + std::to_string(row) + "/I" + std::to_string(row) + "*Scale");
    }
    // Scale points to K1, which is row 1, column 11, and is filled just below with 100.
    ASSERT_TRUE(sheet.defineName("Scale", "$K$1"));
    sheet.setCellText(1, 11, "100");
    // The mode is set last, after the cells are in. The loaded sheet must then show the results
    // without being asked to calculate, although its mode is manual.
    sheet.setCalculationMode(CalculationMode::Manual);
    const std::string text = WorksheetFile::toText(sheet);

    Sheet loaded;
    WorksheetFile::fromText(text, loaded);
    EXPECT_EQ(loaded.calculationMode(), CalculationMode::Manual);
    EXPECT_EQ(loaded.definedNames(), sheet.definedNames());
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(loaded.cellText(row, 10), sheet.cellText(row, 10)) << row;
        EXPECT_EQ(loaded.valueText(row, 10), sheet.valueText(row, 10)) << row;
    }
    // 0.5 / 2 * 100 is 25.
    EXPECT_EQ(loaded.valueText(1, 10), "25");
    // The text is the left operand: #VALUE! before the division by zero.
    EXPECT_EQ(loaded.valueText(2, 10), "#VALUE!");
    // Writing the loaded sheet again must give the same bytes, so that opening and saving a
    // worksheet does not change it.
    EXPECT_EQ(WorksheetFile::toText(loaded), text);

    // A reader that knows nothing of the settings sees the cells as they are, and the file
    // of the same worksheet without formula settings is the file older builds wrote.
    Sheet older;
    // Taking the settings lines out plays the part of a reader that passes them over. The formula
    // texts are ordinary cells and stay, while the mode falls back to automatic and the names are
    // gone.
    WorksheetFile::fromText(withoutSettingLines(text), older);
    EXPECT_EQ(older.cellText(3, 10), sheet.cellText(3, 10));
    EXPECT_EQ(older.calculationMode(), CalculationMode::Automatic);
    EXPECT_TRUE(older.definedNames().empty());
    EXPECT_EQ(WorksheetFile::toText(older), withoutSettingLines(text));
}

TEST(WorksheetFileTest, AFileWithoutFormulaSettingsIsWrittenAsBefore) {
    // The third field begins like a formula but is none. It has to survive as plain text, so that
    // files holding such texts are not altered by a save.
    const std::string text = "LABEL\tType\tDirectory\t\r\n"
                             "1\tMetaStock\t=not a formula to older builds\t\r\n";
    Sheet sheet;
    WorksheetFile::fromText(text, sheet);
    EXPECT_EQ(WorksheetFile::toText(sheet), text);
    EXPECT_EQ(sheet.calculationMode(), CalculationMode::Automatic);

    // Settings lines that are damaged or unknown are passed over.
    Sheet odd;
    // The lengths 30 and 12 are given because the literals hold zero bytes, at which a plain
    // conversion to a string would stop. The lines are a name that begins with a digit, a setting
    // nobody knows and a name without its reference. When adding text here, count the characters
    // again.
    WorksheetFile::fromText(text + std::string("\0name\t1bad\t$A$1\r\n\0colour\tred\r\n", 30) +
                                std::string("\0name\tonly\r\n", 12),
                            odd);
    EXPECT_TRUE(odd.definedNames().empty());
    EXPECT_EQ(WorksheetFile::toText(odd), text);
}

// The steps that made a worksheet ride in settings lines after the names, which older builds
// pass over; a file without them reads and writes as before.
TEST(WorksheetFileTest, KeepsTheStepsThatMadeTheWorksheet) {
    const std::string cells = "LABEL\tType\t\r\n1\tMetaStock\t\r\n";
    Sheet sheet;
    WorksheetFile::fromText(cells, sheet);
    EXPECT_TRUE(sheet.worksheetSteps().empty());
    // The name is there so that the file holds another settings line, after which the steps must
    // come.
    sheet.defineName("Top", "$A$1");
    sheet.appendWorksheetStep("{ command = \"rank\", column = \"Alpha\", top = 15 }");
    sheet.appendWorksheetStep("{ command = \"filter\", greater = 0, column = \"Alpha\" }");
    const std::string text = WorksheetFile::toText(sheet);
    // The zero byte is built apart from the word, because a literal that begins with it would turn
    // into an empty string.
    const std::string stepLines =
        std::string(1, '\0') + "step\t{ command = \"rank\", column = \"Alpha\", top = 15 }\t\r\n" +
        std::string(1, '\0') +
        "step\t{ command = \"filter\", greater = 0, column = \"Alpha\" }\t\r\n";
    // The comparison takes everything from the first step line to the end. It therefore proves the
    // order of the steps and also that nothing is written after them.
    EXPECT_EQ(text.substr(text.find(std::string(1, '\0') + "step")), stepLines);

    Sheet loaded;
    WorksheetFile::fromText(text, loaded);
    EXPECT_EQ(loaded.worksheetSteps(), sheet.worksheetSteps());
    EXPECT_EQ(loaded.cellText(1, 1), "MetaStock");
    EXPECT_EQ(WorksheetFile::toText(loaded), text);
    // A copy into a new worksheet keeps them too.
    Sheet copy;
    copy.copyAllFrom(loaded);
    EXPECT_EQ(copy.worksheetSteps(), sheet.worksheetSteps());
}

TEST(WorksheetFileTest, RowsBelowALeftOutRowMoveUp) {
    Sheet sheet;
    sheet.setCellText(1, 1, "MetaStock");
    sheet.setCellText(2, 1, "?");
    sheet.setCellText(4, 1, "ASCII");
    Sheet loaded;
    WorksheetFile::fromText(WorksheetFile::toText(sheet), loaded);
    EXPECT_EQ(loaded.cellText(1, 1), "MetaStock");
    EXPECT_EQ(loaded.cellText(2, 1), "ASCII");
    // The label tells where the row stood when it was saved.
    EXPECT_EQ(loaded.rowHeading(2), "4");
    EXPECT_EQ(loaded.lastUsedRow(), 2);
}

TEST(WorksheetFileTest, EmptyColumnHeadingKeepsTheHeadingsInPlace) {
    Sheet sheet;
    sheet.setColumnHeading(1, "Type");
    // Column 2 is left without a heading on purpose. It is written as a question mark, because two
    // tabs in a row would be read as one separator and Byte would move into column 2.
    sheet.setColumnHeading(3, "Byte");
    sheet.setCellText(1, 3, "28");
    Sheet loaded;
    WorksheetFile::fromText(WorksheetFile::toText(sheet), loaded);
    EXPECT_EQ(loaded.columnHeading(1), "Type");
    EXPECT_EQ(loaded.columnHeading(2), "?");
    EXPECT_EQ(loaded.columnHeading(3), "Byte");
}

TEST(WorksheetFileTest, LoadingSplitsAtRunsOfSeparators) {
    struct Case {
        const char *what;
        std::string text;
        // The listed rows are the ones compared, from sheet row 1 on. A missing cell is expected
        // as an empty string.
        std::vector<std::vector<std::string>> rows; // heading, then cells 1..3 of rows 1..
    };
    // The reader is looser than the writer. Lines may end in LF alone or, at the end of the text,
    // in nothing, and a row may have more cells than there are headings. An empty line takes up a
    // row, whereas a line that begins with a zero byte takes up none, so the next line moves into
    // its place. A zero byte inside a line ends it there: of "a", zero, "b", tab, "c" only "a" is
    // kept.
    const std::vector<Case> cases = {
        {"CR LF lines",
         "LABEL\tA\t\r\n1\tx\t\r\n2\ty\t\r\n",
         {{"1", "x", "", ""}, {"2", "y", "", ""}}},
        {"LF lines", "LABEL\tA\n1\tx\n", {{"1", "x", "", ""}}},
        {"runs count as one", "LABEL\n1\t\tx\t\t\ty\n", {{"1", "x", "y", ""}}},
        {"question marks stay", "LABEL\n1\t?\tx\n", {{"1", "?", "x", ""}}},
        {"empty line is a row", "LABEL\n\n2\tb\n", {{"", "", "", ""}, {"2", "b", "", ""}}},
        {"zero byte line passed over",
         std::string("LABEL\n\0junk\n2\tb\n", 17),
         {{"2", "b", "", ""}}},
        {"read up to a zero byte", std::string("LABEL\n1\ta\0b\tc\n", 14), {{"1", "a", "", ""}}},
        {"short and long rows",
         "LABEL\tA\n1\n2\ta\tb\tc\n",
         {{"1", "", "", ""}, {"2", "a", "b", "c"}}},
        {"no line end at the end", "LABEL\n1\tlast", {{"1", "last", "", ""}}},
        {"leading separators", "LABEL\n\t1\tx\n", {{"1", "x", "", ""}}},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        WorksheetFile::fromText(test.text, sheet);
        for (std::size_t row = 0; row < test.rows.size(); ++row) {
            const int sheetRow = static_cast<int>(row) + 1;
            // The row heading is put in front of the cells, in the same layout as the expected
            // rows, so that one comparison covers both.
            std::vector<std::string> found = {sheet.rowHeading(sheetRow)};
            for (int column = 1; column <= 3; ++column)
                found.push_back(sheet.cellText(sheetRow, column));
            EXPECT_EQ(found, test.rows[row]) << test.what << ", row " << sheetRow;
        }
        EXPECT_EQ(sheet.columnHeading(0), "LABEL") << test.what;
    }
}

TEST(WorksheetFileTest, LongLinesAreReadWhole) {
    // A reader that took lines in pieces of a fixed size would break this one up and put its tail
    // in the wrong cells. The field after it and the next row show that nothing moved.
    const std::string longName(1000, 'n');
    Sheet sheet;
    WorksheetFile::fromText("LABEL\tIssue\t\r\n1\t" + longName + "\tafter\t\r\n2\tnext\t\r\n",
                            sheet);
    EXPECT_EQ(sheet.cellText(1, 1), longName);
    EXPECT_EQ(sheet.cellText(1, 2), "after");
    EXPECT_EQ(sheet.cellText(2, 1), "next");
}

TEST(WorksheetFileTest, LoadingDropsWhatFallsOutsideTheSheet) {
    std::string text = "LABEL";
    // Two fields more than the sheet has columns, both in the heading line and in the row. The
    // surplus must be dropped and not wrap into the next row or spoil the last column, which is
    // 256.
    for (int column = 1; column <= Sheet::MaxColumns + 2; ++column)
        text += "\tH" + std::to_string(column);
    text += "\n1";
    for (int column = 1; column <= Sheet::MaxColumns + 2; ++column)
        text += "\tc" + std::to_string(column);
    text += "\n";
    Sheet sheet;
    WorksheetFile::fromText(text, sheet);
    EXPECT_EQ(sheet.columnHeading(Sheet::MaxColumns), "H256");
    EXPECT_EQ(sheet.cellText(1, Sheet::MaxColumns), "c256");
    EXPECT_EQ(sheet.lastUsedColumn(), Sheet::MaxColumns);
}

// A worksheet of every row the sheet has: each row holds one short cell, as a line is a row
// only when it holds text (and two columns, as every line holds a field for each used column). It
// reads back whole, past the 65,536 rows older builds read (which keep those and count the rest in
// their message, the file being the same format); one line more is cut at the sheet's last row and
// told.
TEST(WorksheetFileTest, EveryRowOfTheSheetReadsBackAndOneMoreIsCut) {
    // The constant is known when compiling, and the test ends here in such builds before any sheet
    // is filled.
    if (testing::UnderSanitizers)
        GTEST_SKIP() << "a million rows take too long under sanitizers";
    // One sheet at a time, to keep the test's memory small.
    const std::string text = [] {
        Sheet full;
        for (int row = 1; row <= Sheet::MaxRows; ++row)
            full.setCellText(row, 1, "x");
        // Row 65,537 is the first one past the 65,536 that the comment above speaks of, so a row
        // number cut to 16 bits would show here.
        full.setCellText(65537, 2, "past the old limit");
        full.setCellText(Sheet::MaxRows, 2, "corner");
        full.setRowHeading(Sheet::MaxRows, "last");
        return WorksheetFile::toText(full);
    }();
    {
        Sheet sheet;
        // Loading tells through its result what it had to leave out. A sheet that is exactly full
        // must report nothing.
        const WorksheetFile::Cut cut = WorksheetFile::fromText(text, sheet);
        EXPECT_FALSE(cut.any());
        EXPECT_EQ(sheet.lastUsedRow(), Sheet::MaxRows);
        EXPECT_EQ(sheet.cellText(65536, 1), "x");
        EXPECT_EQ(sheet.cellText(65537, 2), "past the old limit");
        EXPECT_EQ(sheet.cellText(Sheet::MaxRows, 2), "corner");
        EXPECT_EQ(sheet.rowHeading(Sheet::MaxRows), "last");
        EXPECT_EQ(WorksheetFile::toText(sheet), text);
    }

    Sheet cutSheet;
    // Two lines follow the last row, but the second one is empty, and the count is 1: an empty
    // line past the end is not a lost row.
    const WorksheetFile::Cut past =
        WorksheetFile::fromText(text + "1048577\tbeyond\t\r\n\r\n", cutSheet);
    EXPECT_EQ(past.rows, 1);
    EXPECT_EQ(past.text(), "The worksheet holds more rows than the sheet's 1048576: 1 rows after "
                           "the last were left out.");
    EXPECT_EQ(cutSheet.lastUsedRow(), Sheet::MaxRows);
    // The last row must still hold its own cells and not those of the line that was cut.
    EXPECT_EQ(cutSheet.cellText(Sheet::MaxRows, 2), "corner");
}

TEST(WorksheetFileTest, SaveAsProposals) {
    // The proposal takes the part after the last slash, up to the first dot or parenthesis,
    // without blanks, and at most eight characters of it. Blanks go before the eight are counted,
    // so "a b c d e f g h i j" gives "abcdefgh". When nothing is left, as with "(copy)" or
    // ".hidden", the name is Winnow.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"winnow1", "winnow1.wnw"},
        {"my list.wnw", "mylist.wnw"},
        {"", "Winnow.wnw"},
        {"   ", "Winnow.wnw"},
        {"tech.wnw", "tech.wnw"},
        {"averylongtitle", "averylon.wnw"},
        {"a b c d e f g h i j", "abcdefgh.wnw"},
        {"rank(2)", "rank.wnw"},
        {"(copy)", "Winnow.wnw"},
        {".hidden", "Winnow.wnw"},
        {"dir/list.wnw", "list.wnw"},
    };
    for (const auto &[title, proposal] : cases)
        EXPECT_EQ(WorksheetFile::proposeSaveAsName(title), proposal) << '"' << title << '"';
}

TEST(WorksheetFileTest, SaveWritesCrLfAndLoadReadsItBack) {
    const TemporaryDirectory directory;
    const auto path = directory / "tech.wnw";
    EXPECT_EQ(WorksheetFile::save(threeIssues(), path), "");
    const std::string bytes = TemporaryDirectory::readFile(path);
    EXPECT_EQ(bytes, WorksheetFile::toText(threeIssues()));
    // The last four bytes are the end of "spx.txt", the closing tab and the line end, checked
    // apart from the writer's own text that the line above compares with.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "t\t\r\n");
    // The save goes through a hidden temporary file beside the target. It must be gone afterwards,
    // or a folder of worksheets would fill up with them.
    EXPECT_FALSE(std::filesystem::exists(directory / ".tech.wnw.tmp"));

    Sheet loaded;
    EXPECT_EQ(WorksheetFile::load(path, loaded), "");
    EXPECT_EQ(loaded.cellText(2, 6), "T");
    EXPECT_EQ(loaded.rowHeading(3), "index");
}

TEST(WorksheetFileTest, FailedSaveKeepsTheOldFile) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow1";
    const std::string old = "LABEL\tType\t\r\n1\tMetaStock\t\r\n";
    TemporaryDirectory::writeFile(path, old);
    // Made once up front, with no failing calls involved, as the text that a completed save must
    // match.
    const std::string saved = WorksheetFile::toText(threeIssues());
    // Each file call of a save fails in turn: the save says so and the old file stays, or
    // the call did not matter and the new file is complete; nothing else is left behind.
    testing::forEachFailingCall(
        [&] { TemporaryDirectory::writeFile(path, old); },
        [&](FileOperations &files) { return WorksheetFile::save(threeIssues(), path, files); },
        [&](const std::string &fault, const std::string &error) {
            // There is no third outcome: the file is the complete new one or the untouched old
            // one, never a part of either. Which of the two it must be follows from the returned
            // error.
            const std::string now = TemporaryDirectory::readFile(path);
            if (error.empty())
                EXPECT_EQ(now, saved) << fault;
            else
                EXPECT_EQ(now, old) << fault;
            // The user sees one message whichever file call failed.
            EXPECT_TRUE(error.empty() || error == "Error - Cannot open the selected file.")
                << fault;
            // Counting the folder's entries finds a leftover under any name. The one entry allowed
            // is the worksheet itself.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                                    std::filesystem::directory_iterator()),
                      1)
                << fault;
        });

    // A save into a folder that does not exist fails with the same message and does not create the
    // folder.
    EXPECT_EQ(WorksheetFile::save(threeIssues(), directory / "missing" / "winnow1"),
              "Error - Cannot open the selected file.");
    EXPECT_FALSE(std::filesystem::exists(directory / "missing"));
}

TEST(WorksheetFileTest, WriteReportsAFailingStream) {
    std::ostringstream out;
    // The stream is broken before the first byte, so the result must come from the stream's state
    // at the end and not from having reached the last row.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(WorksheetFile::write(threeIssues(), out));
    std::ostringstream good;
    EXPECT_TRUE(WorksheetFile::write(threeIssues(), good));
    EXPECT_EQ(good.str(), WorksheetFile::toText(threeIssues()));
}

TEST(WorksheetFileTest, LoadOfAMissingFileOrDirectoryFails) {
    const TemporaryDirectory directory;
    Sheet sheet;
    EXPECT_EQ(WorksheetFile::load(directory / "none.wnw", sheet),
              "Error - Cannot open the selected file.");
    // A directory exists and has a path like a file, yet it must be refused with the same message
    // and not be read as an empty worksheet.
    EXPECT_EQ(WorksheetFile::load(directory.path(), sheet),
              "Error - Cannot open the selected file.");
    // The worksheet stays empty, without the standard headings.
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    EXPECT_EQ(sheet.columnHeading(1), "");
}

// Counts what a shown sheet's view would hear of.
class CountingObserver : public SheetObserver {
public:
    void sheetChanged(const SheetChange &change) override {
        ++changes;
        // The greatest row over all changes is kept, so the result does not depend on the order in
        // which they are told.
        lastRowTold = std::max(lastRowTold, change.lastRow);
    }
    int changes = 0;
    int lastRowTold = 0;
};

TEST(WorksheetFileTest, AShownSheetHearsOfALoadedFileAsOneChange) {
    // A view measures the sheet at every change it is told of; told cell by cell, loading a
    // market's worksheet took time growing with the square of its rows.
    std::string text = "LABEL\tType\tDirectory\r\n";
    // Enough rows that telling cell by cell would give thousands of changes, so the count of one
    // below can't come about by chance.
    for (int row = 1; row <= 2000; ++row)
        text += std::to_string(row) + "\tASCII\t/data/S" + std::to_string(row) + ".TXT\r\n";
    Sheet sheet;
    CountingObserver observer;
    sheet.addObserver(&observer);
    std::istringstream in(text);
    ASSERT_TRUE(WorksheetFile::read(in, sheet));
    // The sheet was given only the observer's address, and the observer, declared later, is
    // destroyed first. It is taken off here so that the sheet does not outlive it with that
    // pointer.
    sheet.removeObserver(&observer);
    EXPECT_EQ(observer.changes, 1);
    // The one change has to reach the last loaded row, or a view would not draw the rows below. It
    // may cover more, hence "at least".
    EXPECT_GE(observer.lastRowTold, 2000);
    EXPECT_EQ(sheet.cellText(2000, 2), "/data/S2000.TXT");
}

TEST(WorksheetFileTest, ReadFromAStream) {
    std::istringstream in("LABEL\tType\t\r\n1\tEXCEL\t\r\n");
    Sheet sheet;
    EXPECT_TRUE(WorksheetFile::read(in, sheet));
    EXPECT_EQ(sheet.cellText(1, 1), "EXCEL");
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST(WorksheetFileRefusalTest, AFileThatIsNoWorksheetIsRefused) {
    struct Case {
        const char *name;
        std::string text;
        // No value means that the text is accepted as a worksheet. Otherwise it holds the message
        // for the user.
        std::optional<std::string_view> refusal;
    };
    // The length is given because the bytes include zeros, the first of them at the very start.
    std::string priceRecords("\x00\x05\x1c\x00\x8a\x04\x92\x4c\x00\x00\x10\x87", 12);
    // The first line need not begin with LABEL, as the tab-separated text shows, but a line of
    // plain words without a tab is no heading line. A zero byte at the start of a settings line
    // does not make a file binary, whereas other control characters do. An empty text counts as
    // lacking its heading line, not as binary.
    const Case cases[] = {
        {"a worksheet", "LABEL\tType\t\r\n1\tMetaStock\t\r\n", std::nullopt},
        {"tab-separated text", "Symbol\tClose\nIBM\t101\n", std::nullopt},
        {"a worksheet with settings", std::string("LABEL\tA\t\r\n\0name=x\r\n1\t2\t\r\n", 26),
         std::nullopt},
        {"binary price records", priceRecords, WorksheetFile::BinaryFileText},
        {"control characters", "LABEL\tA\x01\x02\t\r\n", WorksheetFile::BinaryFileText},
        {"no heading line", "just some words\nand more\n", WorksheetFile::NoHeadingLineText},
        {"empty", "", WorksheetFile::NoHeadingLineText},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorksheetFile::notAWorksheet(c.text), c.refusal) << c.name;
}

TEST(WorksheetFileRefusalTest, LoadingABinaryFileSaysSoAndLeavesTheSheetEmpty) {
    const testing::TemporaryDirectory directory;
    const std::filesystem::path path = directory.path() / "F1.DAT";
    {
        // The inner block closes the stream, so that the bytes are in the file before it is
        // loaded.
        std::ofstream out(path, std::ios::binary);
        // An array with its size is written instead of a string, since zeros are among the bytes.
        // The cast is needed because 0x8a does not fit a signed char and braces refuse to narrow
        // it.
        const char bytes[] = {0, 5, 28, 0, static_cast<char>(0x8a), 4, 0, 0, 16};
        out.write(bytes, sizeof bytes);
    }
    Sheet sheet;
    EXPECT_EQ(WorksheetFile::load(path, sheet), WorksheetFile::BinaryFileText);
    // The refusal has to come before anything is put into the sheet. Neither a row nor a heading
    // may be left from the bytes.
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    EXPECT_EQ(sheet.columnHeading(1), "");
}

} // namespace
} // namespace winnow
