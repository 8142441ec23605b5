// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/CsvPriceFile.h"

#include "MarketDataFixture.h"
#include "marketdata/ErrorTexts.h"

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Checks how CSV price text becomes dated records: which headers, separators, date forms and
// number spellings are read, which lines are dropped, and which error a file gives. Most tests
// pass text straight to parse, then look at the records and at the counts of skipped, reordered or
// merged lines. The tests at the end write real files through a fixture and call open, which also
// reports an error text. daysOf cuts records down to date and close, so that a whole result can be
// held against a short list such as ThreeDays.
struct Day {
    float date;
    float close;
};

// Keeps the order in which the file holds its records, without sorting, so comparing the result
// tests the order as well as the values.
std::vector<Day> daysOf(const CsvPriceFile &file) {
    std::vector<Day> days;
    for (const PriceRecord &record : file.records())
        days.push_back({record.Date, record.Close});
    return days;
}

// EXPECT_EQ on two vectors of Day rests on this. Exact float comparison works because the dates
// stay below 2^24 and closes such as 10.5 and 12.25 are sums of powers of two, so neither is
// rounded.
bool operator==(const Day &a, const Day &b) {
    return a.date == b.date && a.close == b.close;
}

// GoogleTest finds this by its name and the namespace of Day and uses it in the message of a
// failed comparison; without it a Day would show as raw bytes.
void PrintTo(const Day &day, std::ostream *out) {
    *out << "{" << day.date << ", " << day.close << "}";
}

// A date is (year - 1900) * 10000 + month * 100 + day: 2024-01-02 gives 124 * 10000 + 100 + 2 =
// 1240102. Two of the closes have a fraction, so a misread decimal comma or point shows.
const std::vector<Day> ThreeDays = {{1240102, 10.5f}, {1240103, 11}, {1240104, 12.25f}};

// The text in UTF-16 with its byte order mark (the text is ASCII but for the characters
// spelled out as code units).
std::string utf16(const std::string &text, bool littleEndian) {
    // The mark is the unit FEFF written in the byte order of the text, so FF FE announces the low
    // byte first.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) {
        // An ASCII character is a UTF-16 unit with a zero high byte: 'D' becomes 44 00 in little
        // endian and 00 44 in big endian. A byte above 7F must not come through here, as it would
        // turn into a unit of its own instead of part of a UTF-8 sequence.
        const char units[2] = {c, '\0'};
        bytes += units[littleEndian ? 0 : 1];
        bytes += units[littleEndian ? 1 : 0];
    }
    return bytes;
}

// Every header variant, separator, date form and order gives the same three days, oldest
// first.
TEST(CsvPriceFileTest, ReadsEveryLayoutOldestFirst) {
    // Several layouts hold a choice to get right. With semicolons, Datum holds x, so the date has
    // to come from Date, and 10,5 means 10.5. 01/02/2024 and 02.01.2024 are both 2 January. Where
    // Adj Close is the sole close column it serves as the close even with the second argument
    // false, while in the download form false picks 10.5 over 10.4.
    const struct {
        const char *what;
        const char *text;
    } cases[] = {
        {"download form", "Date,Open,High,Low,Close,Adj Close,Volume\n"
                          "2024-01-02,10,11,9,10.5,10.4,1000\n2024-01-03,10,11,9,11,10.9,1000\n"
                          "2024-01-04,10,13,9,12.25,12,1000\n"},
        {"bulk form, newest first",
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\n"
         "AAPL.US,D,20240104,000000,10,13,9,12.25,1000,0\n"
         "AAPL.US,D,20240103,000000,10,11,9,11,1000,0\n"
         "AAPL.US,D,20240102,000000,10,11,9,10.5,1000,0\n"},
        {"semicolons, decimal commas, day first",
         "Datum;Date;Close;Volume\n"
         "x;02.01.2024;10,5;1000\nx;03.01.2024;11;1000\nx;04.01.2024;12,25;1000\n"},
        {"tabs, month first", "date\tclose\n01/02/2024\t10.5\n01/03/2024\t11\n01/04/2024\t12.25\n"},
        {"any order, quotes, case, a byte order mark",
         "\xEF\xBB\xBF\"VOL\",\"close\",\"DTYYYYMMDD\"\n"
         "\"1000\",\"10.5\",\"20240102\"\n1000,11,20240103\n1000,12.25,20240104\n"},
        {"CR LF and lone CR line ends, blank last line",
         "Date,Close\r\n2024-01-02,10.5\r\n2024-01-03,11\r2024-01-04,12.25\r\n\r\n"},
        {"dates with times of day",
         "Date,Close\n2024-01-02 00:00:00,10.5\n2024-01-03T00:00,11\n2024-01-04,12.25\n"},
        {"only Adj Close", "Date,Adj Close\n2024-01-02,10.5\n2024-01-03,11\n2024-01-04,12.25\n"},
    };
    for (const auto &c : cases) {
        CsvPriceFile file;
        ASSERT_TRUE(file.parse(c.text, false)) << c.what;
        EXPECT_EQ(daysOf(file), ThreeDays) << c.what;
        // Zero here also means that the blank line at the end of the CR LF case does not count as
        // a skipped one.
        EXPECT_EQ(file.skippedLines(), 0) << c.what;
    }
}

