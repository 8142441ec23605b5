// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace winnow {
namespace {

using Strings = std::vector<std::string>;
using testing::wanderingCloses;

// Counts tabs rather than gaps between values, because a graph series ends each token with a tab,
// the last one included: "1.0000\t1.0000\t1.00\t" holds 3 tokens.
std::size_t tokenCount(const std::string &series) {
    std::size_t count = 0;
    for (char character : series)
        count += character == '\t';
    return count;
}

// Whole-number closes, which a text file holds exactly.
std::vector<float> wholeCloses(int count, float scale = 1.0f) {
    // Rounds first and scales afterwards, so that a series with scale 2 is exactly twice the one
    // with scale 1. Scaling first would break this: 10.3 would give 21 instead of twice 10.
    std::vector<float> closes;
    for (float close : wanderingCloses(count))
        closes.push_back(scale * std::round(close));
    return closes;
}

// Rows: 1 an issue twice the index, 2 the index, 3 another issue twice the index.
struct IndexWorksheet : testing::WorksheetFixture {
    // The order of the calls fixes the row numbers that the tests use. Doubled closes have the
    // same relative changes as the index, so each issue has beta 1 and alpha 0 against it, which
    // makes the expected cells exact. Period 5 with 40 data points leaves 40 - 5 = 35 pairs.
    IndexWorksheet() {
        addBinaryIssue(wholeCloses(60, 2.0f), "FIRST");
        addBinaryIssue(wholeCloses(60), "MARKET");
        addTextIssue(wholeCloses(60, 2.0f), "third.txt");
        sheet.setRowHeading(2, "index");
        parameters.Period = 5;
        parameters.DataPoints = 40;
    }
};

// Each run adds its column after the last one, so Beta lands in column 8 and Alpha in column 9.
// The row read from a text file shows two decimals where the binary rows show four.
TEST(IndexOperations, AlphaAndBetaColumnsAgainstTheIndexRow) {
    IndexWorksheet fixture;
    EXPECT_EQ(fixture.run("Beta"), 1);
    // The index against itself is also a row of the column.
    EXPECT_EQ(fixture.column(8, 3), (Strings{"1.0000", "1.0000", "1.00"}));
    EXPECT_EQ(fixture.driver.IndexRow(), 2);
    EXPECT_EQ(fixture.state().PointCount, 35); // the last row's steps paired with the index
    EXPECT_EQ(fixture.state().graph.IndexName, "MARKET");
    // Periods ago become part of the heading, here "P3". The values stay 0 because the rows keep
    // their fixed ratio to the index in an earlier window too.
    fixture.parameters.PeriodsAgo = 3;
    EXPECT_EQ(fixture.run("Alpha"), 1);
    EXPECT_EQ(fixture.sheet.columnHeading(9), "AlphaP3");
    EXPECT_EQ(fixture.column(9, 3), (Strings{"0.0000", "0.0000", "0.00"}));
}

// Row 2 keeps its label "index" from the fixture, so two rows are labelled, in both accepted
// spellings. The search has to settle on row 1, and the index name shows that its file was the one
// read.
TEST(IndexOperations, TheUpperOfTwoIndexLabelsIsTheIndexRow) {
    IndexWorksheet fixture;
    fixture.sheet.setRowHeading(1, "Index");
    EXPECT_EQ(fixture.run("Beta"), 1);
    EXPECT_EQ(fixture.driver.IndexRow(), 1);
    EXPECT_EQ(fixture.state().graph.IndexName, "FIRST");
}

TEST(IndexOperations, IndexRowFailures) {
    struct Case {
        const char *source;
        std::string type;
        std::string path; // relative to the fixture directory; empty: the index's own file
        std::string field;
        std::string heading; // of row 2
        const char *message; // nullptr: none
        // Whether the operation sends the user to choose the index row.
        bool needsIndexRow;
        int beeps;
    };
    // Each case spoils one thing about row 2 and leaves the issue rows intact, so a result of 0
    // comes from the index alone. A missing label sends the user to choose a row without a
    // message, while an index that is labelled but unusable mostly gives a message and no
    // navigation. The CSI index stops the run with neither.
    const Case cases[] = {
        {"no index label", "MetaStock", "", "7", "2", nullptr, true, 0},
        {"label in lower case only counts as index with 'index' or 'Index'", "MetaStock", "", "7",
         "INDEX", nullptr, true, 0},
        {"unknown index type", "metastock", "", "7", "index",
         "Error - Unknown data type for index file.  Please check index file data type entry.",
         false, 1},
        {"layout file missing, no standard layout", "MetaStock", "F99", "9", "index",
         "Error - Cannot find or open the Index dop file.", false, 0},
        {"binary data file missing", "MetaStock", "F98", "7", "index",
         "Error - Empty Index file or no more issue for processing.", false, 0},
        {"text index missing", "ASCII", "missing.txt", "", "index",
         "Error - Cannot find or open the Index file.", false, 0},
        {"text index of two lines", "ASCII", "two.txt", "", "index",
         "Error - Empty Index file or no more issue for processing.", false, 0},
        {"text index its own row reports as of a wrong set-up", "ASCII", "setup.txt", "", "index",
         "Error - Cannot find or open the Index file.", false, 0},
        {"text index that is a FIFO", "ASCII", "fifo.txt", "", "index",
         "Error - The Index file is not a regular file (a folder, a device or a FIFO).", false, 0},
        {"text index that is a folder", "ASCII", "folder.txt", "", "index",
         "Error - The Index file is not a regular file (a folder, a device or a FIFO).", false, 0},
        {"CSI index", "CSI", "", "", "index", nullptr, false, 0},
    };
    for (const Case &c : cases) {
        // A fresh worksheet for each case keeps messages, beeps and navigation from adding up over
        // the cases.
        IndexWorksheet fixture;
        testing::TemporaryDirectory::writeFile(fixture.directory / "two.txt",
                                               "1\t2\t1\t2\t100\n2\t3\t2\t3\t100\n");
        // Five lines, but its first 197 characters hold neither a tab nor a line feed.
        testing::TemporaryDirectory::writeFile(fixture.directory / "setup.txt",
                                               "1 2 1 2 100" + std::string(200, ' ') +
                                                   "\n2 3 2 3 100\n3 4 3 4 100\n");
        // Opening a FIFO for reading normally blocks until a writer appears, and this one has no
        // writer. The run must therefore recognise it without such an open, or the test would hang
        // instead of failing.
        ASSERT_EQ(::mkfifo((fixture.directory / "fifo.txt").c_str(), 0600), 0);
        std::filesystem::create_directory(fixture.directory / "folder.txt");
        fixture.sheet.setCellText(2, 1, c.type);
        // With an empty path the row keeps its working file, so the type or the label is the only
        // thing that can stop the run.
        if (!c.path.empty())
            fixture.sheet.setCellText(2, 2, (fixture.directory / c.path).string());
        fixture.sheet.setCellText(2, 4, c.field);
        fixture.sheet.setRowHeading(2, c.heading);
        EXPECT_EQ(fixture.run("Alpha"), 0) << c.source;
        EXPECT_EQ(fixture.user.messages, c.message ? Strings{c.message} : Strings{}) << c.source;
        EXPECT_EQ(fixture.result.navigation == Navigation::NeedsIndexRow, c.needsIndexRow)
            << c.source;
        EXPECT_EQ(fixture.user.beeps, c.beeps) << c.source;
        EXPECT_EQ(fixture.sheet.lastUsedColumn(), 7) << c.source; // nothing written
    }
}

TEST(IndexOperations, ScatterGraphRowSelection) {
    struct Case {
        const char *source;
        int indexRow;    // the index label's row, and the driver's IndexRow from before
        int selectedRow; // first row of the selection
        int expectedGraphRow;
    };
    // A scatter graph needs an issue other than the index. If the selection is the index row, row
    // 1 is used, or row 2 when the index is itself in row 1. The fixture has 3 rows, so a
    // selection of 40 falls back to row 1.
    const Case cases[] = {
        {"an issue row selected", 2, 3, 3},
        {"the index row selected moves to row 1", 2, 2, 1},
        {"the index at row 1 selected moves to row 2", 1, 1, 2},
        {"a selection below the issue rows becomes row 1", 2, 40, 1},
    };
    for (const Case &c : cases) {
        IndexWorksheet fixture;
        // Takes away the label set by the fixture before the case sets its own, so that exactly
        // one row is labelled. The order matters, because most cases put the label back on row 2.
        fixture.sheet.setRowHeading(2, "2");
        fixture.sheet.setRowHeading(c.indexRow, "index");
        fixture.driver.setIndexRow(c.indexRow);
        fixture.driver.setGraphRow(c.selectedRow);
        EXPECT_EQ(fixture.run("ScatterGraph"), 1) << c.source;
        EXPECT_EQ(fixture.driver.GraphRow(), c.expectedGraphRow) << c.source;
        EXPECT_EQ(fixture.state().PointCount, 35) << c.source;
        // Two tokens for each of the 35 points.
        EXPECT_EQ(tokenCount(fixture.state().graph.GraphSeries()), 70u) << c.source;
        EXPECT_EQ(fixture.user.beeps, 0) << c.source; // graph operations end without a beep
    }
}

// With the index in row 1 the graph would have to move to row 2, which does not exist here, so the
// run ends with 0 and asks for another selection.
TEST(IndexOperations, ScatterGraphWithOnlyTheIndexRow) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(wanderingCloses(60));
    fixture.sheet.setRowHeading(1, "index");
    fixture.driver.setIndexRow(1);
    EXPECT_EQ(fixture.run("ScatterGraph"), 0);
    EXPECT_EQ(fixture.user.messages, Strings{"Click to select a valid row and try again."});
}

