/*
 * Generates the demo data into a test directory and reads it back through the program's own
 * listers and price readers. The main test ties the parts together: list rows name the issue
 * files, the records in those files must be plausible trading days, and the symbols collected on
 * the way must match the names in the ASCII directory. Other tests check that a seed fixes the
 * bytes written, that an unusable target gives an error, and that the CSV and large MetaStock
 * directories can be listed.
 */
#include "MarketDataFixture.h"
#include "demodata/DemoDataGenerator.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/TextPriceFile.h"
#include "support/ScriptedUserInteraction.h"
#include "worksheet/Sheet.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace winnow {
namespace {

class DemoDataTest : public testing::MarketDataFixture {};

// Reads in binary mode so that no byte is changed. A file that cannot be opened gives an empty
// string, which is why callers that compare two files also check that the first is not empty.
std::string contentOf(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Weekday of a YYYMMDD date number, 0 Monday .. 6 Sunday, by counting days from 2024-01-01
// (a Monday); enough for the demo's years.
int weekdayOf(float date) {
    // 1240301 splits into year 1900 + 124 = 2024, month 3 and day 1. January and the leap February
    // give 31 + 29 = 60 days, and 60 % 7 = 4 is a Friday. The year loop counts forward from 2024,
    // so the date must not lie before that year.
    const int number = static_cast<int>(date);
    const int year = 1900 + number / 10000;
    const int month = number / 100 % 100;
    const int day = number % 100;
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long days = 0;
    for (int y = 2024; y < year; ++y)
        days += (y % 4 == 0) ? 366 : 365;
    for (int m = 1; m < month; ++m)
        days += MonthDays[m - 1] + ((m == 2 && year % 4 == 0) ? 1 : 0);
    days += day - 1;
    return static_cast<int>(days % 7);
}

TEST_F(DemoDataTest, WritesAListableMetaStockAndAsciiDirectory) {
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(directory(), {}, error)) << error;

    Sheet list;
    testing::ScriptedUserInteraction user;
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, path("MS"), list, user);
    ASSERT_TRUE(listing.completed);
    ASSERT_GE(listing.issueCount, 41) << "an index and at least 40 issues";
    EXPECT_EQ(list.cellText(1, 1), "F1");
    EXPECT_EQ(list.cellText(1, 6).substr(0, 12), "MARKET INDEX");
    EXPECT_EQ(list.cellText(1, 7), "1240102") << "2024-01-02";

    std::set<std::string> symbols;
    for (int row = 1; row <= listing.issueCount; ++row) {
        // Columns 2 and 3 are the record length and field count, the same 28 and 7 that are passed
        // to the readers below.
        EXPECT_EQ(list.cellText(row, 2), "28");
        EXPECT_EQ(list.cellText(row, 3), "7");
        EXPECT_EQ(list.cellText(row, 4), "Daily");
        std::string symbol = list.cellText(row, 5);
        // The list pads symbols with blanks. They are cut off here because the set is searched
        // later with bare file names. For a cell of blanks find_last_not_of gives npos, and npos +
        // 1 is 0, so the whole text is erased.
        symbol.erase(symbol.find_last_not_of(' ') + 1);
        symbols.insert(symbol);

        const std::string issue = path("MS") + "/" + list.cellText(row, 1);
        FieldLayout layout;
        ASSERT_TRUE(ReadFieldLayout(DataType::MetaStock, issue + ".dop", 28, 7, layout, error))
            << error;
        BinaryPriceFile file;
        ASSERT_TRUE(file.open(issue + ".dat", 28, layout, error)) << error;
        std::int32_t count = 0;
        ASSERT_TRUE(file.readRecordCount(count, error));
        // The first record of a .dat file is its header, so one is taken off before the number of
        // days is tested.
        EXPECT_GE(count - 1, 500);
        // Zero lies below the date numbers, so the first record passes the greater-than check;
        // after that each date must be later than the one before.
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
        // After the window is read, previous holds the last date in the file, which must agree
        // with the last date in the list. If no record had been delivered it would still be 0 and
        // this would fail.
        EXPECT_EQ(std::to_string(static_cast<int>(previous)), list.cellText(row, 8));
    }

