// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AddIssuesFileController.h"

#include "app/ApplicationState.h"
#include "app/DataType.h"
#include "app/Settings.h"
#include "demodata/VendorFileWriter.h"
#include "import/ImportState.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/DirectoryIssueLister.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace winnow {
namespace {

using Texts = std::vector<std::string>;

// Runs the add-issues file dialog on real files in a temporary directory and checks its list, its
// status line and the worksheet rows it writes. The data type and current directory go into the
// shared application and import state first, and opening the dialog lists from them. An add copies
// listed issues into the worksheet, making date columns where needed. A change of directory goes
// through a separate chooser and takes effect when the dialog finishes it. The CSV tests at the
// end use the same fixture through a derived class.
const char *const ReadyText = "Click to add the selected issue or add all issues.";

// A MetaStock directory "ms" with a MASTER of three issues (no price files: listing reads
// only the MASTER), an ASCII directory "ascii" with two price files, and an empty "empty".
class AddIssuesFileControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_directory / "ms");
        std::filesystem::create_directories(m_directory / "ascii");
        std::filesystem::create_directories(m_directory / "empty");
        std::vector<demodata::MasterEntry> entries(3);
        const char *names[] = {"ALPHA CORP", "BETA INC", "GAMMA"};
        // File numbers 1 to 3 become the names F1 to F3 in the list.
        for (int i = 0; i < 3; ++i) {
            entries[i].fileNumber = i + 1;
            entries[i].name = names[i];
            entries[i].symbol = "SYM" + std::to_string(i + 1);
            // Dates are the year less 1900, then month and day: 1240102 is 2 January 2024.
            entries[i].firstDate = 1240102;
            entries[i].lastDate = 1241231;
        }
        // One entry differs in period, so the tests can tell that the period is read for each
        // issue.
        entries[2].periodicity = 'W';
        testing::TemporaryDirectory::writeFile(m_directory / "ms" / "MASTER",
                                               demodata::encodeMasterFile(entries));
        testing::TemporaryDirectory::writeFile(m_directory / "ascii" / "PRICES.TXT",
                                               "1240102 11 9 10 500\n1240103 12 10 11 600\n");
        // Written second but listed first: the tests count on OTHER.TXT in list row 1 and
        // PRICES.TXT in row 2.
        testing::TemporaryDirectory::writeFile(m_directory / "ascii" / "OTHER.TXT",
                                               "1240105 11 9 10 500\n");
        // The headings take columns 1 to 7, which is why the first date column is expected in
        // column 8.
        putStandardHeadings(m_worksheet);
    }

    // The name need not exist; a test uses this to point the dialog at a directory that was never
    // made.
    std::string path(const char *name) const { return (m_directory / name).string(); }

    // The file dialog opened on a directory for a data type.
    AddIssuesFileController &openOn(DataType dataType, const char *name) {
        // Type and directory must both be set before open, which lists from them. The same dialog
        // is returned each time, so a test that calls this twice goes on with one object.
        m_application.startImport(dataType);
        m_import.currentDirectory = path(name);
        m_dialog.open();
        return m_dialog;
    }

    // Sheet columns count from 1 and the vector from 0, so row(2, 10)[7] is the cell in column 8.
    // By default only the seven issue columns are read.
    Texts row(int number, int lastColumn = 7) const {
        Texts texts;
        for (int column = 1; column <= lastColumn; ++column)
            texts.push_back(m_worksheet.cellText(number, column));
        return texts;
    }

    testing::TemporaryDirectory m_directory;
    ApplicationState m_application{"/program"};
    Settings m_settings = Settings::defaults("/program");
    ImportState m_import;
    testing::ScriptedUserInteraction m_user;
    // Declared after the four objects it is built on, since members are constructed in order of
    // declaration and destroyed in reverse.
    AddIssuesFileController m_dialog{m_application, m_settings, m_import, m_user};
    Sheet m_worksheet;
    // What the worksheet's view has selected.
    SheetSelection m_selection;
};

