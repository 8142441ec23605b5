// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet functions and operators, each row with where its expected value comes from:
// Excel's documentation of the function (support.microsoft.com, "<NAME> function"), which
// LibreOffice Calc follows, or arithmetic.

#include "worksheet/formula/FormulaFunctions.h"

#include "worksheet/Sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

struct Row {
    std::string formula;
    std::string expected; // the value as the grid shows it unformatted
    std::string source;
};

// A1..A5 = 4, 0, "Error-Bad data", "", -2.5 (A4 empty); B1..B3 = 2, 5, 3.5; C1 = "Alpha";
// C2 = "12" (a signal column's numeric text); D1 = 1/0 (an error).
Sheet sheetWithValues() {
    Sheet sheet;
    sheet.setCellText(1, 1, "4");
    sheet.setCellText(2, 1, "0");
    sheet.setCellText(3, 1, "Error-Bad data");
    sheet.setCellText(5, 1, "-2.5");
    sheet.setCellText(1, 2, "2");
    sheet.setCellText(2, 2, "5");
    sheet.setCellText(3, 2, "3.5");
    sheet.setCellText(1, 3, "Alpha");
    sheet.setCellText(2, 3, "12");
    sheet.setCellText(1, 4, "=1/0");
    return sheet;
}

const std::vector<Row> &rows() {
    static const std::vector<Row> Table = {
        // SUM, AVERAGE: texts and empty cells of a range are passed over.
        {"=SUM(A1:A5)", "1.5", "SUM: text in a reference is ignored; 4+0-2.5"},
        {"=SUM(1,2,\"3\")", "6", "SUM: a number typed as text in the arguments is counted"},
        {"=SUM(1,\"x\")", "#VALUE!", "SUM: a text argument that is no number is #VALUE!"},
        {"=SUM(A1:D1)", "#DIV/0!", "SUM: an error in the range propagates"},
        {"=AVERAGE(A1:A5)", "0.5", "AVERAGE: (4+0-2.5)/3, texts and empty cells ignored"},
        {"=AVERAGE(C1)", "#DIV/0!", "AVERAGE: no numbers to average"},
        // MIN and MAX over ranges, whole columns and lists.
        {"=MIN(A1:A5)", "-2.5", "MIN over a range"},
        {"=MAX(A1:A5)", "4", "MAX over a range"},
        {"=MIN(B:B)", "2", "MIN over a whole column"},
        {"=MAX(B:B)", "5", "MAX over a whole column"},
        {"=MAX(A1:B3)", "5", "MAX over a block"},
        {"=MIN(B1,B2,B3)", "2", "MIN of values"},
        {"=MAX(C1)", "0", "MAX: a range with no numbers gives 0"},
        {"=MIN(B1:B3,-7)", "-7", "MIN of a range and a value"},
        // COUNT counts numbers only; COUNTA every value that is not empty.
        {"=COUNT(A1:A5)", "3", "COUNT: numbers only (texts and empty cells not counted)"},
        {"=COUNT(1,\"2\",\"x\",D1)", "2", "COUNT: numbers and numeric texts typed as arguments"},
        {"=COUNT(D1)", "0", "COUNT: an error is not counted and not passed on"},
        {"=COUNTA(A1:A5)", "4", "COUNTA: every cell that is not empty"},
        // IF, AND, OR, NOT: logical values show as TRUE and FALSE.
        {"=IF(A1>3,\"big\",\"small\")", "big", "IF: the value if true"},
        {"=IF(A2,\"yes\",\"no\")", "no", "IF: 0 is FALSE"},
        {"=IF(0,1)", "FALSE", "IF: FALSE without a value if false gives FALSE"},
        {"=IF(1,5,1/0)", "5", "IF: the branch not taken does not matter"},
        {"=IF(D1,1,2)", "#DIV/0!", "IF: an error condition propagates"},
        {"=IF(C1,1,2)", "#VALUE!", "IF: a text condition is #VALUE!"},
        {"=AND(1,A1>3)", "TRUE", "AND: TRUE when all are TRUE"},
        {"=AND(1,0)", "FALSE", "AND: FALSE when any is FALSE"},
        {"=AND(C1)", "#VALUE!", "AND: no logical values (a text cell) is #VALUE!"},
        {"=AND(A1:A3)", "FALSE", "AND: a range's texts are ignored, 0 is FALSE"},
        {"=AND(\"TRUE\",1)", "TRUE", "AND: the texts TRUE and FALSE are logical values"},
        {"=OR(0,A2)", "FALSE", "OR: FALSE when all are FALSE"},
        {"=OR(0,B1)", "TRUE", "OR: TRUE when any is TRUE"},
        {"=OR(D1,1)", "#DIV/0!", "OR: an error propagates"},
        {"=NOT(0)", "TRUE", "NOT"},
        // ABS, SQRT, ROUND, LN, EXP.
        {"=ABS(A5)", "2.5", "ABS"},
        {"=ABS(C2)", "12", "ABS: a numeric text is a number"},
        {"=ABS(C1)", "#VALUE!", "ABS: a text that is no number"},
        {"=SQRT(16)", "4", "SQRT"},
        {"=SQRT(-1)", "#NUM!", "SQRT: a negative number is #NUM!"},
        {"=ROUND(2.5,0)", "3", "ROUND: half away from zero"},
        {"=ROUND(-2.5,0)", "-3", "ROUND: half away from zero, below zero"},
        {"=ROUND(2.675,2)", "2.68", "ROUND: 2.675 to 2 places is 2.68 in Excel"},
        {"=ROUND(1234.567,-2)", "1200", "ROUND: negative digits round left of the point"},
        {"=ROUND(3.14159,3)", "3.142", "ROUND: Excel's example ROUND(3.14159,3)"},
        {"=ROUND(1)", "#VALUE!", "ROUND needs two arguments (Excel refuses the formula)"},
        {"=LN(EXP(1))", "1", "LN of e is 1"},
        {"=LN(86)", "4.45434729625351", "LN: Excel's example LN(86)"},
        {"=LN(0)", "#NUM!", "LN: 0 is out of the domain"},
        {"=EXP(2)", "7.38905609893065", "EXP: Excel's example EXP(2)"},
        {"=EXP(1000)", "#NUM!", "EXP: a result too large is #NUM!"},
        {"=INT(-8.9)", "-9", "INT rounds down: Excel's example INT(-8.9)"},
        {"=MOD(-3,2)", "1", "MOD takes the divisor's sign: Excel's example MOD(-3,2)"},
        {"=MOD(3,0)", "#DIV/0!", "MOD by 0"},
        {"=PI()", "3.14159265358979", "PI to 15 digits"},
        {"=POWER(5,2)", "25", "POWER: Excel's example"},
        {"=LOG(8,2)", "3", "LOG: Excel's example LOG(8,2)"},
        {"=IFERROR(1/0,7)", "7", "IFERROR"},
        {"=ISERROR(D1)", "TRUE", "ISERROR"},
        {"=SUBTOTAL(9,B1:B3)", "10.5", "SUBTOTAL 9 is SUM"},
        {"=LEFT(C1,2)", "Al", "LEFT"},
        {"=RIGHT(C1)", "a", "RIGHT: one character when the count is left out"},
        {"=CONCATENATE(C1,\"-\",B1)", "Alpha-2", "CONCATENATE"},
        {"=LEN(C1)", "5", "LEN"},
        {"=NOSUCHFUNCTION(1)", "#NAME?", "an unknown function is #NAME?"},
        {"=ACOS(1)", "#NAME?", "a function neither the engine nor we compute is #NAME?"},
        // Operators: texts in arithmetic are #VALUE! unless they read as numbers.
        {"=C1*2", "#VALUE!", "a text that is no number in * is #VALUE!"},
        {"=2/C1", "#VALUE!", "a text that is no number in / is #VALUE!"},
        {"=A3*1", "#VALUE!", "an error text (\"Error-...\") is a text"},
        {"=C2*2", "24", "a numeric text is a number"},
        {"=\"3\"*\"4\"", "12", "numeric texts typed in the formula are numbers"},
        {"=A4*2", "0", "an empty cell is 0"},
        {"=D1*0", "#DIV/0!", "an error operand propagates"},
        {"=C1&B1", "Alpha2", "& joins texts"},
        {"=C1=\"ALPHA\"", "TRUE", "= compares texts without regard to case"},
        {"=B1<C1", "TRUE", "numbers sort before texts"},
        {"=(1<2)+1", "2", "a logical value is 1 or 0 in arithmetic"},
        {"=SUM(1>0,A1>3,2)", "4", "SUM counts logical arguments as 1 and 0"},
        {"=IF(B1>1,A1>9)", "FALSE", "IF gives a logical branch as it is"},
        {"=(1<2)&\"!\"", "TRUE!", "& joins a logical value as TRUE or FALSE"},
        {"=-(1<2)", "-1", "a sign makes a logical value a number"},
        {"=-2^2", "4", "a sign binds before ^ in spreadsheets"},
        {"=2^3^2", "64", "^ works from the left in Excel"},
        {"=0^0", "#NUM!", "0^0 is #NUM! in Excel"},
        {"=1+A2:A5", "#VALUE!", "a range not crossing the formula's row is #VALUE!"},
    };
    return Table;
}

