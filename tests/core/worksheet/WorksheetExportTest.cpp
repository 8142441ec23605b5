// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/export/WorksheetExport.h"

#include "support/CountingFileOperations.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"
#include "worksheet/export/ExportScratchFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Three issues with two signal columns, a text column and a formula column.
Sheet screenedSheet() {
    Sheet sheet;
    sheet.setTitle("winnow1");
    sheet.setColumnHeading(1, "Symbol");
    sheet.setColumnHeading(2, "Alpha");
    sheet.setColumnHeading(3, "Beta");
    sheet.setColumnHeading(4, "Ratio");
    // The second row is the awkward one: its name holds a comma and quotation marks, which CSV
    // must quote, and its Alpha is an error text, which turns the ratio built on it into an error
    // value.
    const char *rows[][3] = {
        {"IBM", "0.5", "2"}, {"T, \"Ma Bell\"", "Error-No data", "1"}, {"XON", "3", "4"}};
    // Sheet rows and columns count from 1, with the headings outside the numbered rows, while the
    // array counts from 0. Hence the minus one in both indexes.
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column)
            sheet.setCellText(row, column, rows[row - 1][column - 1]);
        // The formula is in the sheet's own coordinates, so row 1 gets =B1/C1. In a workbook the
        // heading row pushes this down by one and the reference has to follow.
        sheet.setCellText(row, 4, "=B" + std::to_string(row) + "/C" + std::to_string(row));
    }
    // One corner of the range is absolute and the other relative, so the export has to move both
    // kinds of reference. In the workbook this reads =SUM($D$2:D4).
    sheet.setCellText(4, 4, "=SUM($D$1:D3)");
    // A question mark stands for an empty cell. It still makes row 5 a used row for CSV, which
    // ends with a line of bare commas, but the workbook read back in the tests stops at the row of
    // the sum.
    sheet.setCellText(5, 1, "?");
    // The range runs from row 1 to row 4 of column 4. The workbook test finds it again as the
    // format 0.00 on D2.
    sheet.setRangeNumberFormat(CellRange{1, 4, 4, 4}, NumberFormat::Fixed);
    // The width 2100 reads back from the workbook as 21 once rounded, so the sheet's unit is about
    // a hundredth of the workbook's.
    sheet.setColumnWidth(1, 1, 2100);
    // A defined name has to move with the rows as a formula does: $D$1:$D$3 is $D$2:$D$4 in the
    // workbook.
    sheet.defineName("Ratios", "$D$1:$D$3");
    return sheet;
}

// Formulas go out as their results, not their texts: 0.5/2 gives 0.25 and 3/4 gives 0.75. A field
// with a comma or a quotation mark is put in quotation marks with the inner ones doubled, and
// lines end in CR LF, the last one too.
TEST(WorksheetExportTest, CsvHoldsTheValuesAsShownQuotedWhereNeeded) {
    const std::string csv = WorksheetExport::toCsv(screenedSheet());
    EXPECT_EQ(csv, "Symbol,Alpha,Beta,Ratio\r\n"
                   "IBM,0.5,2,0.25\r\n"
                   // A text that is no number in a division is #VALUE!, and a sum over it too.
                   "\"T, \"\"Ma Bell\"\"\",Error-No data,1,#VALUE!\r\n"
                   "XON,3,4,0.75\r\n"
                   ",,,#VALUE!\r\n"
                   ",,,\r\n")
        << csv;
}

TEST(WorksheetExportTest, AnEmptyHeadingAsALoadedFileHoldsItStaysEmpty) {
    Sheet sheet;
    // The question mark is what a worksheet file holds in place of an empty heading, so it must
    // come out as an empty field. The comma after it stays, or Alpha would slide into the first
    // column.
    sheet.setColumnHeading(1, "?");
    sheet.setColumnHeading(2, "Alpha");
    sheet.setCellText(1, 1, "IBM");
    sheet.setCellText(1, 2, "?");
    EXPECT_EQ(WorksheetExport::toCsv(sheet), ",Alpha\r\nIBM,\r\n");
}