TEST_F(AddIssuesFileControllerTest, OpeningListsTheDirectory) {
    openOn(DataType::MetaStock, "ms");
    EXPECT_EQ(m_dialog.title(), "Add Issues - Metastock Type");
    EXPECT_EQ(m_dialog.directoryText(), path("ms"));
    EXPECT_EQ(m_dialog.issueCount(), 3);
    EXPECT_EQ(m_dialog.status(), ReadyText);
    EXPECT_EQ(m_dialog.issueList().columnHeading(1), "FileName");
    EXPECT_EQ(m_dialog.issueList().columnHeading(8), "EndDate");
    EXPECT_EQ(m_dialog.issueList().columnWidth(6), 2300);
    EXPECT_EQ(m_dialog.issueList().cellText(3, 1), "F3");
    // A new listing starts with its first row selected, so an add works without a choice being
    // made.
    EXPECT_EQ(m_dialog.listSelection().range(), (CellRange{1, 1, 1, 12}));
    EXPECT_FALSE(m_dialog.includeStartDate());
    // End date on and start date off is the starting state that the tests expecting EndDate in
    // column 8 rely on.
    EXPECT_TRUE(m_dialog.includeEndDate());

    // A second dialog on the same state shows that title and headings follow the data type: column
    // 4 is headed Rows for ASCII.
    AddIssuesFileController other(m_application, m_settings, m_import, m_user);
    m_application.startImport(DataType::Ascii);
    m_import.currentDirectory = path("ascii");
    other.open();
    EXPECT_EQ(other.title(), "Add Issues - ASCII Type");
    EXPECT_EQ(other.issueList().columnHeading(4), "Rows");
    EXPECT_EQ(other.issueCount(), 2);
}

TEST_F(AddIssuesFileControllerTest, FailedOrEmptyListingsSaySo) {
    struct Case {
        int dataType;
        const char *directory;
        const char *status;
        int beeps;
    };
    // A directory without a MASTER and one that does not exist give the same message; an ASCII
    // directory that exists but holds no files gives its own.
    const Case cases[] = {
        {4, "ascii", "Cannot find the 'master' file. Change to the correct directory.", 1},
        {6, "empty", "Empty directory.  Change to another directory.", 1},
        {4, "never-made", "Cannot find the 'master' file. Change to the correct directory.", 1},
    };
    for (const Case &c : cases) {
        // All cases share one user object, so the count has to start again for each.
        m_user.beeps = 0;
        AddIssuesFileController fresh(m_application, m_settings, m_import, m_user);
        m_application.startImport(static_cast<DataType>(c.dataType));
        m_import.currentDirectory = path(c.directory);
        fresh.open();
        EXPECT_EQ(fresh.status(), c.status) << c.directory;
        EXPECT_EQ(fresh.issueCount(), 0) << c.directory;
        EXPECT_EQ(m_user.beeps, c.beeps) << c.directory;
    }
}

TEST_F(AddIssuesFileControllerTest, AddAllWritesOneIssueRowEachAndCloses) {
    openOn(DataType::MetaStock, "ms");
    m_dialog.addAll(&m_worksheet, &m_selection);

    const std::string ms = path("ms");
    // The text cells keep their padding: a name is filled to 15 characters, so ALPHA CORP carries
    // five blanks.
    EXPECT_EQ(row(1), (Texts{"MetaStock", ms + "/F1", "28", "7", "Daily", "SYM1         ",
                             "ALPHA CORP     "}));
    EXPECT_EQ(row(3)[1], ms + "/F3");
    EXPECT_EQ(row(3)[4], "Weekly");
    // Only the end date is included by default; its column follows the issue columns.
    EXPECT_EQ(m_worksheet.columnHeading(8), "EndDate");
    // Row 2 is checked as well as the heading, so the date must reach the later rows too.
    EXPECT_EQ(m_worksheet.cellText(2, 8), "1241231");
    EXPECT_EQ(m_worksheet.lastUsedColumn(), 8);
    EXPECT_TRUE(m_dialog.isClosed());
    EXPECT_EQ(m_selection.range(), (CellRange{1, 1, 1, Sheet::MaxColumns}));
}

