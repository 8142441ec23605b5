// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"

#include <filesystem>
#include <sstream>

namespace winnow {
namespace {

// Runs the screening commands one test at a time, mostly signals, rank and filter, and judges them
// by exit status, standard error and the worksheet or CSV they produce. Every test starts from its
// own all.wnw in a fresh scratch directory, so the tests share no files and may run in any order.
// That worksheet has eight columns, so the first signal column is number 9, the number used
// throughout. In the cases here, status 1 means the run was stopped or kept no row, and status 2
// means the command line was refused.
class PipelineScreeningTest : public testing::PipelineFixture {
protected:
    // A failed ASSERT inside addAllIssues() returns from that helper only, but GoogleTest sees the
    // fatal failure after SetUp and skips the test body, so no test runs without all.wnw.
    void SetUp() override { addAllIssues(); }
};

TEST_F(PipelineScreeningTest, SignalOutputModesNameTheirColumns) {
    struct Case {
        std::vector<std::string> mode;
        const char *heading;
    };
    // The mode shows in the heading as a letter and the number of periods: 3 periods ago gives
    // "VolatilityP3", a difference over 3 gives "VolatilityD3". No option at all and --current
    // must both leave the plain name.
    const Case cases[] = {
        {{}, "Volatility"},
        {{"--current"}, "Volatility"},
        {{"--periods-ago", "3"}, "VolatilityP3"},
        {{"--difference", "3"}, "VolatilityD3"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = {"signals",         "all.wnw", "--signal",
                                              "volatility:8:30", "-o",      "m.wnw"};
        // An empty mode appends nothing, which makes the first case the test of the default. Every
        // case overwrites m.wnw, so the sheet has to be loaded inside the loop.
        arguments.insert(arguments.end(), c.mode.begin(), c.mode.end());
        testing::CliRun run = cli(arguments);
        ASSERT_EQ(run.status, 0) << c.heading << ": " << run.err;
        Sheet sheet = load("m.wnw");
        EXPECT_EQ(sheet.columnHeading(9), c.heading);
        // Row 7 is an ordinary issue below the index in row 1; the check is that a value was
        // computed, not which one.
        EXPECT_TRUE(isNumber(sheet.cellText(7, 9))) << c.heading << ": " << sheet.cellText(7, 9);
    }
}

// Every command that computes rows takes --threads, and its output does not depend on it.
TEST_F(PipelineScreeningTest, RowCommandsTakeAThreadCount) {
    // The output name has to stay the last argument of each command, because the loop finds it by
    // position and replaces "OUT" there.
    const std::vector<std::vector<std::string>> commands = {
        {"signals", "all.wnw", "--signal", "Volatility", "--signal", "Range", "-o", "OUT"},
        {"filter", "all.wnw", "--volatility", "5:1", "--keep-columns", "-o", "OUT"},
        {"op", "all.wnw", "--op", "Std", "-o", "OUT"},
        {"graph", "all.wnw", "--type", "beta-histogram", "-o", "OUT"},
    };
    // Taken by value, since the loop rewrites the output name and the thread count in its own
    // copy.
    for (std::vector<std::string> arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        arguments.back() = "one.out";
        arguments.insert(arguments.end(), {"--threads", "1"});
        testing::CliRun one = cli(arguments);
        // Status 1 is allowed because the filter may end with no issue passing. The comparison
        // still holds then, as long as both runs end alike.
        ASSERT_LE(one.status, 1) << one.err;
        // The arguments now end in "one.out", "--threads", "1", so the third from the end is the
        // output name and the last is the count.
        arguments[arguments.size() - 3] = "three.out";
        arguments.back() = "3";
        testing::CliRun three = cli(arguments);
        ASSERT_EQ(three.status, one.status) << three.err;
        // Whole files are compared, so a row computed or written in a different order with three
        // threads fails the test as surely as a different value.
        EXPECT_EQ(testing::TemporaryDirectory::readFile(m_scratch / "three.out"),
                  testing::TemporaryDirectory::readFile(m_scratch / "one.out"));
        // The last argument is still the thread count, so only that changes: "0" lies below the
        // range and "many" is no number. Both must be refused as usage errors.
        for (const char *wrong : {"0", "many"}) {
            arguments.back() = wrong;
            testing::CliRun refused = cli(arguments);
            EXPECT_EQ(refused.status, 2) << wrong;
            EXPECT_NE(refused.err.find("--threads needs a number from 1"), std::string::npos)
                << refused.err;
        }
    }
}

// The index issue is in row 1, but add does not mark it as the index and no --index-row is given
// here, so Alpha has nothing to compare with.
TEST_F(PipelineScreeningTest, AlphaWithoutAnIndexRowFails) {
    testing::CliRun run = cli({"signals", "all.wnw", "--signal", "Alpha", "-o", "x.wnw"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Alpha and Beta requie a valid index file."), std::string::npos)
        << run.err;
    // The command has to fail before it opens its output, or a useless worksheet would be left for
    // the next command.
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "x.wnw"));
}

TEST_F(PipelineScreeningTest, SignalUsageErrors) {
    // In order: an unknown signal, parameters on a signal that takes none, a period of 0, no
    // signal, no output, two output modes at once, and an input file that does not exist. The
    // failure message prints the fourth argument, so a new case needs at least four.
    const std::vector<std::vector<std::string>> cases = {
        {"signals", "all.wnw", "--signal", "Momentum", "-o", "x.wnw"},
        {"signals", "all.wnw", "--signal", "ClosePrice:5:40", "-o", "x.wnw"},
        {"signals", "all.wnw", "--signal", "Alpha:0:40", "-o", "x.wnw"},
        {"signals", "all.wnw", "-o", "x.wnw"},
        {"signals", "all.wnw", "--signal", "Alpha"},
        {"signals", "all.wnw", "--signal", "Beta", "--current", "--difference", "2", "-o", "x"},
        {"signals", "missing.wnw", "--signal", "Beta", "-o", "x.wnw"},
    };
    for (const auto &arguments : cases) {
        testing::CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments[3] << ": " << run.err;
    }
}

TEST_F(PipelineScreeningTest, ParameterQuestionsAreAnsweredAsTold) {
    // A period of 300 exceeds the maximum of 280 and raises the question. Without an option the
    // answer is Yes; --no turns it into No.
    for (const char *answer : {"Yes", "No"}) {
        std::vector<std::string> arguments = {"signals",    "all.wnw", "--signal",
                                              "Std:300:40", "-o",      "q.wnw"};
        if (std::string(answer) == "No")
            arguments.push_back("--no");
        testing::CliRun run = cli(arguments);
        // The question is looked for together with its answer, so the test fails if the text is
        // right but the wrong answer was taken.
        EXPECT_NE(run.err.find("Error - You have used a period larger then 280; OK to continue "
                               "with the maximum period of 280? " +
                               std::string(answer)),
                  std::string::npos)
            << run.err;
        // Yes goes on with 280; No leaves the rows without a value.
        EXPECT_EQ(isNumber(load("q.wnw").cellText(2, 9)), std::string(answer) == "Yes") << answer;
    }
}

TEST_F(PipelineScreeningTest, RanksByNumberOrHeadingAndKeepsAPercentage) {
    ASSERT_EQ(cli({"signals", "all.wnw", "--signal", "ClosePrice", "-o", "c.wnw"}).status, 0);
    testing::CliRun run = cli(
        {"rank", "c.wnw", "--column", "9", "--ascending", "--top-percent", "25", "-o", "r.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    Sheet ranked = load("r.wnw");
    // 49 * 25 / 100 is 1225 / 100, which integer division cuts to 12: a part of a row is dropped,
    // not rounded up.
    EXPECT_EQ(ranked.lastUsedRow(), DemoIssues * 25 / 100); // 12 of 49
    for (int row = 2; row <= ranked.lastUsedRow(); ++row)
        EXPECT_LE(std::stod(ranked.cellText(row - 1, 9)), std::stod(ranked.cellText(row, 9)));

    // With no -o the worksheet goes to standard output, where fromText() can read it. With no
    // --ascending the highest close comes first.
    testing::CliRun byName = cli({"rank", "c.wnw", "--column", "ClosePrice", "--top", "3"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    Sheet top;
    WorksheetFile::fromText(byName.out, top);
    EXPECT_EQ(top.lastUsedRow(), 3);
    EXPECT_GE(std::stod(top.cellText(1, 9)), std::stod(top.cellText(3, 9)));
}

TEST_F(PipelineScreeningTest, RankFailuresAndUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char *message;
    };
    // One percent of 49 rows is less than one row, so it is refused like --top 0, with status 1.
    // The other cases end with 2: a column that cannot be found, with columns counted from 1, a
    // missing --column, and two limits given together.
    const Case cases[] = {
        {{"rank", "all.wnw", "--column", "8", "--top-percent", "1", "-o", "x.wnw"},
         1,
         "Error - Re-enter a larger percentage or use other options."},
        {{"rank", "all.wnw", "--column", "8", "--top", "0", "-o", "x.wnw"},
         1,
         "Error - Re-enter a larger number or use other options."},
        {{"rank", "all.wnw", "--column", "Nowhere"}, 2, "no column 'Nowhere'"},
        {{"rank", "all.wnw", "--column", "0"}, 2, "no column '0'"},
        {{"rank", "all.wnw"}, 2, "usage:"},
        {{"rank", "all.wnw", "--column", "8", "--top", "2", "--top-percent", "5"}, 2, "usage:"},
    };
    for (const Case &c : cases) {
        testing::CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(PipelineScreeningTest, FiltersOnCellValues) {
    ASSERT_EQ(cli({"signals", "all.wnw", "--signal", "ClosePrice", "-o", "c.wnw"}).status, 0);
    Sheet before = load("c.wnw");
    double sum = 0;
    for (int row = 1; row <= DemoIssues; ++row)
        sum += std::stod(before.cellText(row, 9));
    // The mean as threshold lets some issues pass and stops others unless all closes are equal,
    // whatever the demo prices are. to_string() rounds it to six decimals, so the check below
    // reads the same text back instead of using the unrounded mean.
    const std::string mean = std::to_string(sum / DemoIssues);

    testing::CliRun run =
        cli({"filter", "c.wnw", "--greater", mean, "--column", "ClosePrice", "-o", "f.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Filtering Done."), std::string::npos);
    Sheet filtered = load("f.wnw");
    EXPECT_GE(filtered.lastUsedRow(), 1);
    EXPECT_LT(filtered.lastUsedRow(), DemoIssues);
    for (int row = 1; row <= filtered.lastUsedRow(); ++row)
        EXPECT_GT(std::stod(filtered.cellText(row, 9)), std::stod(mean)) << row;
    EXPECT_EQ(filtered.lastUsedColumn(), 9); // the margin column is not kept

    // Nobody passes: the exit status says so, and nothing is written.
    testing::CliRun none = cli({"filter", "c.wnw", "--less", "-1", "--column", "9", "-o", "n.wnw"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("Stopped at 'Cell Value Less Than..'."), std::string::npos);
    EXPECT_NE(none.err.find("None of the remaining stocks can meet the highlighted "
                            "conditions/parameters."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "n.wnw"));
}

// The CSV of a rank or a filter holds a line for each row kept and none for the rows taken
// out, as the worksheet file does.
TEST_F(PipelineScreeningTest, CsvHoldsTheRowsKeptOnly) {
    ASSERT_EQ(cli({"signals", "all.wnw", "--signal", "ClosePrice", "-o", "c.wnw"}).status, 0);
    const Sheet closes = load("c.wnw");
    double sum = 0;
    for (int row = 1; row <= DemoIssues; ++row)
        sum += std::stod(closes.cellText(row, 9));
    const std::string mean = std::to_string(sum / DemoIssues);
    const std::vector<std::vector<std::string>> commands = {
        {"rank", "c.wnw", "--column", "ClosePrice", "--top", "3"},
        {"filter", "c.wnw", "--greater", mean, "--column", "ClosePrice"},
    };
    for (std::vector<std::string> arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        // Without -o both runs write to standard output and leave c.wnw as it was, so the CSV run
        // below starts from the same rows.
        const testing::CliRun worksheet = cli(arguments);
        ASSERT_EQ(worksheet.status, 0) << worksheet.err;
        Sheet kept;
        WorksheetFile::fromText(worksheet.out, kept);
        // The command must have kept some rows and removed others; otherwise the CSV could not
        // show whether removed rows leave lines behind.
        ASSERT_GE(kept.lastUsedRow(), 1);
        ASSERT_LT(kept.lastUsedRow(), DemoIssues);

        arguments.push_back("--csv");
        const testing::CliRun csv = cli(arguments);
        ASSERT_EQ(csv.status, 0) << csv.err;
        std::istringstream lines(csv.out);
        std::string line;
        std::getline(lines, line); // the headings
        int rows = 0;
        for (; std::getline(lines, line); ++rows) {
            // rfind() with position 0 tests the start of the line only. The lines must begin
            // "1,MetaStock,", "2,MetaStock," and so on, so an empty line or a gap in the numbering
            // left by a removed row fails here.
            EXPECT_EQ(line.rfind(std::to_string(rows + 1) + ",MetaStock,", 0), 0u) << line;
        }
        EXPECT_EQ(rows, kept.lastUsedRow());
    }
}

TEST_F(PipelineScreeningTest, FiltersOnPriceSignals) {
    testing::CliRun run = cli({"filter", "all.wnw", "--volatility", "5:1", "--close-price", "1",
                               "--keep-columns", "-o", "v.wnw"});
    // Either outcome is accepted, since the prices decide whether an issue passes both conditions.
    // With --keep-columns the worksheet has to be written in both cases, as it is loaded below.
    ASSERT_LE(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Please wait - Generating 'Volatility' for all rows."),
              std::string::npos);
    EXPECT_NE(run.err.find("Please wait - Reading 'Closing Prices' for all rows."),
              std::string::npos);
    Sheet filtered = load("v.wnw");
    EXPECT_EQ(filtered.columnHeading(9), "FilterVolatility");
    EXPECT_EQ(filtered.columnHeading(10), "FilterClosePriceChange");
    EXPECT_LT(filtered.lastUsedRow(), DemoIssues);
}

// What the dialogs' fields would refuse stops a batch run as well, with the dialog's words,
// before anything is written.
TEST_F(PipelineScreeningTest, ValuesTheDialogsRefuseStopTheRun) {
    struct Case {
        std::vector<std::string> arguments;
        const char *message;
    };
    // "5abc" ends with status 1 and the dialog's words, while "five" in FilterUsageErrors ends
    // with status 2 and the usage text. The index row message is matched only up to its upper
    // limit, so the test does not depend on the row count.
    const Case cases[] = {
        {{"filter", "all.wnw", "--greater", "5abc", "--column", "8", "-o", "x.wnw"},
         "Greater Than value \"5abc\" is not a number."},
        {{"signals", "all.wnw", "--signal", "Alpha", "--index-row", "0", "-o", "x.wnw"},
         "Index Row \"0\" is not a whole number from 1 to"},
        {{"signals", "all.wnw", "--signal", "Volume", "--periods-ago", "0", "-o", "x.wnw"},
         "Wrong entry for N Periods Ago."},
    };
    for (const Case &c : cases) {
        // Clears what an earlier case may have left, so that the check below speaks for this case
        // alone. Removing a file that does not exist is no error.
        std::filesystem::remove(m_scratch / "x.wnw");
        testing::CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "x.wnw")) << c.message;
    }
}

TEST_F(PipelineScreeningTest, FilterUsageErrors) {
    // A filter needs at least one condition, and a cell value condition needs a column that
    // exists. "--volatility" takes two numbers, as in "5:1", so "5" alone is refused.
    const std::vector<std::vector<std::string>> cases = {
        {"filter", "all.wnw"},
        {"filter", "all.wnw", "--greater", "5"},
        {"filter", "all.wnw", "--greater", "five", "--column", "8"},
        {"filter", "all.wnw", "--volatility", "5", "--column", "8"},
        {"filter", "all.wnw", "--buy-volume", "0"},
        {"filter", "all.wnw", "--less", "1", "--column", "Nowhere"},
    };
    for (const auto &arguments : cases) {
        testing::CliRun run = cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments[2] << ": " << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace winnow
