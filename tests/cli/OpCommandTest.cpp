// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/VendorFileWriter.h"
#include "support/CliRun.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::CliRun;
using testing::runCliIn;
using testing::TemporaryDirectory;

// Runs the op command on a worksheet of three small issues with known prices and checks result
// columns, graph data, filters and errors. SetUp writes the price files and sheet.wnw, op() runs
// the program in that directory, and loaded() turns a worksheet printed on standard output back
// into a Sheet. The program sees the file and not m_sheet, so a test that changes m_sheet must
// call save() before op(). Expected values follow from the closes given here: {5, 6, 8} makes
// dates 1000 to 1002 and volumes 100, 200 and 300, with highs and lows one above and below the
// close.
std::vector<PriceRecord> recordsWithCloses(const std::vector<float> &closes) {
    std::vector<PriceRecord> records;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        PriceRecord record;
        record.Date = static_cast<float>(1000 + i);
        record.High = closes[i] + 1.0f;
        record.Low = closes[i] - 1.0f;
        record.Close = closes[i];
        record.Vol = 100.0f * static_cast<float>(i + 1);
        records.push_back(record);
    }
    return records;
}

// Rounds before scaling, so the series with scale 2 is exactly twice the one with scale 1 at each
// point: the first closes are 200 and 100. Rounding afterwards would break that ratio, on which
// the Beta test relies.
std::vector<float> wandering(int count, float scale) {
    std::vector<float> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(scale * std::round(100.0f + 10.0f * std::sin(0.7f * i)));
    return closes;
}

// A worksheet "sheet.wnw" in the scratch directory whose rows name price files by paths
// relative to it: row 1 the index F1, rows 2 and 3 issues F2 (twice the index) and
// "third.txt", with the values 12.5, 10 and 7 in column 8.
class OpCommandTest : public ::testing::Test {
protected:
    // The binary price files get a field layout file made from the same seven names, so data and
    // layout agree. The text file has three records, few enough to run into the insufficient data
    // case.
    void SetUp() override {
        const demodata::FieldNames names = demodata::standardFieldNames(7);
        TemporaryDirectory::writeFile(
            m_scratch / "F1.DAT",
            demodata::encodeBinaryPriceFile(recordsWithCloses(wandering(60, 1)), names));
        TemporaryDirectory::writeFile(m_scratch / "F1.DOP", demodata::encodeFieldLayoutFile(names));
        TemporaryDirectory::writeFile(
            m_scratch / "F2.DAT",
            demodata::encodeBinaryPriceFile(recordsWithCloses(wandering(60, 2)), names));
        TemporaryDirectory::writeFile(m_scratch / "F2.DOP", demodata::encodeFieldLayoutFile(names));
        TemporaryDirectory::writeFile(m_scratch / "third.txt",
                                      demodata::encodeTextPriceFile(recordsWithCloses({5, 6, 8})));
        const std::vector<std::vector<std::string>> rows = {
            {"MetaStock", "F1", "28", "7", "Daily", "IDX", "MARKET", "12.5"},
            {"MetaStock", "F2", "28", "7", "Daily", "TWO", "TWICE", "10"},
            {"ASCII", "third.txt", "", "", "", "", "third.txt", "7"},
        };
        // Rows and columns of the sheet count from 1, the vectors from 0.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                m_sheet.setCellText(static_cast<int>(r + 1), static_cast<int>(c + 1), rows[r][c]);
        // Eight columns are filled, so the first result column is 9. The heading Type occurs
        // twice, in columns 1 and 5, while Value is unique and can be used to select column 8 by
        // name.
        for (int c = 1; c <= 8; ++c)
            m_sheet.setColumnHeading(
                c, std::vector<std::string>{"Type", "Directory", "Byte", "Field", "Type", "Symbol",
                                            "Issue", "Value"}[static_cast<std::size_t>(c - 1)]);
        save();
    }

