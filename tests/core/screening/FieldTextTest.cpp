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
