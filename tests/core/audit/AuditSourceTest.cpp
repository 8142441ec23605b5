// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/AuditSource.h"

#include "demodata/VendorFileWriter.h"
#include "marketdata/DirectoryListings.h"
#include "marketdata/TextPriceFile.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

bool readSeries(const AuditSource &source, AuditedSeries &series, std::string &errorText) {
    DirectoryListings listings;
    DirectoryListings::Lookup directories(listings);
    return readAuditedSeries(source, false, systemFileOperations(), directories, series, errorText);
}

// The records of a text file's lines as a computation reads them, one line at a time.
std::vector<PriceRecord> recordsOfLines(const std::string &path) {
    TextPriceFile file;
    std::string errorText;
    std::vector<PriceRecord> records;
    if (!file.open(path, errorText))
        return records;
    for (std::int64_t k = 0; k < file.lineCount(); ++k) {
        PriceRecord record;
        if (file.readLine(k, record))
            records.push_back(record);
    }
    return records;
}

// The audit reads a text file's lines in one walk: the records must be those of its lines
// read one by one, in the forms text mode and the line rules make of them.
TEST(AuditSource, TextFileGivesTheRecordsOfItsLines) {
    struct Case {
        const char *name;
        std::string content;
        std::size_t records;
    };
    const std::vector<Case> cases = {
        {"plain", "1240102\t10\t9\t9.5\t100\n1240103\t11\t10\t10.5\t200\n1240104\t12 11 11.5 300\n",
         3},
        {"carriage returns and no last feed",
         "1240102\t10\t9\t9.5\t100\r\n1240103\t11\t10\t10.5\t200\r\n1240104\t12\t11\t11.5\t300", 3},
        {"lone carriage return ends a line",
         "1240102\t10\t9\t9.5\t100\r1240103\t11\t10\t10.5\t200\n"
         "1240104\t12\t11\t11.5\t300\n",
         3},
        {"heading, short and blank lines skipped",
         "Date\tHigh\tLow\tClose\tVol\n1240102\t10\t9\t9.5\t100\n1240103\t11\t10\n\n"
         "1240104\t12\t11\t11.5\t300\n",
         2},
        {"numbers beyond the plain form",
         "1240102\t1e1\t-9\t+9.5\t1234567890\n"
         "1240103\t11\t10\t10.5\t2e2\n1240104\t12\t11\t11.5\t3\n",
         3},
        {"Ctrl-Z ends the file",
         "1240102\t10\t9\t9.5\t100\n1240103\t11\t10\t10.5\t200\n"
         "1240104\t12\t11\t11.5\t300\n\x1a"
         "1240105\t13\t12\t12.5\t400\n",
         3},
    };
    testing::TemporaryDirectory directory;
    AuditedSeries series;
    for (const Case &c : cases) {
        const std::string path = (directory / "S.TXT").string();
        testing::TemporaryDirectory::writeFile(path, c.content);
        AuditSource source;
        source.dataType = DataType::Ascii;
        source.path = path;
        std::string errorText;
        ASSERT_TRUE(readSeries(source, series, errorText)) << c.name << ": " << errorText;
        EXPECT_EQ(series.records.size(), c.records) << c.name;
        EXPECT_EQ(series.records, recordsOfLines(path)) << c.name;
    }
}

// A binary issue's layout file is found in its directory's listing whatever its case, and
// without one the standard layout of its field count holds.
TEST(AuditSource, BinaryLayoutFileFoundByListing) {
    std::vector<PriceRecord> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].Date = 1240102.0f + static_cast<float>(i);
        records[i].Open = 10.0f;
        records[i].High = 11.0f;
        records[i].Low = 9.0f;
        records[i].Close = 10.5f;
        records[i].Vol = 100.0f;
    }
    // Close and open swapped against the standard order of five fields.
    const demodata::FieldNames swapped = {"date", "close", "high", "low", "open"};
    testing::TemporaryDirectory directory;
    testing::TemporaryDirectory::writeFile(directory / "F1.DAT",
                                           demodata::encodeBinaryPriceFile(records, swapped, 20));
    testing::TemporaryDirectory::writeFile(directory / "f1.dop",
                                           demodata::encodeFieldLayoutFile(swapped));
    testing::TemporaryDirectory::writeFile(
        directory / "F2.DAT",
        demodata::encodeBinaryPriceFile(records, demodata::standardFieldNames(5), 20));

    AuditedSeries series;
    for (const char *name : {"F1", "F2"}) {
        AuditSource source;
        source.dataType = DataType::MetaStock;
        source.path = (directory / name).string();
        source.recordLength = 20;
        source.fieldCount = 5;
        std::string errorText;
        ASSERT_TRUE(readSeries(source, series, errorText)) << name << ": " << errorText;
        ASSERT_EQ(series.records.size(), records.size()) << name;
        EXPECT_EQ(series.records.back().Open, 10.0f) << name;
        EXPECT_EQ(series.records.back().Close, 10.5f) << name;
    }
}

} // namespace
} // namespace winnow
