// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/Sheet.h"
#include "worksheet/SheetHistory.h"
#include "worksheet/SheetSelection.h"
#include "worksheet/WorksheetFile.h"
#include "worksheet/formula/FormulaEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

struct FormulaCase {
    std::string formula;
    std::string expected; // the value as text
};

// A1..A3 = 4, 0, "Error-Bad data"; B1..B3 = 2, 5, 3.5; C1 = "Alpha".
Sheet sheetWithValues() {
    Sheet sheet;
    sheet.setCellText(1, 1, "4");
    sheet.setCellText(2, 1, "0");
    sheet.setCellText(3, 1, "Error-Bad data");
    sheet.setCellText(1, 2, "2");
    sheet.setCellText(2, 2, "5");
    sheet.setCellText(3, 2, "3.5");
    sheet.setCellText(1, 3, "Alpha");
    return sheet;
}

TEST(SheetFormulasTest, FormulasComputeOverTheCells) {
    const std::vector<FormulaCase> cases = {
        {"=A1/B1", "2"},
        {"=a1*b2+1", "21"},
        {"=$A$1+B$1", "6"},
        {"=SUM(B1:B3)", "10.5"},
        {"=SUM(B:B)", "10.5"},
        {"=AVERAGE(B1:B2)", "3.5"},
        {"=MIN(B1,B2,B3)", "2"},
        {"=MAX(B1,B2,B3)", "5"},
        {"=IF(A1>3,\"big\",\"small\")", "big"},
        {"=0.1+0.2", "0.3"},
        // Operators of one level work from the left.
        {"=8/2*2", "8"},
        {"=8/2/2", "2"},
        {"=A1/B1*10", "20"},
        {"=2^3^2", "64"},
        {"=2*3^2/2", "9"},
        {"=-8/2*2", "-8"},
        {"=8/-2*2", "-8"},
        {"=8-2-2", "4"},
        {"=1-2+3", "2"},
        {"=SUM(8/2*2,1)+(8/2*2)", "17"},
        {"=8/2*2+8/4*2^2^2/2", "24"},
        // A text in a sum is an error; a range's texts are passed over.
        {"=A3+1", "#VALUE!"},
        {"=SUM(A1:A3)", "4"},
        {"=C1", "Alpha"},
        {"=A3", "Error-Bad data"},
        {"=LEN(C1)", "5"},
        {"=A1/A2", "#DIV/0!"},
        {"=1/0", "#DIV/0!"},
        {"=NoSuchName+1", "#NAME?"},
        {"=NOSUCHFUNCTION(1)", "#NAME?"},
        {"=IV1+1", "1"},
        {"=IW1+1", "#NAME?"},
        {"=A65537+1", "1"},
        {"=A1048577", "#NAME?"},
        {"=WAIT()", "#NAME?"},
        {"=IF(1,2)", "2"},
        {"=#REF!+1", "#REF!"},
        {"=" + std::string(100'000, '1'), "#VALUE!"},
        // Texts the engine's parser would misread are refused before it sees them.
        {"=$", "#VALUE!"},
        {"=A1+$", "#VALUE!"},
        {"=A1/B2*'", "#VALUE!"},
        {"='A1'+1", "#VALUE!"},
        {"=LEN(\"it's\")", "4"},
        {"=(1+2", "#VALUE!"},
        {"=1+2)", "#VALUE!"},
        {"=A1\xff\xfe", "#VALUE!"},
        {std::string("=A1+\0", 5), "#VALUE!"},
        {"=LEN(\"\xc3\x9c\")", "1"},
        {"=AN:211", "#REF!"},
        {"=" + std::string(100'000, '(') + "1" + std::string(100'000, ')'), "#VALUE!"},
    };
    for (const FormulaCase &formulaCase : cases) {
        Sheet sheet = sheetWithValues();
        sheet.setCellText(5, 5, formulaCase.formula);
        EXPECT_EQ(sheet.valueText(5, 5), formulaCase.expected) << formulaCase.formula.substr(0, 40);
        EXPECT_EQ(sheet.cellText(5, 5), formulaCase.formula) << "the text stays as typed";
    }
}

// A1 and B1 read each other and C1 reads itself, so none of them can be computed and all show
// #REF!. D1 is outside the loop and only reads from it; there, any error value will do.
TEST(SheetFormulasTest, ACycleGivesAnErrorValue) {
    Sheet sheet;
    sheet.setCellText(1, 1, "=B1+1");
    sheet.setCellText(1, 2, "=A1+1");
    sheet.setCellText(1, 3, "=C1");
    sheet.setCellText(1, 4, "=A1*2");
    EXPECT_EQ(sheet.valueText(1, 1), "#REF!");
    EXPECT_EQ(sheet.valueText(1, 2), "#REF!");
    EXPECT_EQ(sheet.valueText(1, 3), "#REF!");
    EXPECT_TRUE(sheet.cellValue(1, 4).isError());
}

// Every formula of a cycle is #REF!, whatever it does with the values it reads, and so is a
// formula whose range holds its own cell; formulas that only read a cycle see #REF! there.
TEST(SheetFormulasTest, EveryFormulaOfACycleIsAnError) {
    struct CycleCase {
        std::vector<std::pair<int, std::string>> formulas; // in column 2, by row
        std::vector<std::string> expected;                 // rows 1.. of column 2
    };
    const std::vector<CycleCase> cases = {
        {{{1, "=IFERROR(B2,5)"}, {2, "=B1"}, {3, "=IFERROR(B1,7)"}}, {"#REF!", "#REF!", "7"}},
        {{{1, "=COUNT(A:IV)"}, {2, "=COUNT(A:IV)"}, {3, "=COUNT(A:IV)"}},
         {"#REF!", "#REF!", "#REF!"}},
        {{{1, "=ISERROR(B1:B3)+1"}, {2, "=SUM(B3)"}, {3, "=COUNT(A1:A3)"}}, {"#REF!", "3", "3"}},
        {{{1, "=SUM(A:A)"}, {2, "=SUM(A:A)*2"}, {3, "=SUM(B1:B2)"}}, {"3", "6", "9"}},
    };
    for (const CycleCase &cycle : cases) {
        Sheet sheet;
        for (int row = 1; row <= 3; ++row)
            sheet.setCellText(row, 1, "1");
        for (const auto &[row, formula] : cycle.formulas)
            sheet.setCellText(row, 2, formula);
        for (std::size_t row = 0; row < cycle.expected.size(); ++row)
            EXPECT_EQ(sheet.valueText(static_cast<int>(row) + 1, 2), cycle.expected[row])
                << cycle.formulas[row].second;
    }
}

// Long chains of formulas, each reading the next row or the one before, are ordered without
// recursion, in either direction down the sheet.
TEST(SheetFormulasTest, LongChainsOfFormulasComputeInOrder) {
    constexpr int Length = 20000;
    Sheet sheet;
    sheet.setCellText(1, 1, "1");
    sheet.setCellText(Length, 2, "1");
    for (int row = 2; row <= Length; ++row)
        sheet.setCellText(row, 1, "=A" + std::to_string(row - 1) + "+1");
    for (int row = 1; row < Length; ++row)
        sheet.setCellText(row, 2, "=B" + std::to_string(row + 1) + "+1");
    EXPECT_EQ(sheet.valueText(Length, 1), std::to_string(Length));
    EXPECT_EQ(sheet.valueText(1, 2), std::to_string(Length));
    sheet.setCellText(Length, 2, "=B1");
    EXPECT_EQ(sheet.valueText(1, 2), "#REF!") << "the chain closed into a cycle";
    EXPECT_EQ(sheet.valueText(Length, 1), std::to_string(Length));
}

// A range read by the formula of every row is read once per calculation; a change of one of
// its cells, or of a formula within it, still reaches every formula over it.
TEST(SheetFormulasTest, ARangeReadByManyFormulasFollowsItsCells) {
    Sheet sheet;
    constexpr int Rows = 50;
    for (int row = 1; row <= Rows; ++row) {
        sheet.setCellText(row, 1, "2");
        sheet.setCellText(row, 3, "=SUM(A:B)+AVERAGE($A$1:$A$50)");
    }
    sheet.setCellText(1, 2, "=A1*10");
    EXPECT_EQ(sheet.valueText(Rows, 3), "122");
    sheet.setCellText(7, 1, "52");
    EXPECT_EQ(sheet.valueText(1, 3), "173");
    EXPECT_EQ(sheet.valueText(Rows, 3), "173");
    sheet.setCellText(1, 1, "12");
    EXPECT_EQ(sheet.valueText(1, 2), "120");
    EXPECT_EQ(sheet.valueText(Rows, 3), "283.2");
    sheet.setCalculationMode(CalculationMode::Manual);
    sheet.setCellText(2, 1, "0");
    EXPECT_EQ(sheet.valueText(Rows, 3), "283.2");
    sheet.recalculate();
    EXPECT_EQ(sheet.valueText(Rows, 3), "281.16");
}

// Names that lead back to themselves, directly or through other names, are cycles as cells
// are: every formula that reaches one reads #REF!, and the sheet stays usable.
TEST(SheetFormulasTest, ACycleThroughNamesGivesAnErrorValue) {
    struct NameCycleCase {
        std::vector<DefinedName> names;
        std::string formula;
        std::string expected;
    };
    const std::vector<NameCycleCase> cases = {
        {{{"Self", "Self"}}, "=Self", "#REF!"},
        {{{"Self", "Self+1"}}, "=SUM(A1,Self)", "#REF!"},
        {{{"Ping", "Pong"}, {"Pong", "=Ping*2"}}, "=Ping", "#REF!"},
        {{{"Ping", "Pong"}, {"Pong", "=Ping*2"}}, "=Pong+1", "#REF!"},
        {{{"Outer", "Inner+1"}, {"Inner", "Inner"}}, "=Outer", "#REF!"},
        {{{"One", "Two+Two"}, {"Two", "Three"}, {"Three", "$A$1"}}, "=One", "8"},
        {{{"One", "$A$1"}, {"Loop", "Loop"}}, "=One*2", "8"},
    };
    for (const NameCycleCase &cycle : cases) {
        Sheet sheet = sheetWithValues();
        for (const DefinedName &name : cycle.names)
            ASSERT_TRUE(sheet.defineName(name.name, name.reference)) << name.name;
        sheet.setCellText(1, 5, cycle.formula);
        sheet.setCellText(2, 5, "=E1");
        EXPECT_EQ(sheet.valueText(1, 5), cycle.expected) << cycle.formula;
        EXPECT_EQ(sheet.valueText(2, 5), cycle.expected) << cycle.formula;
        sheet.setCellText(1, 1, "5");
        sheet.recalculate();
        EXPECT_EQ(sheet.valueText(1, 5), cycle.expected == "8" ? "10" : cycle.expected)
            << cycle.formula;
    }
}

// A name defined after the formulas that use it, which closes a cycle, is found as well.
TEST(SheetFormulasTest, ANameThatClosesACycleLaterGivesAnErrorValue) {
    Sheet sheet = sheetWithValues();
    ASSERT_TRUE(sheet.defineName("Ping", "Pong"));
    sheet.setCellText(1, 5, "=Ping");
    EXPECT_EQ(sheet.valueText(1, 5), "#NAME?");
    ASSERT_TRUE(sheet.defineName("Pong", "Ping"));
    EXPECT_EQ(sheet.valueText(1, 5), "#REF!");
    ASSERT_TRUE(sheet.defineName("Pong", "$B$2"));
    EXPECT_EQ(sheet.valueText(1, 5), "5");
}

// Names that expand beyond what a formula may hold, by doubling at every step or by a chain
// deeper than parentheses may nest, are refused rather than followed.
TEST(SheetFormulasTest, NamesThatExpandWithoutBoundAreRefused) {
    struct ChainCase {
        std::string step; // the expression of name N, with "Next" for name N + 1
        int length;
        std::string expected;
    };
    const std::vector<ChainCase> cases = {
        {"Next", 5, "4"},
        {"Next+Next", 5, "128"},
        {"Next", 200, "#VALUE!"},
        {"Next+Next", 40, "#VALUE!"},
    };
    for (const ChainCase &chain : cases) {
        Sheet sheet = sheetWithValues();
        for (int index = 1; index <= chain.length; ++index) {
            std::string expression = chain.step;
            const std::string next = "Chain" + std::to_string(index + 1);
            for (std::size_t at = expression.find("Next"); at != std::string::npos;
                 at = expression.find("Next", at + next.size()))
                expression.replace(at, 4, next);
            ASSERT_TRUE(sheet.defineName("Chain" + std::to_string(index), expression));
        }
        ASSERT_TRUE(sheet.defineName("Chain" + std::to_string(chain.length + 1), "$A$1"));
        sheet.setCellText(1, 5, "=Chain1");
        EXPECT_EQ(sheet.valueText(1, 5), chain.expected) << chain.step << " " << chain.length;
    }
}

TEST(SheetFormulasTest, TheGridShowsValuesInTheCellsNumberFormat) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 4, "=B3*2");
    sheet.setRangeNumberFormat(CellRange{1, 4, 1, 4}, NumberFormat::Currency2);
    EXPECT_EQ(sheet.displayText(1, 4), "$7.00");
    // A logical value shows as TRUE or FALSE whatever the format, FALSE even without zeros.
    sheet.setCellText(1, 5, "=B3>1");
    sheet.setCellText(2, 5, "=B3>9");
    sheet.setRangeNumberFormat(CellRange{1, 5, 2, 5}, NumberFormat::Currency2);
    EXPECT_EQ(sheet.displayText(1, 5), "TRUE");
    EXPECT_EQ(sheet.displayText(2, 5), "FALSE");
    Sheet::ShowFlags flags = sheet.showFlags();
    flags.zeroValues = false;
    sheet.setShowFlags(flags);
    EXPECT_EQ(sheet.displayText(2, 5), "FALSE");
    flags.formulas = true;
    sheet.setShowFlags(flags);
    EXPECT_EQ(sheet.displayText(1, 4), "=B3*2");
}

// D2 reads D1, which reads A1 and B1, so an edit of A1 has to travel two steps: 4*2 + 1 = 9
// becomes 10*2 + 1 = 21.
TEST(SheetFormulasTest, AutomaticModeKeepsDependentsCurrent) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 4, "=A1*B1");
    sheet.setCellText(2, 4, "=D1+1");
    EXPECT_EQ(sheet.valueText(2, 4), "9");
    sheet.setCellText(1, 1, "10");
    EXPECT_EQ(sheet.valueText(1, 4), "20");
    EXPECT_EQ(sheet.valueText(2, 4), "21");
    // A cleared cell counts as 0, so D2 falls to 0*2 + 1 = 1 and shows no error.
    sheet.setCellText(1, 1, "");
    EXPECT_EQ(sheet.valueText(2, 4), "1");
}

