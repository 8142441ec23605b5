// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/TextPriceFile.h"

#include "MarketDataFixture.h"
#include "marketdata/ErrorTexts.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/ReadOnlyFile.h"
#include "marketdata/RecordWindow.h"
#include "marketdata/TextModeInput.h"
#include "marketdata/TextModeLineReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace winnow {
namespace {

using testing::MarketDataFixture;

class TextPriceFileTest : public MarketDataFixture {};

// Lines "<1240100 + i>\t<i + 0.5>\t<i - 0.5>\t<i + 0.25>\t<100 i>" for i = 1 to count.
std::string numberedLines(int count) {
    std::vector<PriceRecord> records;
    for (int i = 1; i <= count; ++i) {
        PriceRecord record;
        record.Date = static_cast<float>(1240100 + i);
        // Halves and quarters are exact in binary, so the values can be compared with == after
        // their trip through text.
        record.High = static_cast<float>(i) + 0.5f;
        record.Low = static_cast<float>(i) - 0.5f;
        record.Close = static_cast<float>(i) + 0.25f;
        record.Vol = static_cast<float>(100 * i);
        records.push_back(record);
    }
    return demodata::encodeTextPriceFile(records);
}

// Both ends are included and count from 1, while line numbers count from 0: line k of
// numberedLines has the close k + 1.25. A from above to gives an empty list.
std::vector<float> closesOf(int from, int to) {
    std::vector<float> closes;
    for (int i = from; i <= to; ++i)
        closes.push_back(static_cast<float>(i) + 0.25f);
    return closes;
}

TEST(ParseDataLineTest, ReadsTheFiveLeadingNumbers) {
    const struct {
        const char *line;
        int parsed;
        PriceRecord expected; // Date, Time, Open, High, Low, Close, Vol, Oi
    } cases[] = {
        {"1240102\t10.5\t10\t10.25\t1500\n", 5, {1240102, 0, 0, 10.5f, 10, 10.25f, 1500, 0}},
        {"1240102 10.5 10 10.25 1500\n", 5, {1240102, 0, 0, 10.5f, 10, 10.25f, 1500, 0}},
        {"  1240102 \t 10.5  10 10.25   1500 extra text 7\r\n",
         5,
         {1240102, 0, 0, 10.5f, 10, 10.25f, 1500, 0}},
        {"-1.5e2 +2 .5 3. 4E+1", 5, {-150, 0, 0, 2, 0.5f, 3, 40, 0}},
        {"1 2 3\n", 3, {1, 0, 0, 2, 3, 0, 0, 0}},
        {"Date High Low Close Vol\n", 0, {}},
        {"1 2 x 4 5\n", 2, {1, 0, 0, 2, 0, 0, 0, 0}},
        {"", 0, {}},
        {"1,5 2 3 4 5", 0, {}},
        // Prices are finite decimals in the single-precision range; anything else makes
        // the line no data line.
        {"1240102 nan 10 10.25 1500\n", 1, {1240102, 0, 0, 0, 0, 0, 0, 0}},
        {"1240102 10.5 inf 10.25 1500\n", 2, {1240102, 0, 0, 10.5f, 0, 0, 0, 0}},
        {"1240102 10.5 10 1e308 1500\n", 3, {1240102, 0, 0, 10.5f, 10, 0, 0, 0}},
        {"1240102 10.5 10 10.25 0x5DC\n", 4, {1240102, 0, 0, 10.5f, 10, 10.25f, 0, 0}},
        {"1240102 10.5 10 10.25 -Infinity\n", 4, {1240102, 0, 0, 10.5f, 10, 10.25f, 0, 0}},
        {"1240102 10.5x 10 10.25 1500\n", 1, {1240102, 0, 0, 0, 0, 0, 0, 0}},
        {"1240102 10.5 10 10.25 1500x\n", 4, {1240102, 0, 0, 10.5f, 10, 10.25f, 0, 0}},
        {"1240102 10.5 10 10.25 3.4e38\n", 5, {1240102, 0, 0, 10.5f, 10, 10.25f, 3.4e38f, 0}},
        // One sign at most, on the plain and on the general path.
        {"+-5 1 2 3 4\n", 0, {}},
        {"1240102 10.5 10 +-10.25 1500\n", 3, {1240102, 0, 0, 10.5f, 10, 0, 0, 0}},
        {"1240102 10.5 10 -+1e2 1500\n", 3, {1240102, 0, 0, 10.5f, 10, 0, 0, 0}},
        {"1240102 10.5 10 --1 1500\n", 3, {1240102, 0, 0, 10.5f, 10, 0, 0, 0}},
        {"1240102 10.5 10 -10.25 +1500\n", 5, {1240102, 0, 0, 10.5f, 10, -10.25f, 1500, 0}},
    };
    for (const auto &c : cases) {
        PriceRecord record;
        EXPECT_EQ(ParseDataLine(c.line, record), c.parsed) << c.line;
        EXPECT_EQ(record, c.expected) << c.line;
    }
}

// Whether strtof's reading of a whole token makes it a price: a finite decimal.
bool isPriceToken(const std::string &token, float &value) {
    // strtof also accepts hexadecimal, infinity and NaN. Each of those spellings has an x, an n or
    // an i, which no decimal has, so one search rejects them. The e of an exponent passes.
    if (token.find_first_of("xXnNiI") != std::string::npos)
        return false;
    char *end = nullptr;
    value = std::strtof(token.c_str(), &end);
    // The end pointer must be at the end of the token: "1.5.5" stops after 1.5 and "2e" after 2,
    // and "-" converts nothing. "1e39" is read in full but overflows to infinity, while "1e-50"
    // underflows to a finite value and stays a price.
    return !token.empty() && end == token.c_str() + token.size() && std::isfinite(value);
}

TEST(ParseDataLineTest, NumbersAreThoseOfStrtof) {
    // Forms the reader reads on its own and forms it leaves to strtof; every price must give
    // strtof's value, every other token must make the line no data line.
    std::vector<std::string> numbers = {"0",
                                        "-0",
                                        "+0",
                                        "16777216",
                                        "16777217",
                                        "99999999",
                                        "4294967296",
                                        "0.1",
                                        "1.0000000001",
                                        "0.00000000001",
                                        "123.4567",
                                        "1240102",
                                        "1.",
                                        ".5",
                                        "-.5",
                                        "1e5",
                                        "1E-3",
                                        "2e",
                                        "0x1p3",
                                        "0X10",
                                        "00x5",
                                        "inf",
                                        "-INF",
                                        "nan",
                                        "infinity",
                                        "1e39",
                                        "1e-50",
                                        "-",
                                        "+",
                                        ".",
                                        "-.",
                                        "3.4028235e38",
                                        "007",
                                        "1.5.5",
                                        "12x",
                                        "0.30000001192092896",
                                        "12345678.5",
                                        "123456789",
                                        "1.12345678",
                                        "1.123456789",
                                        "00000000012",
                                        "16777216.0",
                                        "1677721.61",
                                        "99999999.99999999",
                                        "5.e3",
                                        "7.-"};
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string number = (random() % 4 == 0) ? "-" : "";
        number += std::to_string(random() % (i % 2 ? 100000000u : 20000u));
        if (random() % 3 != 0) {
            number += '.';
            const unsigned decimals = random() % 12;
            for (unsigned d = 0; d < decimals; ++d)
                number += static_cast<char>('0' + random() % 10);
        }
        numbers.push_back(number);
    }
    for (const std::string &number : numbers) {
        std::string line = " ";
        line.append(number).append("\t7 ").append(number).append(" 7 7\n");
        float value = 0;
        const bool price = isPriceToken(number, value);
        const float expected[5] = {value, 7, value, 7, 7};
        const int expectedCount = price ? 5 : 0;
        PriceRecord record;
        const int parsed = ParseDataLine(line, record);
        EXPECT_EQ(parsed, expectedCount) << number;
        const float got[5] = {record.Date, record.High, record.Low, record.Close, record.Vol};
        for (int k = 0; k < expectedCount; ++k)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got[k]),
                      std::bit_cast<std::uint32_t>(expected[k]))
                << number << " #" << k << ": " << got[k] << " against " << expected[k];
    }
}

