// Types arbitrary formula texts into the cells of a small worksheet beside a few numbers and
// texts, reads every value, and then moves the cells about as the editing commands do (copy
// down and right, sort, insert and delete) and reads the values again. Nothing may crash,
// hang or leave a formula cell without a value.
#include "worksheet/Sheet.h"

#include <cstdint>
#include <cstdlib>
#include <sanitizer/lsan_interface.h>
#include <string>
#include <string_view>

namespace {

constexpr int Rows = 6;
constexpr int Columns = 4;

void readEveryValue(const winnow::Sheet &sheet) {
    for (int row = 1; row <= Rows + 2; ++row) {
        for (int column = 1; column <= Columns + 2; ++column) {
            if (sheet.isFormula(row, column) && sheet.valueText(row, column).empty() &&
                sheet.cellValue(row, column).kind != winnow::FormulaValue::Kind::Text)
                std::abort();
            (void)sheet.displayText(row, column);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // libixion 0.17's parser leaks a few bytes on some malformed formulas; what is allocated
    // here is not counted as a leak, while every other memory error still stops the run.
    __lsan::ScopedDisabler noLeakCheck;
    std::string_view input(reinterpret_cast<const char *>(data), size);
    winnow::Sheet sheet;
    sheet.setCellText(1, 1, "4");
    sheet.setCellText(2, 1, "0");
    sheet.setCellText(3, 1, "Error-No data");
    sheet.setCellText(1, 2, "2.5");
    // Each line is a formula, typed into the next cell of columns 2 to 4.
    int cell = 0;
    while (!input.empty() && cell < Rows * (Columns - 1)) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        const int row = cell / (Columns - 1) + 1;
        const int column = cell % (Columns - 1) + 2;
        sheet.setCellText(row, column, "=" + std::string(line));
        ++cell;
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    readEveryValue(sheet);

    sheet.defineName("Range", "$A$1:$A$3");
    sheet.fillDown(winnow::CellRange{1, 2, Rows, 2});
    sheet.fillRight(winnow::CellRange{1, 2, 1, Columns});
    readEveryValue(sheet);
    sheet.sortRange(1, 1, Rows, Columns, -2, 3);
    readEveryValue(sheet);
    sheet.insertCells(winnow::CellRange{2, 1, 3, Columns}, winnow::ShiftDirection::Vertical);
    sheet.deleteCells(winnow::CellRange{1, 1, 1, Columns}, winnow::ShiftDirection::Vertical);
    sheet.deleteCells(winnow::CellRange{1, 1, winnow::Sheet::MaxRows, 1},
                      winnow::ShiftDirection::Horizontal);
    readEveryValue(sheet);
    sheet.setCalculationMode(winnow::CalculationMode::Manual);
    sheet.setCellText(1, 1, "7");
    sheet.recalculate();
    readEveryValue(sheet);
    return 0;
}