TEST(SheetFormulasTest, ManualModeWaitsForRecalc) {
    Sheet sheet = sheetWithValues();
    sheet.setCalculationMode(CalculationMode::Manual);
    sheet.setCellText(1, 4, "=A1*B1");
    EXPECT_EQ(sheet.valueText(1, 4), "8") << "a typed formula is computed itself";
    // In Manual mode this edit leaves D1 at its earlier 8, although 10*2 would be 20, until a
    // recalculation is asked for.
    sheet.setCellText(1, 1, "10");
    EXPECT_EQ(sheet.valueText(1, 4), "8");
    sheet.recalculate();
    EXPECT_EQ(sheet.valueText(1, 4), "20");
    // This edit is still waiting when the mode changes; the switch works it off, giving 1*2 = 2
    // without a call to recalculate.
    sheet.setCellText(1, 1, "1");
    sheet.setCalculationMode(CalculationMode::Automatic);
    EXPECT_EQ(sheet.valueText(1, 4), "2") << "switching to Automatic computes everything";
}

TEST(SheetFormulasTest, NamesStandForCellsAndRanges) {
    Sheet sheet = sheetWithValues();
    // The reference may be given with or without a leading equals sign.
    EXPECT_TRUE(sheet.defineName("Betas", "$B$1:$B$3"));
    EXPECT_TRUE(sheet.defineName("First", "=$A$1"));
    // Betas covers 2, 5 and 3.5, so the result is 10.5*4 = 42.
    sheet.setCellText(1, 4, "=SUM(Betas)*First");
    EXPECT_EQ(sheet.valueText(1, 4), "42");
    // Names are matched without regard to case, so this replaces Betas and the number of names
    // stays at two. The formula follows at once: (2 + 5)*4 = 28.
    EXPECT_TRUE(sheet.defineName("betas", "$B$1:$B$2")) << "an existing name is changed";
    EXPECT_EQ(sheet.valueText(1, 4), "28");
    ASSERT_EQ(sheet.definedNames().size(), 2u);
    EXPECT_TRUE(sheet.removeName("First"));
    // The formula keeps its text when a name it uses is gone, and its value turns into an error.
    // Removing the name a second time reports false.
    EXPECT_EQ(sheet.valueText(1, 4), "#NAME?");
    EXPECT_FALSE(sheet.removeName("First"));

    // A name may not be empty, look like a cell, start with a digit, hold a blank or be that of a
    // function, since a formula could not tell it apart.
    for (const char *bad : {"", "B12", "1abc", "has space", "SUM"})
        EXPECT_FALSE(sheet.defineName(bad, "$A$1")) << bad;
    EXPECT_FALSE(sheet.defineName("Fine", "")) << "an empty reference";
    // Refused definitions leave nothing behind; only the redefined range name remains.
    EXPECT_EQ(sheet.definedNames().size(), 1u);
}