TEST_F(AddIssuesFileControllerTest, NewRowsGoBelowTheLastOrIntoAnEmptyLastRow) {
    struct Case {
        const char *name;
        int lastRowWithType; // rows 1..n hold an issue
        bool emptyLastRow;   // one more row whose column 1 is empty
        int firstNewRow;
    };
    const Case cases[] = {
        {"empty worksheet", 0, false, 1},
        {"two issues", 2, false, 3},
        {"last row without a type is reused", 2, true, 3},
    };
    for (const Case &c : cases) {
        Sheet sheet;
        for (int r = 1; r <= c.lastRowWithType; ++r)
            sheet.setCellText(r, 1, "ASCII");
        // This cell makes the row the last one used, but its empty column 1 marks it as free. The
        // add takes the row over, and column 4 changes from the old text to 7.
        if (c.emptyLastRow)
            sheet.setCellText(c.lastRowWithType + 1, 4, "left over");
        AddIssuesFileController fresh(m_application, m_settings, m_import, m_user);
        m_application.startImport(DataType::MetaStock);
        m_import.currentDirectory = path("ms");
        fresh.open();
        fresh.selectIssue(2);
        // The selection may be null; the row is still written.
        fresh.addSelectedIssueOnly(&sheet, nullptr);
        EXPECT_EQ(sheet.cellText(c.firstNewRow, 7), "BETA INC       ") << c.name;
        EXPECT_EQ(sheet.cellText(c.firstNewRow, 4), "7") << c.name;
        // The row below must stay empty, which shows that only the selected issue was added.
        EXPECT_EQ(sheet.cellText(c.firstNewRow + 1, 1), "") << c.name;
    }
}

TEST_F(AddIssuesFileControllerTest, DateColumnsAreMadeOnceAndFoundAgain) {
    openOn(DataType::Ascii, "ascii");
    m_dialog.toggleIncludeStartDate();
    EXPECT_TRUE(m_dialog.includeStartDate());
    m_dialog.selectIssue(2); // PRICES.TXT, after OTHER.TXT
    m_dialog.addSelectedIssueOnly(&m_worksheet, &m_selection);
    EXPECT_EQ(m_worksheet.columnHeading(8), "StartDate");
    EXPECT_EQ(m_worksheet.columnHeading(9), "EndDate");
    // An ASCII row leaves columns 3 to 6 empty, and its dates come from the first and last records
    // of the file.
    EXPECT_EQ(row(1, 9), (Texts{"ASCII", path("ascii") + "/PRICES.TXT", "", "", "", "",
                                "PRICES.TXT", "1240102", "1240103"}));

    // Filling column 10 makes 11 the next free column. The second add must find its date columns
    // by their headings, or it would make new ones there.
    m_worksheet.setCellText(1, 10, "Alpha value");
    m_dialog.selectIssue(1);
    m_dialog.addSelectedIssueOnly(&m_worksheet, &m_selection);
    // OTHER.TXT holds a single day, so its start and end dates are equal.
    EXPECT_EQ(row(2, 10)[7], "1240105");
    EXPECT_EQ(row(2, 10)[8], "1240105");
    EXPECT_EQ(m_worksheet.columnHeading(11), "");
    EXPECT_EQ(m_dialog.status(), "Selected issue added.");
    // Unlike adding all, adding one issue leaves the dialog open for the next.
    EXPECT_FALSE(m_dialog.isClosed());
}

// Only columns 1 to 3 are in use here, so the next free column would be 4. The dates still go to
// column 8 because the seven issue columns are reserved.
TEST_F(AddIssuesFileControllerTest, FirstDateColumnIsNeverBeforeColumnEight) {
    Sheet narrow;
    narrow.setCellText(1, 1, "ASCII");
    narrow.setCellText(1, 3, "x");
    openOn(DataType::Ascii, "ascii");
    m_dialog.addAll(&narrow, nullptr);
    EXPECT_EQ(narrow.columnHeading(8), "EndDate");
    EXPECT_EQ(narrow.cellText(2, 8), "1240105");
}