TEST(ParseDataLineTest, ZeroByteEndsTheLine) {
    PriceRecord record;
    // The explicit length of 10 keeps the bytes behind the zero in the view; without it the view
    // itself would end there and the parser would not be tested.
    EXPECT_EQ(ParseDataLine(std::string_view("1 2\0 3 4 5", 10), record), 2);
}

// A line is read from the bytes of the file it lies in: what follows its end (the next line)
// is no part of it, whichever way its numbers are read.
TEST(ParseDataLineTest, TheLineEndsWhereItsViewEnds) {
    struct Case {
        std::size_t length; // of the line, at the start of the text below
        int parsed;
        float last; // the last number read
    };
    const std::string text = "1 2 3 4\n5 6 7 8 9\n12 2.5 3 4 56789\n";
    const Case cases[] = {
        {8, 4, 4.0f},  // four numbers and the feed: the next line gives no fifth
        {7, 4, 4.0f},  // four numbers, no feed
        {10, 5, 5.0f}, // the next line's first digit, with the line cut after it
        {18, 5, 5.0f}, // a fifth number ended by the feed, the rest ignored
        {3, 2, 2.0f},  // cut after the second number
        {2, 1, 1.0f},  // cut inside the blank after the first
    };
    for (const Case &c : cases) {
        PriceRecord record;
        const std::string_view line(text.data(), c.length);
        EXPECT_EQ(ParseDataLine(line, record), c.parsed) << c.length;
        const float numbers[] = {record.Date, record.High, record.Low, record.Close, record.Vol};
        EXPECT_EQ(numbers[c.parsed - 1], c.last) << c.length;
    }
    PriceRecord record;
    EXPECT_EQ(ParseDataLine(std::string_view(text).substr(18), record), 5);
    EXPECT_EQ(record.High, 2.5f);
    EXPECT_EQ(record.Vol, 56789.0f);
    // A number cut by the view's end is read as far as the view goes.
    EXPECT_EQ(ParseDataLine(std::string_view(text).substr(18, 14), record), 5);
    EXPECT_EQ(record.Vol, 567.0f);
}