// A sheet keeps its formula engine through changes of names and copies of other sheets: what
// it computes must be what a new sheet would.
TEST(SheetFormulasTest, ASheetWhoseNamesChangeComputesAsANewOne) {
    struct NameCase {
        const char *what;
        void (*change)(Sheet &sheet);
        const char *expected; // D1 = SUM(Betas)*First once changed
    };
    const std::vector<NameCase> cases = {
        {"a name changed twice before a read",
         [](Sheet &sheet) {
             sheet.defineName("Betas", "$B$1");
             sheet.defineName("BETAS", "$B$2");
         },
         "20"},
        {"a name removed and defined again",
         [](Sheet &sheet) {
             sheet.removeName("First");
             sheet.defineName("First", "$B$3");
         },
         "36.75"},
        {"every name set anew",
         [](Sheet &sheet) {
             sheet.setDefinedNames({{"First", "$A$1"}});
         },
         "#NAME?"},
        {"a copy of a sheet without names",
         [](Sheet &sheet) {
             Sheet other = sheetWithValues();
             other.setCellText(1, 4, "=SUM(Betas)*First");
             sheet.copyAllFrom(other);
         },
         "#NAME?"},
        {"a copy of a sheet with names of its own",
         [](Sheet &sheet) {
             Sheet other = sheetWithValues();
             other.defineName("Betas", "$B$2:$B$3");
             other.defineName("First", "$B$1");
             other.setCellText(1, 4, "=SUM(Betas)*First");
             sheet.copyAllFrom(other);
         },
         "17"},
    };
    for (const NameCase &testCase : cases) {
        Sheet sheet = sheetWithValues();
        sheet.defineName("Betas", "$B$1:$B$3");
        sheet.defineName("First", "$A$1");
        sheet.setCellText(1, 4, "=SUM(Betas)*First");
        ASSERT_EQ(sheet.valueText(1, 4), "42") << testCase.what;
        testCase.change(sheet);
        EXPECT_EQ(sheet.valueText(1, 4), testCase.expected) << testCase.what;
        sheet.recalculate();
        EXPECT_EQ(sheet.valueText(1, 4), testCase.expected) << testCase.what << ", recalculated";
    }
}