TEST_F(AddIssuesFileControllerTest, AsIndexLabelsTheNewRowAndHoldsForOneCommand) {
    m_worksheet.setCellText(1, 1, "MetaStock");
    // An index row that is already there, labelled with a capital letter, which the new index must
    // later replace.
    m_worksheet.setRowHeading(1, "Index");
    openOn(DataType::MetaStock, "ms");

    m_dialog.selectIssue(9); // an empty list row: only a beep
    m_user.beeps = 0;
    m_dialog.addSelectedIssueAsIndex(&m_worksheet, &m_selection);
    EXPECT_EQ(m_user.beeps, 1);
    // The failed command must leave the worksheet at its one row.
    EXPECT_EQ(m_worksheet.lastUsedRow(), 1);

    m_dialog.selectIssue(1);
    // Follows the failed index command on purpose: if the request for an index were still pending,
    // row 2 would get the label.
    m_dialog.addSelectedIssueOnly(&m_worksheet,
                                  &m_selection); // the request did not outlive its command
    EXPECT_EQ(m_worksheet.rowHeading(2), "");
    EXPECT_EQ(m_dialog.status(), "Selected issue added.");

    m_dialog.selectIssue(3);
    m_dialog.addSelectedIssueAsIndex(&m_worksheet, &m_selection);
    EXPECT_EQ(m_worksheet.rowHeading(3), "index");
    EXPECT_EQ(findIndexRow(m_worksheet), 3); // the earlier label gave way
    // The row that lost the label is headed with its own number, whereas row 2, which never had a
    // label, still has an empty heading.
    EXPECT_EQ(m_worksheet.rowHeading(1), "1");
    EXPECT_EQ(m_dialog.status(), "Selected issue added as index file.");
    // This is the selection in the dialog's list, not in the worksheet; both happen to be at row
    // 3.
    EXPECT_EQ(m_dialog.listSelection().range(), (CellRange{3, 1, 3, Sheet::MaxColumns}));
}

TEST_F(AddIssuesFileControllerTest, AddAllAfterAnIndexSkipsTheIssuesAlreadyThere) {
    openOn(DataType::MetaStock, "ms");
    // Taken before any add, as the number of rows the worksheet should end with.
    const int listed = m_dialog.issueList().lastUsedRow();
    m_dialog.selectIssue(2);
    m_dialog.addSelectedIssueAsIndex(&m_worksheet, &m_selection);
    ASSERT_EQ(m_worksheet.lastUsedRow(), 1);
    // Any message from the first add is dropped, so the single one checked below belongs to the
    // second command.
    m_user.messages.clear();
    m_dialog.addAll(&m_worksheet, &m_selection);
    // Every listed issue once: the index stays the only row of its file.
    EXPECT_EQ(m_worksheet.lastUsedRow(), listed);
    int rowsOfF2 = 0;
    for (int r = 1; r <= m_worksheet.lastUsedRow(); ++r)
        rowsOfF2 += m_worksheet.cellText(r, 2) == path("ms") + "/F2" ? 1 : 0;
    // F2 was added as the index in row 1, and adding all puts only F1 and F3 below it: 1 + 2 rows
    // for three listed issues.
    EXPECT_EQ(rowsOfF2, 1);
    EXPECT_EQ(m_worksheet.rowHeading(1), "index");
    ASSERT_EQ(m_user.messages.size(), 1u);
    EXPECT_EQ(m_user.messages.front(),
              "1 issue was already in the worksheet and was not added again.");
}

