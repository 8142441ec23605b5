// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetFixture.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using Strings = std::vector<std::string>;

// Ten issue rows named R1..R10 whose column 8 holds the given values; no files are needed for
// the cell-value filters.
struct ValueWorksheet : testing::WorksheetFixture {
    explicit ValueWorksheet(const Strings &values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int row = addRow("MetaStock", "F" + std::to_string(i + 1), "28", "7",
                                   "R" + std::to_string(i + 1));
            sheet.setCellText(row, 8, values[i]);
        }
        filter.compareColumn = 8;
        filter.deleteFailingRows = true;
        filter.keepFilterColumn = true;
    }

    Strings names(int rows) const { return column(7, rows); }
    Strings headings(int rows) const {
        Strings texts;
        for (int row = 1; row <= rows; ++row)
            texts.push_back(sheet.rowHeading(row));
        return texts;
    }
};

TEST(Filter, DescendingWithTheIndexRowInTheMiddle) {
    // Values above 10 pass: rows 2 (12), 5 (30) and 9 (11). Row 7 is the index row.
    ValueWorksheet fixture({"1", "12", "3", "4", "30", "6", "7", "8", "11", "2"});
    fixture.sheet.setRowHeading(7, "index");
    fixture.driver.setIndexRow(7);
    fixture.parameters.GreaterThanValue = 10.0f;
    fixture.filter.sortAscending = false;

    EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), 1);
    EXPECT_EQ(fixture.state().PassCount, 4); // three issues and the index row
    EXPECT_EQ(fixture.names(10), (Strings{"R7", "R5", "R2", "R9", "", "", "", "", "", ""}));
    // The margins, highest first; the index row keeps its own margin in the kept column.
    EXPECT_EQ(fixture.column(9, 4), (Strings{"0.0000", "20.0000", "2.0000", "1.0000"}));
    EXPECT_EQ(fixture.sheet.columnHeading(9), "FilterGreaterThan");
    EXPECT_EQ(fixture.sheet.rowHeading(1), "index");
    EXPECT_EQ(fixture.sheet.rowHeading(7), "7"); // the old index position loses its label
    EXPECT_EQ(fixture.driver.IndexRow(), 1);
    EXPECT_EQ(fixture.user.beeps, 1);
    EXPECT_EQ(fixture.user.eventsProcessed, 0); // filters let no event through
}

TEST(Filter, AscendingTiesDoNotKeepTheIndexRowFromTheTop) {
    // Equal to 5: rows 2, 4 and 9 pass with margin 0, which the ascending sentinel "000000"
    // ties with as the number 0.
    ValueWorksheet fixture({"1", "5", "3", "5", "30", "6", "7", "8", "5", "2"});
    fixture.sheet.setRowHeading(7, "index");
    fixture.driver.setIndexRow(7);
    fixture.parameters.EqualToValue = 5.0f;
    fixture.filter.sortAscending = true;
    EXPECT_EQ(fixture.runFilter("FilterEqualTo"), 1);
    EXPECT_EQ(fixture.names(5), (Strings{"R7", "R2", "R4", "R9", ""}));
    EXPECT_EQ(fixture.column(9, 4), (Strings{"2.0000", "0.0000", "0.0000", "0.0000"}));
    EXPECT_EQ(fixture.driver.IndexRow(), 1);
}

TEST(Filter, AnIndexRowThatPassesIsCountedOnce) {
    // The index row (row 3, value 50) passes on its own: the kept rows are the three passing
    // issues and the index row, and no failing row survives.
    ValueWorksheet fixture({"11", "1", "50", "12", "2", "13", "3"});
    fixture.sheet.setRowHeading(3, "index");
    fixture.driver.setIndexRow(3);
    fixture.parameters.GreaterThanValue = 10.0f;
    EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), 1);
    EXPECT_EQ(fixture.state().PassCount, 4);
    EXPECT_EQ(fixture.names(7), (Strings{"R3", "R6", "R4", "R1", "", "", ""}));
}

TEST(Filter, OnlyTheIndexRowPassingIsNobodyPassing) {
    ValueWorksheet fixture({"1", "50", "2"});
    fixture.sheet.setRowHeading(2, "index");
    fixture.driver.setIndexRow(2);
    fixture.parameters.GreaterThanValue = 10.0f;
    fixture.filter.keepFilterColumn = false;
    EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), 0);
    EXPECT_EQ(fixture.names(3), (Strings{"R1", "R2", "R3"}));
    EXPECT_EQ(fixture.sheet.rowHeading(2), "index");
}

TEST(Filter, NobodyPassing) {
    for (const bool keepColumn : {false, true}) {
        ValueWorksheet fixture({"1", "2", "3"});
        fixture.parameters.GreaterThanValue = 10.0f;
        fixture.filter.keepFilterColumn = keepColumn;
        EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), 0);
        EXPECT_EQ(fixture.names(3), (Strings{"R1", "R2", "R3"}));
        EXPECT_EQ(fixture.user.beeps, 0);
        const Strings expected =
            keepColumn ? Strings{"0.0000", "0.0000", "0.0000"} : Strings{"", "", ""};
        EXPECT_EQ(fixture.column(9, 3), expected);
    }
}

TEST(Filter, AComparisonAsksAboutItsParametersOnceBeforeItsRows) {
    // A period out of range is asked about once for the whole filter: Yes compares every
    // row, No leaves every margin empty and nobody passes.
    for (const bool yes : {true, false}) {
        ValueWorksheet fixture({"1", "12", "30"});
        fixture.parameters.GreaterThanValue = 10.0f;
        fixture.parameters.Period = -2;
        fixture.user.answers = {yes, yes, yes};
        EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), yes ? 1 : 0) << yes;
        EXPECT_EQ(fixture.user.questions.size(), 1u) << yes;
        EXPECT_EQ(fixture.state().Period, yes ? 5 : -2) << yes;
        const Strings expected = yes ? Strings{"20.0000", "2.0000"} : Strings{"", ""};
        EXPECT_EQ(fixture.column(9, 2), expected) << yes;
        const Strings names = yes ? Strings{"R3", "R2", ""} : Strings{"R1", "R2", "R3"};
        EXPECT_EQ(fixture.names(3), names) << yes;
    }
}

