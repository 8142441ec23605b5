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

// Checks formula results, mostly through a real sheet: a formula is set as the text of a cell and
// the shown value is read back. A table pairs formulas with their expected text, and each row runs
// on a fresh sheet with the same prepared cells. The tests after it cover what one fixed cell
// cannot show: the effect of the formula's own row, recalculation after a change, calls made
// without a sheet, and ranges over columns that are nearly empty.
struct Row {
    std::string formula;
    std::string expected; // the value as the grid shows it unformatted
    // Used only in the failure message, beside the formula.
    std::string source;
};

// A1..A5 = 4, 0, "Error-Bad data", "", -2.5 (A4 empty); B1..B3 = 2, 5, 3.5; C1 = "Alpha";
// C2 = "12" (a signal column's numeric text); C3 = "café" in UTF-8, C4 the same in Latin-1
// (as a vendor file's text reaches a cell); D1 = 1/0 (an error).
Sheet sheetWithValues() {
    Sheet sheet;
    // The row comes first, then the column, so (5, 1) is A5 and (1, 4) is D1. A4 is not set at
    // all, which makes it the empty cell that the counting and averaging rows rely on.
    sheet.setCellText(1, 1, "4");
    sheet.setCellText(2, 1, "0");
    // Despite its wording this is plain text and not an error value: a range passes over it, and
    // =A3*1 gives #VALUE!. The real error is in D1.
    sheet.setCellText(3, 1, "Error-Bad data");
    sheet.setCellText(5, 1, "-2.5");
    sheet.setCellText(1, 2, "2");
    sheet.setCellText(2, 2, "5");
    sheet.setCellText(3, 2, "3.5");
    sheet.setCellText(1, 3, "Alpha");
    sheet.setCellText(2, 3, "12");
    // Here é takes two bytes and in C4 one, so the stored texts are five and four bytes long. LEN
    // must give 4 for both.
    sheet.setCellText(3, 3, "caf\xc3\xa9");
    sheet.setCellText(4, 3, "caf\xe9");
    sheet.setCellText(1, 4, "=1/0");
    return sheet;
}