TEST(IndexOperations, AlphaPlotOfTheSelectedRow) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(wanderingCloses(200), "MARKET");
    fixture.addBinaryIssue(wanderingCloses(200, 2.0f), "PLOTTED");
    fixture.sheet.setRowHeading(1, "index");
    fixture.driver.setIndexRow(1);
    fixture.driver.setGraphRow(2);
    fixture.parameters.GraphPoints = 150;
    fixture.parameters.Period = 5;
    fixture.parameters.DataPoints = 40;
    EXPECT_EQ(fixture.run("AlphaPlot"), 1);
    EXPECT_EQ(fixture.driver.GraphRow(), 2);
    // 150 graph points paired five periods apart leave 150 - 5 = 145 points, and each puts six
    // tokens into the series.
    EXPECT_EQ(fixture.state().PointCount, 145);
    EXPECT_EQ(tokenCount(fixture.state().graph.GraphSeries()), 145u * 6u);
    EXPECT_EQ(fixture.state().graph.IssueName, "PLOTTED");
    EXPECT_EQ(fixture.state().graph.IndexName, "MARKET");
    EXPECT_EQ(fixture.state().graph.MaxBeta, 1.0f);
}

TEST(IndexOperations, AnAlphaPlotLeavesTheParametersForTheNextColumn) {
    // The plot of a text issue regresses over 8 x Period points; the Alpha column after it
    // still computes with the data points the user set.
    IndexWorksheet fixture;
    fixture.driver.setGraphRow(3);
    // Chosen to differ from the 8 x 5 = 40 points of the plot's regression. If the plot left its
    // 40 behind, the Beta run below would count 35 pairs instead of 5.
    fixture.parameters.DataPoints = 10;
    EXPECT_EQ(fixture.run("AlphaPlot"), 1);
    EXPECT_EQ(fixture.state().graph.IssueName, "third.txt");
    EXPECT_EQ(fixture.state().DataPoints, 10);
    EXPECT_EQ(fixture.run("Beta"), 1);
    EXPECT_EQ(fixture.state().PointCount, 5); // ten data points, paired five periods apart
}

