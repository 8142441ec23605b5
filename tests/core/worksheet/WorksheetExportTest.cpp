#include "worksheet/export/WorksheetExport.h"

#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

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
    const char *rows[][3] = {
        {"IBM", "0.5", "2"}, {"T, \"Ma Bell\"", "Error-No data", "1"}, {"XON", "3", "4"}};
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column)
            sheet.setCellText(row, column, rows[row - 1][column - 1]);
        sheet.setCellText(row, 4, "=B" + std::to_string(row) + "/C" + std::to_string(row));
    }
    sheet.setCellText(4, 4, "=SUM($D$1:D3)");
    sheet.setCellText(5, 1, "?");
    sheet.setRangeNumberFormat(CellRange{1, 4, 4, 4}, NumberFormat::Fixed);
    sheet.setColumnWidth(1, 1, 2100);
    sheet.defineName("Ratios", "$D$1:$D$3");
    return sheet;
}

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
    sheet.setColumnHeading(1, "?");
    sheet.setColumnHeading(2, "Alpha");
    sheet.setCellText(1, 1, "IBM");
    sheet.setCellText(1, 2, "?");
    EXPECT_EQ(WorksheetExport::toCsv(sheet), ",Alpha\r\nIBM,\r\n");
}

TEST(WorksheetExportTest, FormatsByNameAndExtension) {
    EXPECT_EQ(WorksheetExport::formatOfPath("out.XLSX"), ExportFormat::Xlsx);
    EXPECT_EQ(WorksheetExport::formatOfPath("/tmp/list.csv"), ExportFormat::Csv);
    EXPECT_EQ(WorksheetExport::formatOfPath("list.wnw"), std::nullopt);
    EXPECT_EQ(WorksheetExport::formatOfPath("list"), std::nullopt);
    EXPECT_EQ(WorksheetExport::formatOfName("csv"), ExportFormat::Csv);
}

TEST(WorksheetExportTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
    TemporaryDirectory directory;
    const auto target = directory / "missing" / "out.csv";
    EXPECT_NE(WorksheetExport::writeCsv(screenedSheet(), target), "");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_NE(WorksheetExport::writeXlsx(screenedSheet(), target), "");
}

// Reads the workbook back with openpyxl, an independent reader, when it is installed.
TEST(WorksheetExportTest, XlsxReadsBackInAnotherReader) {
    const std::filesystem::path python = "/usr/bin/python3";
    if (!std::filesystem::exists(python) ||
        std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";

    TemporaryDirectory directory;
    const auto workbook = directory / "screen.xlsx";
    ASSERT_EQ(WorksheetExport::writeXlsx(screenedSheet(), workbook), "");
    const auto script = directory / "read.py";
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

} // namespace
} // namespace winnow