TEST(ParseDataLineTest, ReadsTheNumbersOfTheFirst4096Characters) {
    PriceRecord record;
    const std::string padded = "1 2 3 4" + std::string(4000, ' ') + " 5 " + std::string(9000, 'x');
    EXPECT_EQ(ParseDataLine(padded, record), 5);
    EXPECT_EQ(record.Vol, 5.0f);
    // A number the limit cuts through is no number, nor is one beyond it.
    EXPECT_EQ(ParseDataLine("1 2 3 4" + std::string(4087, ' ') + "12345", record), 4);
    EXPECT_EQ(ParseDataLine("1 2 3 4" + std::string(5000, ' ') + "5", record), 4);
}

TEST(ParseDataLineTest, LeavesTheOtherQuantitiesAlone) {
    // Three numbers fill Date, High and Low. Close is the fourth and is not reached, and Open is
    // not among the five columns, so both keep their preset values. A caller that reuses a record
    // must therefore look at the count first.
    PriceRecord record;
    record.Close = 77;
    record.Open = 5;
    EXPECT_EQ(ParseDataLine("1 2 3", record), 3);
    EXPECT_EQ(record.Close, 77.0f);
    EXPECT_EQ(record.Open, 5.0f);
}

TEST(CountTextLinesTest, CountsWholeLinesHoweverLong) {
    const struct {
        const char *why;
        std::string text;
        std::int64_t lines;
    } cases[] = {
        {"empty", "", 0},
        {"one line without line feed", "abc", 1},
        {"two lines", "a\nb\n", 2},
        {"blank lines count", "\n\n\n", 3},
        {"98 characters and the line feed", std::string(98, 'x') + "\n", 1},
        {"99 characters and the line feed", std::string(99, 'x') + "\n", 1},
        {"a 150-character line", std::string(150, 'x') + "\n", 1},
        {"a 150-character last line without feed", std::string(150, 'x'), 1},
        {"297 characters and the feed", std::string(297, 'x') + "\n", 1},
        {"mixed", "a\n" + std::string(200, 'y') + "\nb", 3},
        {"a line of a megabyte", std::string(1 << 20, 'z') + "\n\n", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countTextLines(c.text), c.lines) << c.why;
}

TEST(CountTextLinesTest, LongTextsCountAsLineByLineReadingDoes) {
    // Texts of tens of thousands of lines, so that the counts summed per byte in the fast
    // path pass their flush point many times, with lines of many lengths, short and long,
    // across chunk boundaries.
    std::mt19937 random(2024);
    for (int round = 0; round < 6; ++round) {
        std::string text;
        std::int64_t expected = 0;
        const int physicalLines = 20000 + static_cast<int>(random() % 64);
        for (int i = 0; i < physicalLines; ++i) {
            const unsigned kind = random() % 20;
            const std::size_t length = kind < 16   ? random() % 60
                                       : kind < 19 ? 95 + random() % 8
                                                   : 190 + random() % 20;
            text.append(length, 'x');
            text += '\n';
            ++expected;
        }
        if (round % 2 == 1) {
            // A last line without its line feed.
            const std::size_t length = random() % 250 + 1;
            text.append(length, 'z');
            ++expected;
        }
        EXPECT_EQ(countTextLines(text), expected) << round;
    }
    // Line feeds only: every byte of a chunk ends a line.
    EXPECT_EQ(countTextLines(std::string(64 * 1000 + 5, '\n')), 64 * 1000 + 5);
}

TEST(CountTextLinesTest, ALongLineAfterThousandsOfShortOnesIsOneLine) {
    // A long line deep in the text, at every offset of a 64-byte chunk, counts one line as
    // the short ones around it do: its tail is no line of its own.
    const struct {
        const char *why;
        std::size_t lineLength; // characters of the line put among the short ones
        std::int64_t lines;     // the lines it counts as, with its line feed
    } cases[] = {
        {"a line of 98 characters", 98, 1},
        {"a line of 63 characters leaves no block of 32 bytes in a row without a feed", 63, 1},
        {"a line of 99 characters", 99, 1},
        {"a line of 126 characters", 126, 1},
        {"a line of 198 characters", 198, 1},
        {"a line of 1,000 characters", 1000, 1},
    };
    for (const auto &c : cases) {
        for (std::size_t offset = 0; offset < 64; offset += 7) {
            std::string text;
            std::int64_t expected = 0;
            for (int i = 0; i < 3000; ++i) {
                text += std::string(20 + static_cast<std::size_t>(i) % 40, 's') + "\n";
                ++expected;
            }
            text.append(offset, 'p');
            text += "\n";
            ++expected;
            text += std::string(c.lineLength, 'L') + "\n";
            expected += c.lines;
            for (int i = 0; i < 500; ++i) {
                text += std::string(30, 't') + "\n";
                ++expected;
            }
            EXPECT_EQ(countTextLines(text), expected) << c.why << ", at offset " << offset;
        }
    }
}

// In "a\r\r\n" the first return has no feed behind it and becomes one, while the second is dropped
// before its feed, so two line ends remain. Ctrl-Z ends the text wherever it stands, and what
// follows it is discarded.
TEST(TextModeTest, DropsReturnsBeforeFeedsEndsLinesAtLoneReturnsAndEndsAtCtrlZ) {
    const struct {
        std::string raw;
        std::string text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\r\r\n", "a\n\n"},
        {"a\nb\n\x1A", "a\nb\n"},
        {"a\n\x1A"
         "b\n",
         "a\n"},
        {"\x1A", ""},
    };
    for (const auto &c : cases) {
        std::string bytes = c.raw;
        convertToTextMode(bytes);
        EXPECT_EQ(bytes, c.text);
    }
    // A 98-character line ended by CR LF is one read, as text mode sees it.
    std::string bytes = std::string(98, 'x') + "\r\n1 2 3 4 5\r\n";
    // Conversion has to come before counting: the raw line is 98 + 2 = 100 characters and would be
    // two reads, but 99 after its return is dropped.
    convertToTextMode(bytes);
    EXPECT_EQ(countTextLines(bytes), 2);
}

TEST_F(TextPriceFileTest, OpensAndChecksTheFile) {
    const struct {
        const char *why;
        std::string content;
        const char *error; // nullptr: opens
    } cases[] = {
        {"two lines are too few", numberedLines(2), ErrorText::TextTooFewLines},
        {"three lines pass", numberedLines(3), nullptr},
        {"empty file", "", ErrorText::TextTooFewLines},
        {"first line of 250 characters without tab",
         std::string(250, '1') + "\n" + numberedLines(3), ErrorText::TextWrongSetup},
        {"first line of 150 characters without tab: the feed is within 197",
         std::string(150, '1') + "\n" + numberedLines(3), nullptr},
        {"blank-separated lines have their line feed", "1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n",
         nullptr},
        {"no tab and no feed within 197 characters",
         std::string(300, ' ') + "\n" + numberedLines(3), ErrorText::TextWrongSetup},
        {"a tab within 197 characters of a long first line",
         "1\t" + std::string(300, ' ') + "\n" + numberedLines(3), nullptr},
        {"a tab after a zero byte is not seen",
         std::string("1\0\t", 3) + std::string(300, ' ') + "\n" + numberedLines(3),
         ErrorText::TextWrongSetup},
        {"a line of 300 characters is one line, however long", std::string(300, ' '),
         ErrorText::TextTooFewLines},
        {"two lines whose second is long are too few", "1\t2\t3\t4\t5\n" + std::string(500, '6'),
         ErrorText::TextTooFewLines},
        {"CR LF lines", "1\t2\t3\t4\t5\r\n1\t2\t3\t4\t5\r\n1\t2\t3\t4\t5\r\n", nullptr},
    };
    for (const auto &c : cases) {
        const std::string file = writeFile("ACME.TXT", c.content);
        TextPriceFile prices;
        std::string error;
        const bool opened = OpenTextPriceFile(file, prices, error);
        EXPECT_EQ(opened, c.error == nullptr) << c.why;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.why;
        }
    }

    TextPriceFile prices;
    std::string error;
    EXPECT_FALSE(prices.open(path("MISSING.TXT"), error));
    EXPECT_EQ(error, ErrorText::TextCannotFindDataFile);
}