// Unlike a scatter graph, a beta plot accepts the index row as its issue and does not move to
// another row. The index is then compared with itself, which gives a beta of exactly 1.
TEST(IndexOperations, AGraphOfTheIndexRowReadsTheIndexAsItsOwnRow) {
    IndexWorksheet fixture;
    fixture.driver.setGraphRow(2);
    EXPECT_EQ(fixture.run("BetaPlot"), 1);
    EXPECT_EQ(fixture.state().graph.IssueName, "MARKET");
    EXPECT_EQ(fixture.state().ResultText, "1.0000");
    EXPECT_EQ(fixture.state().PointCount, 35);
}

TEST(IndexOperations, UnknownIssueTypeOfAGraphRowIsReportedInAMessage) {
    IndexWorksheet fixture;
    // The index in row 2 stays valid, so the message is the one for an issue's type and not the
    // one that IndexRowFailures expects for the index file.
    fixture.sheet.setCellText(3, 1, "Unknown");
    fixture.driver.setGraphRow(3);
    EXPECT_EQ(fixture.run("ScatterGraph"), 0);
    EXPECT_EQ(fixture.user.messages,
              Strings{"Error - Unknown data type.  Please check file entry."});
    EXPECT_EQ(fixture.user.beeps, 1);
}

TEST(Histograms, EveryRowAgainstTheIndexWithoutWritingCells) {
    IndexWorksheet fixture;
    fixture.addBinaryIssue({1, 2, 3}, "TOO SHORT"); // fewer than 2 pairs: no token
    // The missing data file adds no token and, as the message list below shows, no message either.
    // The unknown type in the next row is what accounts for the single message.
    fixture.addRow("Computrac", (fixture.directory / "F55").string(), "28", "7", "MISSING");
    fixture.addRow("Bogus", "x", "", "", "UNKNOWN"); // a message, no token
    EXPECT_EQ(fixture.run("BetaHistogram"), 1);
    EXPECT_EQ(fixture.state().graph.GraphSeries(), "1.0000\t1.0000\t1.00\t");
    // Both limits are 1 because they cover just the three rows that gave a token. A row without a
    // result must not pull the minimum down to 0.
    EXPECT_EQ(fixture.state().graph.MaxHistogram, 1.0f);
    EXPECT_EQ(fixture.state().graph.MinHistogram, 1.0f);
    EXPECT_EQ(fixture.sheet.lastUsedColumn(), 7);
    EXPECT_EQ(fixture.user.eventsProcessed, 0);
    EXPECT_EQ(fixture.user.messages,
              Strings{"Error - Unknown data type.  Please check file entry."});
    EXPECT_EQ(fixture.user.beeps, 2); // the unknown type, then the end of the operation

    // The next operation starts from empty graph data.
    EXPECT_EQ(fixture.run("AlphaHistogram"), 1);
    // Tokens left from the beta histogram would stand in front of these three.
    EXPECT_EQ(fixture.state().graph.GraphSeries(), "0.0000\t0.0000\t0.00\t");
}