TEST(SheetFormulasTest, AnEngineThatForgetsItsNamesTakesThemAgain) {
    FormulaEngine engine(Sheet::MaxRows, Sheet::MaxColumns);
    engine.setCell({1, 1}, "4");
    ASSERT_TRUE(engine.defineName("Multiplier", "$A$1*2"));
    engine.setCell({1, 2}, "=Multiplier+1");
    engine.calculateAll();
    EXPECT_EQ(engine.value({1, 2}).toText(), "9");

    engine.clearNames();
    engine.setCell({1, 2}, "=Multiplier+1");
    engine.calculateAll();
    EXPECT_EQ(engine.value({1, 2}).text, "#NAME?") << "a forgotten name is unknown";

    ASSERT_TRUE(engine.defineName("Multiplier", "$A$1*3")) << "and may be defined anew";
    engine.setCell({1, 2}, "=Multiplier+1");
    engine.calculateAll();
    EXPECT_EQ(engine.value({1, 2}).toText(), "13");
}

TEST(SheetFormulasTest, CopyDownAndRightAdjustRelativeReferences) {
    Sheet sheet;
    for (int row = 1; row <= 4; ++row) {
        sheet.setCellText(row, 9, std::to_string(row * 10));
        sheet.setCellText(row, 10, std::to_string(row));
    }
    sheet.setCellText(1, 11, "=I1/J1+$I$1");
    sheet.fillDown(CellRange{1, 11, 4, 11});
    EXPECT_EQ(sheet.cellText(3, 11), "=I3/J3+$I$1");
    EXPECT_EQ(sheet.valueText(4, 11), "20");

    sheet.setCellText(6, 1, "=A5+1");
    sheet.fillRight(CellRange{6, 1, 6, 3});
    EXPECT_EQ(sheet.cellText(6, 3), "=C5+1");
}

