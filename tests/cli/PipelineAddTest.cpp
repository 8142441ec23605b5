// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "demodata/VendorFileWriter.h"
#include "worksheet/IssueRows.h"

namespace winnow {
namespace {

// Checks the add command from source directory to written worksheet, including later runs that
// extend the file or compute signals from it. The tests run the program through cli(), read the
// result with load() and look at single cells: column 1 holds the type, 2 the path, 6 the symbol
// and 7 the name, with dates and then results from column 8 on. Runs within a test often work on
// the file left by the one before, so their order matters. Status 0 means done, 1 that issues
// could not be added, and 2 a usage or file error.
class PipelineAddTest : public testing::PipelineFixture {};

TEST_F(PipelineAddTest, AddsOneIssueAsTheIndexBelowTheRowsThere) {
    // Issue 2 goes in first, so that a row's position differs from its number in the directory and
    // the path checks below can tell the two apart.
    testing::CliRun first = cli({"add", "--type", "metastock", metaStockDirectory(), "--issue", "2",
                                 "--as-index", "-o", "s.wnw"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("Selected issue added as index file."), std::string::npos);

    // The same file is input and output here: the worksheet is read, extended and written back
    // under its own name.
    testing::CliRun second =
        cli({"add", "--type", "metastock", metaStockDirectory(), "--issue", "1", "--as-index",
             "--no-end-date", "--to", "s.wnw", "-o", "s.wnw"});
    ASSERT_EQ(second.status, 0) << second.err;
    Sheet sheet = load("s.wnw");
    EXPECT_EQ(sheet.lastUsedRow(), 2);
    EXPECT_EQ(sheet.cellText(1, 2), metaStockDirectory() + "/F2");
    EXPECT_EQ(sheet.cellText(2, 2), metaStockDirectory() + "/F1");
    EXPECT_EQ(sheet.rowHeading(2), "index"); // the new index takes the label
    // The former index row falls back to its row number as label, so the sheet keeps a single
    // index.
    EXPECT_EQ(sheet.rowHeading(1), "1");
    EXPECT_EQ(sheet.columnHeading(8), "EndDate");
    // No end date for the second addition; the worksheet file keeps an empty cell as "?".
    EXPECT_EQ(sheet.cellText(2, 8), "?");

    // Without --as-index the new row gets its number as label and the message does not mention the
    // index. Writing to t.wnw leaves s.wnw as the input alone.
    testing::CliRun third = cli({"add", "--type", "metastock", metaStockDirectory(), "--issue", "3",
                                 "--to", "s.wnw", "-o", "t.wnw"});
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_NE(third.err.find("Selected issue added."), std::string::npos);
    EXPECT_EQ(load("t.wnw").rowHeading(3), "3");
}

TEST_F(PipelineAddTest, AddsTextFilesWithTheirDates) {
    testing::CliRun run =
        cli({"add", "--type", "ascii", asciiDirectory(), "--start-date", "-o", "a.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    Sheet sheet = load("a.wnw");
    EXPECT_EQ(sheet.lastUsedRow(), DemoIssues);
    EXPECT_EQ(sheet.cellText(1, 1), "ASCII");
    // The name is taken from the sheet, so the test does not depend on which text file is listed
    // first.
    const std::string name = sheet.cellText(1, 7);
    EXPECT_EQ(sheet.cellText(1, 2), asciiDirectory() + "/" + name);
    EXPECT_EQ(sheet.cellText(1, 3), "?"); // empty, as the worksheet file writes it
    // With --start-date column 8 holds the first date, 2 January 2024, written as the year minus
    // 1900 and then month and day.
    EXPECT_EQ(sheet.cellText(1, 8), "1240102");
    EXPECT_TRUE(isNumber(sheet.cellText(1, 9)));

    // Text issues compute like the binary ones.
    testing::CliRun signals = cli({"signals", "a.wnw", "--signal", "ClosePrice", "-o", "a.wnw"});
    ASSERT_EQ(signals.status, 0) << signals.err;
    // The extra date column moves the first free column from 9 to 10, which is where the signal
    // lands.
    EXPECT_TRUE(isNumber(load("a.wnw").cellText(5, 10)));
}

// A real directory of 2,846 issues, 2,591 of them past its MASTER in .MWD files without layout
// files: every one is added and every one computes.
TEST_F(PipelineAddTest, AddsAndComputesEveryIssueOfALargeMetaStockDirectory) {
    const std::string directory = std::string(WINNOW_TEST_DATA_DIR) + "/metastock-real/equis_a";
    testing::CliRun run = cli({"add", "--type", "metastock", directory, "-o", "large.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    testing::CliRun signals =
        cli({"signals", "large.wnw", "--signal", "ClosePrice", "-o", "large.wnw"});
    ASSERT_EQ(signals.status, 0) << signals.err;
    Sheet sheet = load("large.wnw");
    // An ASSERT, since the checks below address rows up to this one.
    ASSERT_EQ(sheet.lastUsedRow(), 2846);
    // In this directory row 256 is also file F256, the first number in these tests with the .MWD
    // ending.
    EXPECT_EQ(sheet.cellText(256, 2), directory + "/F256.MWD");
    EXPECT_EQ(sheet.cellText(256, 8), "1090724");
    // F256's last record closes at 28.5818; the issues holding no record but the header get
    // the reader's error text, every other one its close.
    EXPECT_EQ(sheet.cellText(256, 9), "28.5818");
    // Issues without records hold an error text and are not counted. The bound below allows at
    // most 45 of them among the 2846 rows.
    int closes = 0;
    for (int row = 1; row <= 2846; ++row)
        closes += isNumber(sheet.cellText(row, 9)) ? 1 : 0;
    EXPECT_GT(closes, 2800);
}

TEST_F(PipelineAddTest, FailuresAndUsageErrors) {
    std::filesystem::create_directory(m_scratch / "nothing");
    testing::TemporaryDirectory::writeFile(m_scratch / "file.txt", "not a directory\n");
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        int status;
        const char *message; // in standard error
    };
    // Status 1 stands for directories that were read but gave no issue, status 2 for wrong usage
    // and files or directories that cannot be opened. The case with file.txt has two faults, a
    // file in place of a directory and a missing worksheet, and expects the directory to be the
    // one reported.
    const Case cases[] = {
        {"no MASTER",
         {"add", "--type", "metastock", "nothing", "-o", "x.wnw"},
         1,
         "Cannot find the 'master' file. Change to the correct directory."},
        {"empty text directory",
         {"add", "--type", "ascii", "nothing", "-o", "x.wnw"},
         1,
         "Empty directory.  Change to another directory."},
        {"list row past the end",
         {"add", "--type", "metastock", metaStockDirectory(), "--issue", "99", "-o", "x.wnw"},
         1,
         "list row 99 holds no issue"},
        {"missing worksheet to add to",
         {"add", "--type", "metastock", metaStockDirectory(), "--to", "gone.wnw", "-o", "x.wnw"},
         2,
         "Error - Cannot open the selected file."},
        // A directory that cannot be read is a file error, and no worksheet is written.
        {"missing directory",
         {"add", "--type", "metastock", "gone", "-o", "kept.wnw"},
         2,
         "winnow2-cli add: gone: No such file or directory\n"},
        {"missing CSV directory",
         {"add", "-q", "--type", "csv", "gone", "-r", "-o", "kept.wnw"},
         2,
         "winnow2-cli add: gone: No such file or directory\n"},
        {"file for a directory",
         {"add", "--type", "ascii", "file.txt", "--to", "gone.wnw", "-o", "kept.wnw"},
         2,
         "winnow2-cli add: file.txt: Not a directory\n"},
        {"unknown type", {"add", "--type", "lotus", "nothing", "-o", "x.wnw"}, 2, "usage:"},
        {"no output", {"add", "--type", "ascii", "nothing"}, 2, "usage:"},
        {"as index needs one issue",
         {"add", "--type", "ascii", "nothing", "--as-index", "-o", "x.wnw"},
         2,
         "usage:"},
        {"all and one issue",
         {"add", "--type", "ascii", "nothing", "--all", "--issue", "1", "-o", "x.wnw"},
         2,
         "usage:"},
        {"links followed in no walk",
         {"add", "--type", "csv", "nothing", "--follow-links", "-o", "x.wnw"},
         2,
         "usage:"},
    };
    for (const Case &c : cases) {
        testing::CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    // The three cases with an unreadable directory name this file as their output, so its absence
    // shows that they stopped before writing.
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "kept.wnw"));
}

// A CSI directory is listed from where the command line says, not from the CSI folder of the
// working directory, which the settings would name.
TEST_F(PipelineAddTest, AddsTheCsiIssuesOfTheDirectoryGiven) {
    // Makes a folder whose QMASTER holds one issue. The two folders differ in the issue name
    // alone, so the name in the sheet tells which one was read.
    const auto writeQMaster = [this](const std::string &folder, const char *name) {
        std::filesystem::create_directory(m_scratch / folder);
        demodata::QMasterEntry entry;
        entry.name = name;
        entry.code = "C2";
        testing::TemporaryDirectory::writeFile(m_scratch / folder / "QMASTER",
                                               demodata::encodeQMasterFile({entry}));
    };
    writeQMaster("CSI", "DEFAULT FOLDER");
    writeQMaster("futures", "CORN");
    const testing::CliRun run = cli({"add", "--type", "csi", "futures", "-o", "c.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Sheet sheet = load("c.wnw");
    EXPECT_EQ(countIssueRows(sheet), 1);
    EXPECT_EQ(sheet.cellText(1, 1), "CSI");
    // The folder was given as a relative path, but the sheet stores the full one, so the worksheet
    // does not depend on the working directory.
    EXPECT_EQ(sheet.cellText(1, 2), (m_scratch / "futures/F001.dta").string());
    // rfind with position 0 tests for a beginning. The name may be followed by padding, as in the
    // csi listings.
    EXPECT_EQ(sheet.cellText(1, 7).rfind("CORN", 0), 0u) << sheet.cellText(1, 7);
}

// Issues past the sheet's last row are counted: those that fit are written with exit status
// 1, and a single issue that does not fit leaves OUT as it was.
TEST_F(PipelineAddTest, AddsWhatFitsAFullWorksheetAndCountsTheRest) {
    // Writes a worksheet of the given number of rows as text, which is much quicker than adding
    // issues by the million. Row 1 is labelled index, and the others carry their row number.
    const auto writeRows = [this](const std::string &name, int rows) {
        std::string text = "LABEL\tType\t\r\nindex\tASCII\t\r\n";
        for (int row = 2; row <= rows; ++row)
            text += std::to_string(row) + "\tASCII\t\r\n";
        testing::TemporaryDirectory::writeFile(m_scratch / name, text);
    };
    // Leaves 16 rows free. The demo directory's issues F1 to F16 fill them, and the 33 reported as
    // left over make 49 in all.
    writeRows("nearly.wnw", Sheet::MaxRows - 16);
    writeRows("full.wnw", Sheet::MaxRows);
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        const char *message;
        bool written;
    };
    const Case cases[] = {
        {"every issue into the last rows",
         {"--all", "--to", "nearly.wnw"},
         "winnow2-cli add: 33 issues did not fit in the worksheet, which has room for 1048576 rows",
         true},
        {"one issue into a full worksheet",
         {"--issue", "3", "--to", "full.wnw"},
         "winnow2-cli add: 1 issue did not fit in the worksheet",
         false},
        {"the index into a full worksheet",
         {"--issue", "3", "--as-index", "--to", "full.wnw"},
         "winnow2-cli add: 1 issue did not fit in the worksheet",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that a run which must not write can be recognized by
        // this text still being there.
        testing::TemporaryDirectory::writeFile(m_scratch / "out.wnw", "kept\r\n");
        std::vector<std::string> arguments = {"add", "--type", "metastock", metaStockDirectory(),
                                              "-o",  "out.wnw"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const testing::CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A single issue that does not fit leaves nothing new to save, so the output file must be
        // unchanged. The partial addition goes on to the checks below.
        if (!c.written) {
            EXPECT_EQ(testing::TemporaryDirectory::readFile(m_scratch / "out.wnw"), "kept\r\n");
            continue;
        }
        const Sheet sheet = load("out.wnw");
        EXPECT_EQ(countIssueRows(sheet), Sheet::MaxRows);
        EXPECT_EQ(sheet.rowHeading(1), "index");
        // The last row that was there before, 1048560, is followed directly by the first new one,
        // 1048561, and F16 lands in the very last row.
        EXPECT_EQ(sheet.cellText(Sheet::MaxRows - 16, 1), "ASCII");
        EXPECT_EQ(sheet.cellText(Sheet::MaxRows - 15, 2), metaStockDirectory() + "/F1");
        EXPECT_EQ(sheet.cellText(Sheet::MaxRows, 2), metaStockDirectory() + "/F16");
    }

    // A worksheet as full as older builds' sheet was has room for more.
    writeRows("oldfull.wnw", 65536);
    const testing::CliRun run = cli({"add", "--type", "metastock", metaStockDirectory(), "-o",
                                     "out.wnw", "--issue", "3", "--to", "oldfull.wnw"});
    EXPECT_EQ(run.status, 0) << run.err;
    const Sheet sheet = load("out.wnw");
    // One row beyond 65536, so the count shows that the sheet goes past that size.
    EXPECT_EQ(countIssueRows(sheet), 65537);
    EXPECT_EQ(sheet.cellText(65537, 2), metaStockDirectory() + "/F3");
}

TEST_F(PipelineAddTest, AFailedWriteKeepsTheOldFile) {
    addAllIssues();
    // Taken before the failing run, to prove that the worksheet used as --to is not altered.
    const std::string before = testing::TemporaryDirectory::readFile(m_scratch / "all.wnw");
    // A link into a directory that does not exist cannot be written through.
    std::filesystem::create_symlink("missing/all.wnw", m_scratch / "out.wnw");
    testing::CliRun run =
        cli({"add", "--type", "ascii", asciiDirectory(), "--to", "all.wnw", "-o", "out.wnw"});
    // The link's target lies in a folder that was never made, so the write fails as a file error
    // with status 2.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("Error - Cannot open the selected file."), std::string::npos);
    EXPECT_EQ(testing::TemporaryDirectory::readFile(m_scratch / "all.wnw"), before);
    // The link itself must survive as well: it may not be replaced by a regular file of that name.
    EXPECT_TRUE(std::filesystem::is_symlink(m_scratch / "out.wnw"));
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// A tree of CSV files in both layouts: listed with --recursive, added, and computed on the
// close or, with --adjusted, on the adjusted close.
TEST_F(PipelineAddTest, ListsAddsAndComputesATreeOfCsvFiles) {
    std::filesystem::create_directories(m_scratch / "csv/daily/us/nasdaq stocks/1");
    std::string download = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    std::string bulk = "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\n";
    // Twenty days with closes 101 to 120 in both files and adjusted closes 51 to 70 in the first
    // one. The two price columns are 50 apart, so a result shows which was used.
    for (int day = 1; day <= 20; ++day) {
        const std::string date =
            "2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        const std::string close = std::to_string(100 + day);
        download += date + ",1,200,1," + close + "," + std::to_string(50 + day) + ",1000\n";
        // Each new day is inserted right below the heading, so this file runs from the newest date
        // to the oldest, while the other runs forwards. The results must be the same for both
        // orders. date.substr(8) is the day, which turns 2024-03-05 into 20240305.
        bulk.insert(bulk.find('\n') + 1,
                    "AAPL.US,D,202403" + date.substr(8) + ",000000,1,200,1," + close + ",1000,0\n");
    }
    testing::TemporaryDirectory::writeFile(m_scratch / "csv/SPY.csv", download);
    testing::TemporaryDirectory::writeFile(m_scratch / "csv/daily/us/nasdaq stocks/1/aapl.us.txt",
                                           bulk);

    testing::CliRun flat = cli({"list", "--type", "csv", "csv"});
    ASSERT_EQ(flat.status, 0) << flat.err;
    // Without --recursive just the file at the top of the folder is listed.
    EXPECT_EQ(flat.out, "SPY.csv\t1240301\t1240320\t20\tSPY\tDaily\n");
    testing::CliRun tree = cli({"list", "--type", "csv", "csv", "--recursive"});
    ASSERT_EQ(tree.status, 0) << tree.err;
    // The names are paths relative to the folder listed, and the symbol of the first file is the
    // ticker in its rows, not its file name.
    EXPECT_EQ(tree.out,
              "daily/us/nasdaq stocks/1/aapl.us.txt\t1240301\t1240320\t20\tAAPL.US\tDaily\n"
              "SPY.csv\t1240301\t1240320\t20\tSPY\tDaily\n");

    // Links to folders out of the tree add nothing, followed or not.
    std::filesystem::create_directory_symlink("/", m_scratch / "csv/daily/root");
    // The first round repeats -r in its long form, so it follows no links. The second turns
    // following on, and the link to / must still add nothing to the two rows.
    for (const char *follow : {"--recursive", "--follow-links"}) {
        testing::CliRun linked =
            cli({"add", "--type", "csv", "csv", "-r", follow, "-o", "linked.wnw"});
        ASSERT_EQ(linked.status, 0) << linked.err;
        EXPECT_EQ(load("linked.wnw").lastUsedRow(), 2) << follow;
    }

    testing::CliRun add = cli({"add", "--type", "csv", "csv", "-r", "-o", "c.wnw"});
    ASSERT_EQ(add.status, 0) << add.err;
    // The result goes to column 9, and the adjusted run below adds column 10 to the same file, so
    // the two can be compared row by row.
    testing::CliRun close =
        cli({"signals", "c.wnw", "--signal", "ClosePrice", "--periods-ago", "5", "-o", "c.wnw"});
    ASSERT_EQ(close.status, 0) << close.err;
    testing::CliRun adjusted =
        cli({"signals", "c.wnw", "--adjusted", "--signal", "ClosePrice", "-o", "c.wnw"});
    ASSERT_EQ(adjusted.status, 0) << adjusted.err;
    Sheet sheet = load("c.wnw");
    EXPECT_EQ(sheet.cellText(1, 1), "CSV");
    EXPECT_EQ(sheet.cellText(1, 6), "AAPL.US");
    EXPECT_EQ(sheet.cellText(2, 7), "SPY.csv");
    // Five periods before day 20 is day 15, whose close is 100 + 15 = 115. The last adjusted close
    // is 50 + 20 = 70, and the file without that column gives its plain close, 120.
    EXPECT_EQ(sheet.cellText(1, 9), "115.0000");
    EXPECT_EQ(sheet.cellText(2, 9), "115.0000");
    EXPECT_EQ(sheet.cellText(1, 10), "120.0000"); // no Adj Close column: the close
    EXPECT_EQ(sheet.cellText(2, 10), "70.0000");

    // A recursive listing is refused for the ascii type, with the status of a usage error.
    testing::CliRun wrong = cli({"list", "--type", "ascii", "csv", "--recursive"});
    EXPECT_EQ(wrong.status, 2);
}

} // namespace
} // namespace winnow