// Issues that find no row left in the worksheet are counted, not written; a full worksheet's
// index row keeps its label when another issue is to become the index.
TEST_F(AddIssuesFileControllerTest, IssuesWithoutARowLeftAreCounted) {
    m_worksheet.setRowHeading(1, "index");
    // Leaves exactly one free row. Of the three listed issues F1 gets it, and F2 and F3 are the
    // two counted.
    for (int row = 1; row <= Sheet::MaxRows - 1; ++row)
        m_worksheet.setCellText(row, 1, "ASCII");
    openOn(DataType::MetaStock, "ms");
    m_dialog.addAll(&m_worksheet, &m_selection);
    EXPECT_EQ(m_dialog.issuesWithoutRoom(), 2);
    EXPECT_EQ(m_worksheet.cellText(Sheet::MaxRows, 2), path("ms") + "/F1");

    struct Case {
        const char *name;
        void (AddIssuesFileController::*add)(Sheet *, SheetSelection *);
    };
    // Both ways of adding one issue must fail alike on a full worksheet: one issue counted, one
    // beep and no message of success.
    const Case cases[] = {
        {"selected issue", &AddIssuesFileController::addSelectedIssueOnly},
        {"selected issue as the index", &AddIssuesFileController::addSelectedIssueAsIndex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog.selectIssue(2);
        m_user.beeps = 0;
        (m_dialog.*c.add)(&m_worksheet, &m_selection);
        // The count belongs to the last command alone: it is 1 here, not added to the 2 from
        // before.
        EXPECT_EQ(m_dialog.issuesWithoutRoom(), 1);
        EXPECT_EQ(m_user.beeps, 1);
        // The label may move only once a row is found; moving it first would leave the worksheet
        // without an index.
        EXPECT_EQ(m_worksheet.rowHeading(1), "index");
        EXPECT_NE(m_dialog.status(), "Selected issue added.");
        EXPECT_NE(m_dialog.status(), "Selected issue added as index file.");
    }

    // With room again, nothing is counted.
    m_worksheet.clearRange(Sheet::MaxRows, -1, Sheet::MaxRows, -1);
    m_dialog.selectIssue(2);
    m_dialog.addSelectedIssueOnly(&m_worksheet, &m_selection);
    // A command that succeeds sets the count back to zero.
    EXPECT_EQ(m_dialog.issuesWithoutRoom(), 0);
    EXPECT_EQ(m_worksheet.cellText(Sheet::MaxRows, 2), path("ms") + "/F2");
}

TEST_F(AddIssuesFileControllerTest, WithoutAWorksheetNothingIsWritten) {
    openOn(DataType::MetaStock, "ms");
    m_user.beeps = 0;
    // Adding all normally closes the dialog, but without a worksheet it must stay open. Each of
    // the two commands gives one message and one beep.
    m_dialog.addAll(nullptr, nullptr);
    m_dialog.addSelectedIssueOnly(nullptr, nullptr);
    EXPECT_EQ(m_user.messages,
              (Texts{"Error - no active document.", "Error - no active document."}));
    EXPECT_EQ(m_user.beeps, 2);
    EXPECT_FALSE(m_dialog.isClosed());
}

TEST_F(AddIssuesFileControllerTest, AddAllOfAnEmptyListAddsNothingButTheHeadings) {
    openOn(DataType::Ascii, "empty");
    // The date heading is made before any issue is written, so it appears even though no row
    // follows.
    m_dialog.addAll(&m_worksheet, &m_selection);
    EXPECT_EQ(m_worksheet.lastUsedRow(), 0);
    EXPECT_EQ(m_worksheet.columnHeading(8), "EndDate");
    EXPECT_TRUE(m_dialog.isClosed());
}

TEST_F(AddIssuesFileControllerTest, ChangeDirectoryListsAndRemembersTheChoice) {
    openOn(DataType::Ascii, "empty");
    // The chooser is a separate object that starts from the dialog's directory and data type.
    // Moving about in it changes nothing in the dialog until it is handed to
    // finishChangeDirectory.
    DirectorySelectionController chooser = m_dialog.beginChangeDirectory();
    EXPECT_EQ(chooser.typeLabel(), "(ASCII)");
    EXPECT_EQ(chooser.pathText(), path("empty"));
    // The directory list shows the data directory's own subfolders: up, then across.
    chooser.selectDirectory("..");
    chooser.selectDirectory("ascii");
    chooser.change();
    // An accepted choice is listed at once and stored twice: in the import state for this import
    // and in the settings for the data type.
    m_dialog.finishChangeDirectory(chooser);

    EXPECT_EQ(m_dialog.issueCount(), 2);
    EXPECT_EQ(m_dialog.status(), ReadyText);
    EXPECT_EQ(m_dialog.directoryText(), path("ascii"));
    EXPECT_EQ(m_import.currentDirectory, path("ascii"));
    EXPECT_EQ(m_settings.directories[Settings::Ascii], path("ascii"));
    EXPECT_EQ(m_dialog.title(), "Add Issues - ASCII Type");
}

TEST_F(AddIssuesFileControllerTest, AListingReachesTheListsViewsAsOneChange) {
    // A view redraws and fits its columns at each change it is told of; a listing told cell
    // by cell made a directory of thousands of issues take minutes.
    struct CountingObserver : SheetObserver {
        int changes = 0;
        // Counts notifications whatever they contain, so one for each cell or row of the listing
        // would raise the number.
        void sheetChanged(const SheetChange &) override { ++changes; }
    } observer;
    openOn(DataType::MetaStock, "ms");
    // Added after the first listing, so only the second one is counted.
    m_dialog.issueList().addObserver(&observer);
    DirectorySelectionController chooser = m_dialog.beginChangeDirectory();
    // Accepting without moving lists the same directory again, which gives a full listing to
    // count.
    chooser.change();
    m_dialog.finishChangeDirectory(chooser);
    // The observer is a local variable while the list belongs to the fixture, so it has to be
    // removed before it goes out of scope.
    m_dialog.issueList().removeObserver(&observer);
    EXPECT_EQ(m_dialog.issueCount(), 3);
    EXPECT_EQ(observer.changes, 1);
}

TEST_F(AddIssuesFileControllerTest, CancelledChangeLeavesEverything) {
    openOn(DataType::MetaStock, "ms");
    // Saved beforehand because the default directory depends on the settings; only its staying the
    // same matters.
    const std::string remembered = m_settings.directories[Settings::MetaStock];
    DirectorySelectionController chooser = m_dialog.beginChangeDirectory();
    chooser.selectDirectory("..");
    // The chooser is moved to another directory before the cancel, so a dialog that took its path
    // anyway would lose the three issues.
    chooser.selectDirectory("empty");
    chooser.cancel();
    m_dialog.finishChangeDirectory(chooser);
    EXPECT_EQ(m_dialog.issueCount(), 3);
    EXPECT_EQ(m_dialog.issueList().cellText(1, 1), "F1");
    EXPECT_EQ(m_import.currentDirectory, path("ms"));
    EXPECT_EQ(m_settings.directories[Settings::MetaStock], remembered);
}

TEST_F(AddIssuesFileControllerTest, OnlyFourDataTypesRememberTheirDirectory) {
    struct Case {
        int dataType;
        Settings::Directory slot;
        bool remembered;
    };
    // For CSI and FutureSource the chosen directory is used for the import but not kept in the
    // settings.
    const Case cases[] = {
        {4, Settings::MetaStock, true}, {5, Settings::Computrac, true},
        {6, Settings::Ascii, true},     {10, Settings::Excel, true},
        {3, Settings::Csi, false},      {9, Settings::FutureSource, false},
    };
    for (const Case &c : cases) {
        // New settings for each case, so that a directory stored by one type cannot pass for
        // another's.
        Settings fresh = Settings::defaults("/program");
        AddIssuesFileController other(m_application, fresh, m_import, m_user);
        m_application.startImport(static_cast<DataType>(c.dataType));
        // All types start from the same directory, whatever a listing finds there; only the choice
        // that follows is checked.
        m_import.currentDirectory = path("ms");
        other.open();
        DirectorySelectionController chooser = other.beginChangeDirectory();
        chooser.selectDirectory("..");
        chooser.selectDirectory("empty");
        chooser.change();
        other.finishChangeDirectory(chooser);
        // Compares two truth values: the slot must hold the new directory exactly when the type is
        // one that remembers.
        EXPECT_EQ(fresh.directories[c.slot] == path("empty"), c.remembered) << c.dataType;
        EXPECT_EQ(m_import.currentDirectory, path("empty")) << c.dataType;
    }
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// Adds nothing to the fixture; it only gives these tests a name of their own over the same
// directories and helpers.
class AddCsvIssuesTest : public AddIssuesFileControllerTest {};

TEST_F(AddCsvIssuesTest, AddsCsvFilesOfATreeWithTheirSymbolsAndDates) {
    std::filesystem::create_directories(m_directory / "csv/daily/1");
    testing::TemporaryDirectory::writeFile(m_directory / "csv" / "MSFT.csv",
                                           "Date,Close\n2024-01-02,1\n2024-01-03,2\n");
    // The later date stands first in the file, so the start date must be the earliest one and not
    // the first one read. The W has to appear as Weekly.
    testing::TemporaryDirectory::writeFile(m_directory / "csv/daily/1/aapl.us.txt",
                                           "<TICKER>,<PER>,<DATE>,<CLOSE>\n"
                                           "AAPL.US,W,20240110,1\nAAPL.US,W,20240103,2\n");
    AddIssuesFileController &controller = openOn(DataType::Csv, "csv");
    EXPECT_TRUE(controller.offersCsvOptions());
    EXPECT_EQ(controller.title(), "Add Issues - CSV Type");
    // Without subfolders only MSFT.csv at the top is found; the other file lies two levels down.
    EXPECT_EQ(controller.issueCount(), 1);
    EXPECT_FALSE(controller.includeSubfolders());

    // The toggle lists again by itself, so the count changes without another open.
    controller.toggleIncludeSubfolders();
    EXPECT_TRUE(m_import.includeSubfolders);
    EXPECT_EQ(controller.issueCount(), 2);
    EXPECT_EQ(controller.status(), ReadyText);
    // The command flips the option, so it is called only when the option is off.
    if (!controller.includeStartDate())
        controller.toggleIncludeStartDate();
    controller.addAll(&m_worksheet, &m_selection);
    // The file from the subfolder comes first. Its symbol is taken from the ticker column, while
    // MSFT.csv has no such column and uses its file name.
    EXPECT_EQ(row(1, 9), (Texts{"CSV", path("csv") + "/daily/1/aapl.us.txt", "", "", "Weekly",
                                "AAPL.US", "aapl.us.txt", "1240103", "1240110"}));
    EXPECT_EQ(row(2, 9), (Texts{"CSV", path("csv") + "/MSFT.csv", "", "", "Daily", "MSFT",
                                "MSFT.csv", "1240102", "1240103"}));

    // The adjusted close is a setting of the program.
    EXPECT_FALSE(controller.useAdjustedClose());
    controller.toggleUseAdjustedClose();
    // Kept in the settings, unlike the subfolder option, which is kept in the import state.
    EXPECT_TRUE(m_settings.useAdjustedClose);
}

// The list shows the columns of each data type, and an add copies the listed texts: a CSI
// row takes the list's columns 2 to 6 in the list's order and no dates; a file the listing
// cannot use takes its reason as its start date.
TEST_F(AddCsvIssuesTest, RowsTakeWhatTheListShows) {
    std::filesystem::create_directories(m_directory / "csi");
    testing::TemporaryDirectory::writeFile(m_directory / "csi" / "QMASTER",
                                           demodata::encodeQMasterFile({{"CORN", 'D', "C2"}}));
    std::filesystem::create_directories(m_directory / "csv");
    // Listed before MSFT.csv, so the order of the list ignores upper and lower case.
    testing::TemporaryDirectory::writeFile(m_directory / "csv" / "broken.csv", "not prices\n");
    testing::TemporaryDirectory::writeFile(m_directory / "csv" / "MSFT.csv",
                                           "Date,Close\n2024-01-02,1\n2024-01-03,2\n");
    // The name is filled with blanks to 19 characters, and both the list and the worksheet keep
    // them.
    const std::string corn = "CORN" + std::string(15, ' ');
    // Each case gives the first six cells of a list row and the nine worksheet cells an add makes
    // of them. The CSI cells move one column to the right, from 2 to 6 into 3 to 7, while the CSV
    // and ASCII cells are rearranged: their dates go from columns 2 and 3 to 8 and 9.
    const struct {
        DataType dataType;
        const char *directory;
        int listRow;
        Texts listed;
        Texts added;
    } cases[] = {
        {DataType::Csi,
         "csi",
         1,
         {"F001.dta", "Daily", "C2   ", "start", "end", corn},
         {"CSI", path("csi") + "/F001.dta", "Daily", "C2   ", "start", "end", corn, "", ""}},
        {DataType::Csv,
         "csv",
         1,
         {"broken.csv", CsvNoHeaderText, "", "", "", ""},
         {"CSV", path("csv") + "/broken.csv", "", "", "", "", "broken.csv", CsvNoHeaderText, ""}},
        {DataType::Csv,
         "csv",
         2,
         {"MSFT.csv", "1240102", "1240103", "2", "MSFT", "Daily"},
         {"CSV", path("csv") + "/MSFT.csv", "", "", "Daily", "MSFT", "MSFT.csv", "1240102",
          "1240103"}},
        {DataType::Ascii,
         "ascii",
         2,
         {"PRICES.TXT", "1240102", "1240103", "1", "", ""},
         {"ASCII", path("ascii") + "/PRICES.TXT", "", "", "", "", "PRICES.TXT", "1240102",
          "1240103"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.directory + std::string(" row ") + std::to_string(c.listRow));
        // A new worksheet for each case puts the added row in row 1.
        Sheet worksheet;
        putStandardHeadings(worksheet);
        AddIssuesFileController &controller = openOn(c.dataType, c.directory);
        Texts listed;
        for (int column = 1; column <= static_cast<int>(c.listed.size()); ++column)
            listed.push_back(controller.issueList().cellText(c.listRow, column));
        EXPECT_EQ(listed, c.listed);
        // The dialog is the same one for all cases, so an unconditional toggle could turn off what
        // an earlier case turned on.
        if (!controller.includeStartDate())
            controller.toggleIncludeStartDate();
        controller.selectIssue(c.listRow);
        controller.addSelectedIssueOnly(&worksheet, nullptr);
        Texts added;
        for (int column = 1; column <= 9; ++column)
            added.push_back(worksheet.cellText(1, column));
        EXPECT_EQ(added, c.added);
        // The heading is made for CSI as well, although its date cells stay empty.
        EXPECT_EQ(worksheet.columnHeading(8), "StartDate");
    }
}

TEST_F(AddCsvIssuesTest, WhatTheListerSkippedStaysInTheStatusLine) {
    std::filesystem::create_directories(m_directory / "xm");
    testing::TemporaryDirectory::writeFile(
        m_directory / "xm" / "MASTER",
        demodata::encodeMasterFile(std::vector<demodata::MasterEntry>(1)));
    // Only the XMASTER is unreadable; the one issue in the MASTER beside it must still be listed.
    testing::TemporaryDirectory::writeFile(m_directory / "xm" / "XMASTER", "broken file\n");
    AddIssuesFileController &controller = openOn(DataType::MetaStock, "xm");
    EXPECT_EQ(controller.issueCount(), 1);
    // The warning comes first and the usual text follows it, so the ready text does not replace
    // it.
    EXPECT_EQ(controller.status(), std::string(ListingStatus::XMasterCorrupted) + " " + ReadyText);
}

} // namespace
} // namespace winnow
