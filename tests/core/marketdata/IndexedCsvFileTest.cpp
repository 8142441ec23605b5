// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/IndexedCsvFile.h"

#include "MarketDataFixture.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/ErrorTexts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The indexed reader gives the whole reader's records, whichever end they are asked from and
// in whatever order, and refuses the files it refuses with the same texts.
namespace winnow {
namespace {

// Ends in its own line feed, so the entries below append their data lines directly. Entries that
// need another line end, other columns or no line end at all spell out their header instead.
const char *const Header = "Date,Open,High,Low,Close,Volume\n";

const struct {
    const char *what;
    // A std::string and not a char pointer, because the UTF-16 entry holds zero bytes and a
    // pointer would end at the first of them. That entry gives its length: 2 bytes of byte order
    // mark, 22 for the header line, 26 for each of two data lines and 24 for the last, which has
    // no line end, make 100. Its zeros are written \000 where a digit follows, as an octal escape
    // takes up to three digits.
    std::string text;
} Files[] = {
    {"oldest first, a missing value inside",
     std::string(Header) + "2024-01-02,1,2,1,1.5,10\n2024-01-03,1,2,1,null,10\n"
                           "2024-01-04,1,2,1,2.5,10\n2024-01-05,1,2,1,3.5,10\n"
                           "2024-01-08,1,2,1,4.5,10\n"},
    {"oldest first, unusable first and last lines",
     std::string(Header) + "2024-01-02,1,2,1,,10\n2024-01-03,1,2,1,1.5,10\n"
                           "2024-01-04,1,2,1,2.5,10\n2024-02-30,1,2,1,3.5,10\n"
                           "2024-01-05,1,2,1,3.5,10\n2024-01-08,1,2,1,NaN,10\n"},
    {"newest first, unusable first and last lines",
     std::string(Header) + "x\n2024-01-08,1,2,1,4.5,10\n2024-01-05,1,2,1,3.5,10\n"
                           "2024-01-04,1,2,1,null,10\n2024-01-03,1,2,1,2.5,10\n"
                           "2024-01-02,1,2,1,1.5,10\n2024-01-01,1,2,1,1.5\n"},
    {"CR LF and lone CR, blank lines",
     "Date,Close\r\n\r\n2024-01-02,1\r\n  \r\n2024-01-03,2\r2024-01-04,x\r2024-01-05,3\r\n\r\n"},
    {"equal first and last days: put in order, the repeated day merged",
     std::string(Header) + "2024-01-02,1,2,1,1.5,10\n2024-01-01,1,2,1,2.5,10\n"
                           "2024-01-02,1,2,1,3.5,10\n"},
    {"the newest day in the middle", std::string(Header) +
                                         "2024-01-02,1,2,1,1.5,10\n2024-01-08,1,2,1,8.5,10\n"
                                         "2024-01-03,1,2,1,3.5,10\n2024-01-04,1,2,1,4.5,10\n"},
    {"newest first, a day repeated and an unusable line out of order",
     std::string(Header) + "2024-01-08,1,2,1,8.5,10\n2024-01-05,1,2,1,5.5,10\n"
                           "2024-01-09,1,2,1,null,10\n2024-01-05,1,2,1,6.5,10\n"
                           "2024-01-02,1,2,1,2.5,10\n"},
    {"UTF-16", std::string("\xFF\xFE"
                           "D\0a\0t\0e\0,\0C\0l\0o\0s\0e\0\n\0"
                           "2\0000\0002\0004\0-\0000\0001\0-\0000\0002\0,\0001\0\n\0"
                           "2\0000\0002\0004\0-\0000\0001\0-\0000\0003\0,\0002\0\n\0"
                           "2\0000\0002\0004\0-\0000\0001\0-\0000\0004\0,\0003\0",
                           100)},
    // The dates' order is checked from their text where they are YYYY-MM-DD and read
    // otherwise: both ways together find every stray.
    {"a month that goes back", std::string(Header) +
                                   "2024-02-01,1,2,1,1.5,10\n2024-02-02,1,2,1,2.5,10\n"
                                   "2024-01-31,1,2,1,3.5,10\n2024-02-03,1,2,1,4.5,10\n"},
    {"a day that goes back in its month, then one repeated",
     std::string(Header) + "2024-01-05,1,2,1,1.5,10\n2024-01-06,1,2,1,2.5,10\n"
                           "2024-01-04,1,2,1,3.5,10\n2024-01-07,1,2,1,4.5,10\n"
                           "2024-01-07,1,2,1,5.5,10\n"},
    {"other date forms among them, one out of order",
     std::string(Header) + "2024-01-02,1,2,1,1.5,10\n03.01.2024,1,2,1,2.5,10\n"
                           "2024-01-04,1,2,1,3.5,10\n01/01/2024,1,2,1,4.5,10\n"
                           "2024-01-05,1,2,1,5.5,10\n"},
    {"a blank before a date out of order",
     std::string(Header) + "2024-01-02,1,2,1,1.5,10\n2024-01-03,1,2,1,2.5,10\n"
                           " 2024-01-01,1,2,1,3.5,10\n2024-01-04,1,2,1,4.5,10\n"},
    {"a quoted date out of order", std::string(Header) +
                                       "2024-01-02,1,2,1,1.5,10\n2024-01-03,1,2,1,2.5,10\n"
                                       "\"2024-01-01\",1,2,1,3.5,10\n2024-01-04,1,2,1,4.5,10\n"},
    {"a day that is no number between days of its month",
     std::string(Header) + "2024-01-02,1,2,1,1.5,10\n2024-01-03,1,2,1,2.5,10\n"
                           "2024-01-0x,1,2,1,3.5,10\n2024-01-01,1,2,1,4.5,10\n"},
    {"years past 2999 and before 1800", std::string(Header) +
                                            "2024-01-02,1,2,1,1.5,10\n3000-01-01,1,2,1,2.5,10\n"
                                            "2024-01-03,1,2,1,3.5,10\n1799-01-01,1,2,1,4.5,10\n"
                                            "2024-01-04,1,2,1,5.5,10\n"},
    {"dates with a time, newest first",
     "Date,Time,Close\n2024-01-03,10:00,3\n2024-01-03,09:00,2\n2024-01-02,16:00,1\n"},
    {"a line too long",
     "Date,Close\n2024-01-02,1\n" + std::string(20000, ' ') + "1\n2024-01-03,2\n"},
    {"one usable line among others",
     std::string(Header) + "null\n2024-01-02,1,2,1,1.5,10\n\n2024-01-03,1,2,1,null,10\n"},
    {"no usable line", std::string(Header) + "a\nb,c\n\n"},
    {"header alone", "Date,Close"},
    {"no header", "1240102\t10\t9\t10\t100\n1240103\t10\t9\t10\t100\n"},
    {"empty", ""},
};

// Asks a fresh reader for every record, from the newest end or from the oldest, and returns
// them oldest first.
std::vector<PriceRecord> walked(const std::string &text, bool fromNewest) {
    IndexedCsvFile file;
    std::vector<PriceRecord> records;
    // A refused text yields an empty list, which the caller compares with what the whole reader
    // holds after refusing the same text.
    if (!file.parse(text, false))
        return records;
    // There is no upper bound: the walk ends at the first index that gives no record, so it relies
    // on the reader answering with an empty optional past its last record.
    for (std::int64_t k = 0;; ++k) {
        const std::optional<PriceRecord> record =
            fromNewest ? file.recordBack(k) : file.recordFromOldest(k);
        if (!record)
            break;
        records.push_back(*record);
    }
    // Index 0 of recordBack is the newest record, so this walk collected them newest first and is
    // turned round to compare with the whole reader's order.
    if (fromNewest)
        std::reverse(records.begin(), records.end());
    return records;
}

TEST(IndexedCsvFileTest, GivesTheWholeReadersRecordsFromEitherEnd) {
    for (const auto &f : Files) {
        CsvPriceFile whole;
        const bool parsed = whole.parse(f.text, false);
        IndexedCsvFile indexed;
        EXPECT_EQ(indexed.parse(f.text, false), parsed) << f.what;
        // Only a lower bound, since a line may be unusable or repeat a day and so add no record of
        // its own: three lines with one day twice merge into two records.
        EXPECT_GE(indexed.lineCount(), static_cast<std::int64_t>(whole.records().size())) << f.what;
        // Each direction gets a fresh reader inside walked, so neither walk can lean on what the
        // other has already found.
        for (bool fromNewest : {false, true})
            EXPECT_EQ(walked(f.text, fromNewest), whole.records()) << f.what << " " << fromNewest;
        // Past either end there is nothing.
        EXPECT_FALSE(indexed.recordBack(static_cast<std::int64_t>(whole.records().size())));
        // Indexes count from zero, so the number of records is the first index past the end; for a
        // refused or empty text that is index 0. This reader has not been walked before, so it
        // must find the end without earlier calls leading up to it.
        EXPECT_FALSE(indexed.recordFromOldest(static_cast<std::int64_t>(whole.records().size())));
        EXPECT_FALSE(indexed.recordBack(-1));
    }
}

// The two walks, taking turns, meet and then give every record from either end.
TEST(IndexedCsvFileTest, WalksFromBothEndsMeet) {
    for (const auto &f : Files) {
        CsvPriceFile whole;
        // The result is not checked here: where there are no records, count is 0 and neither loop
        // below runs.
        whole.parse(f.text, false);
        const std::vector<PriceRecord> &records = whole.records();
        IndexedCsvFile file;
        file.parse(f.text, false);
        const std::int64_t count = static_cast<std::int64_t>(records.size());
        // Halving k asks for each index twice in a row, so a repeated question must give the same
        // answer. With 5 records k / 2 runs 0, 0, 1, 1, 2, and both ends arrive at records[2];
        // with 4 it stops at 1, where the ends hold the neighbours records[1] and records[2].
        for (std::int64_t k = 0; k < count; ++k) {
            const auto oldest = file.recordFromOldest(k / 2);
            const auto newest = file.recordBack(k / 2);
            // Must stop the test here, as the lines below dereference both optionals.
            ASSERT_TRUE(oldest && newest) << f.what;
            EXPECT_EQ(*oldest, records[static_cast<std::size_t>(k / 2)]) << f.what;
            EXPECT_EQ(*newest, records[static_cast<std::size_t>(count - 1 - k / 2)]) << f.what;
        }
        // Now each end goes on past the meeting point, into records that were first reached from
        // the other end. An empty optional compares unequal to a record, so no separate check is
        // needed before comparing.
        for (std::int64_t k = 0; k < count; ++k) {
            EXPECT_EQ(file.recordBack(k), records[static_cast<std::size_t>(count - 1 - k)])
                << f.what;
            EXPECT_EQ(file.recordFromOldest(k), records[static_cast<std::size_t>(k)]) << f.what;
        }
    }
}

// A suite name of its own, because GoogleTest does not let TEST and TEST_F share one; the fixture
// supplies the files on disk.
class IndexedCsvFileOpenTest : public testing::MarketDataFixture {};

// The file operations of the system, noting the most bytes one read asked for: what a reader
// takes into memory at once.
class LargestReadFileOperations : public FileOperations {
public:
    ssize_t read(int descriptor, void *buffer, std::size_t count) override {
        // Notes the size asked for, before the call, so a short or failed read counts with its
        // full request.
        largest = std::max(largest, count);
        return FileOperations::read(descriptor, buffer, count);
    }
    // Positioned reads are noted too, so the limit holds whichever of the two calls the reader
    // uses.
    ssize_t pread(int descriptor, void *buffer, std::size_t count, off_t offset) override {
        largest = std::max(largest, count);
        return FileOperations::pread(descriptor, buffer, count, offset);
    }
    // Runs over the whole life of the object and is not reset, so each measurement needs a new
    // one.
    std::size_t largest = 0;
};

// A file of many blocks is read a block at a time, for its index and for its newest and
// oldest records, never whole: a computation holds a block and its windows, whatever the
// size of the file.
TEST_F(IndexedCsvFileOpenTest, ReadsABlockAtATime) {
    std::string text = Header;
    // Builds rising YYYYMMDD dates with 28 days to a month, valid in every month, and 336 to a
    // year. Twelve months add 1200, and 8800 more carries into the next year: day 335 gives
    // 19001228 and day 336 gives 19010101.
    for (int day = 0; day < 20000; ++day)
        text += std::to_string(19000101 + day / 28 * 100 + day % 28 + day / 336 * 8800) +
                ",1,2,1,1.5,10\n";
    // Guards the test itself: if the block size grew until the file fitted into a few blocks, the
    // limit checked below would prove little.
    ASSERT_GT(text.size(), 5 * IndexedCsvFile::BlockBytes);
    writeFile("prices.csv", text);
    LargestReadFileOperations files;
    IndexedCsvFile file;
    std::string error;
    ASSERT_TRUE(file.open(path("prices.csv"), false, error, files)) << error;
    EXPECT_TRUE(file.recordBack(400));
    EXPECT_TRUE(file.recordFromOldest(400));
    EXPECT_EQ(file.reorderedLines(), 0);
    // Checked last, so that it covers the indexing in open as well as both walks.
    EXPECT_LE(files.largest, IndexedCsvFile::BlockBytes);
}

// Files of many blocks, read from the disk a block at a time: every line end falls somewhere
// on a block's edge, a carriage return and line feed split between two blocks included.
TEST_F(IndexedCsvFileOpenTest, ReadsFilesOfManyBlocksAsTheWholeReaderDoes) {
    const struct {
        const char *what;
        const char *lineEnd;
        bool newestFirst;
        bool shuffled;
        // Defaults to false so that only the cases that need the split name it.
        bool splitLineEnd = false;
    } cases[] = {
        {"line feeds", "\n", false, false},
        {"carriage returns and line feeds, newest first", "\r\n", true, false},
        {"carriage returns", "\r", false, false},
        {"out of order", "\r\n", false, true},
        {"a carriage return ending the first block", "\r\n", false, false, true},
        {"a carriage return ending the first block, out of order", "\r\n", false, true, true},
    };
    for (const auto &c : cases) {
        std::vector<std::string> lines;
        for (int day = 0; day < 10000; ++day) {
            char line[96];
            // Close and volume are derived from the day, so a record given in place of another is
            // noticed. Day 9999 becomes 2019-10-04 with close 9999.3 and volume 129987. The
            // growing numbers also vary the line lengths, which spreads the line ends over
            // different places in the blocks.
            std::snprintf(line, sizeof line, "%d-%02d-%02d,1,2,1,%d.%d,%d", 1990 + day / 336,
                          day / 28 % 12 + 1, day % 28 + 1, day, day % 7, day * 13);
            // Days 5, 102, 199 and so on get a seventh field where the header names six. They
            // still count as lines, as the 10000 expected below shows.
            lines.emplace_back(day % 97 == 5 ? std::string(line) + ",x" : line);
        }
        if (c.newestFirst)
            std::reverse(lines.begin(), lines.end());
        // Two lines far apart change places, so putting them in order has to reach across blocks.
        if (c.shuffled)
            std::swap(lines[100], lines[9000]);
        std::string text = std::string("Date,Open,High,Low,Close,Volume") + c.lineEnd;
        for (const std::string &line : lines)
            text += line + c.lineEnd;
        if (c.splitLineEnd) {
            // Blanks before the first date move a carriage return to the last byte of the
            // first block (which holds the header), its line feed to the next block.
            const std::size_t dataBegin = text.find('\n') + 1;
            const std::size_t target = IndexedCsvFile::BlockBytes - 1;
            // Finds the last carriage return at or before the target. Inserting as many blanks as
            // it falls short moves it exactly there: one 10 bytes early needs 10 blanks, one
            // already in place needs none.
            const std::size_t found = text.rfind('\r', target);
            text.insert(dataBegin, target - found, ' ');
            ASSERT_EQ(text[target], '\r');
            ASSERT_EQ(text[target + 1], '\n');
        }
        // More than three blocks means that some are neither the first nor the last, so the walks
        // also cross blocks with a neighbour on both sides.
        ASSERT_GT(text.size(), 3 * IndexedCsvFile::BlockBytes);
        writeFile("prices.csv", text);
        CsvPriceFile whole;
        std::string error;
        ASSERT_TRUE(whole.open(path("prices.csv"), false, error)) << c.what << error;
        const std::vector<PriceRecord> &records = whole.records();
        const auto count = static_cast<std::int64_t>(records.size());
        for (bool fromNewest : {true, false}) {
            IndexedCsvFile file;
            ASSERT_TRUE(file.open(path("prices.csv"), false, error)) << c.what << error;
            EXPECT_EQ(file.lineCount(), 10000) << c.what;
            EXPECT_EQ(file.reorderedLines(), whole.reorderedLines()) << c.what;
            for (std::int64_t k = 0; k < count; ++k) {
                const std::optional<PriceRecord> record =
                    fromNewest ? file.recordBack(k) : file.recordFromOldest(k);
                ASSERT_TRUE(record) << c.what << " " << k;
                // Records are held oldest first even when the file is written newest first, so
                // only the direction of the walk decides the index: from the newest end, k = 0 is
                // records[count - 1].
                EXPECT_EQ(*record,
                          records[static_cast<std::size_t>(fromNewest ? count - 1 - k : k)])
                    << c.what << " " << k;
            }
            EXPECT_FALSE(file.recordBack(count)) << c.what;
        }
    }
}

TEST_F(IndexedCsvFileOpenTest, RefusesFilesAsTheWholeReaderDoes) {
    for (const auto &f : Files) {
        writeFile("prices.csv", f.text);
        CsvPriceFile whole;
        std::string wholeError;
        const bool wholeOpened = whole.open(path("prices.csv"), false, wholeError);
        IndexedCsvFile indexed;
        std::string error;
        EXPECT_EQ(indexed.open(path("prices.csv"), false, error), wholeOpened) << f.what;
        // The texts are compared only after a refusal; what an accepted file leaves in the error
        // is not laid down here.
        if (!wholeOpened) {
            EXPECT_EQ(error, wholeError) << f.what;
        }
    }
    IndexedCsvFile file;
    std::string error;
    EXPECT_FALSE(file.open(path("missing.csv"), false, error));
    EXPECT_EQ(error, ErrorText::TextCannotFindDataFile);
    // A reader whose open failed must answer with no record.
    EXPECT_FALSE(file.recordBack(0));

    // A sparse file above the most a price file may hold.
    const std::string large =
        writeFile("large.csv", std::string(Header) + "2024-01-02,1,2,1,1,1\n");
    // One byte over the limit is the smallest size to be refused. The file begins with a good
    // header and data line, so its size is what the refusal must rest on.
    std::filesystem::resize_file(large, MaximumCsvFileBytes + 1);
    EXPECT_FALSE(file.open(large, false, error));
    EXPECT_EQ(error, ErrorText::TextFileTooLarge);
}

} // namespace
} // namespace winnow
