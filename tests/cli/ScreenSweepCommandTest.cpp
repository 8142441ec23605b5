// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "screen/ScreenFile.h"
#include "worksheet/IssueRows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace winnow::testing {
namespace {

// Runs the command line's screen sweep over demo price data and checks the CSV tables, the
// workbook file and the printed summary it leaves. Each test first writes a screen file into the
// scratch directory, so the command runs after that file exists. The main test then repeats two of
// the sweep's dates through the single-date run command and requires the same symbols in the same
// order, which ties the two commands together. The other test feeds in bad arguments and dates
// without data, and checks the exit status, the message and that no output file appears.
class ScreenSweepCommandTest : public PipelineFixture {
protected:
    // The template with its directories pointing at the demo data.
    void writeDemoScreen() const {
        std::string text = ScreenFile::templateText();
        const std::string from = "directory = \"MS\"";
        const std::string to = "directory = \"" + metaStockDirectory() + "\"";
        // The search resumes behind the inserted text, so a replacement that itself contained the
        // searched words could not be matched again and loop forever.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        TemporaryDirectory::writeFile(m_scratch / "leaders.wscreen", text);
    }

    static std::vector<std::string> lines(const std::string &text) {
        std::vector<std::string> split;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);)
            split.push_back(line);
        return split;
    }
};

// The table, the picks and the summary; each date's picks are the rows `screen run --as-of`
// leaves that date, in order.
TEST_F(ScreenSweepCommandTest, SweepsAndWritesTheTablesAndTheSummary) {
    writeDemoScreen();
    const CliRun run = cli({"-q", "screen", "sweep", "leaders.wscreen", "--from", "2026-09-01",
                            "--to", "2026-10-30", "--every", "10", "--hold", "5", "-o", "sweep.csv",
                            "--passers", "picks.csv", "--xlsx", "sweep.xlsx"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> table =
        lines(TemporaryDirectory::readFile(m_scratch / "sweep.csv"));
    // One heading line plus the dates at positions 0, 10, 20, 30 and 40 of the 44 weekdays.
    ASSERT_EQ(table.size(), 1u + 5u); // 44 weekdays, every 10th
    EXPECT_EQ(table[0], "Date,Passed,MeanReturn,IndexReturn,Excess,HitRate");
    // Ten characters of date and the comma behind it.
    EXPECT_EQ(table[1].substr(0, 11), "2026-09-01,");
    EXPECT_TRUE(std::filesystem::file_size(m_scratch / "sweep.xlsx") > 0);
    const std::vector<std::string> summary = lines(run.out);
    ASSERT_GE(summary.size(), 7u);
    EXPECT_EQ(summary[0].rfind("Dates: ", 0), 0u);
    // The 5 in the label is the value given to --hold.
    EXPECT_EQ(summary[1].rfind("Mean excess return per 5 records: ", 0), 0u) << summary[1];
    // 48 issues that all trade to the last date.
    EXPECT_EQ(summary.back(), "Warning - every issue trades to the end of the sweep: a universe "
                              "without delisted issues makes the results look better than they "
                              "were.");

    const std::vector<std::string> picks =
        lines(TemporaryDirectory::readFile(m_scratch / "picks.csv"));
    ASSERT_FALSE(picks.empty());
    EXPECT_EQ(picks[0], "Date,Rank,Symbol,Issue,Return");
    // Both dates belong to the sweep: ten weekdays after Tuesday 2026-09-01 is 2026-09-15.
    for (const std::string date : {"2026-09-01", "2026-09-15"}) {
        SCOPED_TRACE(date);
        std::vector<std::string> swept;
        for (const std::string &line : picks) {
            // The date fills columns 0 to 9 and its comma is at 10, so the search from 11 finds
            // the comma behind the rank. In "2026-09-01,1,IBM,..." that is 12, the next one is 16,
            // and the symbol is the 16 - 12 - 1 = 3 characters from 13.
            if (line.rfind(date, 0) == 0)
                swept.push_back(
                    line.substr(line.find(',', 11) + 1,
                                line.find(',', line.find(',', 11) + 1) - line.find(',', 11) - 1));
        }
        const CliRun single =
            cli({"-q", "screen", "run", "leaders.wscreen", "--as-of", date, "-o", "one.wnw"});
        std::vector<std::string> symbols;
        // A run that fails leaves the list empty, so the sweep must then have no picks for that
        // date. The guard also keeps a one.wnw from the previous date from being read again.
        if (single.status == 0) {
            const Sheet sheet = load("one.wnw");
            for (int row = 1; row <= countIssueRows(sheet); ++row) {
                // Index rows are no picks, so they must not enter the comparison.
                if (isIndexLabel(sheet.rowHeading(row)))
                    continue;
                std::string symbol = sheet.cellText(row, 6);
                // Cuts trailing blanks. For a cell of blanks only, npos + 1 wraps to 0 and the
                // whole text goes.
                symbol.erase(symbol.find_last_not_of(' ') + 1);
                symbols.push_back(symbol);
            }
        }
        EXPECT_EQ(swept, symbols);
    }
}

TEST_F(ScreenSweepCommandTest, UsageErrors) {
    writeDemoScreen();
    const std::vector<std::pair<std::vector<std::string>, const char *>> cases = {
        {{"screen", "sweep", "leaders.wscreen", "--to", "2026-10-30", "-o", "x.csv"},
         "FILE, --from, --to and -o are needed"},
        {{"screen", "sweep", "leaders.wscreen", "--from", "2026-9-1", "--to", "2026-10-30", "-o",
          "x.csv"},
         "--from needs a date YYYY-MM-DD"},
        {{"screen", "sweep", "leaders.wscreen", "--from", "2026-09-01", "--to", "2026-10-30",
          "--hold", "0", "-o", "x.csv"},
         "--hold needs a number from 1 to 10000"},
        {{"screen", "sweep", "leaders.wscreen", "--from", "2026-09-01", "--to", "2026-10-30",
          "--evry", "2", "-o", "x.csv"},
         "unknown option '--evry'; did you mean '--every'?"},
    };
    for (const auto &[arguments, message] : cases) {
        const CliRun run = cli(arguments);
        // Status 2 marks a wrong command line; the well-formed dates without data further down
        // give 1.
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "x.csv"));
    }
    const CliRun outside = cli({"screen", "sweep", "leaders.wscreen", "--from", "2030-01-01",
                                "--to", "2030-02-01", "-o", "x.csv"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.err.find("the index has no record from 2030-01-01 to 2030-02-01"),
              std::string::npos)
        << outside.err;
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "x.csv"));
}

} // namespace
} // namespace winnow::testing
