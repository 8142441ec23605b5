// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/Mbf.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace winnow {
namespace {

// Bytes are in stored order: the last is the exponent, and the top bit of the third is the sign,
// above the fraction's high bits.
struct MbfCase {
    unsigned char bytes[4];
    float expected;
    const char *why;
};

TEST(MbfTest, ConvertsWordsToIeeeSingles) {
    // In the 80.0 row, 0x87 is 135 and 135 - 129 = 6; 0x20 is 32/128 of the fraction, so 1.25 x 64
    // = 80.
    const MbfCase cases[] = {
        {{0x00, 0x00, 0x00, 0x00}, 0.0f, "all-zero word is zero"},
        {{0x00, 0x00, 0x00, 0x81}, 1.0f, "exponent 129 - 129 = 0, fraction 0"},
        {{0x00, 0x00, 0x00, 0x80}, 0.5f, "exponent 128: 2^-1"},
        {{0x00, 0x00, 0x80, 0x81}, -1.0f, "sign bit in b2"},
        {{0x00, 0x00, 0x00, 0x82}, 2.0f, "exponent 130: 2^1"},
        {{0x00, 0x00, 0x20, 0x87}, 80.0f, "(1 + 0.25) x 2^6"},
        {{0x00, 0x00, 0x40, 0x82}, 3.0f, "(1 + 0.5) x 2^1"},
        {{0x00, 0x00, 0x00, 0x03},
         std::numeric_limits<float>::min(),
         "exponent byte 3: IEEE exponent field 1, the smallest normal single"},
        {{0x12, 0x34, 0x56, 0x00}, 0.0f, "exponent byte 0 with other bytes set: no value, 0"},
        {{0xFF, 0xFF, 0xFF, 0x01}, 0.0f, "exponent byte 1: no value, 0"},
    };
    for (const MbfCase &c : cases) {
        const float value = MbfToIeee(c.bytes);
        EXPECT_EQ(value, c.expected) << c.why;
        // EXPECT_EQ takes -0.0 as equal to 0.0, so the sign needs its own check; the last row has
        // its sign bit set.
        EXPECT_FALSE(std::signbit(value) && c.expected == 0.0f) << c.why << ": zero is +0.0";
    }
}

TEST(MbfTest, LargestExponentStaysFinite) {
    // 0x7F fills the fraction but leaves the sign clear; 255 - 129 = 126 puts the value just under
    // 2^127.
    const unsigned char bytes[4] = {0xFF, 0xFF, 0x7F, 0xFF};
    EXPECT_TRUE(std::isfinite(MbfToIeee(bytes)));
}

TEST(MbfTest, WriterRoundTripsPricesAndDates) {
    for (float value :
         {0.0f, 1.0f, -1.0f, 80.0f, 10.25f, 1240102.0f, 0.0001f, -12345.678f, 3.0e30f}) {
        // Uninitialised, so the writer must set all four bytes, for zero too.
        unsigned char bytes[4];
        ieeeToMbf(value, bytes);
        EXPECT_EQ(MbfToIeee(bytes), value) << value;
    }
}

TEST(MbfTest, WriterMapsUnrepresentableValues) {
    unsigned char bytes[4];
    ieeeToMbf(std::numeric_limits<float>::denorm_min(), bytes);
    EXPECT_EQ(MbfToIeee(bytes), 0.0f) << "subnormal";
    ieeeToMbf(std::numeric_limits<float>::quiet_NaN(), bytes);
    EXPECT_EQ(MbfToIeee(bytes), 0.0f) << "NaN";
    ieeeToMbf(std::numeric_limits<float>::infinity(), bytes);
    EXPECT_TRUE(std::isfinite(MbfToIeee(bytes))) << "infinity saturates";
    // Rules out zero and negative results, which are finite too.
    EXPECT_GT(MbfToIeee(bytes), 1e37f);
}

} // namespace
} // namespace winnow
