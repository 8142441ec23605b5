// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/FieldText.h"

#include <gtest/gtest.h>
#include <optional>

namespace winnow {
namespace {

TEST(FieldTextTest, ReadsTheIntegerAtTheStartOfTheFirstNineCharacters) {
    struct Case {
        const char *text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"5", 5},
        {"  40", 40}, // leading blanks are skipped
        {"-3", -3},   // negative numbers are read; callers raise them
        {"+7", 7},
        {"12abc", 12},             // the number ends where the digits end
        {"1234567890", 123456789}, // only nine characters count
        {"", std::nullopt},        // no number: the caller keeps its value
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"         5", std::nullopt}, // the digit is the tenth character
    };
    for (const Case &c : cases)
        EXPECT_EQ(readFieldInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST(FieldTextTest, ReadsTheDecimalNumberAtTheStartOfTheFirstNineCharacters) {
    struct Case {
        const char *text;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"10", 10.0f},
        {" 12.5", 12.5f},
        {"-5", -5.0f},
        {".5", 0.5f},
        {"1e3", 1000.0f},
        {"10.1xyz", 10.1f},
        {"0.12345678", 0.1234567f}, // the ninth character is the last read
        {"", std::nullopt},
        {"x1", std::nullopt},
        {"inf", std::nullopt}, // only decimal numbers count
        {"nan", std::nullopt},
        {"1e99", std::nullopt}, // too large for a float
    };
    for (const Case &c : cases)
        EXPECT_EQ(readFieldFloat(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST(FieldTextTest, ChecksNameAFieldWithoutAValidNumber) {
    struct Case {
        std::string_view text;
        std::optional<std::string> integer; // checkIntegerField(text, "N")
        std::optional<std::string> ranged;  // checkIntegerField(text, "N", 1, 100)
        std::optional<std::string> number;  // checkNumberField(text, "N")
    };
    const std::string range = "a whole number from 1 to 100.";
    const Case cases[] = {
        {"12", {}, {}, {}},
        {" +7 ", {}, {}, {}},
        {"0", {}, "N \"0\" is not " + range, {}},
        {"-3", {}, "N \"-3\" is not " + range, {}},
        {"101", {}, "N \"101\" is not " + range, {}},
        {"", "N is empty: enter a whole number.", "N is empty: enter " + range,
         "N is empty: enter a number."},
        {"abc", "N \"abc\" is not a whole number.", "N \"abc\" is not " + range,
         "N \"abc\" is not a number."},
        {"2.5", "N \"2.5\" is not a whole number.", "N \"2.5\" is not " + range, {}},
        {"116.905306",
         "N \"116.905306\" is not a whole number.",
         "N \"116.905306\" is not " + range,
         {}},
        {"9x", "N \"9x\" is not a whole number.", "N \"9x\" is not " + range,
         "N \"9x\" is not a number."},
        {"inf", "N \"inf\" is not a whole number.", "N \"inf\" is not " + range,
         "N \"inf\" is not a number."},
        {"99999999999",
         "N \"99999999999\" is not a whole number.",
         "N \"99999999999\" is not " + range,
         {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(checkIntegerField(c.text, "N"), c.integer) << c.text;
        EXPECT_EQ(checkIntegerField(c.text, "N", 1, 100), c.ranged) << c.text;
        EXPECT_EQ(checkNumberField(c.text, "N"), c.number) << c.text;
    }
}

} // namespace
} // namespace winnow
