// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/BinaryPriceFile.h"

#include "MarketDataFixture.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/RecordWindow.h"

#include <climits>
#include <vector>

namespace winnow {
namespace {

using demodata::encodeBinaryPriceFile;
using demodata::encodeBinaryPriceFileFields;
using demodata::standardFieldNames;
using testing::MarketDataFixture;

// Record i (from 1) of these fixtures: date 1240100 + i, open i, high i + 0.5, low i - 0.5,
// close i + 0.25, volume 100 i, open interest 7 i.
std::vector<PriceRecord> numberedRecords(int count) {
    std::vector<PriceRecord> records;
    for (int i = 1; i <= count; ++i) {
        PriceRecord record;
        // A float holds whole numbers exactly up to 16777216, and halves and quarters of small
        // numbers too, so the tests can compare these values with EXPECT_EQ.
        record.Date = static_cast<float>(1240100 + i);
        record.Open = static_cast<float>(i);
        record.High = static_cast<float>(i) + 0.5f;
        record.Low = static_cast<float>(i) - 0.5f;
        record.Close = static_cast<float>(i) + 0.25f;
        record.Vol = static_cast<float>(100 * i);
        record.Oi = static_cast<float>(7 * i);
        records.push_back(record);
    }
    return records;
}

FieldLayout standardLayout(int fieldCount) {
    FieldLayout layout;
    setStandardFieldLayout(fieldCount, layout);
    return layout;
}

class BinaryPriceFileTest : public MarketDataFixture {
protected:
    // Writes F1.DAT of `count` numbered 7-field records and opens it.
    void openNumbered(int count, std::optional<std::int32_t> headerCount = std::nullopt) {
        // Without headerCount the header counts itself as well: 5 records give 6. A given value is
        // written as it stands, so that it can disagree with the file.
        writeFile("F1.DAT", encodeBinaryPriceFile(numberedRecords(count), standardFieldNames(7), 28,
                                                  headerCount));
        std::string error;
        // The file is written as F1.DAT and asked for as F1.dat, so this also relies on the search
        // that ignores case. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_file.open(path("F1.dat"), 28, standardLayout(7), error)) << error;
    }

    // The closes of a window, to see which records it read.
    std::vector<float> windowCloses(std::int64_t first, std::int64_t count) {
        // Records that cannot be read never reach the callback, so they are missing from the
        // result and leave no placeholder.
        std::vector<float> closes;
        m_file.readWindow(first, count,
                          [&](const PriceRecord &record) { closes.push_back(record.Close); });
        return closes;
    }

    // Both ends are included; a range that ends before it starts is empty.
    static std::vector<float> closesOf(int from, int to) {
        std::vector<float> closes;
        for (int i = from; i <= to; ++i)
            closes.push_back(static_cast<float>(i) + 0.25f);
        return closes;
    }

