// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListedRows.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/DirectoryIssueLister.h"
#include "marketdata/RecordWindow.h"
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Directories written by real vendors' software: upper-case file names, no layout files,
// 28-byte records of 7 fields, MASTER files with zero bytes and blank padding.
namespace winnow {
namespace {

const std::string RealData = std::string(WINNOW_TEST_DATA_DIR) + "/metastock-real";
using Row = std::vector<std::string>;

// Entry `row` of a listing, from 1.
const ListedIssue &at(const IssueListing &listing, int row) {
    return listing.issues.at(static_cast<std::size_t>(row - 1));
}

TEST(RealDataTest, ListsTheMasterFiles) {
    // The MetaStock directories also have EMASTER files, whose full names and dates replace
    // the MASTER's, and XMASTER files: bbfinance's is a 12-byte stub, equis_b's lists two
    // issues past the 255.
    const struct {
        const char *directory;
        int count;
        int row;
        Row entry;
        int beeps;
    } cases[] = {
        {"bbfinance",
         40,
         1,
         {"F20", "28", "7", "Daily", "AEMI         ", "A2A            ", "980722", "1140212"},
         1},
        {"bbfinance",
         40,
         10,
         {"F1", "28", "7", "Daily", "EXO          ", "EXOR           ", "1090302", "1140212"},
         1},
        {"bbfinance",
         40,
         40,
         {"F28", "28", "7", "Daily", "MONC         ", "MONCLER        ", "1131216", "1140626"},
         1},
        {"equis_b",
         4,
         1,
         {"F1", "28", "7", "Daily", ".DJX         ", "1/100 Dow Jones INDU", "970923", "1111227"},
         0},
        {"equis_b",
         4,
         2,
         {"F2", "28", "7", "Daily", ".FCHI        ", "CAC 40 INDICE  ", "880819", "1111227"},
         0},
        {"equis_b",
         4,
         3,
         {"F256.MWD", "28", "7", "Daily", "AZM.L", "AZM.L", "961231", "1090724"},
         0},
        {"equis_b",
         4,
         4,
         {"F2853.MWD", "28", "7", "Daily", ".N225", "NIKKEI 225 INDEX", "820104", "1111227"},
         0},
        // An intraday issue: its periodicity letter I has no word.
        {"stooq",
         1,
         1,
         {"F1", "28", "7", "unknow", "2HR.DE       ", "H&R            ", "1131115", "1131122"},
         0},
    };
    for (const auto &c : cases) {
        testing::ScriptedUserInteraction user;
        const IssueListing listing =
            ListDirectoryIssues(DataType::MetaStock, RealData + "/" + c.directory, user);
        EXPECT_TRUE(listing.completed) << c.directory;
        ASSERT_EQ(listing.issueCount(), c.count) << c.directory;
        EXPECT_EQ(testing::masterRow(at(listing, c.row)), c.entry)
            << c.directory << " row " << c.row;
        EXPECT_EQ(user.beeps, c.beeps) << c.directory;
        EXPECT_EQ(listing.notice.empty(), c.beeps == 0) << c.directory;
    }
}

TEST(RealDataTest, ADamagedXMasterStillListsTheMasterIssuesAndSaysSo) {
    testing::ScriptedUserInteraction user;
    const IssueListing listing =
        ListDirectoryIssues(DataType::MetaStock, RealData + "/bbfinance", user);
    EXPECT_TRUE(listing.completed);
    EXPECT_EQ(listing.issueCount(), 40);
    EXPECT_EQ(listing.notice, ListingStatus::XMasterCorrupted);
    EXPECT_EQ(user.statuses, std::vector<std::string>{ListingStatus::XMasterCorrupted});
}

// Reads every record of an issue as the engine does: layout (standard, no .dop present), record
// count, then the window of the last 40 records.
std::vector<PriceRecord> readIssue(const std::string &issuePath, int recordLength, int fieldCount,
                                   std::int32_t &count);
std::vector<PriceRecord> readRecords(const std::string &dataFile, int recordLength,
                                     const FieldLayout &layout, std::int32_t &count);

std::vector<PriceRecord> readIssue(const std::string &issuePath, std::int32_t &count) {
    return readIssue(issuePath, 28, 7, count);
}

std::vector<PriceRecord> readIssue(const std::string &issuePath, int recordLength, int fieldCount,
                                   std::int32_t &count) {
    const BinaryIssueFiles files = binaryIssueFilesOf(issuePath);
    FieldLayout layout;
    std::string error;
    EXPECT_TRUE(ReadFieldLayout(DataType::MetaStock, files.layoutFile, recordLength, fieldCount,
                                layout, error))
        << error;
    return readRecords(files.dataFile, recordLength, layout, count);
}

std::vector<PriceRecord> readRecords(const std::string &dataFile, int recordLength,
                                     const FieldLayout &layout, std::int32_t &count) {
    const std::string &issuePath = dataFile;
    std::string error;
    BinaryPriceFile file;
    EXPECT_TRUE(file.open(dataFile, recordLength, layout, error)) << issuePath << ": " << error;
    EXPECT_TRUE(file.readRecordCount(count, error)) << error;
    std::vector<PriceRecord> records;
    const RecordWindow window = binaryRecordWindow(count, 40, 0);
    file.readWindow(window.first, window.length,
                    [&](const PriceRecord &record) { records.push_back(record); });
    return records;
}

TEST(RealDataTest, ReadsTheRecordsThroughTheStandardLayout) {
    std::int32_t count = 0;
    // EXOR: one record; its header count of 2 is the 16-bit count at offset 2.
    std::vector<PriceRecord> records = readIssue(RealData + "/bbfinance/F1", count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Date, 1090302.0f);
    EXPECT_FLOAT_EQ(records[0].Open, 5.36f);
    EXPECT_FLOAT_EQ(records[0].High, 6.21f);
    EXPECT_FLOAT_EQ(records[0].Low, 5.2f);
    EXPECT_FLOAT_EQ(records[0].Close, 6.15f);
    EXPECT_EQ(records[0].Vol, 229221.0f);
    EXPECT_EQ(records[0].Oi, 0.0f);

    records = readIssue(RealData + "/equis_b/F2", count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Date, 880819.0f);
    EXPECT_EQ(records[1].Date, 880822.0f);
    EXPECT_FLOAT_EQ(records[0].Close, 1308.62f);
    EXPECT_FLOAT_EQ(records[1].Close, 1308.13f);

    records = readIssue(RealData + "/stooq/F1", count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Date, 1131115.0f);
    EXPECT_EQ(records[1].Date, 1131115.0f);
}

TEST(RealDataTest, EveryListedIssueOfADirectoryCanBeRead) {
    testing::ScriptedUserInteraction user;
    const std::string directory = RealData + "/bbfinance";
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, directory, user);
    ASSERT_EQ(listing.issueCount(), 40);
    for (int row = 1; row <= listing.issueCount(); ++row) {
        std::int32_t count = 0;
        const std::vector<PriceRecord> records =
            readIssue(directory + "/" + at(listing, row).fileName, count);
        EXPECT_EQ(static_cast<std::int32_t>(records.size()), count - 1)
            << at(listing, row).fileName;
        ASSERT_FALSE(records.empty());
        // The files were cut to a few records, all within the dates the MASTER lists, oldest
        // first.
        const float firstDate = std::stof(at(listing, row).firstDate);
        const float lastDate = std::stof(at(listing, row).lastDate);
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_GE(records[i].Date, firstDate) << at(listing, row).fileName;
            EXPECT_LE(records[i].Date, lastDate) << at(listing, row).fileName;
            EXPECT_GT(records[i].Close, 0.0f) << at(listing, row).fileName;
            if (i > 0) {
                EXPECT_GT(records[i].Date, records[i - 1].Date) << at(listing, row).fileName;
            }
        }
    }
}

