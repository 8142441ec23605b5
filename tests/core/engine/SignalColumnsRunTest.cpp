// SPDX-License-Identifier: GPL-3.0-or-later
// A run of signal columns taken in steps: stopped at any row boundary and continued, on one
// thread or several, and with the rows computed on another thread than the one that writes
// them, it leaves the cells, headings and engine results of an uninterrupted run.

#include "engine/SignalColumnsRun.h"

#include "IssueFiles.h"
#include "WorksheetFixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace winnow {
namespace {

using testing::wanderingCloses;

// The order matters: tests below expect Alpha in the first result column and Range in the seventh,
// at an offset of 6.
std::vector<SignalColumn> someSignalColumns() {
    return {{"Alpha", 5, 40},      {"Beta", 5, 40},        {"Std", 40, 40},  {"Rating", 30, 80},
            {"Volatility", 5, 40}, {"ClosePrice", {}, {}}, {"Range", {}, {}}};
}

// An index, binary issues with and without layout files, text issues, a row of unknown type
// and a missing file.
void addMixedIssues(testing::WorksheetFixture &fixture) {
    // Alpha cannot start without an index row, and the row heading set next is what marks this row
    // as one.
    const int index = fixture.addBinaryIssue(wanderingCloses(300), "INDEX");
    fixture.sheet.setRowHeading(index, "index");
    // With the five issues added here the worksheet comes to 13 rows: the index, these five, the
    // bare one, the wrong case, four text issues and the missing file. The stop points of the
    // tests are chosen against that number.
    for (int i = 0; i < 5; ++i)
        fixture.addBinaryIssue(wanderingCloses(300, 1.0f + 0.1f * i, 0.3f * i));
    const std::string bare = testing::writeBinaryIssue(
        fixture.directory, 40, testing::recordsWithCloses(wanderingCloses(200, 2.0f)), std::nullopt,
        false);
    fixture.addRow("MetaStock", bare, "28", "7", "BARE");
    fixture.addRow("Metastock", "F9", "28", "7", "WRONG CASE");
    for (int i = 0; i < 4; ++i)
        fixture.addTextIssue(wanderingCloses(250, 0.5f, 0.2f * i));
    fixture.addRow("ASCII", (fixture.directory / "missing.txt").string(), "", "", "GONE");
}

// Every cell of the worksheet but the paths (each fixture has its own directory), row by
// row, with the column headings first.
std::vector<std::string> everyCell(const Sheet &sheet) {
    std::vector<std::string> cells;
    for (int column = 1; column <= sheet.lastUsedColumn(); ++column)
        cells.push_back(sheet.columnHeading(column));
    for (int row = 1; row <= sheet.lastUsedRow(); ++row) {
        // The path column is replaced by an empty string rather than skipped, so each cell keeps
        // its place in the list and two worksheets can be compared entry by entry.
        for (int column = 1; column <= sheet.lastUsedColumn(); ++column)
            cells.push_back(column == 2 ? std::string() : sheet.cellText(row, column));
    }
    return cells;
}

// What a run leaves behind, held apart from its fixture so that it can be compared after that
// fixture and its directory are gone.
struct Uninterrupted {
    std::vector<std::string> cells;
    std::string resultText;
    int pointCount = 0;
};

Uninterrupted uninterruptedRun(int periodsAgo) {
    testing::WorksheetFixture fixture;
    addMixedIssues(fixture);
    fixture.parameters.PeriodsAgo = periodsAgo;
    // An EXPECT, because a fatal ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(fixture.runColumns(someSignalColumns()), 1);
    return {everyCell(fixture.sheet), fixture.state().ResultText, fixture.state().PointCount};
}

// The stops must rise, since each step goes on from the rows already delivered. The last must be
// at least the row count, or the run would not be complete when the test finishes it; 100 is well
// beyond the 13 rows.
struct StopCase {
    int periodsAgo;
    int threads;
    std::vector<int> stopsAfter; // the rows after which the run is stopped, in order
};

class SignalColumnsRunStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(SignalColumnsRunStops, ContinuingAfterEveryStopGivesTheUninterruptedCells) {
    const StopCase &stopCase = GetParam();
    const Uninterrupted expected = uninterruptedRun(stopCase.periodsAgo);