// The key is a column number, and a negative one sorts in descending order. The formula column is
// compared by its values, not by its texts.
TEST(SheetFormulasTest, ASortMovesFormulasWithTheirRowsAndSortsByValue) {
    Sheet sheet;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"1", "4"}, {"9", "3"}, {"6", "1"}};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        sheet.setCellText(row, 1, rows[index].first);
        sheet.setCellText(row, 2, rows[index].second);
        sheet.setCellText(row, 3, "=A" + std::to_string(row) + "/B" + std::to_string(row));
    }
    // Values: 0.25, 3, 6. Descending by the formula column.
    sheet.sortRange(1, 1, 3, 3, -3);
    EXPECT_EQ(sheet.cellText(1, 1), "6");
    // The formula came from row 3 as =A3/B3. It was moved up two rows and its relative references
    // went along, so it still divides the numbers of its own row.
    EXPECT_EQ(sheet.cellText(1, 3), "=A1/B1");
    EXPECT_EQ(sheet.valueText(1, 3), "6");
    EXPECT_EQ(sheet.valueText(2, 3), "3");
    EXPECT_EQ(sheet.valueText(3, 3), "0.25");
}

// A sort moves formulas that refer to other rows, rows with and without formulas, and cells
// that formulas outside the sorted range read: every value is as a fresh computation gives.
TEST(SheetFormulasTest, ASortKeepsFormulasOverOtherRowsAndOutsideCellsCurrent) {
    for (const CalculationMode mode : {CalculationMode::Automatic, CalculationMode::Manual}) {
        SCOPED_TRACE(mode == CalculationMode::Automatic ? "Automatic" : "Manual");
        Sheet sheet;
        const std::vector<std::string> keys = {"5", "30", "10", "20", "40"};
        for (std::size_t index = 0; index < keys.size(); ++index)
            sheet.setCellText(static_cast<int>(index) + 1, 1, keys[index]);
        // The row below's value, the row above's, none; beside them one formula in every
        // row and another over it; below the range an absolute reference into it.
        sheet.setCellText(2, 2, "=A3*10");
        sheet.setCellText(3, 2, "=A2+1");
        sheet.setCellText(5, 2, "=$A$2+A5");
        for (int row = 2; row <= 4; ++row) {
            sheet.setCellText(row, 3, "=A" + std::to_string(row) + "*2");
            sheet.setCellText(row, 4, "=C" + std::to_string(row) + "+1");
        }
        // Outside the sorted columns: cells the sort moves under them.
        sheet.setCellText(1, 5, "=A2");
        sheet.setCellText(2, 5, "=B4");
        sheet.setCellText(3, 5, "=SUM(B2:B4)");
        // The mode is set after the formulas are entered, so both runs start from computed values;
        // the check below confirms one of them.
        sheet.setCalculationMode(mode);
        EXPECT_EQ(sheet.valueText(2, 2), "100");

        // Ascending by column A: rows 3, 4, 2.
        sheet.sortRange(2, 1, 4, 4, 1);
        // References shift by as many rows as the formula moves. The one from row 3 goes up one,
        // so A2 becomes A1; the one from row 2 goes down two, so A3 becomes A5.
        EXPECT_EQ(sheet.cellText(2, 2), "=A1+1");
        EXPECT_EQ(sheet.cellText(4, 2), "=A5*10");
        // After the sort, A2 to A4 hold 10, 20 and 30. B2 is A1 + 1 = 6, B4 is 40*10 = 400, and B3
        // is empty because its row had no formula there. B5 was not moved but reads $A$2, so it is
        // 10 + 40 = 50. In column E, the sum over B2 to B4 is 406. These hold in Manual mode too,
        // so the sort itself has to bring the values up to date.
        const std::vector<std::pair<std::pair<int, int>, std::string>> expected = {
            {{2, 2}, "6"},  {{3, 2}, ""},   {{4, 2}, "400"}, {{5, 2}, "50"}, {{2, 3}, "20"},
            {{4, 4}, "61"}, {{1, 5}, "10"}, {{2, 5}, "400"}, {{3, 5}, "406"}};
        for (const auto &[cell, value] : expected)
            EXPECT_EQ(sheet.valueText(cell.first, cell.second), value)
                << "row " << cell.first << " column " << cell.second;

        // A change after the sort reaches the moved formulas' dependents.
        sheet.setCellText(5, 1, "1");
        // Only Automatic mode passes the edit on by itself: B4 becomes 1*10 = 10, and E2, which
        // reads B4, follows.
        if (mode == CalculationMode::Automatic) {
            EXPECT_EQ(sheet.valueText(4, 2), "10");
            EXPECT_EQ(sheet.valueText(2, 5), "10");
        }
    }
}