TEST_F(TextPriceFileTest, FindsTheFileIgnoringCase) {
    writeFile("ACME.TXT", numberedLines(5));
    TextPriceFile prices;
    std::string error;
    // The name differs from the file's in case alone, so on a case-sensitive file system the
    // reader has to search for it.
    ASSERT_TRUE(prices.open(path("acme.txt"), error)) << error;
    EXPECT_EQ(prices.lineCount(), 5);
}

TEST_F(TextPriceFileTest, WindowsCountedBackFromTheEnd) {
    writeFile("ACME.TXT", numberedLines(30));
    TextPriceFile prices;
    std::string error;
    ASSERT_TRUE(prices.open(path("ACME.TXT"), error));
    ASSERT_EQ(prices.lineCount(), 30);

    // endBack counts lines back from the last one, which is 0. For 5 ending 3 back in 30 lines,
    // the last line number is 29 - 3 = 26 and the first 22, whose closes are 23.25 to 27.25.
    const struct {
        const char *why;
        std::int64_t length;
        std::int64_t endBack;
        std::vector<float> closes;
    } cases[] = {
        {"40 ending 0 back in 30 lines start at line 0 and read the 30", 40, 0, closesOf(1, 30)},
        {"5 ending 0 back", 5, 0, closesOf(26, 30)},
        {"5 ending 3 back", 5, 3, closesOf(23, 27)},
        {"the last line", 1, 0, closesOf(30, 30)},
        {"the first line", 1, 29, closesOf(1, 1)},
    };
    for (const auto &c : cases) {
        const RecordWindow window = textLineWindow(prices.lineCount(), c.length, c.endBack);
        std::vector<float> closes;
        // The returned number is that of the records handed to the callback, not the length asked
        // for: 40 asked of 30 lines returns 30.
        const std::int64_t read =
            prices.readWindow(window.first, window.length,
                              [&](const PriceRecord &record) { closes.push_back(record.Close); });
        EXPECT_EQ(closes, c.closes) << c.why;
        EXPECT_EQ(read, static_cast<std::int64_t>(c.closes.size())) << c.why;
    }

    PriceRecord record;
    ASSERT_TRUE(prices.readLine(29, record));
    EXPECT_EQ(record.Date, 1240130.0f) << "the last line holds the end date";
    ASSERT_TRUE(prices.readLine(0, record));
    EXPECT_EQ(record.Date, 1240101.0f) << "line 0 holds the start date";
    // Line numbers run from 0 to 29 here, so 30 is the first one past the end. A number outside
    // the range gives false.
    EXPECT_FALSE(prices.readLine(30, record));
    EXPECT_FALSE(prices.readLine(-1, record));
}

