// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarketDataFixture.h"
#include "demodata/DemoDataGenerator.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/TextPriceFile.h"
#include "support/ScriptedUserInteraction.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace winnow {
namespace {

// Generates demo price directories on disk and reads them back through the same listers and file
// readers that serve real data. A test calls generateDemoData with a target directory and options,
// lists the MS, ASCII, CSV or XMASTER folder below it, then checks the entries or opens the files
// they name. Further tests compare raw bytes to show that the seed alone decides the content, and
// check the error for a target that cannot be a directory.
class DemoDataTest : public testing::MarketDataFixture {};

// Entry `row` of a listing, from 1.
const ListedIssue &at(const IssueListing &listing, int row) {
    // The checked at() matters: row 0 becomes a huge index after the cast and throws instead of
    // reading outside the list. The result refers into the listing, which must outlive it.
    return listing.issues.at(static_cast<std::size_t>(row - 1));
}

std::string contentOf(const std::filesystem::path &path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, not an error, so callers have to check for that.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Weekday of a YYYMMDD date number, 0 Monday .. 6 Sunday, by counting days from 2024-01-01
// (a Monday); enough for the demo's years.
int weekdayOf(float date) {
    // 1240102 splits into 124 for the year 2024, month 1 and day 2. One day after the Monday gives
    // 1, a Tuesday.
    const int number = static_cast<int>(date);
    const int year = 1900 + number / 10000;
    const int month = number / 100 % 100;
    const int day = number % 100;
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long days = 0;
    // Counts forward from 2024, so an earlier year would add nothing and give a wrong weekday.
    // Division by 4 is enough to find leap years until 2100.
    for (int y = 2024; y < year; ++y)
        days += (y % 4 == 0) ? 366 : 365;
    // The leap day is added once February is wholly past: for 2024-03-01 that is 31 + 28 + 1 = 60
    // days, and 60 % 7 = 4 is a Friday.
    for (int m = 1; m < month; ++m)
        days += MonthDays[m - 1] + ((m == 2 && year % 4 == 0) ? 1 : 0);
    days += day - 1;
    return static_cast<int>(days % 7);
}

TEST_F(DemoDataTest, WritesAListableMetaStockAndAsciiDirectory) {
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(directory(), {}, error)) << error;

    testing::ScriptedUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, path("MS"), user);
    ASSERT_TRUE(listing.completed);
    ASSERT_GE(listing.issueCount(), 41) << "an index and at least 40 issues";
    EXPECT_EQ(at(listing, 1).fileName, "F1");
    EXPECT_EQ(at(listing, 1).name.substr(0, 12), "MARKET INDEX");
    EXPECT_EQ(at(listing, 1).firstDate, "1240102") << "2024-01-02";

    // Gathered from the MetaStock listing and used further down to check that each text file is
    // named after one of these symbols.
    std::set<std::string> symbols;
    for (int row = 1; row <= listing.issueCount(); ++row) {
        EXPECT_EQ(at(listing, row).recordLength, 28);
        EXPECT_EQ(at(listing, row).fieldCount, 7);
        EXPECT_EQ(at(listing, row).periodicity, "Daily");
        std::string symbol = at(listing, row).symbol;
        // Cuts the padding so that symbols match bare file names. For a symbol of blanks alone,
        // npos + 1 wraps to 0 and the whole string is erased.
        symbol.erase(symbol.find_last_not_of(' ') + 1);
        symbols.insert(symbol);

        const std::string issue = path("MS") + "/" + at(listing, row).fileName;
        FieldLayout layout;
        ASSERT_TRUE(ReadFieldLayout(DataType::MetaStock, issue + ".dop", 28, 7, layout, error))
            << error;
        BinaryPriceFile file;
        ASSERT_TRUE(file.open(issue + ".dat", 28, layout, error)) << error;
        std::int32_t count = 0;
        ASSERT_TRUE(file.readRecordCount(count, error));
        EXPECT_GE(count - 1, 500);
        // Starting at 0 lets the first record pass the strict comparison, which then demands
        // rising dates without repeats. After the window it holds the last date read; had no
        // record arrived it would still be 0 and fail against the listing's last date.
        float previous = 0;
        file.readWindow(1, count, [&](const PriceRecord &record) {
            EXPECT_GT(record.Date, previous);
            EXPECT_LT(weekdayOf(record.Date), 5) << record.Date << " is a trading day";
            EXPECT_GT(record.Low, 0.0f);
            EXPECT_LE(record.Low, std::min(record.Open, record.Close));
            EXPECT_GE(record.High, std::max(record.Open, record.Close));
            EXPECT_GT(record.Vol, 0.0f);
            previous = record.Date;
        });
        // The cast to int is needed because to_string of a float would add decimals, as in
        // 1240102.000000.
        EXPECT_EQ(std::to_string(static_cast<int>(previous)), at(listing, row).lastDate);
    }