// Out of order dates are put in order; of a date given twice the last line is kept, in file
// order whichever way the file runs; times of day tell moments of one date apart.
TEST(CsvPriceFileTest, PutsDatesInOrderAndKeepsTheLastLineOfARepeatedDate) {
    // The expected counts follow the file's own direction. In 2, 5, 3, 4 both the 3 and the 4 lie
    // behind the 5, which makes 2 reordered; in 5, 3, 4, 2, running newest first, just the 4 is
    // out of step, which makes 1. An equal date is no step back, so a day repeated on the very
    // next line is merged but not reordered.
    const struct {
        const char *what;
        const char *lines;
        std::vector<Day> days;
        std::int64_t reordered;
        std::int64_t merged;
    } cases[] = {
        {"in order",
         "2024-01-02,1\n2024-01-03,2\n2024-01-04,3\n",
         {{1240102, 1}, {1240103, 2}, {1240104, 3}},
         0,
         0},
        {"the newest day in the middle",
         "2024-01-02,1\n2024-01-05,5\n2024-01-03,2\n2024-01-04,3\n",
         {{1240102, 1}, {1240103, 2}, {1240104, 3}, {1240105, 5}},
         2,
         0},
        {"a day repeated later",
         "2024-01-02,1\n2024-01-03,2\n2024-01-04,3\n2024-01-03,9\n",
         {{1240102, 1}, {1240103, 9}, {1240104, 3}},
         1,
         1},
        {"the last day repeated",
         "2024-01-02,1\n2024-01-03,2\n2024-01-03,4\n",
         {{1240102, 1}, {1240103, 4}},
         0,
         1},
        {"newest first, out of order",
         "2024-01-05,5\n2024-01-03,3\n2024-01-04,4\n2024-01-02,2\n",
         {{1240102, 2}, {1240103, 3}, {1240104, 4}, {1240105, 5}},
         1,
         0},
        {"newest first, a day repeated",
         "2024-01-04,4\n2024-01-03,3\n2024-01-03,7\n2024-01-02,2\n",
         {{1240102, 2}, {1240103, 7}, {1240104, 4}},
         0,
         1},
        {"equal first and last days",
         "2024-01-02,1\n2024-01-01,2\n2024-01-02,3\n",
         {{1240101, 2}, {1240102, 3}},
         1,
         1},
    };
    for (const auto &c : cases) {
        CsvPriceFile file;
        ASSERT_TRUE(file.parse(std::string("Date,Close\n") + c.lines, false)) << c.what;
        // In the newest first case 3 January has 3 and then 7, and 7 must win: bringing the days
        // into oldest first order may not reverse which line of one date counts as the last.
        EXPECT_EQ(daysOf(file), c.days) << c.what;
        EXPECT_EQ(file.reorderedLines(), c.reordered) << c.what;
        EXPECT_EQ(file.mergedLines(), c.merged) << c.what;
    }
    // The first two lines share a date but not a time, and the later time comes first. So nothing
    // is merged, three records remain, and the 09:30 line is the one that moves, ending up in
    // front with the time 93000.
    CsvPriceFile file;
    ASSERT_TRUE(file.parse("Date,Time,Close\n2024-01-02,16:00,2\n2024-01-02,09:30,1\n"
                           "2024-01-03,09:30,3\n",
                           false));
    EXPECT_EQ(file.records().size(), 3u);
    EXPECT_EQ(file.records()[0].Time, 93000.0f);
    EXPECT_EQ(file.reorderedLines(), 1);
}