TEST(FormulaFunctionsTest, TheTableOfExpectedValues) {
    for (const Row &row : rows()) {
        Sheet sheet = sheetWithValues();
        sheet.setCellText(1, 6, row.formula);
        EXPECT_EQ(sheet.valueText(1, 6), row.expected) << row.formula << ": " << row.source;
    }
}

TEST(FormulaFunctionsTest, ARangeOfTheFormulasRowIsThatRowsCell) {
    Sheet sheet = sheetWithValues();
    // Implicit intersection: a column range in an operator gives the cell of the formula's row.
    sheet.setCellText(2, 6, "=B1:B3*10");
    EXPECT_EQ(sheet.valueText(2, 6), "50");
}

TEST(FormulaFunctionsTest, DependentsOfAFunctionWeComputeFollowChanges) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 6, "=MAX(B:B)");
    sheet.setCellText(2, 6, "=SQRT(F1)+ROUND(B3,0)");
    EXPECT_EQ(sheet.valueText(2, 6), "6.23606797749979");
    sheet.setCellText(4, 2, "16");
    EXPECT_EQ(sheet.valueText(1, 6), "16");
    EXPECT_EQ(sheet.valueText(2, 6), "8");
}

TEST(FormulaFunctionsTest, CallsOnValuesAlone) {
    using formula::Argument;
    EXPECT_EQ(formula::callFunction("SUM", {Argument::ofValue(FormulaValue::fromNumber(2)),
                                            Argument::ofValue(FormulaValue::fromNumber(3))}),
              FormulaValue::fromNumber(5));
    EXPECT_FALSE(formula::callFunction("NOSUCH", {}).has_value());
    EXPECT_EQ(formula::applyOperator(formula::Operator::Multiply, FormulaValue::fromText("x"),
                                     FormulaValue::fromNumber(2)),
              FormulaValue::fromError("#VALUE!"));
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST(FormulaFunctionsTest, RangesOverFarCellsReadOnlyWhatHoldsSomething) {
    Sheet sheet;
    // A few cells at the foot of many columns, and a range over all of them.
    for (int column = 1; column <= 40; ++column)
        sheet.setCellText(Sheet::MaxRows, column, "1");
    sheet.setCellText(1, 42, "=SUM(A:AN)+COUNT(A1:AN65536)");
    EXPECT_EQ(sheet.valueText(1, 42), "80");
    sheet.setCellText(1, 43, "=MAX(A:AN)*COUNTA(A:AN)");
    EXPECT_EQ(sheet.valueText(1, 43), "40");
}

} // namespace
} // namespace winnow