    // The ASCII directory holds the same issues as SYMBOL.TXT with as many lines.
    Sheet textList;
    const IssueListing textListing =
        ListDirectoryIssues(DataType::Ascii, path("ASCII"), textList, user);
    ASSERT_EQ(textListing.issueCount, listing.issueCount);
    for (int row = 1; row <= textListing.issueCount; ++row) {
        std::string name = textList.cellText(row, 1);
        // For a name shorter than four characters, size() - 4 would wrap round and substr would
        // throw, so the test stops here first.
        ASSERT_GT(name.size(), 4u);
        EXPECT_EQ(name.substr(name.size() - 4), ".TXT");
        EXPECT_EQ(symbols.count(name.substr(0, name.size() - 4)), 1u) << name;
        EXPECT_EQ(textList.cellText(row, 2), "1240102");
        TextPriceFile text;
        ASSERT_TRUE(text.open(path("ASCII") + "/" + name, error)) << error;
        EXPECT_GE(text.lineCount(), 500);
    }
}

TEST_F(DemoDataTest, SameSeedGivesTheSameFiles) {
    demodata::DemoDataOptions options;
    // The market index comes on top of this number: three issues make four files, which is why
    // F4.DOP exists below.
    options.issueCount = 3;
    options.recordCount = 60;
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(path("one"), options, error)) << error;
    ASSERT_TRUE(demodata::generateDemoData(path("two"), options, error)) << error;
    // The seed changes after "one" and "two" are written, so "other" differ from them in nothing
    // but the seed.
    options.seed += 1;
    ASSERT_TRUE(demodata::generateDemoData(path("other"), options, error)) << error;
    for (const char *file :
         {"MS/MASTER", "MS/F1.DAT", "MS/F2.DAT", "MS/F4.DOP", "ASCII/ACME.TXT"}) {
        const std::string one = contentOf(path("one") + "/" + file);
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_EQ(one, contentOf(path("two") + "/" + file)) << file;
    }
    EXPECT_NE(contentOf(path("one") + "/MS/F2.DAT"), contentOf(path("other") + "/MS/F2.DAT"));
}

TEST_F(DemoDataTest, ReportsADirectoryThatCannotBeMade) {
    // A plain file already holds the name, so no directory can be made there.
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
    options.issueCount = 4;
    options.recordCount = 30;
    options.largeIssueCount = 300;
    std::string error;
    ASSERT_TRUE(demodata::generateDemoData(directory(), options, error)) << error;

    Sheet csv;
    testing::ScriptedUserInteraction user;
    const IssueListing csvListing = ListDirectoryIssues(DataType::Csv, path("CSV"), csv, user);
    // Four issues and the index.
    EXPECT_EQ(csvListing.issueCount, 5);
    Sheet ascii;
    ListDirectoryIssues(DataType::Ascii, path("ASCII"), ascii, user);
    for (int row = 1; row <= 5; ++row) {
        // Columns 2 and 3 are the first and last dates in both lists, so CSV and ASCII must cover
        // the same days row by row.
        EXPECT_EQ(csv.cellText(row, 2), ascii.cellText(row, 2)) << row;
        EXPECT_EQ(csv.cellText(row, 3), ascii.cellText(row, 3)) << row;
    }
    // The header is 41 characters and its line feed makes 42.
    EXPECT_EQ(contentOf(path("CSV/ACME.csv")).substr(0, 42),
              "Date,Open,High,Low,Close,Adj Close,Volume\n");

    Sheet large;
    const IssueListing listing =
        ListDirectoryIssues(DataType::MetaStock, path("XMASTER"), large, user);
    EXPECT_TRUE(listing.completed);
    // Here the index is counted in the 300, unlike issueCount above, which leaves it out.
    EXPECT_EQ(listing.issueCount, 300);
    EXPECT_TRUE(listing.notice.empty());
    // Rows 255 and 256 lie on either side of the largest count a MASTER holds; from 256 on the
    // files end in .MWD.
    EXPECT_EQ(large.cellText(255, 1), "F255");
    EXPECT_EQ(large.cellText(256, 1), "F256.MWD");
    EXPECT_EQ(large.cellText(300, 1), "F300.MWD");
    // The title has 35 characters, more than the 15 that a MASTER name shows in the list.
    EXPECT_EQ(large.cellText(1, 6), "MARKET INDEX OF THE LARGE DIRECTORY");
    EXPECT_TRUE(std::filesystem::exists(path("XMASTER/EMASTER")));
    EXPECT_TRUE(std::filesystem::exists(path("XMASTER/F300.MWD")));
    EXPECT_EQ(user.beeps, 0);
}

} // namespace
} // namespace winnow