// A UTF-16 file with its byte order mark, either way round, gives the records and the ticker
// the same file in UTF-8 gives.
TEST(CsvPriceFileTest, ReadsUtf16Files) {
    // C3 A9 is U+00E9 in UTF-8. This text carries no byte order mark, which the last check of the
    // test relies on.
    const std::string text = "Ticker,Date,Close\r\nAB\xC3\xA9,2024-01-02,10.5\r\n"
                             "x,2024-01-03,11\r\nx,2024-01-04,12.25\r\n";
    // "AB\u00E9" and, from outside the basic plane, "\U0001F600" as surrogates.
    std::string little =
        utf16("Ticker,Date,Close\r\nAB", true) + "\xE9" + '\0' +
        utf16(",2024-01-02,10.5\r\nx,2024-01-03,11\r\nx,2024-01-04,12.25\r\n", true).substr(2);
    // U+00E9 is put in by hand, as 00 E9 here and E9 00 in the little endian text, because utf16
    // takes ASCII alone. The zero is added as a char, since a string literal would end at it. The
    // tail comes from a second call of utf16, and substr(2) drops the mark that call puts in
    // front.
    std::string big =
        utf16("Ticker,Date,Close\r\nAB", false) + '\0' + "\xE9" +
        utf16(",2024-01-02,10.5\r\nx,2024-01-03,11\r\nx,2024-01-04,12.25\r\n", false).substr(2);
    for (const std::string *bytes : {&little, &big}) {
        CsvPriceFile file;
        ASSERT_TRUE(file.parse(*bytes, false));
        EXPECT_EQ(daysOf(file), ThreeDays);
        // The later lines have x as their ticker, so this also shows that the first line's ticker
        // is the one kept.
        EXPECT_EQ(file.ticker(), "AB\xC3\xA9");
    }
    std::string decoded;
    // The length 9 is passed because the literal holds zero bytes. After the mark, D83D and DE00
    // pair up as 10000 + (3D << 10) + 200 = 1F600 in hex. D800 has no partner and x is half a
    // unit; together they leave a single replacement character, U+FFFD.
    EXPECT_TRUE(decodeUtf16Csv(std::string("\xFF\xFE\x3D\xD8\x00\xDE\x00\xD8x", 9), decoded));
    EXPECT_EQ(decoded, "\xF0\x9F\x98\x80\xEF\xBF\xBD"); // a lone surrogate, an odd byte
    // Without a byte order mark the text is not taken for UTF-16, and the function says so by
    // returning false.
    EXPECT_FALSE(decodeUtf16Csv(text, decoded));
}

