// SPDX-License-Identifier: GPL-3.0-or-later
// Types arbitrary formula texts into the cells of a small worksheet beside a few numbers and
// texts, defines names from the input, reads every value, and then moves the cells about as
// the editing commands do (copy down and right, sort, insert and delete) and reads the values
// again. Nothing may crash, hang or leave a formula cell without a value. The formula engine
// alone, which every input here pays a worksheet for, has a faster target of its own in
// fuzz_formula_engine.
//
// The first byte chooses the editing steps, one bit each, so that an input pays only for the
// steps it takes ("?" takes every one); each further line is a formula, typed into the next
// cell of columns 2 to 4, or, after a "!", a name and its expression ("!Loop Loop+1"), so that
// names may refer to each other and to themselves.
//
// Every input is typed into the same sheet, emptied in between as a copy of a new sheet
// empties it.
#include "worksheet/Sheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int Rows = 6;
constexpr int Columns = 4;
constexpr int MaxNames = 8;

enum Step : unsigned {
    FillDownAndRight = 1,
    Sort = 2,
    InsertAndDelete = 4,
    ManualRecalculation = 8,
    FixedName = 16,
    ReadBetweenSteps = 32,
};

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

// A "!" line: the name up to the first space, the expression after it.
void defineName(winnow::Sheet &sheet, std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return;
    sheet.defineName(line.substr(0, space), line.substr(space + 1));
}

// The sheet every input is typed into, made empty again by a copy of a new one: a sheet
// given another's contents keeps its formula engine (which forgets its names), whose tables
// cost more to make than most inputs take to run.
winnow::Sheet &emptiedSheet() {
    static winnow::Sheet sheet;
    sheet.copyAllFrom(winnow::Sheet());
    return sheet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const unsigned steps = data[0];
    std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    winnow::Sheet &sheet = emptiedSheet();
    sheet.setCellText(1, 1, "4");
    sheet.setCellText(2, 1, "0");
    sheet.setCellText(3, 1, "Error-No data");
    sheet.setCellText(1, 2, "2.5");
    int cell = 0;
    int names = 0;
    while (!input.empty() && cell < Rows * (Columns - 1)) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        if (!line.empty() && line.front() == '!') {
            if (names++ < MaxNames)
                defineName(sheet, line.substr(1));
        } else {
            const int row = cell / (Columns - 1) + 1;
            const int column = cell % (Columns - 1) + 2;
            sheet.setCellText(row, column, "=" + std::string(line));
            ++cell;
        }
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    // The values are read before the editing steps only when asked to, as between them:
    // otherwise every formula is computed once, at the end, after the steps have moved it.
    const bool readBetween = (steps & ReadBetweenSteps) != 0;
    const unsigned editingSteps = FillDownAndRight | Sort | InsertAndDelete | ManualRecalculation;
    if (readBetween || (steps & editingSteps) == 0)
        readEveryValue(sheet);

    if (steps & FixedName)
        sheet.defineName("Range", "$A$1:$A$3");
    if (steps & FillDownAndRight) {
        sheet.fillDown(winnow::CellRange{1, 2, Rows, 2});
        sheet.fillRight(winnow::CellRange{1, 2, 1, Columns});
        if (readBetween)
            readEveryValue(sheet);
    }
    if (steps & Sort) {
        sheet.sortRange(1, 1, Rows, Columns, -2, 3);
        if (readBetween)
            readEveryValue(sheet);
    }
    if (steps & InsertAndDelete) {
        sheet.insertCells(winnow::CellRange{2, 1, 3, Columns}, winnow::ShiftDirection::Vertical);
        sheet.deleteCells(winnow::CellRange{1, 1, 1, Columns}, winnow::ShiftDirection::Vertical);
        sheet.deleteCells(winnow::CellRange{1, 1, winnow::Sheet::MaxRows, 1},
                          winnow::ShiftDirection::Horizontal);
        if (readBetween)
            readEveryValue(sheet);
    }
    if (steps & ManualRecalculation) {
        sheet.setCalculationMode(winnow::CalculationMode::Manual);
        sheet.setCellText(1, 1, "7");
        sheet.recalculate();
    }
    readEveryValue(sheet);
    return 0;
}