    // save returns an empty text on success. ASSERT_EQ needs a void function and leaves this
    // function alone, not the test that called it.
    void save() { ASSERT_EQ(WorksheetFile::save(m_sheet, m_scratch / "sheet.wnw"), ""); }

    // The program runs inside m_scratch, so sheet.wnw and the price files it names resolve as
    // relative paths. Passing {"--op", "ClosePrice"} runs op sheet.wnw --op ClosePrice.
    CliRun op(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"op", "sheet.wnw"});
        return runCliIn(m_scratch, arguments);
    }

    Sheet loaded(const std::string &text) const {
        Sheet result;
        WorksheetFile::fromText(text, result);
        return result;
    }

    TemporaryDirectory m_scratch;
    Sheet m_sheet;
};

TEST_F(OpCommandTest, SignalColumnToStandardOutput) {
    const CliRun run = op({"--op", "ClosePrice"});
    EXPECT_EQ(run.status, 0) << run.err;
    const Sheet result = loaded(run.out);
    EXPECT_EQ(result.columnHeading(9), "ClosePrice");
    EXPECT_EQ(result.cellText(2, 9), "192.0000"); // 2 x round(100 + 10 sin(0.7 x 59))
    EXPECT_EQ(result.cellText(3, 9), "8.0000");

    // A negative --periods-ago asks for a change instead of a value: the last close less the one
    // before, 8 - 6 = 2.00 for row 3. The heading gains D1, and the number has two decimals
    // instead of four.
    const CliRun difference = op({"--op", "ClosePrice", "--periods-ago", "-1"});
    EXPECT_EQ(difference.status, 0) << difference.err;
    EXPECT_EQ(loaded(difference.out).columnHeading(9), "ClosePriceD1");
    EXPECT_EQ(loaded(difference.out).cellText(3, 9), "2.00");
}