// Quoted fields: numbers grouped by thousands, and doubled quotes in a text.
TEST(CsvPriceFileTest, ReadsGroupedNumbersAndDoubledQuotes) {
    // The separator decides what comma and point mean. In comma and tab files a comma groups
    // thousands and the point is decimal; in semicolon files 1.000,5 is 1000.5, quoted or not.
    // Groups must be well formed: 1,00 has a short group, 1000,000 a first group that is too long,
    // and ,100 no first group at all.
    const struct {
        const char *text;
        bool usable;
        float close;
    } cases[] = {
        {"Date,Close\n2024-01-02,\"1,000\"\n", true, 1000},
        {"Date,Close\n2024-01-02,\"1,234,567.5\"\n", true, 1234567.5f},
        {"Date,Close\n2024-01-02,\"-1,000.25\"\n", true, -1000.25f},
        {"Date;Close\n2024-01-02;\"1.000,5\"\n", true, 1000.5f},
        {"Date;Close\n2024-01-02;1.000,5\n", true, 1000.5f},
        {"Date\tClose\n2024-01-02\t\"1,000.5\"\n", true, 1000.5f},
        {"Date;Close\n2024-01-02;\"10,5\"\n", true, 10.5f},
        {"Date,Close\n2024-01-02,\"1,00\"\n", false, 0},
        {"Date,Close\n2024-01-02,\"1000,000\"\n", false, 0},
        {"Date,Close\n2024-01-02,\",100\"\n", false, 0},
        {"Date,Close\n2024-01-02,\"1,000.5.5\"\n", false, 0},
        // One sign at most: a plus before a minus is no number.
        {"Date,Close\n2024-01-02,+5\n", true, 5},
        {"Date,Close\n2024-01-02,+-5\n", false, 0},
        {"Date,Close\n2024-01-02,\"+-5\"\n", false, 0},
        {"Date;Close\n2024-01-02;+-5,5\n", false, 0},
        {"Date,Close\n2024-01-02,\"+-1,000\"\n", false, 0},
        {"Date,Close\n2024-01-02,++5\n", false, 0},
    };
    for (const auto &c : cases) {
        CsvPriceFile file;
        // parse succeeds even when the one data line is unusable; a bad number shows in the record
        // count, not in the return value.
        ASSERT_TRUE(file.parse(c.text, false)) << c.text;
        ASSERT_EQ(file.records().size(), c.usable ? 1u : 0u) << c.text;
        // An unusable line leaves no record, so reading element 0 without this test would go past
        // the end.
        if (c.usable) {
            EXPECT_EQ(file.records()[0].Close, c.close) << c.text;
        }
    }
    // A NUL byte is no decimal point, whatever the separator.
    for (const char *header : {"Date,Close\n", "Date;Close\n"}) {
        CsvPriceFile file;
        // "Date" takes up indexes 0 to 3, so index 4 is the header's separator and the data line
        // is built with the same one.
        const char separator = header[4];
        // The explicit length 4 keeps the NUL inside the string. The literal is cut in two after
        // \0 because "\05" would be read as one octal escape. Taken for a decimal point, the NUL
        // would give 1.5 and a record.
        ASSERT_TRUE(file.parse(std::string(header) + "2024-01-02" + separator +
                                   std::string("1\0"
                                               "5\n",
                                               4),
                               false));
        EXPECT_TRUE(file.records().empty()) << header;
    }
    CsvPriceFile file;
    // The comma inside the quotes belongs to the ticker, and each doubled quote stands for one
    // quote, so the field reads: a "b", c.
    ASSERT_TRUE(file.parse("Ticker,Date,Close,Volume\n"
                           "\"a \"\"b\"\", c\",2024-01-02,\"2,500\",\"1,000,000\"\n",
                           false));
    ASSERT_EQ(file.records().size(), 1u);
    EXPECT_EQ(file.ticker(), "a \"b\", c");
    EXPECT_EQ(file.records()[0].Close, 2500.0f);
    EXPECT_EQ(file.records()[0].Vol, 1000000.0f);
}