TEST(PriceVolumeChart, UsesTheSelectedRowOrRowOne) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue({10, 12, 11}, "FIRST");
    fixture.addTextIssue({5, 6, 7, 8}, "second.txt");
    fixture.parameters.GraphPoints = 150;
    fixture.driver.setGraphRow(2);
    EXPECT_EQ(fixture.run("PriceVolume"), 1);
    EXPECT_EQ(fixture.driver.GraphRow(), 2);
    // GraphPoints allows 150 points, but the file has four records, so all four are charted.
    EXPECT_EQ(fixture.state().PointCount, 4);
    EXPECT_EQ(fixture.state().graph.IssueName, "second.txt");

    // Row 9 lies below the two issue rows, so the chart falls back to row 1. The values that
    // follow belong to the closes 10, 12 and 11 of FIRST, which also shows that nothing is left
    // over from the chart of the second row.
    fixture.driver.setGraphRow(9);
    EXPECT_EQ(fixture.run("PriceVolume"), 1);
    EXPECT_EQ(fixture.driver.GraphRow(), 1);
    EXPECT_EQ(fixture.state().graph.MaxA, 12.0f);
    EXPECT_EQ(fixture.state().graph.MinA, 10.0f);
    // Three records with three tokens each.
    EXPECT_EQ(tokenCount(fixture.state().graph.GraphSeries()), 9u);
    EXPECT_EQ(fixture.result.navigation, Navigation::None); // no index needed
}

} // namespace
} // namespace winnow
