// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace winnow {
namespace {

// Follows the demo data through whole chains of commands, where each step works on what the step
// before produced. The first test passes one worksheet file, p.wnw, along and lets most steps
// overwrite it; the second passes standard output to standard input. The order of the steps is
// therefore part of the tests: column numbers grow from step to step, and the index row chosen in
// the signals step has to survive in the worksheet for rank and filter to respect it.
class PipelineTest : public testing::PipelineFixture {};

// list, add, signals, rank, filter and show, each on the worksheet the one before wrote.
TEST_F(PipelineTest, ScreensTheDemoDataFromListToShow) {
    testing::CliRun list = cli({"list", "--type", "metastock", metaStockDirectory()});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), DemoIssues);
    EXPECT_EQ(list.out.rfind("F1\t28\t7\tDaily\tINDEX", 0), 0u);

    testing::CliRun add = cli({"add", "--type", "metastock", metaStockDirectory(), "--all",
                               "--start-date", "-o", "p.wnw"});
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_NE(add.err.find("Click to add the selected issue or add all issues."),
              std::string::npos);
    Sheet added = load("p.wnw");
    EXPECT_EQ(added.lastUsedRow(), DemoIssues);
    // --start-date puts one more column before EndDate, so the signals begin at column 10 here and
    // not at 9 as in a worksheet added without it.
    EXPECT_EQ(added.columnHeading(8), "StartDate");
    EXPECT_EQ(added.columnHeading(9), "EndDate");
    EXPECT_EQ(added.cellText(1, 1), "MetaStock");
    EXPECT_EQ(added.cellText(1, 2), metaStockDirectory() + "/F1");
    EXPECT_EQ(added.cellText(1, 7).rfind("MARKET INDEX", 0), 0u);
    EXPECT_EQ(added.cellText(DemoIssues, 2), metaStockDirectory() + "/F49");

    // Input and output are the same file, so the command has to finish reading p.wnw before it
    // writes it. --index-row is given only here; the later steps know the index from the
    // worksheet.
    testing::CliRun signals =
        cli({"signals", "p.wnw", "--index-row", "1", "--signal", "Alpha", "--signal", "Beta",
             "--signal", "Volatility:10:40", "-o", "p.wnw"});
    ASSERT_EQ(signals.status, 0) << signals.err;
    EXPECT_NE(signals.err.find("Done. The current index row is 1"), std::string::npos);
    Sheet withSignals = load("p.wnw");
    EXPECT_EQ(withSignals.columnHeading(10), "Alpha");
    EXPECT_EQ(withSignals.columnHeading(11), "Beta");
    EXPECT_EQ(withSignals.columnHeading(12), "Volatility");
    EXPECT_EQ(withSignals.rowHeading(1), "index");
    for (int row = 1; row <= DemoIssues; ++row) {
        for (int c = 10; c <= 12; ++c)
            EXPECT_TRUE(isNumber(withSignals.cellText(row, c)))
                << row << ", " << c << ": " << withSignals.cellText(row, c);
    }

    // The nine highest Alphas of the issues, highest first, follow the index row.
    std::vector<double> alphas;
    // Starts at row 2 because the index row is not ranked among the issues.
    for (int row = 2; row <= DemoIssues; ++row)
        alphas.push_back(std::stod(withSignals.cellText(row, 10)));
    std::sort(alphas.begin(), alphas.end(), std::greater<>());
    const std::string indexAlpha = withSignals.cellText(1, 10);

    testing::CliRun rank =
        cli({"rank", "p.wnw", "--column", "Alpha", "--top", "10", "--rank-order", "-o", "p.wnw"});
    ASSERT_EQ(rank.status, 0) << rank.err;
    Sheet ranked = load("p.wnw");
    // The index row counts towards --top 10, which leaves room for nine issues. Row 2 is therefore
    // compared with alphas[0] and row 10 with alphas[8].
    EXPECT_EQ(ranked.lastUsedRow(), 10);
    EXPECT_EQ(ranked.rowHeading(1), "index");
    EXPECT_EQ(ranked.cellText(1, 10), indexAlpha);
    EXPECT_EQ(ranked.cellText(1, 2), metaStockDirectory() + "/F1");
    for (int row = 2; row <= 10; ++row)
        EXPECT_DOUBLE_EQ(std::stod(ranked.cellText(row, 10)), alphas[row - 2]) << row;
    EXPECT_EQ(ranked.columnHeading(13), "Rank_Alpha");
    // The rank column numbers the rows as they stand, so the index row takes 1 and the best issue
    // 2.
    EXPECT_EQ(column(ranked, 13),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));

    testing::CliRun filter = cli({"filter", "p.wnw", "--greater", "0", "--column", "Alpha",
                                  "--buy-volume", "5", "--keep-columns", "-o", "p.wnw"});
    // The conditions run in the dialog's order, not the command line's.
    std::size_t buy = filter.err.find("Please wait - Generating Buy-Volume Signal' for all rows.");
    std::size_t greater =
        filter.err.find("Please wait - Performing 'Greater Than' operation for all rows.");
    // Both texts must be found before their positions are compared: npos is the largest size_t, so
    // a missing "Greater Than" message would pass the order check.
    ASSERT_NE(buy, std::string::npos) << filter.err;
    ASSERT_NE(greater, std::string::npos) << filter.err;
    EXPECT_LT(buy, greater);
    // Loaded whatever the exit status, because --keep-columns has to write the sheet even when no
    // issue passes. The rank step left 13 columns, so headings 14 and 15 prove that the file is
    // new.
    Sheet filtered = load("p.wnw");
    EXPECT_EQ(filtered.rowHeading(1), "index");
    EXPECT_EQ(filtered.columnHeading(14), "FilterBuyVolume");
    EXPECT_EQ(filtered.columnHeading(15), "FilterGreaterThan");
    if (filter.status == 0) {
        EXPECT_NE(filter.err.find("Filtering Done."), std::string::npos);
        // Success means at least one issue below the index row. The index stays without having to
        // meet the conditions, so the checks begin at row 2.
        EXPECT_GE(filtered.lastUsedRow(), 2);
        for (int row = 2; row <= filtered.lastUsedRow(); ++row) {
            EXPECT_GT(std::stod(filtered.cellText(row, 10)), 0.0) << row;
            EXPECT_GT(std::stod(filtered.cellText(row, 15)), 0.0) << row;
        }
    } else {
        EXPECT_EQ(filter.status, 1) << filter.err;
    }

    testing::CliRun show = cli({"show", "p.wnw"});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("Rank_Alpha"), std::string::npos);
    EXPECT_NE(show.out.find("MARKET INDEX"), std::string::npos);
}

