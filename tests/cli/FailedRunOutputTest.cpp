// SPDX-License-Identifier: GPL-3.0-or-later
// A command that fails (exit status 1) leaves its output as it was: OUT keeps its bytes and
// standard output stays empty, unless the command's help names the part it writes then.

#include "PipelineFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Runs the command line tool on inputs that make its commands exit with status 1, and checks that
// nothing but the message comes out. SetUp fills the scratch directory with an empty folder and
// with spoiled worksheets, two of them cut from the text of the full one. A single table of cases
// then drives one loop, which refills OUT, runs the command, and compares the status, the message,
// OUT and standard output. The cases share the SetUp files but not OUT, so their order does not
// matter.
class FailedRunOutputTest : public testing::PipelineFixture {
protected:
    void SetUp() override {
        // Has to come first: all.wnw is read on the next line, and gone.wnw and wide.wnw are built
        // from its text.
        addAllIssues();
        const std::string all = TemporaryDirectory::readFile(m_scratch / "all.wnw");
        // Stays empty, so it serves both as a MetaStock directory without MASTER and as a text
        // directory without files.
        std::filesystem::create_directory(m_scratch / "nothing");
        // Row 2's data file is gone, so an index there is refused after it was labelled.
        std::string gone = all;
        const std::string second = metaStockDirectory() + "/F2\t";
        // The tab at the end of the searched text keeps "/F2" from matching a longer name such as
        // "/F20". If the path were not found, find would give npos and replace would throw, so the
        // setup cannot go on with an unspoiled worksheet.
        gone.replace(gone.find(second), second.size(), metaStockDirectory() + "/GONE\t");
        TemporaryDirectory::writeFile(m_scratch / "gone.wnw", gone);
        // The demo issues under more column headings than a sheet has.
        std::string wide = all;
        std::string headings;
        // A sheet keeps 256 columns (HostileInputTest sees 44 of 300 left out), so 260 headings
        // are too many even without those already there.
        for (int column = 1; column <= 260; ++column)
            headings += "C" + std::to_string(column) + "\t";
        // The first line break ends the heading line, so the headings grow while the issue rows
        // below keep their cells.
        wide.insert(wide.find("\r\n"), "\t" + headings);
        TemporaryDirectory::writeFile(m_scratch / "wide.wnw", wide);
        // A heading line and no rows, for the rank case that has nothing to rank.
        TemporaryDirectory::writeFile(m_scratch / "empty.wnw", "LABEL\t\r\n");
    }
};

TEST_F(FailedRunOutputTest, AFailedCommandWritesNothing) {
    struct Case {
        const char *name;
        std::vector<std::string> arguments; // OUT is "out.wnw", or "-" for standard output
        const char *message;                // in standard error
    };
    const std::string ms = metaStockDirectory();
    // Status 1 alone would also accept a failure for some other reason, so each case carries the
    // message that shows it failed where it was meant to.
    const Case cases[] = {
        {"add: no MASTER",
         {"add", "--type", "metastock", "nothing", "-o", "out.wnw"},
         "Cannot find the 'master' file."},
        {"add: no MASTER, to standard output",
         {"add", "--type", "metastock", "nothing", "-o", "-"},
         "Cannot find the 'master' file."},
        {"add: empty text directory",
         {"add", "--type", "ascii", "nothing", "--to", "all.wnw", "-o", "out.wnw"},
         "Empty directory."},
        {"add: list row past the end",
         {"add", "--type", "metastock", ms, "--issue", "99", "-o", "out.wnw"},
         "list row 99 holds no issue"},
        {"add: every issue there already",
         {"add", "--type", "metastock", ms, "--to", "all.wnw", "-o", "out.wnw"},
         "49 issues were already in the worksheet"},
        {"add: to a worksheet wider than a sheet",
         {"add", "--type", "ascii", asciiDirectory(), "--to", "wide.wnw", "-o", "out.wnw"},
         "columns after the last were left out"},
        {"signals: no index row",
         {"signals", "all.wnw", "--signal", "Alpha", "-o", "out.wnw"},
         "Alpha and Beta requie a valid index file."},
        {"signals: index refused",
         {"signals", "gone.wnw", "--index-row", "2", "--signal", "Alpha", "-o", "out.wnw"},
         "Error - Empty Index file or no more issue for processing."},
        {"signals: index refused, to standard output",
         {"signals", "gone.wnw", "--index-row", "2", "--signal", "Beta", "-o", "-"},
         "Error - Empty Index file or no more issue for processing."},
        {"signals: index row outside",
         {"signals", "all.wnw", "--index-row", "60", "--signal", "Alpha", "-o", "out.wnw"},
         "Index row 60 is outside the worksheet"},
        {"signals: wider than a sheet",
         {"signals", "wide.wnw", "--signal", "ClosePrice", "-o", "out.wnw"},
         "columns after the last were left out"},
        {"rank: top 0",
         {"rank", "all.wnw", "--column", "8", "--top", "0", "-o", "out.wnw"},
         "Error - Re-enter a larger number or use other options."},
        {"rank: top 0, to standard output",
         {"rank", "all.wnw", "--column", "8", "--top", "0"},
         "Error - Re-enter a larger number or use other options."},
        {"rank: no rows", {"rank", "empty.wnw", "--column", "1", "-o", "out.wnw"}, "no rows"},
        {"rank: wider than a sheet",
         {"rank", "wide.wnw", "--column", "8", "-o", "out.wnw"},
         "columns after the last were left out"},
        {"filter: nobody passes",
         {"filter", "all.wnw", "--less", "-1", "--column", "8", "-o", "out.wnw"},
         "None of the remaining stocks can meet the highlighted conditions/parameters."},
        {"filter: nobody passes, to standard output",
         {"filter", "all.wnw", "--less", "-1", "--column", "8", "--csv"},
         "None of the remaining stocks can meet the highlighted conditions/parameters."},
        {"filter: wider than a sheet",
         {"filter", "wide.wnw", "--greater", "0", "--column", "8", "-o", "out.wnw"},
         "columns after the last were left out"},
        {"op: wider than a sheet",
         {"op", "wide.wnw", "--op", "ClosePrice", "-o", "out.wnw"},
         "columns after the last were left out"},
        {"graph: wider than a sheet",
         {"graph", "wide.wnw", "--type", "price-volume", "-o", "out.wnw"},
         "columns after the last were left out"},
        {"graph: no index row",
         {"graph", "all.wnw", "--type", "scatter", "-o", "out.wnw"},
         "This command requires an index row."},
    };
    // Unlike a worksheet, this text does not begin with LABEL, so a rewritten OUT cannot pass for
    // it.
    const std::string kept = "kept\r\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written again before each run: a case that spoils OUT then fails alone and does not drag
        // the later ones with it.
        TemporaryDirectory::writeFile(m_scratch / "out.wnw", kept);
        const testing::CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        const std::string after = TemporaryDirectory::readFile(m_scratch / "out.wnw");
        // A plain truth check with the first 60 bytes keeps the report short; EXPECT_EQ would
        // print the whole worksheet.
        EXPECT_TRUE(after == kept) << "OUT became: " << after.substr(0, 60);
        // For the cases that write to standard output this is the check that counts; for the
        // others it shows that nothing strays there.
        EXPECT_TRUE(run.out.empty()) << "standard output: " << run.out.substr(0, 60);
    }
}

} // namespace
} // namespace winnow
