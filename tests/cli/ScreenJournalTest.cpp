// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "journal/Journal.h"
#include "screen/ScreenFile.h"
#include "worksheet/IssueRows.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace winnow::testing {
namespace {

// The template screen (the index, every issue, four signals, the top 15 by Alpha, those with
// a positive buy volume signal) over a copy of the demo's MetaStock folder in the scratch
// folder, which the tests change between runs.
class ScreenJournalTest : public PipelineFixture {
protected:
    void SetUp() override {
        PipelineFixture::SetUp();
        std::filesystem::copy(metaStockDirectory(), m_scratch / "MS");
        TemporaryDirectory::writeFile(m_scratch / "leaders.wscreen", ScreenFile::templateText());
    }

    // Where runCliIn's runs record by default: XDG_DATA_HOME is the scratch folder's ".data".
    std::filesystem::path defaultJournal() const {
        return m_scratch / ".data" / "winnow2" / "journal.sqlite";
    }

    CliRun runScreen(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"screen", "run", "leaders.wscreen", "-o", "picks.wnw"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return cli(arguments);
    }

    // The CSV lines of a journal command, heading left out.
    std::vector<std::string> lines(const std::vector<std::string> &arguments) const {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> result;
        std::istringstream text(run.out);
        std::string line;
        std::getline(text, line);
        while (std::getline(text, line))
            result.push_back(line.substr(0, line.size() - 1)); // without the CR
        return result;
    }
};

TEST_F(ScreenJournalTest, TwoRunsOnChangedDataGiveTheNewDroppedAndKeptIssues) {
    const CliRun first = runScreen();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("screen run: recorded as run 1 in " + defaultJournal().string()),
              std::string::npos)
        << first.err;
    // The run's table is the worksheet it wrote.
    EXPECT_EQ(cli({"journal", "show", "1", "--csv", "-q"}).out,
              cli({"show", "picks.wnw", "--csv"}).out);

    // The best issue's price file loses its records: its signals fail, so it drops out and
    // the 16th by Alpha comes into the top 15.
    const Sheet picks = load("picks.wnw");
    const std::string best = picks.cellText(2, 6);
    const std::string bestFile = picks.cellText(2, 2) + ".DAT";
    std::filesystem::resize_file(bestFile, 28);
    const CliRun second = runScreen({"-q"});
    ASSERT_EQ(second.status, 0) << second.err;

    const std::vector<std::string> runs = lines({"journal", "list", "--csv"});
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].substr(0, 2), "2,");
    const std::vector<std::string> diff = lines({"journal", "diff", "2", "--csv", "-q"});
    int kept = 0;
    std::string dropped;
    for (const std::string &line : diff) {
        kept += line.rfind("Kept,", 0) == 0 ? 1 : 0;
        if (line.rfind("Dropped,", 0) == 0)
            dropped += line + "\n";
    }
    EXPECT_NE(dropped.find("Dropped," + best + ","), std::string::npos) << dropped;
    EXPECT_GT(kept, 0);
    EXPECT_EQ(lines({"journal", "diff", "1", "2", "--csv", "-q"}), diff);

    // The dropped issue passed once; a kept one twice in a row.
    const CliRun history = cli({"journal", "symbol", best});
    EXPECT_NE(history.out.find("passed 1 of 2 runs; longest streak 1, current streak 0"),
              std::string::npos)
        << history.out;
}

TEST_F(ScreenJournalTest, RecordsWhereItIsToldOrNowhere) {
    ASSERT_EQ(runScreen({"--no-journal"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(defaultJournal()));
    const CliRun elsewhere = runScreen({"--journal", "mine.sqlite", "-q"});
    ASSERT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.err, "winnow2-cli screen run: 1 issue was already in the worksheet and "
                             "was not added again.\n");
    EXPECT_FALSE(std::filesystem::exists(defaultJournal()));
    EXPECT_EQ(lines({"journal", "list", "--csv", "--journal", "mine.sqlite"}).size(), 1U);
}

TEST_F(ScreenJournalTest, AJournalThatCannotTakeTheRunFailsItWithTheWorksheetWritten) {
    TemporaryDirectory::writeFile(m_scratch / "damaged.sqlite", std::string(9000, 'z'));
    const CliRun damaged = runScreen({"--journal", "damaged.sqlite", "-q"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("The journal damaged.sqlite is damaged"), std::string::npos)
        << damaged.err;
    EXPECT_EQ(TemporaryDirectory::readFile(m_scratch / "damaged.sqlite"), std::string(9000, 'z'));
    EXPECT_GT(countIssueRows(load("picks.wnw")), 0);

    // A journal in a folder that cannot be made.
    TemporaryDirectory::writeFile(m_scratch / "file", "not a folder");
    std::filesystem::remove(m_scratch / "picks.wnw");
    const CliRun unmade = runScreen({"--journal", "file/journal.sqlite", "-q"});
    EXPECT_EQ(unmade.status, 1);
    EXPECT_NE(unmade.err.find("Cannot open the journal file/journal.sqlite"), std::string::npos)
        << unmade.err;
    EXPECT_TRUE(std::filesystem::exists(m_scratch / "picks.wnw"));
}

TEST_F(ScreenJournalTest, EightRunsAtOnceAllLandWhole) {
    constexpr int Runs = 8;
    std::string command = "cd '" + m_scratch.path().string() + "' || exit 1; ";
    for (int run = 0; run < Runs; ++run)
        command += std::string(WINNOW_CLI_PATH) + " -q screen run leaders.wscreen -o picks" +
                   std::to_string(run) + ".wnw --journal shared.sqlite 2>>errors.txt & ";
    command += "wait";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(TemporaryDirectory::readFile(m_scratch / "errors.txt").find("locked"),
              std::string::npos);
    Journal journal = Journal::open(m_scratch / "shared.sqlite", JournalAccess::Read);
    const std::vector<JournalRunSummary> runs = journal.listRuns();
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(Runs));
    const std::size_t rows = static_cast<std::size_t>(countIssueRows(load("picks0.wnw")));
    for (const JournalRunSummary &run : runs)
        EXPECT_EQ(journal.run(run.id)->run.rows.size(), rows);
    // Each run but the first continues the streaks of the one before.
    EXPECT_EQ(journal.run(runs.front().id)->streaks[1], Runs);
}

} // namespace
} // namespace winnow::testing