// Every command reads standard input and writes standard output for "-".
TEST_F(PipelineTest, CommandsChainThroughStandardStreams) {
    testing::CliRun add = cli({"add", "--type", "metastock", metaStockDirectory(), "-o", "-"});
    ASSERT_EQ(add.status, 0) << add.err;
    // The output is saved in the scratch directory because the second argument of cli() names the
    // file there that the next command reads as its standard input.
    testing::TemporaryDirectory::writeFile(m_scratch / "step1.wnw", add.out);

    testing::CliRun signals = cli(
        {"signals", "-", "--signal", "ClosePrice", "--signal", "Volume", "-o", "-"}, "step1.wnw");
    ASSERT_EQ(signals.status, 0) << signals.err;
    testing::TemporaryDirectory::writeFile(m_scratch / "step2.wnw", signals.out);

    testing::CliRun rank =
        cli({"rank", "-", "--column", "ClosePrice", "--ascending", "--csv"}, "step2.wnw");
    ASSERT_EQ(rank.status, 0) << rank.err;
    std::istringstream lines(rank.out);
    std::string heading;
    std::getline(lines, heading);
    // getline() removes only the "\n", so the "\r" of the CSV line ending is still part of the
    // heading.
    EXPECT_EQ(heading, "LABEL,Type,Directory,Byte,Field,Type,Symbol,Issue,EndDate,ClosePrice,"
                       "Volume\r");
    // Ascending: the lowest close first, and no index row to put above it.
    std::vector<double> closes;
    for (std::string line; std::getline(lines, line);) {
        // The close is the field between the last two commas: "...,12.5,3000" gives "12.5".
        // Searching from the right keeps the result independent of commas in the earlier fields,
        // such as the issue name.
        std::size_t comma = line.rfind(',');
        std::size_t previous = line.rfind(',', comma - 1);
        closes.push_back(std::stod(line.substr(previous + 1, comma - previous - 1)));
    }
    // Without this count an empty or shortened output would still pass as sorted.
    EXPECT_EQ(closes.size(), static_cast<std::size_t>(DemoIssues));
    EXPECT_TRUE(std::is_sorted(closes.begin(), closes.end()));
}

} // namespace
} // namespace winnow