TEST_F(TextPriceFileTest, LinesThatAreNotDataAreSkippedInWindows) {
    // Line 1 is a note, line 3 a long line of no numbers, line 5 blank.
    const std::string content = "1 1 1 1.25 1\nnote\n2 2 2 2.25 2\n" + std::string(120, 'z') +
                                "\n3 3 3 3.25 3\n\n4 4 4 4.25 4\n";
    writeFile("ACME.TXT", content);
    TextPriceFile prices;
    std::string error;
    ASSERT_TRUE(prices.open(path("ACME.TXT"), error));
    ASSERT_EQ(prices.lineCount(), 7);
    std::vector<float> closes;
    EXPECT_EQ(prices.readWindow(0, 100, [&](const PriceRecord &r) { closes.push_back(r.Close); }),
              4);
    EXPECT_EQ(closes, closesOf(1, 4));
}

TEST_F(TextPriceFileTest, ADataLineLongerThan99CharactersIsOneRecord) {
    // Each line pads its five numbers with blanks and a note that holds five numbers too; the
    // tails are no records, read whole or through the cache.
    const std::string tail = std::string(120, ' ') + "9 9 9 9 9 note";
    std::string content;
    for (int line = 1; line <= 4; ++line)
        content += std::to_string(1240100 + line) + "\t1\t1\t" + std::to_string(line) + ".25\t1" +
                   tail + "\n";
    writeFile("LONG.TXT", content);
    PriceFileCache cache;
    for (PriceFileCache *through : {static_cast<PriceFileCache *>(nullptr), &cache, &cache}) {
        TextPriceFile prices;
        std::string error;
        ASSERT_TRUE(through ? prices.open(path("LONG.TXT"), error, *through)
                            : prices.open(path("LONG.TXT"), error))
            << error;
        ASSERT_EQ(prices.lineCount(), 4);
        EXPECT_EQ(prices.line(3).size(), content.size() / 4);
        std::vector<float> closes;
        EXPECT_EQ(
            prices.readWindow(0, 10, [&](const PriceRecord &r) { closes.push_back(r.Close); }), 4);
        EXPECT_EQ(closes, closesOf(1, 4));
        PriceRecord last;
        ASSERT_TRUE(prices.readLine(3, last));
        EXPECT_EQ(last.Date, 1240104.0f);
    }
}