TEST(WorksheetExportTest, FormatsByNameAndExtension) {
    // The extension is matched without regard to case, and a folder in front of the name makes no
    // difference.
    EXPECT_EQ(WorksheetExport::formatOfPath("out.XLSX"), ExportFormat::Xlsx);
    EXPECT_EQ(WorksheetExport::formatOfPath("/tmp/list.csv"), ExportFormat::Csv);
    // An extension that names no export format gives no value rather than a default, and so does a
    // name without any extension.
    EXPECT_EQ(WorksheetExport::formatOfPath("list.wnw"), std::nullopt);
    EXPECT_EQ(WorksheetExport::formatOfPath("list"), std::nullopt);
    EXPECT_EQ(WorksheetExport::formatOfName("csv"), ExportFormat::Csv);
}

TEST(WorksheetExportTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
    TemporaryDirectory directory;
    // The folder "missing" is never created here, so the target cannot be opened. The writers must
    // report that and not create the folder themselves.
    const auto target = directory / "missing" / "out.csv";
    // The writers return their error text, and an empty string means success. That is why a
    // failure is tested as "not equal to empty".
    EXPECT_NE(WorksheetExport::writeCsv(screenedSheet(), target), "");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(WorksheetExport::writeXlsx(screenedSheet(), target), "");
}

bool haveOpenpyxl() {
    // The check for the interpreter comes first, so without it no shell is started. The import's
    // exit status then tells whether the module is there, and its traceback is thrown away to keep
    // the test log short.
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") == 0;
}

// What a command writes on its standard output, and whether it ended well.
std::pair<bool, std::string> outputOf(const std::string &command) {
    std::FILE *pipe = ::popen(command.c_str(), "r");
    // A pipe that could not be opened counts as a failed command with no output, so callers need
    // to look at one flag only.
    if (!pipe)
        return {false, {}};
    std::string output;
    char buffer[512];
    // fgets takes at most 511 characters at a time here, so a longer line arrives in pieces.
    // Appending them without a separator puts the line together again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // pclose waits for the command to end and returns its status, so it has to come after the
    // reading. Zero means that the command ran and exited with 0.
    return {::pclose(pipe) == 0, output};
}

// Reads the workbook back with openpyxl, an independent reader, when it is installed.
TEST(WorksheetExportTest, XlsxReadsBackInAnotherReader) {
    const std::filesystem::path python = "/usr/bin/python3";
    if (!haveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";

    TemporaryDirectory directory;
    const auto workbook = directory / "screen.xlsx";
    // This is an assertion, not an expectation, because the script below would have no workbook to
    // read if the export failed.
    ASSERT_EQ(WorksheetExport::writeXlsx(screenedSheet(), workbook), "");
    const auto script = directory / "read.py";
    // The workbook is loaded twice because openpyxl gives either the formulas or, with data_only,
    // the values stored beside them. The defined name's text is a sheet name and a reference
    // joined by "!". Sorting the two parts puts the reference first, since "$" sorts before
    // letters and before the quote mark, so the output does not depend on how the sheet name is
    // written.
    TemporaryDirectory::writeFile(script, R"(import sys, openpyxl
def show(book):
    sheet = book.active
    print(sheet.title, sheet.freeze_panes, sheet["A1"].font.b)
    for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row):
        print("|".join("%s:%s" % (type(c.value).__name__, c.value) for c in row))
    print(sheet["D2"].number_format, round(sheet.column_dimensions["A"].width))
    print(sorted(book.defined_names.definedName[0].attr_text.split("!"))[0])
show(openpyxl.load_workbook(sys.argv[1]))
values = openpyxl.load_workbook(sys.argv[1], data_only=True).active
print(values["D2"].value, values["D5"].value)
)");
    const std::string command = python.string() + " " + script.string() + " " + workbook.string();
    std::FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << output;
    // Sheet row 1 is workbook row 2, so =B1/C1 is expected as =B2/C2. Numbers must come back as
    // numbers and not as texts. The frozen pane at A2 and the bold A1 belong to the heading row,
    // and the last line holds the stored results of the first ratio and of the sum.
    EXPECT_EQ(output, "winnow1 A2 True\n"
                      "str:Symbol|str:Alpha|str:Beta|str:Ratio\n"
                      "str:IBM|float:0.5|int:2|str:=B2/C2\n"
                      "str:T, \"Ma Bell\"|str:Error-No data|int:1|str:=B3/C3\n"
                      "str:XON|int:3|int:4|str:=B4/C4\n"
                      "NoneType:None|NoneType:None|NoneType:None|str:=SUM($D$2:D4)\n"
                      "0.00 21\n"
                      "$D$2:$D$4\n"
                      "0.25 #VALUE!\n");
}