TEST_F(OpCommandTest, AlphaAgainstTheIndexLabelToAFile) {
    // SetUp labels no row as the index, so this test does it and saves the sheet again before the
    // run.
    m_sheet.setRowHeading(1, "index");
    save();
    const CliRun run = op({"--op", "Beta", "--period", "5", "--datapoints", "40", "-o", "out.wnw"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    Sheet result;
    ASSERT_EQ(WorksheetFile::load(m_scratch / "out.wnw", result), "");
    // The index measured against itself gives 1. Row 2 gives 1 as well, although its prices are
    // doubled, because its proportional moves are the same. The three records of row 3 are too
    // few, which puts an error text in the cell and leaves the exit status at 0.
    EXPECT_EQ(result.cellText(1, 9), "1.0000");
    EXPECT_EQ(result.cellText(2, 9), "1.0000");
    EXPECT_EQ(result.cellText(3, 9), "Error-Insufficient data");
}

TEST_F(OpCommandTest, GraphOperationsPrintTheirDataFieldByField) {
    const CliRun run = op({"--op", "PriceVolume", "--row", "3", "--graph-points", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Two points of three records means the last two: dates 1001 and 1002, closes 6 and 8, volumes
    // 200 and 300. The ranges this graph does not fill print a maximum of -100000000 below a
    // minimum of 100000000.
    EXPECT_EQ(run.out, "GraphName\tPriceVolume\n"
                       "IssueName\tthird.txt\n"
                       "IndexName\t\n"
                       "GraphSeries\t1001  \t6.0000\t200   \t1002  \t8.0000\t300   \t\n"
                       "AlphaValue\t0\n"
                       "BetaValue\t0\n"
                       "MaxA\t8\n"
                       "MinA\t6\n"
                       "MaxB\t300\n"
                       "MinB\t200\n"
                       "MaxAlpha\t-100000000\n"
                       "MinAlpha\t100000000\n"
                       "MaxBeta\t-100000000\n"
                       "MinBeta\t100000000\n"
                       "MaxHistogram\t-100000000\n"
                       "MinHistogram\t100000000\n"
                       "PointCount\t2\n"
                       "ResultText\t\n");
}

TEST_F(OpCommandTest, IndexGraphWithoutAnIndexRowFails) {
    // No row carries the index label here, so the graph has nothing to set row 2 against. This is
    // a failed operation with status 1, not a usage error.
    const CliRun run = op({"--op", "ScatterGraph", "--row", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err, "");
}

TEST_F(OpCommandTest, ComparisonFilter) {
    // Greater than 9: 12.5 and 10 pass, 7 fails and is cleared.
    const CliRun run = op({"--op", "FilterGreaterThan", "--compare-column", "Value", "--greater",
                           "9", "--delete-failing", "--keep-filter-column"});
    EXPECT_EQ(run.status, 0) << run.err;
    const Sheet result = loaded(run.out);
    EXPECT_EQ(result.cellText(1, 7), "MARKET");
    // The filter column holds the margin above the limit: 12.5 - 9 = 3.5 and 10 - 9 = 1.
    EXPECT_EQ(result.cellText(1, 9), "3.5000");
    EXPECT_EQ(result.cellText(2, 9), "1.0000");
    EXPECT_EQ(result.cellText(3, 7), "");
    EXPECT_EQ(result.columnHeading(9), "FilterGreaterThan");

    // Nobody above 100: the filter reports failure and the rows stay.
    const CliRun none = op({"--op", "FilterGreaterThan", "--compare-column", "8", "--greater",
                            "100", "--delete-failing"});
    // A worksheet is still printed along with status 1, and --delete-failing has cleared nothing.
    // The column was chosen by its number this time, which selects the same one as the heading
    // Value.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(loaded(none.out).cellText(3, 7), "third.txt");
}

TEST_F(OpCommandTest, ParameterQuestionsAreAnsweredOnStandardError) {
    // A period of 300 exceeds the limit of 280, so the program asks whether to go on with 280.
    // With --no the answer is No: the question and answer are echoed, the result column stays
    // empty, and the status is still 0.
    const CliRun no = op({"--op", "Std", "--period", "300", "--no"});
    EXPECT_EQ(no.status, 0);
    EXPECT_NE(no.err.find("Error - You have used a period larger then 280; OK to continue with "
                          "the maximum period of 280? No"),
              std::string::npos)
        << no.err;
    EXPECT_EQ(loaded(no.out).cellText(1, 9), "");

    // Without --no the question is answered Yes and the operation goes on. The cell is merely
    // required to hold something, since F1 has 60 records, fewer than the 280 periods.
    const CliRun yes = op({"--op", "Std", "--period", "300"});
    EXPECT_NE(yes.err.find("280? Yes"), std::string::npos) << yes.err;
    EXPECT_NE(loaded(yes.out).cellText(1, 9), "");
}

TEST_F(OpCommandTest, UsageAndFileErrors) {
    // These go to runCliIn directly because op() would supply the sheet name that some cases leave
    // out or replace. Bad usage, an unreadable sheet and an unknown column share status 2. The
    // value 1z checks that a number followed by other characters is rejected as a whole.
    const std::vector<std::vector<std::string>> cases = {
        {"op", "sheet.wnw"},                                   // no --op
        {"op", "--op", "ClosePrice"},                          // no sheet
        {"op", "sheet.wnw", "--op", "Std", "--period", "x"},   // not a number
        {"op", "sheet.wnw", "--op", "Std", "--greater", "1z"}, // not a number
        {"op", "sheet.wnw", "--op", "Std", "--bogus"},
        {"op", "missing.wnw", "--op", "ClosePrice"},
        {"op", "sheet.wnw", "--op", "FilterLess", "--compare-column", "NoSuchColumn"},
    };
    for (const std::vector<std::string> &arguments : cases) {
        const CliRun run = runCliIn(m_scratch, arguments);
        EXPECT_EQ(run.status, 2) << arguments.back() << ": " << run.err;
        EXPECT_NE(run.err, "");
    }
}

} // namespace
} // namespace winnow