// A formula over whole columns that a sort moves to another row: the dependency tracker
// refuses to let such a cell go, so the sort must not end the program.
TEST(SheetFormulasTest, ASortMovesFormulasOverWholeColumns) {
    Sheet sheet;
    sheet.setCellText(1, 1, "2");
    sheet.setCellText(2, 1, "1");
    sheet.setCellText(1, 4, "5");
    sheet.setCellText(2, 4, "7");
    sheet.setCellText(1, 2, "=SUM(D:E)");
    sheet.setCellText(2, 2, "=A2+1");
    // The sum takes in D1 and D2, 5 + 7. Both cells lie inside the sorted range and change places
    // too, which leaves the total at 12.
    EXPECT_EQ(sheet.valueText(1, 2), "12");

    // Ascending by column A swaps the two rows and their formulas.
    sheet.sortRange(1, 1, 2, 4, 1);
    // The formula from row 2 now reads A1, which holds 1 after the swap, and so gives 2. The
    // whole-column reference has no row to adjust, so its text moves unchanged.
    EXPECT_EQ(sheet.cellText(1, 2), "=A1+1");
    EXPECT_EQ(sheet.cellText(2, 2), "=SUM(D:E)");
    EXPECT_EQ(sheet.valueText(1, 2), "2");
    EXPECT_EQ(sheet.valueText(2, 2), "12");
}