    testing::WorksheetFixture fixture;
    addMixedIssues(fixture);
    fixture.parameters.PeriodsAgo = stopCase.periodsAgo;
    // Taken before the run starts, while the last used column is still that of the input; results
    // written later would move it.
    const int firstColumn = fixture.sheet.lastUsedColumn() + 1;
    const std::size_t columns = someSignalColumns().size();
    std::unique_ptr<SignalColumnsRun> run = fixture.startColumns(someSignalColumns());
    ASSERT_TRUE(run);
    const int rows = run->rowCount();
    for (int stopAfter : stopCase.stopsAfter) {
        // Each step begins at the row after the last delivered one. With stops at 3, 7 and 100 the
        // steps begin at rows 1, 4 and 8.
        const bool all = run->computeRows(
            run->rowsDelivered() + 1, stopCase.threads, {}, [&](SignalRowCells &&cells) {
                // Read before the cells are moved into deliver, because the row number is still
                // needed for the stop test afterwards.
                const int row = cells.row;
                // Rows must arrive one at a time in worksheet order, however many threads compute
                // them.
                EXPECT_EQ(row, run->rowsDelivered() + 1);
                // A row may come with no cells at all; otherwise it must bring one for each
                // column.
                EXPECT_EQ(cells.cells.empty() ? columns : cells.cells.size(), columns);
                run->deliver(std::move(cells));
                // The row is delivered before the answer is given, so a stop after row 3 leaves
                // row 3 written and row 4 untouched.
                return row < stopAfter;
            });
        // A stop asked for at the very last row still counts as a full run: with 13 rows, a stop
        // after 13 gives true although the callback returned false.
        EXPECT_EQ(all, stopAfter >= rows);
        EXPECT_EQ(run->rowsDelivered(), std::min(stopAfter, rows));
        // Stopped at a row boundary: every column of the rows done is written, none after.
        for (int row = 1; row <= rows; ++row) {
            for (std::size_t k = 0; k < columns; ++k) {
                const int column = firstColumn + static_cast<int>(k);
                if (row <= run->rowsDelivered()) {
                    // This holds for the row of unknown type as well, since such a row gets an
                    // error text and not an empty cell.
                    EXPECT_NE(fixture.sheet.cellText(row, column), "") << row << " " << column;
                } else {
                    EXPECT_EQ(fixture.sheet.cellText(row, column), "") << row << " " << column;
                }
            }
        }
    }
    ASSERT_TRUE(run->complete());
    EXPECT_EQ(run->finish(), 1);
    // Compares headings as well as cells, so a column placed or named differently after a stop
    // would show too.
    EXPECT_EQ(everyCell(fixture.sheet), expected.cells);
    EXPECT_EQ(fixture.state().ResultText, expected.resultText);
    EXPECT_EQ(fixture.state().PointCount, expected.pointCount);
}

// The cases cover current values, values 2 periods ago and differences over 3 periods. In the one
// with stops at 12, 13 and 100, the last step begins at row 14 with nothing left to compute and
// must still report that all rows are done. Its 16 threads also outnumber the rows.
INSTANTIATE_TEST_SUITE_P(Stops, SignalColumnsRunStops,
                         ::testing::Values(StopCase{0, 1, {1, 100}}, StopCase{0, 4, {3, 7, 100}},
                                           StopCase{0, 16, {12, 13, 100}}, StopCase{2, 2, {5, 100}},
                                           StopCase{-3, 3, {1, 2, 9, 100}}));

TEST(SignalColumnsRun, AStopInThePrePassBeginsItAgainAtTheNextStep) {
    // Forty rounds of 13 rows make 520.
    testing::WorksheetFixture fixture;
    // More rows than the pre-pass reads between two questions whether to go on.
    for (int i = 0; i < 40; ++i)
        addMixedIssues(fixture);
    Uninterrupted many;
    {
        testing::WorksheetFixture whole;
        for (int i = 0; i < 40; ++i)
            addMixedIssues(whole);
        ASSERT_EQ(whole.runColumns(someSignalColumns()), 1);
        many.cells = everyCell(whole.sheet);
    }
    std::unique_ptr<SignalColumnsRun> run = fixture.startColumns(someSignalColumns());
    ASSERT_TRUE(run);
    int delivered = 0;
    // Counts the rows so that the test can tell a stop before the first delivery from one after
    // it.
    const auto deliver = [&](SignalRowCells &&cells) {
        run->deliver(std::move(cells));
        ++delivered;
        return true;
    };
    // The question whether to go on is answered no from the start, so the step must end before any
    // row reaches deliver. That is why the next step can begin at row 1 again.
    EXPECT_FALSE(run->computeRows(
        1, 4, [] { return false; }, deliver));
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(run->computeRows(
        1, 4, [] { return true; }, deliver));
    EXPECT_EQ(run->finish(), 1);
    EXPECT_EQ(everyCell(fixture.sheet), many.cells);
}

TEST(SignalColumnsRun, RowsComputedOnAnotherThreadAreWrittenByTheOwningThread) {
    const Uninterrupted expected = uninterruptedRun(0);
    testing::WorksheetFixture fixture;
    addMixedIssues(fixture);
    std::unique_ptr<SignalColumnsRun> run = fixture.startColumns(someSignalColumns());
    ASSERT_TRUE(run);
    // The worker hands its rows over; this thread writes them, stopping once half-way.
    std::vector<SignalRowCells> handed;
    // With 13 rows this is 6, so the first round computes rows 1 to 6 and the second rows 7 to 13.
    const int half = run->rowCount() / 2;
    for (int stopAfter : {half, run->rowCount()}) {
        // The entries of the round before were moved from when they were delivered, and delivering
        // them again would repeat their rows.
        handed.clear();
        std::thread worker([&] {
            run->computeRows(run->rowsDelivered() + 1, 3, {}, [&](SignalRowCells &&cells) {
                // The stop is decided by the row number here, not by rowsDelivered, which does not
                // advance until this thread writes the rows after the join.
                const int row = cells.row;
                handed.push_back(std::move(cells));
                return row < stopAfter;
            });
        });
        // The join must come before the loop below: the list has no lock, and the worker reads
        // rowsDelivered, which deliver changes.
        worker.join();
        for (SignalRowCells &cells : handed)
            run->deliver(std::move(cells));
    }
    EXPECT_EQ(run->finish(), 1);
    EXPECT_EQ(everyCell(fixture.sheet), expected.cells);
}

TEST(SignalColumnsRun, AFinishBeforeTheLastRowPlacesTheColumnsOfTheRowsDone) {
    testing::WorksheetFixture fixture;
    addMixedIssues(fixture);
    const int firstColumn = fixture.sheet.lastUsedColumn() + 1;
    std::unique_ptr<SignalColumnsRun> run = fixture.startColumns(someSignalColumns());
    ASSERT_TRUE(run);
    // Here rowsDelivered can decide the stop, because each row is written before it is asked: it
    // reads 1, 2, then 3, which ends the step.
    run->computeRows(1, 2, {}, [&](SignalRowCells &&cells) {
        run->deliver(std::move(cells));
        return run->rowsDelivered() < 3;
    });
    // An early finish returns 0, where a completed run gives 1, but it still sets the headings of
    // all seven columns.
    EXPECT_EQ(run->finish(), 0);
    EXPECT_EQ(fixture.sheet.columnHeading(firstColumn), "Alpha");
    EXPECT_EQ(fixture.sheet.columnHeading(firstColumn + 6), "Range");
    // Looks at the last column, so row 3 must have been written across its full width before the
    // stop.
    EXPECT_FALSE(fixture.sheet.cellText(3, firstColumn + 6).empty());
    EXPECT_EQ(fixture.sheet.cellText(4, firstColumn + 6), "");
    // An early finish must also take down the wait cursor, just as a run that reaches its end
    // does.
    EXPECT_FALSE(fixture.user.waitCursor);
}

} // namespace
} // namespace winnow
