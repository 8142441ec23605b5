// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace winnow {
namespace {

std::string printed(const char *format, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

TEST(NumberText, FixedFormatsWriteWhatPrintfWritesInTheCLocale) {
    struct Case {
        double value;
        int decimals;
        int width;
        bool leftAligned;
        const char *expected;
    };
    const Case cases[] = {
        {1.41421356, 4, 0, true, "1.4142"}, // "%-.4f"
        {2500.0, 0, 0, true, "2500"},       // "%-.0f", a volume
        {10.25, 4, 0, true, "10.2500"},     // prices print four decimals
        {22.222222, 2, 0, true, "22.22"},   // "%-.2f", a text issue's rating
        {-0.5, 2, 0, true, "-0.50"},
        {0.125, 2, 0, true, "0.12"},          // an exact tie rounds to even, as printf does
        {940101.0, 0, 6, false, "940101"},    // "%6.0f", a six-digit date
        {50101.0, 0, 6, false, " 50101"},     // a shorter date is right-aligned
        {50101.0, 0, 6, true, "50101 "},      // "%-6.0f" pads on the right
        {12345678.0, 0, 6, false, "12345678"} // a width never cuts
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.width, c.leftAligned), c.expected) << c.value;

    std::mt19937 random(7);
    std::uniform_real_distribution<float> values(-1e6f, 1e6f);
    for (int i = 0; i < 2000; ++i) {
        const float value = values(random);
        EXPECT_EQ(formatFixed(value, 4), printed("%-.4f", value));
        EXPECT_EQ(formatFixed(value, 2), printed("%-.2f", value));
        EXPECT_EQ(formatFixed(value, 0, 6, false), printed("%6.0f", value));
    }
}

// A number that shows as zero shows without a sign, whatever the decimals; any other
// negative number keeps its sign.
TEST(NumberText, ANumberThatShowsAsZeroHasNoSign) {
    struct Case {
        double value;
        int decimals;
        int width;
        const char *expected;
    };
    const Case cases[] = {
        {-0.0, 4, 0, "0.0000"},         // "-0" read from a price file
        {-0.00001, 4, 0, "0.0000"},     // rounds to zero at four decimals
        {-0.004, 2, 0, "0.00"},         // and at two
        {-0.4, 0, 0, "0"},              // and at none
        {-1e-30, 4, 0, "0.0000"},       // however small
        {-0.0, 0, 6, "     0"},         // a width still pads
        {-0.00005001, 4, 0, "-0.0001"}, // a number that does not show as zero keeps its sign
        {-0.6, 0, 0, "-1"},
        {-10.0, 2, 0, "-10.00"}, // zeros after a non-zero digit are no zero
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.width, false), c.expected) << c.value;
}

// Results of computations: a number within the single range as formatFixed writes it, any
// other as the out-of-range error text.
TEST(NumberText, ResultTextsHoldOnlyNumbersWithinTheSingleRange) {
    const std::string outOfRange = "Error - value out of range.";
    struct Case {
        double value;
        const char *expected;
    };
    const Case cases[] = {
        {1.5, "1.5000"},
        {-0.0, "0.0000"},
        {static_cast<double>(std::numeric_limits<float>::max()),
         "340282346638528859811704183484516925440.0000"},
        {std::numeric_limits<double>::infinity(), outOfRange.c_str()},
        {-std::numeric_limits<double>::infinity(), outOfRange.c_str()},
        {std::numeric_limits<double>::quiet_NaN(), outOfRange.c_str()},
        {-std::numeric_limits<double>::quiet_NaN(), outOfRange.c_str()},
        {1e39, outOfRange.c_str()}, // a double beyond any single
        {-1e39, outOfRange.c_str()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resultText(c.value, 4), c.expected) << c.value;
    EXPECT_EQ(resultText(50101.0, 0, 6, false), " 50101");
}

TEST(NumberText, LeadingNumberReadsWhatAtofReads) {
    struct Case {
        const char *text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"  -3", -3.0},
        {"+7.25abc", 7.25},
        {"1e3", 1000.0},
        {"2E-2x", 0.02},
        {"5e", 5.0}, // an exponent without digits is not part of the number
        {".5", 0.5},
        {"7.", 7.0},
        {"Error-Insufficient data", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e999", std::numeric_limits<double>::infinity()},
        // One sign at most, as atof takes it.
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"++5", std::nullopt},
        {"--5", std::nullopt},
        {" +5", 5.0},
        {"-0", -0.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.expected) << c.text;
}

TEST(NumberText, LeadingFloatRoundsOnceToSingle) {
    EXPECT_EQ(leadingFloat("10.1"), 10.1f);
    EXPECT_EQ(leadingFloat("0.1"), 0.1f);
    EXPECT_EQ(leadingFloat("abc"), std::nullopt);
    EXPECT_EQ(leadingFloat("+-5"), std::nullopt);
}

// The value a fixed text reads back as is what leadingFloat reads from formatFixed's text, and
// writing it again gives that text back, so a number kept as read back prints unchanged.
TEST(NumberText, FixedTextValueReadsBackItsOwnText) {
    const auto check = [](float value, int decimals) {
        const std::string text = formatFixed(value, decimals);
        const float read = fixedTextValue(value, decimals);
        if (std::isfinite(value)) {
            EXPECT_EQ(read, leadingFloat(text).value()) << text;
        }
        EXPECT_EQ(formatFixed(read, decimals), text) << value;
    };
    for (float value : {12.34567f, -0.00001f, 0.03125f, 1024.03125f, 123456.789f, 3.4e38f,
                        -1.5e-30f, 99999990.0f, 1e8f})
        check(value, 4);
    for (float value : {1260817.0f, 50101.0f, 1234.5f, 2.5f})
        check(value, 0);
    EXPECT_EQ(formatFixed(fixedTextValue(-0.00001f, 4), 4), "0.0000");
    EXPECT_EQ(fixedTextValue(0.125, 2), 0.12f);

    // Numbers that are not finite come back as they are, sign included.
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(fixedTextValue(-infinity, 4), -infinity);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(fixedTextValue(nan, 4)));
    EXPECT_EQ(formatFixed(fixedTextValue(-nan, 4), 4), "-nan");

    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t pattern = bits(random);
        float value = 0.0f;
        std::memcpy(&value, &pattern, sizeof value);
        check(value, i % 3 == 0 ? 2 : 4);
    }
}

} // namespace
} // namespace winnow
