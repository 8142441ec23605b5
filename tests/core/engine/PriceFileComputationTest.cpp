// SPDX-License-Identifier: GPL-3.0-or-later
#include "IssueFiles.h"
#include "RowComputation.h"
#include "app/FileOperations.h"
#include "engine/OperationState.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::binaryIssue;
using testing::recordsWithCloses;
using testing::TemporaryDirectory;
using testing::textIssue;

// Computes single issues from small binary and text price files written to a temporary directory,
// and compares the resulting cell texts and point counts. The tests build an issue, set the
// period, data points and periods back on an IssueRun, and pass both to compute, which reads
// through the system's file operations without a cache. IssueRun also carries results back, so a
// check of its point count or layout refers to the latest compute call. Index tests load the index
// first and hand it over by pointer.
std::vector<float> risingCloses(int count) {
    std::vector<float> closes;
    // Counting from 1 makes the close equal to its record number, so an expected value such as 95
    // also names the record that was read.
    for (int i = 1; i <= count; ++i)
        closes.push_back(static_cast<float>(i));
    return closes;
}

// The parameters of a run of one issue, and what it leaves: the items the computation used
// and the layout the layout files read leave.
struct IssueRun : EngineParameters {
    // Overwritten by each compute call, so it has to be checked before the next one.
    int PointCount = 0;
    FieldLayout issueLayout;
    // Not owned. It stays null for operations without an index; otherwise the LoadedIndex must
    // outlive the compute calls that use it.
    const LoadedIndex *index = nullptr;
};

// Returns only the text of the cell, error texts included, and stores the point count in the state
// on the way. A failed computation is therefore seen by comparing the text.
std::string compute(IssueRun &state, const IssueFile &issue, const std::string &operation) {
    const CellOutcome cell = testing::computeOneIssue(
        state, issue, operation, systemFileOperations(), state.issueLayout, state.index);
    state.PointCount = cell.output.PointCount;
    return cell.output.ResultText;
}

TEST(BinaryIssueComputation, RecordsCountBackFromTheHeadersRecordCount) {
    TemporaryDirectory directory;
    // 100 data records: the header says 101 and the last data record is record 100.
    const IssueFile issue =
        binaryIssue(testing::writeBinaryIssue(directory, 1, recordsWithCloses(risingCloses(100))));
    IssueRun state;
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "100.0000");
    state.PeriodsAgo = 5;
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "95.0000");
    // The dates cover the whole file: with PeriodsAgo still at 5 the end date is that of record
    // 100, while the close above came from record 95. Dates are padded to six characters.
    EXPECT_EQ(compute(state, issue, "StartDate"), "     1");
    EXPECT_EQ(compute(state, issue, "EndDate"), "   100");
    EXPECT_EQ(compute(state, issue, "Volume"), "100");

    // Std over the 40 records ending 0 back, records 61 to 100: closes 61..100.
    state.PeriodsAgo = 0;
    state.Period = 40;
    // The deviation divides by the number of points, not by one less. For 40 consecutive numbers
    // the variance is (40 x 40 - 1) / 12 = 133.25, whose root is 11.5434; dividing by 39 would
    // give about 11.69.
    EXPECT_EQ(compute(state, issue, "Std"), "11.5434");
    EXPECT_EQ(state.PointCount, 40);
}

TEST(BinaryIssueComputation, WindowsPastTheEndReadWhatExists) {
    TemporaryDirectory directory;
    // 9 data records (RecordCount 10) and a window of 40 ending 0 back: records 1 to 9.
    const IssueFile issue = binaryIssue(testing::writeBinaryIssue(
        directory, 2, recordsWithCloses({10, 11, 12, 13, 14, 10, 11, 12, 13})));
    IssueRun state;
    state.Period = 40;
    // The text is ignored on purpose; the call is made for the point count it leaves in the state.
    compute(state, issue, "Volatility");
    EXPECT_EQ(state.PointCount, 9);

    // A header that claims more records than the file holds: the last records cannot be read.
    const IssueFile claimsMore =
        binaryIssue(testing::writeBinaryIssue(directory, 3, recordsWithCloses({1, 2, 3}), 50));
    // A header count of 50 puts the last data record at 49, but the file has three. A single
    // record that is missing is an error, unlike a window that starts before the first record,
    // which is shortened.
    EXPECT_EQ(compute(state, claimsMore, "ClosePrice"), "Error-Cannot read the requested record");
}