// A cell of each kind the export writes, read back by openpyxl: the value cells' types and
// number formats, the formulas' texts and their cached values' types, and the dates.
TEST(WorksheetExportTest, TypesFormulaTextsFormatsAndDatesReadBackInAnotherReader) {
    if (!haveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Row {
        const char *value;   // column A
        const char *formula; // column B
        const char *date;    // column C, headed StartDate
        // Texts such as 00123, +5, -0 and 1e5 are expected as strings, because as numbers they
        // would lose the way they were typed. 1.5E+05 does become a number, as the format 0.0E+00
        // can show it so. In the third row the blank between two ranges is the intersection
        // operator: A1:A5 and A5:C6 share A5, which holds 12, so the sum is 12.
        const char *expected;
    };
    // Each expected line: A's type, value and format | B's formula | B's cached value, its
    // type | C's type, value and format.
    const Row rows[] = {
        {"0.2500", "=1234567.891*A1", " 991231",
         // A number keeps its decimals as a format; a number literal stays as written; a
         // YYYMMDD date is a date.
         "float 0.25 0.0000|=1234567.891*A2|308641.97275 n|datetime 1999-12-31 00:00:00 "
         "yyyy-mm-dd"},
        {"00123", "=1E-7+2.5E+3", "1000101",
         "str 00123 General|=1E-7+2.5E+3|2500.0000001 n|datetime 2000-01-01 00:00:00 "
         "yyyy-mm-dd"},
        {"+5", "=SUM(A1:A5 A5:C6)", "Error - no data",
         "str +5 General|=SUM(A2:A6 A6:C7)|12 n|str Error - no data General"},
        {"1.50 ", "=A65536", "1000229",
         "str 1.50  General|=A65537|0 n|datetime 2000-02-29 00:00:00 yyyy-mm-dd"},
        // No 30 February: a number.
        {"12", "=1>0", "1000230", "int 12 General|=1>0|True b|int 1000230 General"},
        {"1.5E+05", "=1/0", "", "int 150000 0.0E+00|=1/0|#DIV/0! e|NoneType None General"},
        {"-0", "=\"a\"&\"b\"", "", "str -0 General|=\"a\"&\"b\"|ab s|NoneType None General"},
        {"1e5", "=1+", "", "str 1e5 General|=1+|=1+ s|NoneType None General"},
        {"-3.25", "=sum(a1:a1)*50%", "",
         "float -3.25 0.00|=SUM(A2:A2)*50%|0.125 n|NoneType None General"},
        {"12345678901234", "=IFERROR(#REF!,A1)&\"\"", "",
         "int 12345678901234 0|=IFERROR(#REF!,A2)&\"\"|0.25 s|NoneType None General"},
    };
    Sheet sheet;
    sheet.setColumnHeading(1, "Value");
    sheet.setColumnHeading(2, "Formula");
    sheet.setColumnHeading(3, "StartDate");
    std::string expected;
    // The formulas refer to column A by position, so the order of the rows above matters: the
    // results 0.125 and 0.25 both rest on the 0.2500 in A1.
    int row = 1;
    for (const Row &test : rows) {
        sheet.setCellText(row, 1, test.value);
        sheet.setCellText(row, 2, test.formula);
        // An empty date leaves the cell unset. The reader then finds None there, as the expected
        // lines say.
        if (*test.date)
            sheet.setCellText(row, 3, test.date);
        expected += std::string(test.expected) + "\n";
        ++row;
    }
    // A number format of the worksheet shows the number through it.
    sheet.setRangeNumberFormat(CellRange{9, 1, 9, 1}, NumberFormat::Fixed);

    TemporaryDirectory directory;
    const auto workbook = directory / "kinds.xlsx";
    ASSERT_EQ(WorksheetExport::writeXlsx(sheet, workbook), "");
    const auto script = directory / "read.py";
    // The loop starts at row 2 to pass over the headings. The second load is needed for column B,
    // whose stored value and type can't be seen in the workbook loaded with formulas.
    TemporaryDirectory::writeFile(script, R"(import sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1]).active
values = openpyxl.load_workbook(sys.argv[1], data_only=True).active
def shown(cell):
    return "%s %s %s" % (type(cell.value).__name__, cell.value, cell.number_format)
for row in range(2, formulas.max_row + 1):
    b = values.cell(row, 2)
    print("%s|%s|%s %s|%s" % (shown(formulas.cell(row, 1)), formulas.cell(row, 2).value,
                              b.value, b.data_type, shown(formulas.cell(row, 3))))
)");
    const auto [ended, output] =
        outputOf("/usr/bin/python3 " + script.string() + " " + workbook.string());
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(output, expected);
}

// CSV keeps the dates as the grid shows them unless asked for ISO dates.
TEST(WorksheetExportTest, CsvWritesIsoDatesWhenAsked) {
    Sheet sheet;
    sheet.setColumnHeading(1, "EndDate");
    sheet.setColumnHeading(2, "Close");
    // The year counts from 1900 in the leading digits: 99 is 1999, while 1000101 would be 1
    // January 2000. That second number stands under Close on purpose, to show that the heading
    // decides and not the digits.
    sheet.setCellText(1, 1, " 991231");
    sheet.setCellText(1, 2, "1000101");
    sheet.setCellText(2, 1, "Error - no data");
    // Without the option the leading blank is kept, and the field is quoted because of it.
    EXPECT_EQ(WorksheetExport::toCsv(sheet), "EndDate,Close\r\n\" 991231\",1000101\r\n"
                                             "Error - no data,\r\n");
    // With ISO dates the blank is gone and so are the quotation marks. The number under Close and
    // the error text under EndDate stay as they were.
    EXPECT_EQ(WorksheetExport::toCsv(sheet, ExportOptions{true}),
              "EndDate,Close\r\n1999-12-31,1000101\r\nError - no data,\r\n");
}

// The scratch folders of this process in the temporary folder.
int ownScratchFolders() {
    // The dash after the process id closes the number, so process 12 does not count the folders of
    // process 123. Folders of other test processes running at the same time are left out too.
    const std::string own =
        std::string(ExportScratchFile::FolderPrefix) + std::to_string(::getpid()) + "-";
    int found = 0;
    for (const auto &entry :
         std::filesystem::directory_iterator(ExportScratchFile::temporaryFolder())) {
        if (entry.path().filename().string().starts_with(own))
            ++found;
    }
    return found;
}

TEST(WorksheetExportTest, EveryFailingCallOfAWorkbookExportKeepsTheOldFileAndNoScratch) {
    const TemporaryDirectory directory;
    const auto target = directory / "screen.xlsx";
    const Sheet sheet = screenedSheet();
    // The old file is written anew before a run, since a run whose failing call did no harm has
    // replaced it with a workbook.
    testing::forEachFailingCall([&] { TemporaryDirectory::writeFile(target, "old"); },
                                [&](FileOperations &files) {
                                    return WorksheetExport::writeXlsx(sheet, target, nullptr,
                                                                      files);
                                },
                                [&](const std::string &fault, const std::string &error) {
                                    const std::string now = TemporaryDirectory::readFile(target);
                                    // No error means that the export must be complete in spite of
                                    // the failed call. An XLSX file is a ZIP archive, and those
                                    // begin with the letters PK.
                                    if (error.empty())
                                        EXPECT_EQ(now.substr(0, 2), "PK") << fault;
                                    else
                                        EXPECT_EQ(now, "old") << fault << ": " << error;
                                    // This is checked after successful runs too. A folder left by
                                    // one run would otherwise still be there and be blamed on the
                                    // next fault.
                                    EXPECT_EQ(ownScratchFolders(), 0) << fault;
                                });
}

// It takes a piece of text, not a single char, so that it can repeat a two-byte UTF-8 character.
// 32,767 of those are 65,534 bytes, which is how the cases tell a limit in characters from one in
// bytes.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t index = 0; index < times; ++index)
        text += piece;
    return text;
}