// How a value reaches a function matters as much as the value. Text typed as an argument is
// converted or refused, so SUM(1,2,"3") is 6 and SUM(1,"x") is #VALUE!, while text inside a
// reference is passed over: SUM(A1:A5) adds 4, 0 and -2.5 to 1.5. Errors pass through SUM, AND and
// OR, but COUNT skips them and IFERROR replaces them. Turning ranges into plain argument lists
// before a call would lose the first distinction.
const std::vector<Row> &rows() {
    // Built once, on the first call, and shared by reference. Expected values are shown texts with
    // at most 15 significant digits. Comparisons also go by 15 digits, but subtraction does not:
    // 0.1+0.2=0.3 is TRUE, yet 0.1+0.2-0.3 leaves about 5.55E-17 and is not equal to 0. Near 1E+15
    // neighbouring doubles lie 0.125 apart, which is why 0.3 comes back as 0.25. For precedence,
    // -2^2 is (-2)^2 = 4, 2^3^2 is (2^3)^2 = 64, and 2^50% is 2^0.5.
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
        // Numbers with an exponent, and % (Excel: "Calculation operators and precedence":
        // % is a postfix operator that divides by 100 and binds before ^).
        {"=1e3", "1000", "1e3 is a number, 1 times 10 to the 3rd"},
        {"=1E-7", "1e-07", "an exponent with a sign; the grid's 15 significant digits"},
        {"=2.5E-3*2", "0.005", "a number with decimals and an exponent, then *"},
        {"=1E+15+0.3-1E+15", "0.25", "doubles: 0.3 beside 1E+15 rounds to 0.25, as in Excel"},
        {"=50%", "0.5", "%: 50% is 0.5"},
        {"=A1*10%", "0.4", "% after a number in a product: 4*0.1"},
        {"=B1%", "0.02", "% after a reference: 2/100"},
        {"=2^50%", "1.4142135623731", "% binds before ^: 2^0.5"},
        {"=-50%", "-0.5", "a sign and %"},
        {"=200%%", "0.02", "each % divides by 100"},
        {"=C1%", "#VALUE!", "% of a text that is no number"},
        // Error literals are values; IFERROR and ISERROR catch every error.
        {"=#N/A", "#N/A", "an error literal is its error"},
        {"=#DIV/0!+1", "#DIV/0!", "an error literal propagates as the error"},
        {"=IFERROR(#REF!,1)", "1", "IFERROR catches #REF!"},
        {"=ISERROR(#NULL!)", "TRUE", "ISERROR catches #NULL!"},
        {"=IFERROR(#NAME?,2)", "2", "IFERROR catches #NAME?"},
        {"=IFERROR(#N/A,\"none\")", "none", "IFERROR catches #N/A"},
        {"=ISERROR(IW1)", "TRUE", "an unknown name (IW1 is beyond column IV) is an error"},
        {"=ISNA(NA())", "TRUE", "NA gives #N/A: Excel's NA and ISNA"},
        {"=ISERR(NA())", "FALSE", "ISERR: any error but #N/A"},
        {"=IFNA(#N/A,3)", "3", "IFNA catches #N/A"},
        {"=IFNA(#REF!,3)", "#REF!", "IFNA catches #N/A alone"},
        {"=SUM(A1:B2 B1:B3)", "7", "a blank between references is their intersection: B1:B2"},
        {"=IFERROR(A1:A2 B1:B2,9)", "9", "references that share no cell are #NULL!"},
        // Comparisons to 15 significant digits (Excel: "Floating-point arithmetic may give
        // inaccurate results"; Excel keeps 15 digits).
        {"=0.1+0.2=0.3", "TRUE", "0.30000000000000004 is 0.3 to 15 digits"},
        {"=1/3*3=1", "TRUE", "a third times 3 is 1"},
        {"=0.3<0.1+0.2", "FALSE", "nor is it less"},
        {"=0.1+0.2-0.3=0", "FALSE", "5.55E-17 is no 0 in Excel either"},
        {"=1.000000000000001=1", "TRUE", "a 16th digit is past what Excel keeps of a number"},
        {"=1.00000000000001=1", "FALSE", "a 15th digit counts"},
        // Text functions count characters, not bytes (Excel's LEN, LEFT, RIGHT, MID).
        {"=LEN(C3)", "4", "LEN of café typed in UTF-8 is 4"},
        {"=LEFT(C3,4)", "caf\xc3\xa9", "LEFT: four characters, é whole"},
        {"=LEFT(C3,3)", "caf", "LEFT stops before é"},
        {"=RIGHT(C3,2)", "f\xc3\xa9", "RIGHT: two characters"},
        {"=MID(C3,3,2)", "f\xc3\xa9", "MID from the third character"},
        {"=MID(C3,4,1)", "\xc3\xa9", "MID never cuts é in two"},
        {"=LEN(C4)", "4", "LEN of café loaded in Latin-1 is 4 too"},
        {"=RIGHT(C4,2)", "f\xe9", "RIGHT of the Latin-1 text"},
        {"=MID(C1,2,3)", "lph", "MID: Excel's example counts from 1"},
        {"=MID(C1,9,2)", "", "MID past the end is empty"},
        {"=MID(C1,0,1)", "#VALUE!", "MID from before the first character is #VALUE!"},
        {"=LEN(\"\xe2\x82\xac\" & 1)", "2", "a three-byte character counts once"},
    };
    // The text rows step by whole characters in either encoding. In C3 the é fills bytes 4 and 5,
    // so MID(C3,4,1) must return both. In C4 it is the single byte E9, which is not valid UTF-8 by
    // itself but still counts as one character. Of the rows with a blank between references, A1:B2
    // B1:B3 leaves B1:B2, so the sum is 2 + 5 = 7, while A1:A2 and B1:B2 share nothing and IFERROR
    // supplies the 9.
    return Table;
}