// Whole lines as reading the file line by line gives them, from the file itself.
std::vector<std::string> linesByReading(const std::string &file) {
    std::vector<std::string> lines;
    std::FILE *input = std::fopen(file.c_str(), "rb");
    std::string line;
    while (input && readTextModeLine(input, SIZE_MAX, line))
        lines.push_back(line);
    if (input)
        std::fclose(input);
    return lines;
}

TEST_F(TextPriceFileTest, LinesAreThoseOfLineByLineReading) {
    // Random files of short and long lines, CR LF and lone CRs: every line and every window
    // must be what reading the file line by line from its start gives.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        std::string content;
        const int physicalLines = static_cast<int>(random() % 30);
        for (int i = 0; i < physicalLines; ++i) {
            const unsigned kind = random() % 10;
            const std::size_t length = kind < 6   ? random() % 40
                                       : kind < 9 ? 90 + random() % 20
                                                  : random() % 400;
            for (std::size_t j = 0; j < length; ++j)
                content += static_cast<char>(random() % 7 == 0 ? '\r' : 'a' + random() % 26);
            content += random() % 3 == 0 ? "\r\n" : "\n";
        }
        if (random() % 2)
            content += std::string(random() % 200, 'e');
        const std::string file = writeFile("ROUND.TXT", content);
        const std::vector<std::string> expected = linesByReading(file);

        TextPriceFile prices;
        ASSERT_TRUE(prices.load(file));
        ASSERT_EQ(prices.lineCount(), static_cast<std::int64_t>(expected.size())) << round;
        // Reach the lines in an order that walks forward, backward and from both ends.
        std::vector<std::int64_t> order;
        for (std::int64_t k = 0; k < prices.lineCount(); ++k)
            order.push_back(k);
        std::shuffle(order.begin(), order.end(), random);
        for (std::int64_t k : order)
            ASSERT_EQ(prices.line(k), expected[static_cast<std::size_t>(k)]) << round << " " << k;
        // Windows near the start are walked forward, those near the end back from their end.
        for (std::int64_t length : {1, 7, 40}) {
            for (std::int64_t first = -2; first < prices.lineCount() + 2; first += 3) {
                std::vector<std::string> window;
                prices.forEachLine(first, length, [&](std::int64_t k, std::string_view text) {
                    EXPECT_EQ(k, std::max<std::int64_t>(first, 0) +
                                     static_cast<std::int64_t>(window.size()));
                    window.emplace_back(text);
                });
                const auto from = static_cast<std::size_t>(std::max<std::int64_t>(first, 0));
                const std::size_t to =
                    std::min(expected.size(), from + static_cast<std::size_t>(length));
                ASSERT_EQ(window, std::vector<std::string>(expected.begin() + std::min(from, to),
                                                           expected.begin() + to))
                    << round << " " << first << " " << length;
                // The same lines the last first, walked back from the window's end.
                std::vector<std::string> back;
                prices.forEachLineBack(first, length, [&](std::int64_t k, std::string_view text) {
                    EXPECT_EQ(k, std::max<std::int64_t>(first, 0) +
                                     static_cast<std::int64_t>(window.size() - back.size()) - 1);
                    back.emplace_back(text);
                });
                ASSERT_EQ(back, std::vector<std::string>(window.rbegin(), window.rend()))
                    << round << " " << first << " " << length;
            }
        }
    }
}