// Each case spoils one thing in an otherwise usable issue, so the expected text can be tied to
// that one cause.
TEST(BinaryIssueComputation, FileErrors) {
    TemporaryDirectory directory;
    const std::string present =
        testing::writeBinaryIssue(directory, 1, recordsWithCloses({1, 2, 3}));
    struct Case {
        const char *source;
        IssueFile issue;
        const char *expected;
    };
    // Copies of a valid issue: its files exist, so the wrong parameter alone has to produce the
    // error.
    IssueFile zeroLength = binaryIssue(present);
    zeroLength.RecordLength = 0;
    IssueFile noFields = binaryIssue(present);
    noFields.FieldCount = 0;
    // Without a layout file a field count of 9 has no standard layout to fall back on.
    IssueFile noLayout = binaryIssue(
        testing::writeBinaryIssue(directory, 4, recordsWithCloses({1, 2, 3}), std::nullopt, false));
    noLayout.FieldCount = 9;
    // Nine fields of 4 bytes make 36, which keeps the record length consistent with the field
    // count and leaves the absent layout file as the cause.
    noLayout.RecordLength = 36;
    const std::string layoutOnly = (directory / "F5").string();
    TemporaryDirectory::writeFile(layoutOnly + ".DOP",
                                  demodata::encodeFieldLayoutFile(demodata::standardFieldNames(7)));
    const std::string shortHeader = (directory / "F6").string();
    TemporaryDirectory::writeFile(shortHeader + ".DOP",
                                  demodata::encodeFieldLayoutFile(demodata::standardFieldNames(7)));
    // Ten bytes are fewer than one record, so the file opens but its header record cannot be read
    // in full.
    TemporaryDirectory::writeFile(shortHeader + ".DAT", std::string(10, '\0'));
    const Case cases[] = {
        {"record length 0", zeroLength, "Error-Parameters have wrong values"},
        {"field count 0", noFields, "Error-Parameters have wrong values"},
        {"no layout file", noLayout, "Error- Cannot find dop file"},
        {"layout file but no data file", binaryIssue(layoutOnly), "Error- Cannot find data file"},
        {"header shorter than a record", binaryIssue(shortHeader),
         "Error-Cannot read the first record"},
    };
    for (const Case &c : cases) {
        // A fresh state for each case, so that a layout read for one issue cannot carry over to
        // the next.
        IssueRun state;
        EXPECT_EQ(compute(state, c.issue, "ClosePrice"), c.expected) << c.source;
    }
}

// A header count of zero or below gives an empty text and not an error message, although the file
// itself holds three records.
TEST(BinaryIssueComputation, HeaderWithoutRecordsGivesNoText) {
    TemporaryDirectory directory;
    for (std::int32_t headerCount : {0, -5}) {
        const IssueFile issue = binaryIssue(
            testing::writeBinaryIssue(directory, 1, recordsWithCloses({1, 2, 3}), headerCount));
        IssueRun state;
        EXPECT_EQ(compute(state, issue, "ClosePrice"), "") << headerCount;
    }
}

TEST(BinaryIssueComputation, LayoutPositionsComeFromTheLayoutFile) {
    TemporaryDirectory directory;
    // Five fields in the order date, close, high, low, vol.
    const std::string base = (directory / "F1").string();
    // The close, high, low and volume set below all differ, so reading a field from the wrong
    // position would change a result. The range checks two of them at once: 11 - 9.5 = 1.5.
    const demodata::FieldNames names = {"date", "close", "high", "low", "vol"};
    PriceRecord record;
    record.Date = 940101;
    record.Close = 10.25f;
    record.High = 11;
    record.Low = 9.5f;
    record.Vol = 2500;
    TemporaryDirectory::writeFile(base + ".DAT",
                                  demodata::encodeBinaryPriceFile({record, record}, names, 20));
    TemporaryDirectory::writeFile(base + ".DOP", demodata::encodeFieldLayoutFile(names));
    IssueFile issue = binaryIssue(base);
    // Must agree with the file written above: five fields of 4 bytes make records of 20 bytes.
    issue.RecordLength = 20;
    issue.FieldCount = 5;
    IssueRun state;
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "10.2500");
    EXPECT_EQ(compute(state, issue, "Range"), "1.5000");
    EXPECT_EQ(compute(state, issue, "Volume"), "2500");
    EXPECT_EQ(compute(state, issue, "EndDate"), "940101");
    // Positions count from 0, so "close", second in the names, is 1. This also shows that the
    // layout read reaches the caller.
    EXPECT_EQ(state.issueLayout.Close, 1);
}