// A cell holds at most 32,767 characters (not bytes): a longer text is cut to them, with a
// notice naming the first cell cut, and the workbook is written.
TEST(WorksheetExportTest, TextsLongerThanACellHoldsAreCutWithANotice) {
    struct Case {
        const char *what;
        std::string heading; // of column A
        std::string text;    // of cell A1, which is the workbook's A2
        const char *formula; // of cell B1
        std::size_t keptA1;  // characters of the workbook's A1 (the heading)
        std::size_t keptA2;  // characters of A2
        std::size_t keptB2;  // characters of B2's computed value
        std::string notice;
    };
    // The notice names the cell by its workbook address: the sheet's A1 is A2 there.
    const std::string cutOne =
        "The text of cell A2 was cut to 32,767 characters, the most an XLSX cell holds.";
    const Case cases[] = {
        {"the most a cell holds", "Name", repeated("x", 32767), "", 4, 32767, 0, ""},
        {"one character more", "Name", repeated("x", 32768), "", 4, 32767, 0, cutOne},
        {"two-byte characters that fit", "Name", repeated("\xc3\xa9", 32767), "", 4, 32767, 0, ""},
        {"two-byte characters, one more", "Name", repeated("\xc3\xa9", 32768), "", 4, 32767, 0,
         cutOne},
        {"a heading", repeated("h", 40000), "short", "", 32767, 5, 0,
         "The text of cell A1 was cut to 32,767 characters, the most an XLSX cell holds."},
        {"a text and a formula's value", "Name", repeated("y", 40000), "=A1", 4, 32767, 32767,
         "The texts of 2 cells, the first A2, were cut to 32,767 characters, the most an XLSX "
         "cell holds."},
    };
    // Asked once before the loop, because the answer costs the start of an interpreter.
    const bool readBack = haveOpenpyxl();
    for (const Case &test : cases) {
        Sheet sheet;
        sheet.setColumnHeading(1, test.heading);
        sheet.setCellText(1, 1, test.text);
        if (*test.formula)
            sheet.setCellText(1, 2, test.formula);
        TemporaryDirectory directory;
        const auto workbook = directory / "long.xlsx";
        // The starting text shows whether the writer sets the notice at all. An export without
        // cuts must empty it, not leave it alone.
        std::string notice = "not set";
        ASSERT_EQ(WorksheetExport::writeXlsx(sheet, workbook, &notice), "") << test.what;
        EXPECT_EQ(notice, test.notice) << test.what;
        // Without openpyxl the rest of this case is passed over, but the notices of the remaining
        // cases are still checked.
        if (!readBack)
            continue;
        const auto script = directory / "read.py";
        // Python's len counts characters, which is the unit of the limit. An unset cell is None
        // and counts as length 0 here.
        TemporaryDirectory::writeFile(script, R"(import sys, openpyxl
for data_only in (False, True):
    sheet = openpyxl.load_workbook(sys.argv[1], data_only=data_only).active
    print(*(len(sheet[name].value or "") for name in ("A1", "A2", "B2")))
)");
        const auto [ended, output] =
            outputOf("/usr/bin/python3 " + script.string() + " " + workbook.string());
        ASSERT_TRUE(ended) << test.what << output;
        // =A1 is written as =A2, still 3 characters. The formula's own text is therefore never
        // near the limit, and it is the stored value that is cut.
        const std::string formulaLength = *test.formula ? "3" : "0";
        EXPECT_EQ(output, std::to_string(test.keptA1) + " " + std::to_string(test.keptA2) + " " +
                              formulaLength + "\n" + std::to_string(test.keptA1) + " " +
                              std::to_string(test.keptA2) + " " + std::to_string(test.keptB2) +
                              "\n")
            << test.what;
    }
    // CSV holds any length, so nothing is said.
    Sheet sheet;
    sheet.setCellText(1, 1, repeated("x", 40000));
    TemporaryDirectory directory;
    std::string notice = "not set";
    EXPECT_EQ(WorksheetExport::write(sheet, ExportFormat::Csv, directory / "long.csv", &notice),
              "");
    EXPECT_EQ(notice, "");
}