TEST(FormulaFunctionsTest, TheTableOfExpectedValues) {
    for (const Row &row : rows()) {
        // A new sheet for each row keeps the formula of one row from affecting the next.
        Sheet sheet = sheetWithValues();
        // The cell is F1, and both parts of that matter. Column F lies outside the prepared
        // columns, so B:B does not take in the formula itself. Row 1 is what makes =1+A2:A5 a
        // #VALUE!, as the range does not cross it; in row 2 the same formula would read A2 and
        // give 1.
        sheet.setCellText(1, 6, row.formula);
        EXPECT_EQ(sheet.valueText(1, 6), row.expected) << row.formula << ": " << row.source;
    }
}

TEST(FormulaFunctionsTest, ARangeOfTheFormulasRowIsThatRowsCell) {
    Sheet sheet = sheetWithValues();
    // Implicit intersection: a column range in an operator gives the cell of the formula's row.
    sheet.setCellText(2, 6, "=B1:B3*10");
    // The formula is in row 2, so B1:B3 stands for B2, which is 5, and 5*10 is 50. The first cell
    // of the range would give 20 instead.
    EXPECT_EQ(sheet.valueText(2, 6), "50");
}

TEST(FormulaFunctionsTest, DependentsOfAFunctionWeComputeFollowChanges) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 6, "=MAX(B:B)");
    // F2 depends on B3 directly and on column B through F1. At first the maximum is 5, so the
    // result is SQRT(5), about 2.236, plus ROUND(3.5,0), which is 4.
    sheet.setCellText(2, 6, "=SQRT(F1)+ROUND(B3,0)");
    EXPECT_EQ(sheet.valueText(2, 6), "6.23606797749979");
    // B4 was empty when the formulas were entered, and F1 refers to it only as part of the whole
    // column. The change has to reach F1, which becomes 16, and then F2, which becomes 4 + 4 = 8.
    // Tracking only the cells that held something at first would miss it.
    sheet.setCellText(4, 2, "16");
    EXPECT_EQ(sheet.valueText(1, 6), "16");
    EXPECT_EQ(sheet.valueText(2, 6), "8");
}

TEST(FormulaFunctionsTest, CallsOnValuesAlone) {
    using formula::Argument;
    // No sheet is involved here: the arguments are wrapped values, so the function can be checked
    // apart from cell lookup and recalculation.
    EXPECT_EQ(formula::callFunction("SUM", {Argument::ofValue(FormulaValue::fromNumber(2)),
                                            Argument::ofValue(FormulaValue::fromNumber(3))}),
              FormulaValue::fromNumber(5));
    // An unknown name gives an empty optional instead of an error value, so a caller can tell a
    // missing function from one that ran and returned an error. In a sheet, an unknown function
    // shows as #NAME?.
    EXPECT_FALSE(formula::callFunction("NOSUCH", {}).has_value());
    // A bad operand yields an error value as the ordinary result, the same #VALUE! that =C1*2
    // shows in the table.
    EXPECT_EQ(formula::applyOperator(formula::Operator::Multiply, FormulaValue::fromText("x"),
                                     FormulaValue::fromNumber(2)),
              FormulaValue::fromError("#VALUE!"));
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// The ranges span 40 columns, and 1048576 rows in the one that names its end, about 42 million
// positions, of which 40 hold a value. Visiting every position would make these two formulas very
// slow, so the work has to follow the filled cells.
TEST(FormulaFunctionsTest, RangesOverFarCellsReadOnlyWhatHoldsSomething) {
    Sheet sheet;
    // A few cells at the foot of many columns, and a range over all of them.
    for (int column = 1; column <= 40; ++column)
        sheet.setCellText(Sheet::MaxRows, column, "1");
    // AN is column 40, so the formula in column 42 is outside both ranges and does not refer to
    // itself. The forty ones sum to 40, and COUNT finds the same 40 cells through the range with
    // explicit rows, which makes 80.
    sheet.setCellText(1, 42, "=SUM(A:AN)+COUNT(A1:AN1048576)");
    EXPECT_EQ(sheet.valueText(1, 42), "80");
    // MAX gives 1 and COUNTA 40, so the product is 40. A single empty cell counted as filled would
    // change it. The formula already in column 42 lies beyond AN and is not counted.
    sheet.setCellText(1, 43, "=MAX(A:AN)*COUNTA(A:AN)");
    EXPECT_EQ(sheet.valueText(1, 43), "40");
}

} // namespace
} // namespace winnow