    // One object serves several openings: tests with a table of cases open it anew for each case.
    BinaryPriceFile m_file;
};

TEST_F(BinaryPriceFileTest, ReadsHeaderCountAndRecordsThroughTheLayout) {
    openNumbered(5);
    std::int32_t count = 0;
    std::string error;
    ASSERT_TRUE(m_file.readRecordCount(count, error));
    EXPECT_EQ(count, 6) << "five records and the header";

    PriceRecord record;
    // The header takes slot 0, so record 3 starts at byte 3 * 28 = 84.
    ASSERT_TRUE(m_file.readRecord(3, record));
    EXPECT_EQ(record.Date, 1240103.0f);
    EXPECT_EQ(record.Open, 3.0f);
    EXPECT_EQ(record.High, 3.5f);
    EXPECT_EQ(record.Low, 2.5f);
    EXPECT_EQ(record.Close, 3.25f);
    EXPECT_EQ(record.Vol, 300.0f);
    EXPECT_EQ(record.Oi, 21.0f);
    EXPECT_EQ(record.Time, record.Date) << "the 7-field layout leaves time in field 0";

    EXPECT_FALSE(m_file.readRecord(6, record)) << "past the end";
    // A negative number must be refused before it turns into an offset in front of the file.
    EXPECT_FALSE(m_file.readRecord(-1, record));
}

TEST_F(BinaryPriceFileTest, WindowsCountedBackFromTheEnd) {
    // RecordCount 101: the last record is 100.
    openNumbered(100);
    std::int32_t count = 0;
    std::string error;
    ASSERT_TRUE(m_file.readRecordCount(count, error));
    ASSERT_EQ(count, 101);

    const struct {
        const char *why;
        std::int64_t length;
        std::int64_t endBack;
        std::vector<float> closes;
    } cases[] = {
        {"40 records ending 0 back are 61 to 100", 40, 0, closesOf(61, 100)},
        {"40 records ending 5 back are 56 to 95", 40, 5, closesOf(56, 95)},
        {"a window reaching before record 1 starts there and reads on", 40, 90, closesOf(1, 40)},
        {"the last record alone", 1, 0, closesOf(100, 100)},
        {"an empty window", 0, 0, {}},
    };
    for (const auto &c : cases) {
        // The first record is count - length - endBack: 101 - 40 - 5 = 56. For 90 back it would be
        // -29, so it is raised to 1 while the length stays 40, which is why that case reads 1 to
        // 40.
        const RecordWindow window = binaryRecordWindow(count, c.length, c.endBack);
        EXPECT_EQ(windowCloses(window.first, window.length), c.closes) << c.why;
    }
}

TEST_F(BinaryPriceFileTest, HeaderCountThatDisagreesWithTheFile) {
    const struct {
        const char *why;
        std::int32_t headerCount;
        int recordsHeld;
        std::vector<float> closes; // of the window of 40 ending 0 back
    } cases[] = {
        {"10 records: the window starts at 1 and the 31 reads past the end are skipped", 10, 9,
         closesOf(1, 9)},
        {"header above the records held: reads past the end are skipped", 50, 5, {}},
        {"header below the records held: positions follow the header", 6, 20, closesOf(1, 20)},
        {"count 1: only the header", 1, 0, {}},
    };
    for (const auto &c : cases) {
        // Each case writes F1.DAT anew and opens it again.
        openNumbered(c.recordsHeld, c.headerCount);
        std::int32_t count = 0;
        std::string error;
        ASSERT_TRUE(m_file.readRecordCount(count, error)) << c.why;
        ASSERT_EQ(count, c.headerCount) << c.why;
        // The window follows the header, not the file size. A count of 50 gives 50 - 40 = 10 as
        // the first record, beyond the 5 held, so nothing is read. A count of 6 gives -34, raised
        // to 1, and the 40 reads find all 20 records.
        const RecordWindow window = binaryRecordWindow(count, 40, 0);
        EXPECT_EQ(windowCloses(window.first, window.length), c.closes) << c.why;
    }
}

TEST_F(BinaryPriceFileTest, ExtremeHeaderCountsNeitherOverflowNorAllocate) {
    // Counts up to 0 put the start at record 1. INT_MAX puts it far past the end when counting 0
    // back, and at record 1 when counting INT_MAX back.
    for (std::int32_t headerCount : {0, -1, INT_MIN, INT_MAX}) {
        openNumbered(5, headerCount);
        // Starts at a value that no case uses, so a count left unset would be noticed.
        std::int32_t count = 7;
        std::string error;
        ASSERT_TRUE(m_file.readRecordCount(count, error));
        EXPECT_EQ(count, headerCount);
        // Windows ending back from such a count lie past the end, or start at record 1.
        for (std::int64_t endBack : {std::int64_t(0), std::int64_t(INT_MAX)}) {
            const RecordWindow window = binaryRecordWindow(count, 400, endBack);
            EXPECT_GE(window.first, 1);
            const std::vector<float> closes = windowCloses(window.first, window.length);
            // These are the only two outcomes: a start past the end reads nothing, and a start at
            // 1 reads the five records held.
            EXPECT_TRUE(closes.empty() || closes == closesOf(1, 5)) << headerCount;
        }
        PriceRecord record;
        // This position fits in 64 bits once multiplied by 28 and simply lies past the end.
        // LLONG_MAX in the next check does not, so it has to be bounded before the multiplication.
        EXPECT_FALSE(m_file.readRecord(std::int64_t(INT_MAX) * 64, record));
        EXPECT_FALSE(m_file.readRecord(LLONG_MAX, record));
        // Here first + count would overflow as well as the byte offset. The result is the number
        // of records read.
        EXPECT_EQ(m_file.readWindow(LLONG_MAX, LLONG_MAX, [](const PriceRecord &) {}), 0);
    }
}

TEST_F(BinaryPriceFileTest, TruncatedFiles) {
    // The header and three records make 112 bytes. Each case keeps the start of them, so a header
    // that survives still says 4 however short the file is.
    const std::string whole = encodeBinaryPriceFile(numberedRecords(3), standardFieldNames(7), 28);
    const struct {
        const char *why;
        std::size_t size;
        bool headerReadable;
        std::vector<float> closes;
    } cases[] = {
        {"empty file", 0, false, {}},
        {"header cut short", 27, false, {}},
        {"header only", 28, true, {}},
        {"last record cut short is skipped", 28 * 4 - 1, true, closesOf(1, 2)},
        {"all records", 28 * 4, true, closesOf(1, 3)},
    };
    for (const auto &c : cases) {
        writeFile("F1.DAT", whole.substr(0, c.size));
        std::string error;
        BinaryPriceFile file;
        // Opening succeeds even for an empty file; the missing header is reported when the count
        // is read.
        ASSERT_TRUE(file.open(path("F1.DAT"), 28, standardLayout(7), error));
        std::int32_t count = 0;
        EXPECT_EQ(file.readRecordCount(count, error), c.headerReadable) << c.why;
        if (!c.headerReadable) {
            EXPECT_EQ(error, ErrorText::CannotReadFirstRecord) << c.why;
            continue;
        }
        std::vector<float> closes;
        // 40 is more than the file ever holds, so the end of the file decides where reading stops.
        // At 111 bytes the third record lacks one byte and is dropped whole.
        file.readWindow(1, 40, [&](const PriceRecord &record) { closes.push_back(record.Close); });
        EXPECT_EQ(closes, c.closes) << c.why;
    }
}

TEST_F(BinaryPriceFileTest, ShortRecordLengthStillNeedsTheCountBytes) {
    // A record of one field is 4 bytes long, but the count lies at offsets 2 to 5.
    writeFile("F1.DAT", std::string("\0\0\x03\0\0\0", 6));
    BinaryPriceFile file;
    std::string error;
    FieldLayout layout; // everything in field 0
    // With a record length of 4, reading one record would fetch only half of the count's bytes, so
    // the header read must reach 6 bytes.
    ASSERT_TRUE(file.open(path("F1.DAT"), 4, layout, error));
    std::int32_t count = 0;
    ASSERT_TRUE(file.readRecordCount(count, error));
    // Offsets 2 to 5 hold 03 00 00 00, which is 3 with the lowest byte first.
    EXPECT_EQ(count, 3);

    // One byte fewer: a whole 4-byte record is there, but the last byte of the count is not.
    writeFile("F1.DAT", std::string("\0\0\x03\0\0", 5));
    ASSERT_TRUE(file.open(path("F1.DAT"), 4, layout, error));
    EXPECT_FALSE(file.readRecordCount(count, error));
    EXPECT_EQ(error, ErrorText::CannotReadFirstRecord);
}

TEST_F(BinaryPriceFileTest, RefusesRecordsTheEngineCannotHold) {
    writeFile("F1.DAT", encodeBinaryPriceFile(numberedRecords(3), standardFieldNames(7), 28));
    // Positions count from 0 in fields of 4 bytes, so field 7 ends at byte 32 and needs a record
    // of at least that length.
    FieldLayout closeInField7 = standardLayout(7);
    closeInField7.Close = 7;
    FieldLayout negativeDate = standardLayout(7);
    // A negative position would point in front of the record.
    negativeDate.Date = -1;
    const struct {
        const char *why;
        std::string file;
        int recordLength;
        FieldLayout layout;
        const char *error;
    } cases[] = {
        {"record length 0", "F1.DAT", 0, standardLayout(7), ErrorText::ParametersWrong},
        {"negative record length", "F1.DAT", -28, standardLayout(7), ErrorText::ParametersWrong},
        {"record length 65", "F1.DAT", 65, standardLayout(7), ErrorText::RecordLengthAbove64},
        {"close in bytes 28 to 31 of a 28-byte record", "F1.DAT", 28, closeInField7,
         ErrorText::FieldBeyondRecordLength},
        {"close in bytes 16 to 19 of an 18-byte record", "F1.DAT", 18, standardLayout(7),
         ErrorText::FieldBeyondRecordLength},
        {"negative date position", "F1.DAT", 28, negativeDate, ErrorText::FieldBeyondRecordLength},
        {"missing data file", "F2.DAT", 28, standardLayout(7), ErrorText::CannotFindDataFile},
    };
    for (const auto &c : cases) {
        BinaryPriceFile file;
        std::string error;
        EXPECT_FALSE(file.open(path(c.file), c.recordLength, c.layout, error)) << c.why;
        EXPECT_EQ(error, c.error) << c.why;
        // A refused opening must leave the object closed.
        EXPECT_FALSE(file.isOpen());
        std::int32_t count = 0;
        // The free function makes the same checks on its own and must give the same error as open.
        EXPECT_FALSE(ReadRecordCount(path(c.file), c.recordLength, c.layout, count, error));
        EXPECT_EQ(error, c.error) << c.why;
    }

    // 64 bytes is the longest record the engine holds.
    writeFile("F3.DAT", encodeBinaryPriceFileFields(
                            {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}, 64));
    // The fields not set here stay at position 0, inside the record.
    FieldLayout lastField;
    // Field 15 takes bytes 60 to 63, the last that fit. The sixteenth value written is 16, which
    // the close must return.
    lastField.Close = 15;
    BinaryPriceFile file;
    std::string error;
    ASSERT_TRUE(file.open(path("F3.DAT"), 64, lastField, error)) << error;
    PriceRecord record;
    ASSERT_TRUE(file.readRecord(1, record));
    EXPECT_EQ(record.Close, 16.0f);
}

TEST_F(BinaryPriceFileTest, OtherPositionsOutsideTheRecordReadAsZero) {
    // A 5-field record has no volume: a volume position left over from a 7-field issue lies
    // outside it and must not read the next record's bytes.
    writeFile("F1.DAT", encodeBinaryPriceFile(numberedRecords(3), standardFieldNames(5), 20));
    FieldLayout layout = standardLayout(7);
    BinaryPriceFile file;
    std::string error;
    // Opening refuses a date or close outside the record, but accepts a volume or open interest
    // there.
    ASSERT_TRUE(file.open(path("F1.DAT"), 20, layout, error)) << error;
    PriceRecord record;
    ASSERT_TRUE(file.readRecord(1, record));
    EXPECT_EQ(record.Close, 1.25f);
    // Volume is field 5, bytes 20 to 23. In a 20-byte record those are the date of the next one,
    // so an unchecked read would give 1240102.
    EXPECT_EQ(record.Vol, 0.0f);
    EXPECT_EQ(record.Oi, 0.0f);
    EXPECT_TRUE(file.checkField(layout.Close, error));
    // checkField judges one position for a caller that needs that field: the close ends at byte 20
    // and fits, the volume ends at 24 and does not.
    EXPECT_FALSE(file.checkField(layout.Vol, error));
    EXPECT_EQ(error, ErrorText::FieldBeyondRecordLength);
}

TEST_F(BinaryPriceFileTest, FindsTheDataFileIgnoringCase) {
    const struct {
        const char *written;
        const char *asked;
    } cases[] = {{"F1.DAT", "F1.dat"}, {"f1.dat", "F1.DAT"}, {"F1.dat", "F1.dat"}};
    for (const auto &c : cases) {
        writeFile(c.written, encodeBinaryPriceFile(numberedRecords(2), standardFieldNames(7), 28));
        std::int32_t count = 0;
        std::string error;
        EXPECT_TRUE(ReadRecordCount(path(c.asked), 28, standardLayout(7), count, error))
            << c.written << " asked as " << c.asked;
        // Two records and the header.
        EXPECT_EQ(count, 3);
        // Removed so that the next case cannot find this file in place of its own, as the names
        // differ only in case.
        std::filesystem::remove(path(c.written));
    }

    // A directory of the data file's name is not a data file.
    std::filesystem::create_directory(path("F9.DAT"));
    std::int32_t count = 0;
    std::string error;
    EXPECT_FALSE(ReadRecordCount(path("F9.DAT"), 28, standardLayout(7), count, error));
    EXPECT_EQ(error, ErrorText::CannotFindDataFile);
}

TEST(RecordWindowTest, ClampsToTheFirstDataItem) {
    // Both kinds of window start at count - length - endBack, raised to 1 for binary files and to
    // 0 for text. A negative length counts as 0, so 100 - 0 - 0 starts at 100. The last case gives
    // 4294966895, which only 64-bit arithmetic can hold.
    const struct {
        const char *why;
        RecordWindow window;
        RecordWindow expected;
    } cases[] = {
        {"binary, C 101, 40 ending 0 back", binaryRecordWindow(101, 40, 0), {61, 40}},
        {"binary, C 10, 40 ending 0 back starts at record 1",
         binaryRecordWindow(10, 40, 0),
         {1, 40}},
        {"text, C 30, 40 ending 0 back starts at line 0", textLineWindow(30, 40, 0), {0, 40}},
        {"text, C 100, 5 ending 3 back", textLineWindow(100, 5, 3), {92, 5}},
        {"negative length is empty", textLineWindow(100, -5, 0), {100, 0}},
        {"32-bit extremes do not overflow",
         binaryRecordWindow(INT_MIN, INT_MAX, INT_MAX),
         {1, INT_MAX}},
        {"32-bit extremes do not overflow",
         binaryRecordWindow(INT_MAX, 400, INT_MIN),
         {std::int64_t(INT_MAX) - 400 - std::int64_t(INT_MIN), 400}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.window, c.expected) << c.why;

    // A single item is count - 1 - back: 101 - 1 - 5 = 95. Going back too far stops at the first
    // data item, which is 1 behind a binary header and 0 in a text file.
    EXPECT_EQ(itemBack(101, 0, FirstBinaryDataRecord), 100);
    EXPECT_EQ(itemBack(101, 5, FirstBinaryDataRecord), 95);
    EXPECT_EQ(itemBack(101, 500, FirstBinaryDataRecord), 1);
    EXPECT_EQ(itemBack(30, 500, FirstTextDataLine), 0);
}

} // namespace
} // namespace winnow