TEST_F(TextPriceFileTest, TextModeBytesDeepInAFileOfShortLinesAreRead) {
    // A carriage return or a Ctrl-Z far into a file of price lines, before and after a line
    // longer than one read: the lines are those of reading the file line by line.
    const struct {
        const char *why;
        std::string inserted;
        bool longLineFirst;
    } cases[] = {
        {"a lone carriage return", "\r", false},
        {"a carriage return before a line feed", "\r\n", false},
        {"a Ctrl-Z", "\x1A", false},
        {"a carriage return after a long line", "\r", true},
        {"a Ctrl-Z after a long line", "\x1A", true},
    };
    for (const auto &c : cases) {
        std::string content = numberedLines(2000);
        const std::size_t middle = content.size() / 2;
        if (c.longLineFirst)
            content.insert(content.find('\n', middle / 2) + 1, std::string(150, 'x') + "\n");
        content.insert(content.find('\t', middle), c.inserted);
        const std::string file = writeFile("DEEP.TXT", content);
        const std::vector<std::string> expected = linesByReading(file);

        TextPriceFile prices;
        ASSERT_TRUE(prices.load(file)) << c.why;
        ASSERT_EQ(prices.lineCount(), static_cast<std::int64_t>(expected.size())) << c.why;
        for (std::int64_t k = prices.lineCount() - 3; k < prices.lineCount(); ++k)
            EXPECT_EQ(prices.line(k), expected[static_cast<std::size_t>(k)]) << c.why << " " << k;
    }
}

TEST_F(TextPriceFileTest, BlockReaderGivesTheLinesOfStreamReading) {
    // Carriage returns and Ctrl-Z around the reader's 4,096-byte block boundaries.
    std::mt19937 random(99);
    for (int round = 0; round < 30; ++round) {
        std::string content;
        const std::size_t size = 3000 + random() % 6000;
        while (content.size() < size) {
            const unsigned kind = random() % 20;
            content += kind == 0 ? '\r' : kind == 1 ? '\n' : static_cast<char>('a' + kind);
            if (kind == 2)
                content += "\r\n";
        }
        if (round % 3 == 0)
            content.insert(random() % content.size(), 1, '\x1A');
        const std::string file = writeFile("LAYOUT.DOP", content);
        for (std::size_t length : {std::size_t(179), std::size_t(99), std::size_t(1)}) {
            std::vector<std::string> expected;
            std::FILE *input = std::fopen(file.c_str(), "rb");
            std::string line;
            while (readTextModeLine(input, length, line))
                expected.push_back(line);
            std::fclose(input);

            ReadOnlyFile opened;
            ASSERT_TRUE(opened.open(file));
            TextModeLineReader reader(opened);
            std::vector<std::string> lines;
            while (reader.readLine(length, line))
                lines.push_back(line);
            ASSERT_EQ(lines, expected) << round << " " << length;
        }
        // Whole lines, each kept to its first characters.
        std::vector<std::string> whole;
        std::FILE *input = std::fopen(file.c_str(), "rb");
        std::string line;
        while (readTextModeLine(input, SIZE_MAX, line))
            whole.push_back(line);
        std::fclose(input);
        for (std::size_t kept : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
            ReadOnlyFile opened;
            ASSERT_TRUE(opened.open(file));
            TextModeLineReader reader(opened);
            std::vector<std::string> lines;
            while (reader.readWholeLine(kept, line))
                lines.push_back(line);
            ASSERT_EQ(lines.size(), whole.size()) << round << " " << kept;
            for (std::size_t k = 0; k < lines.size(); ++k)
                ASSERT_EQ(lines[k], whole[k].substr(0, kept)) << round << " " << kept << " " << k;
        }
    }
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// A file read again through the cache reads only its windows' lines by their offsets; every
TEST_F(TextPriceFileTest, ABufferCarriedFromFileToFileHoldsNothingOfTheFileBefore) {
    // Files read one after the other into one buffer, longer and shorter, in carriage-return
    // form and not, and one that fails: each reads as it does into a fresh buffer.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"long.txt", numberedLines(200)},
        {"short.txt", "1\t2\t3\t4\t5\n6\t7\t8\t9\t10\n11\t12\t13\t14\t15"},
        {"crlf.txt", "1\t2\t3\t4\t5\r\n6\t7\t8\t9\t10\r\n11\t12\t13\t14\t15\r\n"},
        {"missing.txt", ""},
        {"again.txt", numberedLines(3)},
    };
    std::string buffer;
    for (const auto &[name, content] : files) {
        SCOPED_TRACE(name);
        const std::string file = content.empty() ? path(name) : writeFile(name, content);
        TextPriceFile fresh;
        std::string freshError;
        const bool freshOpened = fresh.open(file, freshError);
        TextPriceFile carried;
        carried.setReadBuffer(std::move(buffer));
        std::string carriedError;
        EXPECT_EQ(carried.open(file, carriedError), freshOpened);
        EXPECT_EQ(carriedError, freshError);
        ASSERT_EQ(carried.lineCount(), fresh.lineCount());
        for (std::int64_t k = 0; k < fresh.lineCount(); ++k)
            EXPECT_EQ(carried.line(k), fresh.line(k)) << k;
        buffer = carried.takeReadBuffer();
        EXPECT_EQ(carried.lineCount(), 0);
    }
}

