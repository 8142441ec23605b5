// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRun.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using winnow::testing::runCliIn;
using winnow::testing::TemporaryDirectory;

// Checks the export command from worksheet text to finished file. Each test writes a small
// tab-separated sheet into its own temporary directory, runs the command there and compares the
// bytes written, the exit status and the messages. This sheet is shared by the tests that need
// formulas or just any valid input. The LABEL column holds row numbers and is not lettered, so
// Symbol is column A, and B1/C1 divides the first issue's Alpha by its Beta.
const std::string Sheet = "LABEL\tSymbol\tAlpha\tBeta\tRatio\t\r\n"
                          "1\tIBM\t0.5\t2\t=B1/C1\t\r\n"
                          "2\tT\t3\t4\t=B2/C2\t\r\n";

TEST(ExportCommandTest, WritesCsvWithTheFormulasComputed) {
    const TemporaryDirectory scratch;
    TemporaryDirectory::writeFile(scratch / "tech.wnw", Sheet);
    const auto run = runCliIn(scratch, {"export", "tech.wnw", "-o", "tech.csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The formulas arrive as values, 0.5 / 2 = 0.25 and 3 / 4 = 0.75. The LABEL column is left
    // out, and the tab that ends each worksheet line adds no empty field.
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "tech.csv"),
              "Symbol,Alpha,Beta,Ratio\r\nIBM,0.5,2,0.25\r\nT,3,4,0.75\r\n");

    // The name "out" has no extension to tell the format from, so --format supplies it; the result
    // must equal the file written by extension.
    const auto named = runCliIn(scratch, {"export", "tech.wnw", "--format", "csv", "-o", "out"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "out"),
              TemporaryDirectory::readFile(scratch / "tech.csv"));
}

TEST(ExportCommandTest, WritesIsoDatesIntoCsvOnlyWhenAsked) {
    const TemporaryDirectory scratch;
    // 1000101 counts its years from 1900: 100, then month 01 and day 01, which gives 2000-01-01.
    TemporaryDirectory::writeFile(scratch / "dates.wnw", "LABEL\tSymbol\tEndDate\t\r\n"
                                                         "1\tIBM\t1000101\t\r\n");
    const auto plain = runCliIn(scratch, {"export", "dates.wnw", "-o", "plain.csv", "-q"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "plain.csv"),
              "Symbol,EndDate\r\nIBM,1000101\r\n");
    const auto iso =
        runCliIn(scratch, {"export", "dates.wnw", "--iso-dates", "-o", "iso.csv", "-q"});
    EXPECT_EQ(iso.status, 0) << iso.err;
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "iso.csv"),
              "Symbol,EndDate\r\nIBM,2000-01-01\r\n");
}

TEST(ExportCommandTest, WritesAWorkbook) {
    const TemporaryDirectory scratch;
    TemporaryDirectory::writeFile(scratch / "tech.wnw", Sheet);
    const auto run = runCliIn(scratch, {"export", "tech.wnw", "-o", "tech.xlsx", "-q"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // An XLSX workbook is a zip archive.
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "tech.xlsx").substr(0, 2), "PK");
}

TEST(ExportCommandTest, AWorksheetWiderThanASheetIsExportedInPartWithStatusOne) {
    const TemporaryDirectory scratch;
    std::string headings = "LABEL";
    std::string cells = "1";
    // Makes 260 columns, four more than the 256 that are exported, each headed by its own number
    // so that the cut can be seen in the output.
    for (int column = 1; column <= 260; ++column) {
        headings += "\tC" + std::to_string(column);
        cells += "\t" + std::to_string(column);
    }
    TemporaryDirectory::writeFile(scratch / "wide.wnw", headings + "\n" + cells + "\n");
    const auto run = runCliIn(scratch, {"export", "wide.wnw", "-o", "wide.csv", "-q"});
    // Status 1 means the file was written but is incomplete. The warning must appear even with -q,
    // as data were left out.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("winnow2-cli export: wide.wnw: "), std::string::npos) << run.err;
    const std::string csv = TemporaryDirectory::readFile(scratch / "wide.csv");
    // C256 directly before the line's end shows that it is the last column kept.
    EXPECT_NE(csv.find(",C256\r\n"), std::string::npos);
    EXPECT_EQ(csv.find("C257"), std::string::npos);
}

TEST(ExportCommandTest, UsageErrorsAndFailures) {
    const TemporaryDirectory scratch;
    TemporaryDirectory::writeFile(scratch / "tech.wnw", Sheet);
    // In turn: no output file, no worksheet, an extension that names no known format, and an
    // unknown format given outright.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"export", "tech.wnw"},
          {"export", "-o", "out.csv"},
          {"export", "tech.wnw", "-o", "out.txt"},
          {"export", "tech.wnw", "--format", "ods", "-o", "out.ods"}}) {
        const auto run = runCliIn(scratch, arguments);
        EXPECT_EQ(run.status, 2) << arguments.back();
        EXPECT_NE(run.err.find("winnow2-cli export:"), std::string::npos) << run.err;
    }
    // Like every other command, a file that cannot be read or written exits with 2.
    const auto missing = runCliIn(scratch, {"export", "none.wnw", "-o", "out.csv"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("winnow2-cli export: none.wnw: "), std::string::npos) << missing.err;
    // The worksheet is valid here, so the failure comes from the missing directory, and the
    // message has to name the output path.
    const auto unwritable = runCliIn(scratch, {"export", "tech.wnw", "-o", "no/dir/out.csv"});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("no/dir/out.csv"), std::string::npos) << unwritable.err;
}

} // namespace