// All 2,846 issues of a directory past the 255 that MASTER holds: every one lists, and the
// records of every one read as the engine reads them, .MWD files as .DAT files, through the
// standard layout of the listed field count. (The layout lookup, which scans the directory
// for a missing layout file, is taken once for each kind of file; the records of the rest are
// read through the standard layout directly, which keeps the test quick.)
TEST(RealDataTest, ListsAndReadsEveryIssueOfALargeDirectory) {
    testing::ScriptedUserInteraction user;
    const std::string directory = RealData + "/equis_a";
    const IssueListing listing = ListDirectoryIssues(DataType::MetaStock, directory, user);
    EXPECT_TRUE(listing.completed);
    ASSERT_EQ(listing.issueCount(), 2846);
    EXPECT_EQ(user.beeps, 0);
    EXPECT_EQ(at(listing, 255).fileName, "F255");
    EXPECT_EQ(at(listing, 256).fileName, "F256.MWD");
    EXPECT_EQ(at(listing, 2846).fileName, "F2853.MWD");
    int previousNumber = 0;
    int issuesWithRecords = 0;
    for (int row = 1; row <= listing.issueCount(); ++row) {
        const std::string name = at(listing, row).fileName;
        const int number = std::stoi(name.substr(1));
        EXPECT_GT(number, previousNumber) << name; // file-number order
        previousNumber = number;
        const int recordLength = at(listing, row).recordLength;
        const int fieldCount = at(listing, row).fieldCount;
        std::int32_t count = 0;
        std::vector<PriceRecord> records;
        if (row == 1 || row == 256) {
            records = readIssue(directory + "/" + name, recordLength, fieldCount, count);
        } else {
            FieldLayout layout;
            ASSERT_TRUE(setStandardFieldLayout(fieldCount, layout)) << name;
            records = readRecords(binaryIssueFilesOf(directory + "/" + name).dataFile, recordLength,
                                  layout, count);
        }
        EXPECT_EQ(static_cast<std::int32_t>(records.size()), count - 1) << name;
        if (!records.empty())
            ++issuesWithRecords;
        const float firstDate = std::stof(at(listing, row).firstDate);
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_GE(records[i].Date, firstDate) << name;
            if (i > 0) {
                EXPECT_GE(records[i].Date, records[i - 1].Date) << name;
            }
        }
    }
    // A few issues hold their header record alone.
    EXPECT_GT(issuesWithRecords, 2800);
}

} // namespace
} // namespace winnow