// The heading row takes the workbook's first row, so the sheet's last row, 1,048,576, has no
// room below it: it is left out with a notice, and the row before it is the workbook's last.
// CSV, which holds any number of lines, keeps it.
TEST(WorksheetExportTest, TheSheetsLastRowIsLeftOutOfAWorkbookWithANotice) {
    const std::string leftOut = "1 row after row 1048575 was left out: an XLSX worksheet holds "
                                "1,048,576 rows, the heading row among them.";
    struct Case {
        const char *what;
        bool lastRowHeld;
        std::string notice;
    };
    const Case cases[] = {
        {"the row before the last fits", false, ""},
        {"the last row is left out", true, leftOut},
    };
    const bool readBack = haveOpenpyxl();
    for (const Case &test : cases) {
        Sheet sheet;
        sheet.setColumnHeading(1, "Symbol");
        // Row 1,048,575 of the sheet becomes row 1,048,576 of the workbook, the last one there is.
        sheet.setCellText(Sheet::MaxRows - 1, 1, "fits");
        if (test.lastRowHeld)
            sheet.setCellText(Sheet::MaxRows, 1, "past");
        TemporaryDirectory directory;
        const auto workbook = directory / "tall.xlsx";
        std::string notice = "not set";
        ASSERT_EQ(WorksheetExport::writeXlsx(sheet, workbook, &notice), "") << test.what;
        EXPECT_EQ(notice, test.notice) << test.what;

        const std::string csv = WorksheetExport::toCsv(sheet);
        // With one column an empty row is a bare line end, so "fits" follows a blank line when the
        // last row is unused and is followed by "past" when it is used.
        EXPECT_TRUE(csv.ends_with(test.lastRowHeld ? "\r\nfits\r\npast\r\n" : "\r\n\r\nfits\r\n"))
            << test.what;
        // The heading adds one line to the used rows. Up to row 1,048,575 that makes 1,048,576
        // lines, and one more when the last row is held.
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'),
                  test.lastRowHeld ? Sheet::MaxRows + 1 : Sheet::MaxRows)
            << test.what;
        if (!readBack)
            continue;
        const auto script = directory / "read.py";
        // The read-only mode goes through the rows as a stream and does not build the whole sheet
        // in memory, which matters at this height.
        TemporaryDirectory::writeFile(script, R"(import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).active
print(sheet.max_row, sheet["A1048576"].value)
)");
        const auto [ended, output] =
            outputOf("/usr/bin/python3 " + script.string() + " " + workbook.string());
        ASSERT_TRUE(ended) << test.what << output;
        // Both cases expect the same workbook: the row that is left out must not replace or shift
        // the one before it.
        EXPECT_EQ(output, "1048576 fits\n") << test.what;
    }
}

} // namespace
} // namespace winnow