// line must come out as reading the whole file gives it, long physical lines (several lines
// of 99 characters) and a last line without a line feed included. A file in carriage-return
// form is not indexed and still reads the same.
TEST_F(TextPriceFileTest, LinesReadThroughTheCacheEqualTheWholeFilesLines) {
    // 150 characters and the feed are two lines. The 198 below fill two reads exactly and leave
    // the feed as a third line of its own, so mixed.txt has 1 + 2 + 1 + 3 + 1 = 8 lines.
    const std::string longLine = std::string(150, '7') + "\n";
    const std::string veryLong = std::string(198, '8') + "\n";
    const struct {
        const char *name;
        std::string content;
        bool indexed;
    } cases[] = {
        {"mixed.txt", "1\t2\t3\t4\t5\n" + longLine + "6\t7\t8\t9\t10\n" + veryLong + "tail", true},
        {"crlf.txt", "1\t2\t3\t4\t5\r\n" + longLine + "6\t7\t8\t9\t10\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = writeFile(c.name, c.content);
        TextPriceFile whole;
        // load is given no cache, so its lines are a reference independent of what the cache
        // keeps.
        ASSERT_TRUE(whole.load(file));
        // A cache for each case, so that the first open finds nothing in it and the second finds
        // what the first left.
        PriceFileCache cache;
        TextPriceFile first;
        std::string errorText;
        ASSERT_TRUE(first.open(file, errorText, cache)) << errorText;
        // Checked between the two opens, to make sure that the second one has a line index in one
        // case and none in the other.
        EXPECT_EQ(cache.holdsLineIndex(file), c.indexed);
        TextPriceFile again;
        ASSERT_TRUE(again.open(file, errorText, cache)) << errorText;
        ASSERT_EQ(again.lineCount(), whole.lineCount());
        // Starts run from one before the first line to one past the last, and counts from 0 to one
        // more than the file has. For 8 lines that is 10 starts by 10 counts, 100 windows, with
        // empty and overlong ones among them.
        for (std::int64_t begin = -1; begin <= whole.lineCount(); ++begin) {
            for (std::int64_t count = 0; count <= whole.lineCount() + 1; ++count) {
                std::vector<std::string> expected;
                std::vector<std::string> got;
                whole.forEachLine(begin, count, [&](std::int64_t, std::string_view text) {
                    expected.emplace_back(text);
                });
                again.forEachLine(begin, count, [&](std::int64_t, std::string_view text) {
                    got.emplace_back(text);
                });
                EXPECT_EQ(got, expected) << begin << " " << count;
            }
            // At both extremes begin is no line of the file, and the two readers must still agree
            // on what they give for it.
            EXPECT_EQ(again.line(begin), whole.line(begin)) << begin;
        }
    }
}

} // namespace
} // namespace winnow