TEST(SheetFormulasTest, InsertAndDeleteShiftReferences) {
    Sheet sheet;
    for (int row = 1; row <= 5; ++row)
        sheet.setCellText(row, 1, std::to_string(row));
    sheet.setCellText(1, 3, "=SUM(A1:A5)");
    sheet.setCellText(2, 3, "=A4*2");
    sheet.setCellText(3, 3, "=A2+$A$5");

    // Two whole rows inserted above row 3 of column A only (a block shifted down).
    sheet.insertCells(CellRange{3, 1, 4, 1}, ShiftDirection::Vertical);
    EXPECT_EQ(sheet.cellText(1, 3), "=SUM(A1:A7)");
    EXPECT_EQ(sheet.cellText(2, 3), "=A6*2");
    EXPECT_EQ(sheet.cellText(3, 3), "=A2+$A$7");
    EXPECT_EQ(sheet.valueText(1, 3), "15");
    EXPECT_EQ(sheet.valueText(2, 3), "8");

    // Deleting the cell a formula refers to makes the reference #REF!.
    sheet.deleteCells(CellRange{6, 1, 6, 1}, ShiftDirection::Vertical);
    EXPECT_EQ(sheet.cellText(2, 3), "=#REF!*2");
    EXPECT_EQ(sheet.valueText(2, 3), "#REF!");
    EXPECT_EQ(sheet.cellText(1, 3), "=SUM(A1:A6)");
    EXPECT_EQ(sheet.valueText(1, 3), "11");
    EXPECT_EQ(sheet.cellText(3, 3), "=A2+$A$6");

    // Whole columns: inserting one before column A moves the formulas and their references.
    sheet.insertCells(CellRange{1, 1, Sheet::MaxRows, 1}, ShiftDirection::Horizontal);
    EXPECT_EQ(sheet.cellText(1, 4), "=SUM(B1:B6)");
    EXPECT_EQ(sheet.valueText(1, 4), "11");
}

TEST(SheetFormulasTest, UndoAndRedoBringTheValuesBack) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 4, "=A1*B1");
    EXPECT_EQ(sheet.valueText(1, 4), "8");
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    sheet.setCellText(1, 1, "10");
    ASSERT_TRUE(history.checkpoint(sheet, selection, "Typing"));
    EXPECT_EQ(sheet.valueText(1, 4), "20");
    ASSERT_TRUE(history.undo(sheet, selection));
    EXPECT_EQ(sheet.cellText(1, 1), "4");
    EXPECT_EQ(sheet.valueText(1, 4), "8");
    ASSERT_TRUE(history.redo(sheet, selection));
    EXPECT_EQ(sheet.valueText(1, 4), "20");
}

TEST(SheetFormulasTest, ACopyOfTheSheetComputesTheSame) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 4, "=A1+B1");
    sheet.setCalculationMode(CalculationMode::Manual);
    Sheet copy;
    // The copy takes over the cells with their values and also the Manual mode, so 4 + 2 = 6 is
    // there without a recalculation.
    copy.copyAllFrom(sheet);
    EXPECT_EQ(copy.valueText(1, 4), "6");
    EXPECT_EQ(copy.calculationMode(), CalculationMode::Manual);
    copy.setCellText(1, 1, "100");
    EXPECT_EQ(sheet.valueText(1, 4), "6") << "the copy shares nothing";
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// Names move with inserted and deleted rows and columns as references do, and refer to
// #REF! once their cells are deleted.
TEST(SheetFormulasTest, NamesFollowInsertedAndDeletedCells) {
    Sheet sheet;
    for (int row = 2; row <= 4; ++row)
        sheet.setCellText(row, 2, std::to_string(row));
    ASSERT_TRUE(sheet.defineName("Profits", "$B$2:$B$4"));
    ASSERT_TRUE(sheet.defineName("Top", "$B$2"));
    sheet.setCellText(1, 4, "=SUM(Profits)");
    sheet.setCellText(1, 5, "=IFERROR(Top*10,-1)");
    EXPECT_EQ(sheet.valueText(1, 4), "9");

    sheet.insertCells(CellRange{1, 1, 1, Sheet::MaxColumns}, ShiftDirection::Vertical);
    ASSERT_EQ(sheet.definedNames().size(), 2U);
    EXPECT_EQ(sheet.definedNames()[0].reference, "$B$3:$B$5");
    EXPECT_EQ(sheet.definedNames()[1].reference, "$B$3");
    EXPECT_EQ(sheet.valueText(2, 4), "9") << "the sum moved with its row";
    EXPECT_EQ(sheet.valueText(2, 5), "20");

    sheet.insertCells(CellRange{1, 1, Sheet::MaxRows, 1}, ShiftDirection::Horizontal);
    EXPECT_EQ(sheet.definedNames()[0].reference, "$C$3:$C$5");
    EXPECT_EQ(sheet.valueText(2, 5), "9");

    // Deleting part of a range shrinks it; deleting all of a name's cells makes it #REF!.
    sheet.deleteCells(CellRange{3, 1, 3, Sheet::MaxColumns}, ShiftDirection::Vertical);
    EXPECT_EQ(sheet.definedNames()[0].reference, "$C$3:$C$4");
    EXPECT_EQ(sheet.definedNames()[1].reference, "#REF!");
    EXPECT_EQ(sheet.valueText(2, 5), "7");
    EXPECT_EQ(sheet.valueText(2, 6), "-1") << "IFERROR catches the deleted name's #REF!";
    sheet.deleteCells(CellRange{1, 3, Sheet::MaxRows, 3}, ShiftDirection::Horizontal);
    EXPECT_EQ(sheet.definedNames()[0].reference, "#REF!");
    EXPECT_EQ(sheet.valueText(2, 4), "#REF!");
}

