// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AddIssuesService.h"

#include "app/DataType.h"
#include "demodata/VendorFileWriter.h"
#include "marketdata/DirectoryIssueLister.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace winnow {
namespace {

using Texts = std::vector<std::string>;

// Each listing that finds issues reports this text first, whether one issue or all of them are
// then asked for. Only a successful add of a single issue puts a second text after it.
const char *const ReadyText = "Click to add the selected issue or add all issues.";
const char *const AddedText = "Selected issue added.";
const char *const AddedAsIndexText = "Selected issue added as index file.";

// The worksheet an add starts from.
enum class Start {
    // Holds the standard headings and no issue, so the first add goes to row 1.
    Empty,
    // Row 1 is the MetaStock issue F2, labelled as the index.
    IndexOfF2,
    // Every row but the last holds an issue.
    OneRowLeft,
    // Every row holds an issue.
    Full,
};

// A MetaStock directory "ms" with a MASTER of three issues (no price files: listing reads
// only the MASTER), and a CSV directory "csv" with two files, one of them in a folder below.
class AddIssuesServiceTest : public ::testing::Test {
protected:
    // The two directories must exist before the files are written into them. MSFT.csv starts on
    // 2024-01-02, the same day as the MASTER entries: the worksheet form of that date is (2024 -
    // 1900) * 10000 + 1 * 100 + 2 = 1240102, which the column test expects in both of its rows.
    void SetUp() override {
        std::filesystem::create_directories(m_directory / "ms");
        std::filesystem::create_directories(m_directory / "csv/sub");
        std::vector<demodata::MasterEntry> entries(3);
        // File numbers run from 1 in step with the list rows, so list row 2 is file F2 with symbol
        // SYM2 and name ISSUE 2. The expected paths and cells in the tests rest on this.
        for (int i = 0; i < 3; ++i) {
            entries[i].fileNumber = i + 1;
            entries[i].name = "ISSUE " + std::to_string(i + 1);
            entries[i].symbol = "SYM" + std::to_string(i + 1);
            entries[i].firstDate = 1240102;
            entries[i].lastDate = 1241231;
        }
        testing::TemporaryDirectory::writeFile(m_directory / "ms" / "MASTER",
                                               demodata::encodeMasterFile(entries));
        testing::TemporaryDirectory::writeFile(m_directory / "csv" / "MSFT.csv",
                                               "Date,Close\n2024-01-02,1\n2024-01-03,2\n");
        testing::TemporaryDirectory::writeFile(m_directory / "csv/sub/aapl.csv",
                                               "Date,Close\n2024-01-05,1\n");
    }

    // Joins the name to the temporary directory without creating anything. The requests and the
    // expected cell texts both go through it, so they are spelled alike.
    std::string path(const std::string &name) const { return (m_directory / name).string(); }

    // Builds a new worksheet for each call, so rows added by one case can't reach the next. The
    // headings are put in for every start, the empty one included.
    Sheet worksheetFor(Start start) const {
        Sheet sheet;
        putStandardHeadings(sheet);
        switch (start) {
        case Start::Empty:
            break;
        case Start::IndexOfF2:
            sheet.setCellText(1, IssueColumn::DataType, "MetaStock");
            // Spelled as an add writes it, the directory followed by "/F2". The case that skips an
            // issue already present depends on this row matching the second issue of the listing.
            sheet.setCellText(1, IssueColumn::Path, path("ms") + "/F2");
            sheet.setRowHeading(1, "index");
            break;
        case Start::OneRowLeft:
        case Start::Full: {
            // The data type alone is enough for a row to count as taken, so the other columns stay
            // blank. With MaxRows - 1 rows filled, an add of three issues places F1 in row MaxRows
            // and leaves two without room.
            const int rows = start == Start::Full ? Sheet::MaxRows : Sheet::MaxRows - 1;
            for (int row = 1; row <= rows; ++row)
                sheet.setCellText(row, IssueColumn::DataType, "ASCII");
            break;
        }
        }
        return sheet;
    }