    // The ASCII directory holds the same issues as SYMBOL.TXT with as many lines.
    const IssueListing textListing = ListDirectoryIssues(DataType::Ascii, path("ASCII"), user);
    ASSERT_EQ(textListing.issueCount(), listing.issueCount());
    for (int row = 1; row <= textListing.issueCount(); ++row) {
        std::string name = at(textListing, row).fileName;
        // Guards the subtractions below: with a name shorter than four characters, size() - 4
        // would wrap round.
        ASSERT_GT(name.size(), 4u);
        EXPECT_EQ(name.substr(name.size() - 4), ".TXT");
        EXPECT_EQ(symbols.count(name.substr(0, name.size() - 4)), 1u) << name;
        EXPECT_EQ(at(textListing, row).firstDate, "1240102");
        TextPriceFile text;
        ASSERT_TRUE(text.open(path("ASCII") + "/" + name, error)) << error;
        EXPECT_GE(text.lineCount(), 500);
    }
}

TEST_F(DemoDataTest, SameSeedGivesTheSameFiles) {
    // Small counts keep the three runs short. The first two share all options and the third
    // differs in the seed alone.
    demodata::DemoDataOptions options;
    options.issueCount = 3;
    options.recordCount = 60;
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(path("one"), options, error)) << error;
    ASSERT_TRUE(demodata::generateDemoData(path("two"), options, error)) << error;
    options.seed += 1;
    ASSERT_TRUE(demodata::generateDemoData(path("other"), options, error)) << error;
    for (const char *file :
         {"MS/MASTER", "MS/F1.DAT", "MS/F2.DAT", "MS/F4.DOP", "ASCII/ACME.TXT"}) {
        const std::string one = contentOf(path("one") + "/" + file);
        // Two files that could not be read would both come back empty and count as equal, so the
        // content is checked first.
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_EQ(one, contentOf(path("two") + "/" + file)) << file;
    }
    EXPECT_NE(contentOf(path("one") + "/MS/F2.DAT"), contentOf(path("other") + "/MS/F2.DAT"));
}

TEST_F(DemoDataTest, ReportsADirectoryThatCannotBeMade) {
    // An ordinary file already has the name, so no folder can be made under it.
    writeFile("plain", "a file where a directory should go");
    std::string error;
    EXPECT_FALSE(demodata::generateDemoData(path("plain"), {}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// The demo's CSV directory holds the MetaStock issues again in the download form, and its
// XMASTER directory 300 issues past a MASTER's 255.
TEST_F(DemoDataTest, WritesCsvFilesAndALargeMetaStockDirectory) {
    demodata::DemoDataOptions options;
    // The index comes on top of this count, so 4 issues list as 5 below, whereas the 300 of the
    // large directory already include its index.
    options.issueCount = 4;
    options.recordCount = 30;
    options.largeIssueCount = 300;
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(directory(), options, error)) << error;

    testing::ScriptedUserInteraction user;
    const IssueListing csv = ListDirectoryIssues(DataType::Csv, path("CSV"), user);
    EXPECT_EQ(csv.issueCount(), 5);
    const IssueListing ascii = ListDirectoryIssues(DataType::Ascii, path("ASCII"), user);
    ASSERT_EQ(ascii.issueCount(), 5);
    for (int row = 1; row <= 5; ++row) {
        // Rows are compared by position, so both listings must also give the issues in the same
        // order.
        EXPECT_EQ(at(csv, row).firstDate, at(ascii, row).firstDate) << row;
        EXPECT_EQ(at(csv, row).lastDate, at(ascii, row).lastDate) << row;
    }
    // The header is 41 characters and a line feed, 42 in all; a CR LF line end would fail here.
    EXPECT_EQ(contentOf(path("CSV/ACME.csv")).substr(0, 42),
              "Date,Open,High,Low,Close,Adj Close,Volume\n");

    const IssueListing large = ListDirectoryIssues(DataType::MetaStock, path("XMASTER"), user);
    EXPECT_TRUE(large.completed);
    ASSERT_EQ(large.issueCount(), 300);
    EXPECT_TRUE(large.notice.empty());
    // Entries 255 and 256 lie on either side of the MASTER limit, where file names begin to carry
    // the .MWD extension.
    EXPECT_EQ(at(large, 255).fileName, "F255");
    EXPECT_EQ(at(large, 256).fileName, "F256.MWD");
    EXPECT_EQ(at(large, 300).fileName, "F300.MWD");
    EXPECT_EQ(at(large, 1).name, "MARKET INDEX OF THE LARGE DIRECTORY");
    EXPECT_TRUE(std::filesystem::exists(path("XMASTER/EMASTER")));
    EXPECT_TRUE(std::filesystem::exists(path("XMASTER/F300.MWD")));
    EXPECT_EQ(user.beeps, 0);
}

} // namespace
} // namespace winnow