// Texts count characters however they reached the cell: typed, or loaded from a file.
TEST(SheetFormulasTest, TextFunctionsCountTheCharactersOfALoadedText) {
    Sheet sheet;
    WorksheetFile::fromText("Name\tFormula\n1\tcaf\xc3\xa9\t=LEN(A1)&RIGHT(A1,2)\n", sheet);
    EXPECT_EQ(sheet.valueText(1, 2), "4f\xc3\xa9");
}

// The formula spells the name in two ways that both differ from its definition: 10.5 + 5 = 15.5.
// With B1 at 10 the sum is 18.5 and the maximum 10, giving 28.5.
TEST(SheetFormulasTest, NamesAreSpeltInAnyCaseAndFollowTheirCells) {
    Sheet sheet = sheetWithValues();
    ASSERT_TRUE(sheet.defineName("Betas", "$B$1:$B$3"));
    sheet.setCellText(1, 4, "=SUM(betas)+MAX(BETAS)");
    EXPECT_EQ(sheet.valueText(1, 4), "15.5");
    sheet.setCellText(1, 2, "10");
    EXPECT_EQ(sheet.valueText(1, 4), "28.5") << "a change in the name's range reaches the formula";
    // Removing a name ignores case as well.
    EXPECT_TRUE(sheet.removeName("BETAS"));
    EXPECT_EQ(sheet.valueText(1, 4), "#NAME?");
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST(SheetFormulasTest, UndoTakesBackNamesAndTheCalculationMode) {
    Sheet sheet = sheetWithValues();
    sheet.setCellText(1, 4, "=SUM(Betas)");
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);

    ASSERT_TRUE(sheet.defineName("Betas", "$B$1:$B$2"));
    ASSERT_TRUE(history.checkpoint(sheet, selection, "Define Name"));
    EXPECT_EQ(sheet.valueText(1, 4), "7");
    sheet.setCalculationMode(CalculationMode::Manual);
    ASSERT_TRUE(history.checkpoint(sheet, selection, "Calculation"));

    ASSERT_TRUE(history.undo(sheet, selection));
    EXPECT_EQ(sheet.calculationMode(), CalculationMode::Automatic);
    EXPECT_EQ(sheet.definedNames().size(), 1u);
    ASSERT_TRUE(history.undo(sheet, selection));
    EXPECT_TRUE(sheet.definedNames().empty());
    EXPECT_EQ(sheet.valueText(1, 4), "#NAME?");
    ASSERT_TRUE(history.redo(sheet, selection));
    EXPECT_EQ(sheet.valueText(1, 4), "7");
    ASSERT_TRUE(history.redo(sheet, selection));
    EXPECT_EQ(sheet.calculationMode(), CalculationMode::Manual);
    EXPECT_FALSE(history.hasPendingChanges(sheet));
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST(SheetFormulasTest, ACopiedChainOfOperatorsReadsAsTyped) {
    Sheet sheet;
    sheet.setCellText(1, 8, "8");
    sheet.setCellText(1, 9, "2");
    sheet.setCellText(2, 8, "9");
    sheet.setCellText(2, 9, "3");
    sheet.setCellText(1, 10, "=H1/I1*100-2^3^2");
    sheet.fillDown(CellRange{1, 10, 2, 10});
    EXPECT_EQ(sheet.cellText(2, 10), "=H2/I2*100-2^3^2");
    EXPECT_EQ(sheet.valueText(2, 10), "236");
}

} // namespace
} // namespace winnow