// Most lines are read in one pass over their fields; a quoted field (among others) sends a
// line the general way, splitting it into fields first. Both ways read every line alike: the
// same values to the bit, and the same lines left unusable.
TEST(CsvPriceFileTest, ReadsPlainAndQuotedFieldsAlike) {
    // Mixes plain spellings with ones at the edge of what a float holds: 16777217 is 2^24 + 1, the
    // first whole number a float cannot represent, so both ways must round it alike. None of the
    // entries holds a comma, which would split the unquoted field in two.
    const char *const numbers[] = {
        "1.5",      "-0.25",       ".5",           "-.5",          "12.",         ".",
        "-",        "007",         "-0",           "0000000001.5", "123456789",   "16777216",
        "16777217", "1234567.891", "0.0000000001", "3.14159265",   "0.123456",    "-12.34567",
        "1e3",      "+5",          "1.5.5",        "--1",          "99999999999", "5x",
        "",         "null",
    };
    // Has dates that do not exist, such as 30 February and month 13, beside valid ones, since both
    // ways must also agree on which lines to refuse.
    const char *const dates[] = {"2024-01-02", "2024-02-30", "2024-13-01",      "1799-12-31",
                                 "2024-1-02",  "20240102",   "2024-01-02T10:00"};
    // Gives one row of bit patterns per record, and no row for a refused line, so comparing two
    // results covers both values and refusals. The patterns are compared instead of the floats
    // because -0 equals 0 as a float and would hide a lost sign. EXPECT_TRUE is used since
    // ASSERT_TRUE returns without a value, which a lambda with a result cannot do.
    const auto parsed = [](const std::string &text, bool adjusted) {
        CsvPriceFile file;
        EXPECT_TRUE(file.parse(text, adjusted)) << text;
        std::vector<std::array<std::uint32_t, 8>> bits;
        for (const PriceRecord &r : file.records())
            bits.push_back(
                {std::bit_cast<std::uint32_t>(r.Date), std::bit_cast<std::uint32_t>(r.Time),
                 std::bit_cast<std::uint32_t>(r.Open), std::bit_cast<std::uint32_t>(r.High),
                 std::bit_cast<std::uint32_t>(r.Low), std::bit_cast<std::uint32_t>(r.Close),
                 std::bit_cast<std::uint32_t>(r.Vol), std::bit_cast<std::uint32_t>(r.Oi)});
        return bits;
    };
    const std::string header = "Ticker,Date,Open,High,Low,Close,Adj Close,Volume\n";
    for (const char *number : numbers) {
        for (const char *date : dates) {
            const std::string n = number;
            // The number under test stands in High, Close and Volume at once. As the close it also
            // becomes the divisor when the adjusted close of 4 scales the prices, so rounding in
            // the scaling is compared too.
            const std::string plain =
                "X," + std::string(date) + ",2," + n + ",1," + n + ",4," + n + "\n";
            // Low stays unquoted, so this line mixes both kinds of field while the quoted date
            // already sends it the general way.
            const std::string quoted = "X,\"" + std::string(date) + "\",\"2\",\"" + n + "\",1,\"" +
                                       n + "\",\"4\",\"" + n + "\"\n";
            // 26 numbers, 7 dates and 2 settings make 364 comparisons.
            for (bool adjusted : {false, true})
                EXPECT_EQ(parsed(header + plain, adjusted), parsed(header + quoted, adjusted))
                    << plain << adjusted;
        }
    }
}

// Lines with a missing value are skipped; so are lines no number or date can be read from.
TEST(CsvPriceFileTest, SkipsLinesWithMissingValues) {
    // Each line has one fault: a missing or non-numeric value, a field too few, an impossible
    // date, or a number out of range, as 1e99 is far above the largest float, about 3.4e38. NaN
    // and inf count as missing although C's number functions would accept them.
    const struct {
        const char *line;
    } cases[] = {
        {"2024-01-05,null,11,9,10,1000"}, {"2024-01-05,10,,9,10,1000"},
        {"2024-01-05,10,11,NaN,10,1000"}, {"2024-01-05,10,11,9,10"},
        {"2024-01-05,10,11,9,10,inf"},    {"2024-02-30,10,11,9,10,1000"},
        {"null,10,11,9,10,1000"},         {"2024-01-05,10,11,9,1e99,1000"},
        {"2024-01-05,10,11,9,abc,1000"},  {"2024-01-05,10,11,9,10,1000x"},
    };
    for (const auto &c : cases) {
        // The faulty line stands between two good ones, so the count of 2 shows that reading goes
        // on after it.
        const std::string text = std::string("Date,Open,High,Low,Close,Volume\n"
                                             "2024-01-02,10,11,9,10.5,1000\n") +
                                 c.line + "\n2024-01-03,10,11,9,11,1000\n";
        CsvPriceFile file;
        ASSERT_TRUE(file.parse(text, false)) << c.line;
        EXPECT_EQ(file.records().size(), 2u) << c.line;
        EXPECT_EQ(file.skippedLines(), 1) << c.line;
    }
}