TEST(Filter, WithoutDeletingOrKeepingTheColumn) {
    ValueWorksheet fixture({"1", "12", "3", "30"});
    fixture.parameters.GreaterThanValue = 10.0f;
    fixture.filter.deleteFailingRows = false;
    fixture.filter.keepFilterColumn = false;
    fixture.driver.setIndexRow(-1);
    EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), 1);
    // Passing rows first, the failing ones after them; the margin column is gone again.
    EXPECT_EQ(fixture.names(4), (Strings{"R4", "R2", "R1", "R3"}));
    EXPECT_EQ(fixture.column(8, 4), (Strings{"30", "12", "1", "3"}));
    EXPECT_EQ(fixture.sheet.lastUsedColumn(), 8);
    EXPECT_EQ(fixture.state().PassCount, 2);
}

TEST(Filter, AFormulaColumnIsComparedByItsValuesWithTrueAsOne) {
    ValueWorksheet fixture({"=1>0", "=2>5", "=3*4", "=1/0"});
    fixture.parameters.GreaterThanValue = 0.5f;
    fixture.filter.deleteFailingRows = false;
    fixture.filter.keepFilterColumn = false;
    fixture.driver.setIndexRow(-1);
    EXPECT_EQ(fixture.runFilter("FilterGreaterThan"), 1);
    EXPECT_EQ(fixture.names(4), (Strings{"R3", "R1", "R2", "R4"}));
    EXPECT_EQ(fixture.sheet.valueText(2, 8), "TRUE");
    EXPECT_EQ(fixture.state().PassCount, 2);
}

TEST(Filter, ErrorTextsAndZeroMarginsOfFailingRowsStayBelowThePassingRows) {
    // Close price changes of text issues over the last 2 lines: an unchanged close passes with
    // 0.0000, a falling close fails with the same 0.0000, and a missing file fails with a
    // text that a descending sort would put first.
    testing::WorksheetFixture fixture;
    fixture.addTextIssue({5, 9, 7}, "falling");
    fixture.addRow("ASCII", (fixture.directory / "missing.txt").string(), "", "", "missing");
    fixture.addTextIssue({5, 7, 7}, "unchanged");
    fixture.addTextIssue({5, 6, 8}, "rising");
    fixture.addTextIssue({5, 9, 8}, "falling too");
    fixture.parameters.PeriodsAgo = 1;
    fixture.parameters.DataPoints = 1;
    fixture.filter.deleteFailingRows = true;
    fixture.filter.keepFilterColumn = true;
    fixture.filter.sortAscending = false;
    fixture.driver.setIndexRow(-1);
    EXPECT_EQ(fixture.runFilter("FilterClosePriceChange"), 1);
    EXPECT_EQ(fixture.state().PassCount, 2);
    EXPECT_EQ(fixture.column(7, 5), (Strings{"rising", "unchanged", "", "", ""}));
    EXPECT_EQ(fixture.column(8, 2), (Strings{"2.0000", "0.0000"}));

    // Without deleting, the failing rows follow, sorted among themselves.
    testing::WorksheetFixture kept;
    kept.addTextIssue({5, 9, 7}, "falling");
    kept.addRow("ASCII", (kept.directory / "missing.txt").string(), "", "", "missing");
    kept.addTextIssue({5, 7, 7}, "unchanged");
    kept.parameters.PeriodsAgo = 1;
    kept.filter.deleteFailingRows = false;
    kept.filter.keepFilterColumn = true;
    kept.driver.setIndexRow(-1);
    EXPECT_EQ(kept.runFilter("FilterClosePriceChange"), 1);
    EXPECT_EQ(kept.column(7, 3), (Strings{"unchanged", "missing", "falling"}));
    EXPECT_EQ(kept.column(8, 3), (Strings{"0.0000", "Error - cannot find data file.", "0.0000"}));
}

TEST(Filter, SignalFilterKeepsTheIndexRowWhateverItsSignal) {
    // Buy signals over the last two records: closes (and so highs and lows) and volumes rise
    // for "up" and "up too"; the index row's flat closes give no signal.
    testing::WorksheetFixture fixture;
    const std::vector<std::pair<std::string, std::vector<float>>> issues = {
        {"up", {1, 2, 3}}, {"down", {3, 2, 1}}, {"the index", {1, 1, 1}}, {"up too", {1, 5, 9}}};
    for (const auto &[name, closes] : issues) {
        std::vector<PriceRecord> records = testing::recordsWithCloses(closes);
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].Vol = 100.0f * static_cast<float>(i + 1);
        fixture.addRow("ASCII", testing::writeTextIssue(fixture.directory, name + ".txt", records),
                       "", "", name);
    }
    fixture.sheet.setRowHeading(3, "index");
    fixture.driver.setIndexRow(3);
    fixture.filter.deleteFailingRows = true;
    fixture.filter.keepFilterColumn = false;
    EXPECT_EQ(fixture.runFilter("FilterBuyVolume"), 1);
    EXPECT_EQ(fixture.column(7, 4), (Strings{"the index", "up", "up too", ""}));
    EXPECT_EQ(fixture.state().PassCount, 3);
    EXPECT_EQ(fixture.sheet.lastUsedColumn(), 7);
}

} // namespace
} // namespace winnow