TEST(TextIssueComputation, LinesCountBackFromTheEnd) {
    TemporaryDirectory directory;
    const IssueFile issue = textIssue(
        testing::writeTextIssue(directory, "rising.txt", recordsWithCloses(risingCloses(30))));
    IssueRun state;
    EXPECT_EQ(compute(state, issue, "ClosePrice"), "30.0000");
    EXPECT_EQ(compute(state, issue, "StartDate"), "     1");
    EXPECT_EQ(compute(state, issue, "EndDate"), "    30");
    // A window of 40 lines ending 0 back in a file of 30 reads the 30 lines.
    state.Period = 40;
    compute(state, issue, "Std");
    EXPECT_EQ(state.PointCount, 30);
    // Rating of a text issue prints two decimals.
    state.Period = 2;
    state.DataPoints = 3;
    // 29 / 27 is 1.07407, so the rating is 7.407 percent, shown as 7.41.
    EXPECT_EQ(compute(state, issue, "Rating"), "7.41"); // (29 / 27 - 1) x 100
}

// The first two lines are separated by blanks and the third by tabs. With PeriodsAgo at its
// default the last line is read, and with 2 the first, so both separators are covered.
TEST(TextIssueComputation, BlankSeparatedLinesReadTheSame) {
    TemporaryDirectory directory;
    const std::string path = (directory / "blanks.txt").string();
    TemporaryDirectory::writeFile(path, "19940101 10.5 10 10.25 1500\n"
                                        "19940102 10.5 10 10.25 1500\n"
                                        "19940103\t10.5\t10\t10.25\t1500\n");
    IssueRun state;
    EXPECT_EQ(compute(state, textIssue(path), "ClosePrice"), "10.2500");
    state.PeriodsAgo = 2;
    EXPECT_EQ(compute(state, textIssue(path), "HighPrice"), "10.5000");
    EXPECT_EQ(compute(state, textIssue(path), "Volume"), "1500");
}

TEST(TextIssueComputation, FileErrors) {
    TemporaryDirectory directory;
    const std::string twoLines = (directory / "two.txt").string();
    TemporaryDirectory::writeFile(twoLines, "1\t2\t1\t2\t100\n2\t3\t2\t3\t100\n");
    const std::string noTab = (directory / "notab.txt").string();
    // Three lines, so the file does not fail for being as short as the two-line one; the long
    // first line without a tab is what has to be refused.
    TemporaryDirectory::writeFile(noTab, std::string(250, '1') + "\n1 2 3 4 5\n1 2 3 4 5\n");
    struct Case {
        const char *source;
        std::string path;
        const char *expected;
    };
    const Case cases[] = {
        {"missing file", (directory / "missing.txt").string(), "Error - cannot find data file."},
        {"two lines", twoLines, "Error - Empty file or not more than 5 rows."},
        {"a first line of 250 characters and no tab", noTab, "Error - wrong data file setup."},
    };
    for (const Case &c : cases) {
        IssueRun state;
        EXPECT_EQ(compute(state, textIssue(c.path), "ClosePrice"), c.expected) << c.source;
    }
}

// The period and data points decide how many pairs enter the regression: 40 points with a period
// of 5 leave 35.
TEST(IndexComputation, BinaryIssueAgainstATextIndex) {
    TemporaryDirectory directory;
    const IssueFile issue = binaryIssue(testing::writeBinaryIssue(
        directory, 1, recordsWithCloses(testing::wanderingCloses(60, 2.0f))));
    IssueRun state;
    IndexFile indexFile;
    indexFile.DataType = DataType::Ascii;
    indexFile.Path = testing::writeTextIssue(directory, "index.txt",
                                             recordsWithCloses(testing::wanderingCloses(60)));
    const LoadedIndex index = loadIndex(indexFile, systemFileOperations());
    // loadIndex writes the number of lines found into the IndexFile it is given.
    EXPECT_EQ(indexFile.RecordCount, 60);
    state.index = &index;
    state.Period = 5;
    state.DataPoints = 40;
    EXPECT_EQ(compute(state, issue, "Beta"), "1.0000");
    EXPECT_EQ(state.PointCount, 35);

    // An index file that cannot be read: every row says so.
    indexFile.Path = (directory / "gone.txt").string();
    // A failed load still returns a LoadedIndex. Its error surfaces later, as the text of the
    // computed cell, even though the issue's own files are readable.
    const LoadedIndex gone = loadIndex(indexFile, systemFileOperations());
    state.index = &gone;
    EXPECT_EQ(compute(state, issue, "Beta"), "Error - cannot find data file.");
}

} // namespace
} // namespace winnow