// Each price column has its own value, so two columns mixed up would show. The prices use a
// decimal point in a semicolon file, where 0.5 must still be one half.
TEST(CsvPriceFileTest, TakesEveryColumnAndTheTickerOfTheFirstLine) {
    CsvPriceFile file;
    ASSERT_TRUE(file.parse("Symbol;Per;Date;Time;Open;High;Low;Close;Vol;OpenInt\n"
                           "XYZ;D;2024-01-02;09:30:00;1;2;0.5;1.5;300;7\n",
                           false));
    ASSERT_EQ(file.records().size(), 1u);
    // This refers into the file's own records, which the next parse replaces, so it must not be
    // read after that.
    const PriceRecord &record = file.records()[0];
    EXPECT_EQ(record, (PriceRecord{1240102, 93000, 1, 2, 0.5f, 1.5f, 300, 7}));
    EXPECT_EQ(file.ticker(), "XYZ");
    EXPECT_EQ(file.period(), "D");
    EXPECT_EQ(file.header().separator, ';');

    // Without their columns High, Low and Open are the close, Volume and Time 0.
    ASSERT_TRUE(file.parse("Date,Close\n2024-01-02,4\n", false));
    // The same object has been parsed again, so Time 93000 and open interest 7 of the first text
    // must be gone.
    EXPECT_EQ(file.records()[0], (PriceRecord{1240102, 0, 4, 4, 4, 4, 0, 0}));
}

// The factor is Adj Close / Close = 21 / 42 = 0.5, which turns 40, 44 and 38 into 20, 22 and 19,
// while the volume stays 1000.
TEST(CsvPriceFileTest, TheAdjustedCloseScalesOpenHighAndLow) {
    const char *text = "Date,Open,High,Low,Close,Adj Close,Volume\n"
                       "2024-01-02,40,44,38,42,21,1000\n";
    CsvPriceFile file;
    ASSERT_TRUE(file.parse(text, true));
    EXPECT_EQ(file.records()[0], (PriceRecord{1240102, 0, 20, 22, 19, 21, 1000, 0}));
    ASSERT_TRUE(file.parse(text, false));
    EXPECT_EQ(file.records()[0].Close, 42.0f);
    // A missing Adj Close skips the line only when it is used.
    const char *missing = "Date,Close,Adj Close\n2024-01-02,42,null\n";
    ASSERT_TRUE(file.parse(missing, false));
    EXPECT_EQ(file.records().size(), 1u);
    ASSERT_TRUE(file.parse(missing, true));
    // The line is dropped but parse still returned true: an empty result is not a failure at this
    // level.
    EXPECT_EQ(file.records().size(), 0u);
}

TEST(CsvPriceFileTest, DatesAndTimes) {
    // The separator tells the order: dashes put the year first, slashes the month, points the day.
    // Years need four digits, so 24-01-02 and 01/02/24 are refused, and so is 1240102, although it
    // is the form dates are stored in. 20230229 fails because 2023 is no leap year.
    const struct {
        const char *field;
        bool valid;
        float date;
    } dates[] = {
        {"2024-01-02", true, 1240102},
        {"20240229", true, 1240229},
        {"12/31/1999", true, 991231},
        {"31.12.1999", true, 991231},
        {"1/2/2024", true, 1240102},
        {"2.1.2024", true, 1240102},
        {"20230229", false, 0},
        {"2024-13-01", false, 0},
        {"2024-1-2x", false, 0},
        {"24-01-02", false, 0},
        {"", false, 0},
        {"01/02/24", false, 0},
        {"1240102", false, 0},
        {"2024/01/02/03", false, 0},
    };
    // The date is compared for valid fields alone; what a refused field leaves in it is not laid
    // down here.
    for (const auto &c : dates) {
        float date = 0;
        EXPECT_EQ(readCsvDate(c.field, date), c.valid) << c.field;
        if (c.valid) {
            EXPECT_EQ(date, c.date) << c.field;
        }
    }
    // A time is stored as HHMMSS in a number: 16:00 becomes 160000, and 093000 loses its leading
    // zero.
    float time = 0;
    EXPECT_TRUE(readCsvTime("16:00", time));
    EXPECT_EQ(time, 160000.0f);
    EXPECT_TRUE(readCsvTime("093000", time));
    EXPECT_EQ(time, 93000.0f);
    EXPECT_FALSE(readCsvTime("25:00", time));
    EXPECT_FALSE(readCsvTime("x", time));
}