    // Made anew for each test, because gtest constructs a fixture object per test. The cases
    // within one test share it, so a file written there is seen by all of that test's cases.
    testing::TemporaryDirectory m_directory;
    // Collects messages and beeps over successive calls. A loop that checks them assigns an empty
    // value first, so that each case sees its own only.
    testing::ScriptedUserInteraction m_user;
};

TEST_F(AddIssuesServiceTest, AddsTheIssuesAskedForAndCountsThoseLeftOut) {
    const std::string skippedOne = "1 issue was already in the worksheet and was not added again.";
    // The cases fill these fields by position, and three plain counts stand side by side: skipped,
    // withoutRoom, indexRow. A value in the wrong place still compiles, so a new field needs a
    // value at the same place in every case.
    struct Case {
        const char *name;
        DataType dataType;
        const char *directory;
        bool includeSubfolders;
        // Counts from 1 in the order of the listing; no value asks for every issue. Row 4 of the
        // three MetaStock issues is therefore one past the end, and adds nothing.
        std::optional<int> listRow;
        bool asIndex;
        Start start;
        // The paths of the added rows, from the directory, from the first new row on.
        Texts added;
        // An issue left out as a duplicate is announced in a message, whereas one left out for
        // lack of room shows up only in the withoutRoom count: the case with one free row expects
        // two without room and no message.
        int skipped;
        int withoutRoom;
        // The row labelled "index" afterwards; 0 for none.
        int indexRow;
        // Expected twice over, in the result and through the status callback, with the same texts
        // in the same order.
        Texts statusTexts;
        Texts messages;
        // In these cases a request for one issue beeps once whether or not it could be added, and
        // a request for every issue stays silent.
        int beeps;
    };
    // Two cases show how the index label behaves. With F2 labelled in row 1, adding F1 as the
    // index puts it in row 2 and moves the label there, so indexRow is 2. Adding every issue
    // without asIndex skips F2, puts F1 and F3 in rows 2 and 3, and leaves the label on row 1. For
    // the CSV tree, MSFT.csv is list row 1 and sub/aapl.csv is list row 2.
    const Case cases[] = {
        {"every MetaStock issue",
         DataType::MetaStock,
         "ms",
         false,
         std::nullopt,
         false,
         Start::Empty,
         {"F1", "F2", "F3"},
         0,
         0,
         0,
         {ReadyText},
         {},
         0},
        {"one issue",
         DataType::MetaStock,
         "ms",
         false,
         3,
         false,
         Start::Empty,
         {"F3"},
         0,
         0,
         0,
         {ReadyText, AddedText},
         {},
         1},
        {"one issue as the index takes the label",
         DataType::MetaStock,
         "ms",
         false,
         1,
         true,
         Start::IndexOfF2,
         {"F1"},
         0,
         0,
         2,
         {ReadyText, AddedAsIndexText},
         {},
         1},
        {"a list row that holds no issue",
         DataType::MetaStock,
         "ms",
         false,
         4,
         false,
         Start::Empty,
         {},
         0,
         0,
         0,
         {ReadyText},
         {},
         1},
        {"every issue skips the one already there",
         DataType::MetaStock,
         "ms",
         false,
         std::nullopt,
         false,
         Start::IndexOfF2,
         {"F1", "F3"},
         1,
         0,
         1,
         {ReadyText},
         {skippedOne},
         0},
        {"every issue into the last row",
         DataType::MetaStock,
         "ms",
         false,
         std::nullopt,
         false,
         Start::OneRowLeft,
         {"F1"},
         0,
         2,
         0,
         {ReadyText},
         {},
         0},
        {"one issue into a full worksheet",
         DataType::MetaStock,
         "ms",
         false,
         2,
         true,
         Start::Full,
         {},
         0,
         1,
         0,
         {ReadyText},
         {},
         1},
        {"the CSV files of the directory",
         DataType::Csv,
         "csv",
         false,
         std::nullopt,
         false,
         Start::Empty,
         {"MSFT.csv"},
         0,
         0,
         0,
         {ReadyText},
         {},
         0},
        {"the CSV files of the tree",
         DataType::Csv,
         "csv",
         true,
         std::nullopt,
         false,
         Start::Empty,
         {"MSFT.csv", "sub/aapl.csv"},
         0,
         0,
         0,
         {ReadyText},
         {},
         0},
        {"one CSV file of the tree as the index",
         DataType::Csv,
         "csv",
         true,
         2,
         true,
         Start::Empty,
         {"sub/aapl.csv"},
         0,
         0,
         1,
         {ReadyText, AddedAsIndexText},
         {},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet worksheet = worksheetFor(c.start);
        // Has to be read before the add, which moves the next free row on. It separates the rows
        // that were there from the new ones: 1 for an empty worksheet, 2 when F2 is already
        // present.
        const int firstRow = nextIssueRow(worksheet);
        m_user = {};
        AddIssuesRequest request;
        request.dataType = c.dataType;
        request.directory = path(c.directory);
        request.includeSubfolders = c.includeSubfolders;
        request.listRow = c.listRow;
        request.asIndex = c.asIndex;
        Texts heard;
        // The callback keeps a reference to heard, so it's usable only within this pass of the
        // loop.
        request.status = [&heard](const std::string &text) { heard.push_back(text); };
        // Starts on cell 5,5, away from the first row, so that a view that moved can be told from
        // one that stayed.
        SheetSelection selection(CellRange{5, 5, 5, 5});

        const AddIssuesResult result = addIssues(request, worksheet, &selection, m_user);
        EXPECT_TRUE(result.listingCompleted);
        EXPECT_EQ(result.added, static_cast<int>(c.added.size()));
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.refusedNames, 0);
        EXPECT_EQ(result.withoutRoom, c.withoutRoom);
        EXPECT_EQ(result.statusTexts, c.statusTexts);
        EXPECT_EQ(heard, c.statusTexts);
        EXPECT_EQ(m_user.messages, c.messages);
        EXPECT_EQ(m_user.beeps, c.beeps);
        Texts added;
        // Reads back only the rows from firstRow on. The bound keeps the loop within the sheet;
        // for a full worksheet it doesn't run at all, which matches the empty list expected there.
        for (int row = firstRow; row <= std::min(countIssueRows(worksheet), Sheet::MaxRows); ++row)
            added.push_back(worksheet.cellText(row, IssueColumn::Path));
        Texts expected;
        for (const std::string &name : c.added)
            expected.push_back(path(c.directory) + "/" + name);
        EXPECT_EQ(added, expected);
        EXPECT_EQ(findIndexRow(worksheet), c.indexRow);
        // The view goes to the first row after an add, and stays where it was otherwise.
        const CellRange moved{1, 1, 1, Sheet::MaxColumns};
        // Comparing the two truth values checks both directions at once. For list row 4, nothing
        // is added and a row was named, so the right side is false and the selection must not be
        // on the first row.
        EXPECT_EQ(selection.range() == moved, !c.added.empty() || !c.listRow);
    }
}

// Each kind of row gets the columns of its type; the date columns the request asks for are
// made once, after the last used column and never before column 8, and found again.
TEST_F(AddIssuesServiceTest, RowsTakeTheirTypesColumnsAndTheDatesAskedFor) {
    Sheet worksheet;
    putStandardHeadings(worksheet);
    AddIssuesRequest request;
    request.dataType = DataType::MetaStock;
    request.directory = path("ms");
    request.listRow = 2;
    // The end date isn't set here, yet this row is expected to have one: a request includes the
    // end date unless told otherwise, and leaves out the start date unless asked.
    request.includeStartDate = true;
    // Stops the test on failure, since the second add and the cell checks below count on this
    // issue being in row 1. A null selection is accepted when there is no view to move.
    ASSERT_EQ(addIssues(request, worksheet, nullptr, m_user).added, 1);

    request.dataType = DataType::Csv;
    request.directory = path("csv");
    request.listRow = 1;
    // Still asks for the start date, as the same request is used again. Without the end date, the
    // EndDate column made by the first add stays, and this row's cell in it is blank.
    request.includeEndDate = false;
    ASSERT_EQ(addIssues(request, worksheet, nullptr, m_user).added, 1);

    EXPECT_EQ(worksheet.columnHeading(8), "StartDate");
    EXPECT_EQ(worksheet.columnHeading(9), "EndDate");
    // An empty tenth heading shows that the second add found StartDate and EndDate again and made
    // no further columns.
    EXPECT_EQ(worksheet.columnHeading(10), "");
    // The symbol and name are expected with trailing blanks, and the comparison is exact, so the
    // blanks count. A CSV row takes its symbol from the file name without the extension and its
    // name from the whole file name.
    const Texts metaStock = {"MetaStock",     path("ms") + "/F2", "28",      "7",      "Daily",
                             "SYM2         ", "ISSUE 2        ",  "1240102", "1241231"};
    const Texts csv = {
        "CSV", path("csv") + "/MSFT.csv", "", "", "Daily", "MSFT", "MSFT.csv", "1240102", ""};
    for (int column = 1; column <= 9; ++column) {
        EXPECT_EQ(worksheet.cellText(1, column), metaStock[column - 1]) << column;
        EXPECT_EQ(worksheet.cellText(2, column), csv[column - 1]) << column;
    }
}

// A file name with a tab would come back from the worksheet file as another path: it is
// refused, said in a message, and the other files follow without a gap.
TEST_F(AddIssuesServiceTest, NamesAWorksheetCannotKeepAreRefused) {
    testing::TemporaryDirectory::writeFile(m_directory / "csv" / "A\tB.csv",
                                           "Date,Close\n2024-01-02,1\n");
    const std::string refusedOne = "1 issue was not added: its file name holds a tab or a line "
                                   "break, which a worksheet cannot keep. Rename the file to add "
                                   "it.";
    struct Case {
        const char *name;
        // The refused file comes first in the listing, so row 1 names it and MSFT.csv is row 2.
        std::optional<int> listRow;
        int added;
        int beeps;
    };
    const Case cases[] = {
        {"every issue", std::nullopt, 1, 0},
        {"the refused one alone", 1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_user = {};
        Sheet worksheet;
        AddIssuesRequest request;
        request.dataType = DataType::Csv;
        request.directory = path("csv");
        request.listRow = c.listRow;
        const AddIssuesResult result = addIssues(request, worksheet, nullptr, m_user);
        // Refused files count as listed: two listed, one refused, and for the whole list one
        // added. Asking for the refused file alone adds none.
        EXPECT_EQ(result.listedIssues, 2);
        EXPECT_EQ(result.refusedNames, 1);
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(countIssueRows(worksheet), c.added);
        EXPECT_EQ(m_user.messages, Texts{refusedOne});
        EXPECT_EQ(m_user.beeps, c.beeps);
        // With nothing added there is no path to look at, so only the first case checks that
        // MSFT.csv took row 1.
        if (c.added > 0) {
            EXPECT_EQ(worksheet.cellText(1, IssueColumn::Path), path("csv") + "/MSFT.csv");
        }
    }
}

// A listing that fails says why and adds nothing; an empty one says so and beeps. The date
// columns are made all the same.
TEST_F(AddIssuesServiceTest, AFailedOrEmptyListingAddsNothing) {
    std::filesystem::create_directories(m_directory / "empty");
    struct Case {
        DataType dataType;
        const char *directory;
        // An empty directory still counts as a completed listing. Only one that can't be read as
        // its type does not, such as the CSV directory, which has no MASTER.
        bool completed;
        const char *status;
    };
    const Case cases[] = {
        {DataType::MetaStock, "csv", false, ListingStatus::MasterMissing},
        {DataType::Csv, "empty", true, "Empty directory.  Change to another directory."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.directory);
        m_user = {};
        Sheet worksheet;
        AddIssuesRequest request;
        request.dataType = c.dataType;
        request.directory = path(c.directory);
        const AddIssuesResult result = addIssues(request, worksheet, nullptr, m_user);
        EXPECT_EQ(result.listingCompleted, c.completed);
        EXPECT_EQ(result.statusTexts, Texts{c.status});
        EXPECT_EQ(result.added, 0);
        // Every issue was asked for, which is silent when the listing holds some; here the beep
        // marks that there was nothing to add.
        EXPECT_EQ(m_user.beeps, 1);
        // The heading checked next is present although no row is used, so headings don't count as
        // used rows.
        EXPECT_EQ(worksheet.lastUsedRow(), 0);
        EXPECT_EQ(worksheet.columnHeading(8), "EndDate");
    }
}

// The adjusted close is read from CSV files alone.
TEST_F(AddIssuesServiceTest, TheAdjustedCloseAppliesToCsvIssues) {
    // The request's wish and the outcome are kept apart: the result reports the adjusted close
    // only when it was asked for and the issues are CSV. Asking for it with MetaStock is no error;
    // the result just says false.
    struct Case {
        DataType dataType;
        const char *directory;
        bool asked;
        bool applies;
    };
    const Case cases[] = {
        {DataType::Csv, "csv", true, true},
        {DataType::Csv, "csv", false, false},
        {DataType::MetaStock, "ms", true, false},
    };
    for (const Case &c : cases) {
        Sheet worksheet;
        AddIssuesRequest request;
        request.dataType = c.dataType;
        request.directory = path(c.directory);
        request.useAdjustedClose = c.asked;
        EXPECT_EQ(addIssues(request, worksheet, nullptr, m_user).adjustedClose, c.applies)
            << c.directory << " " << c.asked;
    }
}

} // namespace
} // namespace winnow
