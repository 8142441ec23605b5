// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "app/CalendarDate.h"

#include <filesystem>

namespace winnow {
namespace {

// Checks that --as-of picks the same records as counting periods back, and how commands answer
// dates they cannot use. The tests run the command line in the fixture's scratch directory and
// read back the worksheets and SVG charts it writes. Expected dates are worked out from a sheet's
// own EndDate column, so they follow the demo data rather than fixed dates. The equality holds
// only because the demo's issues share one calendar; with gaps in an issue's records the two
// options could pick different ones.
class AsOfCommandTest : public testing::PipelineFixture {
protected:
    // The demo's issues share one calendar of weekdays: the date `back` records before the
    // last one, which the EndDate column gives.
    static CalendarDate recordDateBack(const Sheet &sheet, int back) {
        CalendarDate date = *dateOfRecordNumber(std::stod(sheet.cellText(1, 8)));
        // Steps back one calendar day at a time but counts weekdays only: from a Monday with back
        // = 1 it passes Sunday and Saturday uncounted and stops on Friday. A back of 0 returns the
        // last date itself.
        for (int k = 0; k < back;) {
            date = dateOfDayNumber(dayNumber(date) - 1);
            if (weekdayOf(date) < 5)
                ++k;
        }
        return date;
    }

    // Flattens the cells from column 9 on, the first after EndDate in column 8, row by row. A cell
    // missing from one sheet changes the length or the order, so comparing two such vectors also
    // catches differences in shape.
    std::vector<std::string> signalCells(const std::string &sheetName) const {
        const Sheet sheet = load(sheetName);
        std::vector<std::string> cells;
        for (int row = 1; row <= sheet.lastUsedRow(); ++row) {
            for (int column = 9; column <= sheet.lastUsedColumn(); ++column)
                cells.push_back(sheet.cellText(row, column));
        }
        return cells;
    }
};

// On the demo's one calendar, --as-of the date N records back gives the cells of
// --periods-ago N, in every file mode.
TEST_F(AsOfCommandTest, AsOfEqualsPeriodsAgoOnTheDemoCalendar) {
    const std::vector<std::string> signals = {
        "--signal", "Alpha",      "--signal", "Beta",       "--signal", "BuyVol",
        "--signal", "SellVol",    "--signal", "Std",        "--signal", "Rating",
        "--signal", "Volatility", "--signal", "ClosePrice", "--signal", "Volume",
        "--signal", "HighPrice",  "--signal", "LowPrice",   "--signal", "Range"};
    const std::pair<const char *, std::string> modes[] = {
        {"metastock", metaStockDirectory()},
        {"ascii", asciiDirectory()},
        {"csv", (std::filesystem::path(metaStockDirectory()).parent_path() / "CSV").string()}};
    for (const auto &[type, directory] : modes) {
        SCOPED_TRACE(type);
        ASSERT_EQ(cli({"add", "--type", type, directory, "-o", "u.wnw"}).status, 0);
        for (int back : {1, 6, 40}) {
            SCOPED_TRACE(back);
            // u.wnw is written anew for each mode, so the date is taken from the sheet under test
            // and not from an earlier import.
            const std::string asOf = isoDateText(recordDateBack(load("u.wnw"), back));
            std::vector<std::string> periodsAgo = {
                "signals", "u.wnw", "--periods-ago", std::to_string(back), "--index-row",
                "1",       "-o",    "p.wnw"};
            std::vector<std::string> asOfRun = {"signals",     "u.wnw", "--as-of", asOf,
                                                "--index-row", "1",     "-o",      "a.wnw"};
            // Both runs get the same signals and index row, so that they differ only in how the
            // record is chosen.
            periodsAgo.insert(periodsAgo.end(), signals.begin(), signals.end());
            asOfRun.insert(asOfRun.end(), signals.begin(), signals.end());
            testing::CliRun run = cli(periodsAgo);
            ASSERT_EQ(run.status, 0) << run.err;
            run = cli(asOfRun);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(signalCells("a.wnw"), signalCells("p.wnw"));
        }
    }
}

// A date after the data's end leaves every issue without a record then; a malformed date is
// a usage error of every command that takes one.
TEST_F(AsOfCommandTest, DatesOutsideTheDataAndMalformedDates) {
    addAllIssues();
    testing::CliRun run = cli(
        {"signals", "all.wnw", "--signal", "ClosePrice", "--as-of", "2099-01-01", "-o", "x.wnw"});
    // The run still succeeds: the lack of a record is reported in the issue's cell, not by the
    // exit status.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(load("x.wnw").cellText(5, 9), "Error - no data at the as-of date.");
    // No issue trades then, so none passes a filter.
    run = cli({"filter", "all.wnw", "--buy-volume", "5", "--as-of", "2099-01-01", "-o", "f.wnw"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("None of the remaining stocks"), std::string::npos) << run.err;

    // The three dates fail in different ways: a day that does not exist, a year of two digits, and
    // a word. Status 2 marks a usage error, unlike the 1 of the filter above that found nothing.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"signals", "all.wnw", "--signal", "Alpha", "--as-of",
                                   "2024-02-30", "-o", "y.wnw"},
          std::vector<std::string>{"filter", "all.wnw", "--buy-volume", "5", "--as-of", "24-01-02",
                                   "-o", "y.wnw"},
          std::vector<std::string>{"graph", "all.wnw", "--type", "price-volume", "--as-of",
                                   "yesterday", "-o", "y.svg"}}) {
        run = cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments.front();
        EXPECT_NE(run.err.find("--as-of needs a date YYYY-MM-DD"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "y.wnw"));
    }
}

// A chart as of a date ends at the issue's record then.
TEST_F(AsOfCommandTest, AGraphAsOfADateEndsThere) {
    addAllIssues();
    const std::string asOf = isoDateText(recordDateBack(load("all.wnw"), 30));
    testing::CliRun run = cli({"graph", "all.wnw", "--type", "price-volume", "--row", "3",
                               "--as-of", asOf, "-o", "g.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = cli({"graph", "all.wnw", "--type", "price-volume", "--row", "3", "-o", "h.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string asOfChart = testing::TemporaryDirectory::readFile(m_scratch / "g.svg");
    const std::string latestChart = testing::TemporaryDirectory::readFile(m_scratch / "h.svg");
    // The latest date the date axis writes.
    const auto lastDateLabel = [](const std::string &svg) {
        std::string last;
        // Looks for text that follows a tag and begins with 20, then takes the ten characters of a
        // YYYY-MM-DD date. Parsing drops other numbers that begin alike, and ISO dates can be
        // compared as plain text because year, month and day come in that order.
        for (std::size_t at = svg.find(">20"); at != std::string::npos;
             at = svg.find(">20", at + 1)) {
            const std::string label = svg.substr(at + 1, 10);
            if (parseIsoDate(label) && label > last)
                last = label;
        }
        return last;
    };
    // The axis need not label the last record itself, so the label may fall before the as-of date
    // but not after it. The bound of 60 records back shows that the chart is not cut far too
    // early, and it also fails if no label is found, since the empty text sorts first.
    EXPECT_LE(lastDateLabel(asOfChart), asOf);
    EXPECT_GT(lastDateLabel(latestChart), asOf);
    EXPECT_GT(lastDateLabel(asOfChart), isoDateText(recordDateBack(load("all.wnw"), 60)));
}

} // namespace
} // namespace winnow