class CsvPriceFileOpenTest : public testing::MarketDataFixture {};

// What the engine leaves in the cell for a file that cannot be used.
TEST_F(CsvPriceFileOpenTest, DamagedFilesGiveTheTextReadersErrors) {
    const struct {
        const char *what;
        std::string text;
        const char *error;
    } cases[] = {
        {"empty file", "", ErrorText::TextWrongSetup},
        {"no header", "1240102\t10\t9\t10\t100\n1240103\t10\t9\t10\t100\n",
         ErrorText::TextWrongSetup},
        {"no close column", "Date,Open,Volume\n2024-01-02,1,2\n", ErrorText::TextWrongSetup},
        {"no date column", "Day,Close\n2024-01-02,1\n", ErrorText::TextWrongSetup},
        {"header alone", "Date,Close\n", ErrorText::TextTooFewLines},
        {"two usable lines", "Date,Close\n2024-01-02,1\n2024-01-03,x\n2024-01-04,2\n",
         ErrorText::TextTooFewLines},
        {"cut inside a line", "Date,Close\n2024-01-02,1\n2024-01-03,2\n2024-01-04,3\n2024-0",
         nullptr},
        {"binary garbage", std::string("Date,Close\n\0\xff\x01,\x02\n", 16) + "\n\n\n",
         ErrorText::TextTooFewLines},
        {"many lines, none usable", "Date,Close\n\n2024/01/02,1\n2024/01/03,2\n2024/01/04,3\n",
         "Error - no usable line in the data file (3 lines from line 3)."},
        {"one usable line of many", "Date,Close\n2024-01-02,1\nx\ny\nz\n",
         ErrorText::TextTooFewLines},
        {"a line too long to be a price line",
         "Date,Close\n2024-01-02,1\n2024-01-03," + std::string(MaximumCsvLineBytes, '1') +
             "\n2024-01-04,2\n",
         ErrorText::TextTooFewLines},
        {"UTF-16", utf16("Date,Close\n2024-01-02,1\n2024-01-03,2\n2024-01-04,3\n", true), nullptr},
    };
    for (const auto &c : cases) {
        writeFile("prices.csv", c.text);
        CsvPriceFile file;
        std::string error;
        const bool opened = file.open(path("prices.csv"), false, error);
        EXPECT_EQ(opened, c.error == nullptr) << c.what;
        // Comparing a std::string with a null pointer is undefined, so the text is looked at just
        // for the cases that name an error.
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
    CsvPriceFile file;
    std::string error;
    EXPECT_FALSE(file.open(path("missing.csv"), false, error));
    EXPECT_EQ(error, ErrorText::TextCannotFindDataFile);
}

// A file above the most a price file may hold is refused unread (the file is sparse: it takes
// no room on the disk).
TEST_F(CsvPriceFileOpenTest, RefusesAFileTooLarge) {
    const std::string large =
        writeFile("large.csv", "Date,Close\n2024-01-02,1\n2024-01-03,2\n2024-01-04,3\n");
    // Grows the file to one byte over the limit. Its start is a header with three good lines,
    // which would open at normal size, so the size alone causes the refusal.
    std::filesystem::resize_file(large, MaximumCsvFileBytes + 1);
    CsvPriceFile file;
    std::string error;
    EXPECT_FALSE(file.open(large, false, error));
    EXPECT_EQ(error, ErrorText::TextFileTooLarge);
    // Starts out filled to show that a refused read empties the caller's text instead of leaving
    // old content in it.
    std::string text = "kept";
    EXPECT_FALSE(readCsvText(large, systemFileOperations(), text, error));
    EXPECT_EQ(error, ErrorText::TextFileTooLarge);
    EXPECT_TRUE(text.empty());
}

} // namespace
} // namespace winnow
