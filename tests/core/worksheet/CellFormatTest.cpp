// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/CellFormat.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Checks how cell text is read as a number and how it is shown under a number format. Each
// table-driven test runs its rows through one function and names the failing text in the message,
// so a new rule needs only a new row. Display starts from the same kind of cell text, not from a
// stored number, and text that is no number comes back unchanged. The last test covers magnitudes
// that no integer type can hold.
TEST(CellFormatTest, WhichTextsAreNumbers) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    // Blanks and tabs around a number are dropped, but the rest must be read to its last
    // character: "12abc" and "1 2" give no value, not 12 or 1. Infinity, NaN and 1e999, which is
    // too large for a double, are refused too.
    const std::vector<Case> cases = {
        {"12", 12},
        {"-3.5", -3.5},
        {"+.25", 0.25},
        {"  7\t", 7},
        {"1e3", 1000},
        {"1.", 1},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {".", std::nullopt},
        {"0x1A", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"-inf", std::nullopt},
        {"1e999", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"$5", std::nullopt},
    };
    for (const Case &test : cases)
        EXPECT_EQ(parseCellNumber(test.text), test.value) << '"' << test.text << '"';
}

// Display texts of each number format. Dates count 1 as 1900-01-01 and keep the 29 February
// 1900 that spreadsheet programs count (serial 60); times are the fraction of a day.
TEST(CellFormatTest, DisplayTexts) {
    struct Case {
        NumberFormat format;
        std::string pattern;
        std::string text;
        std::string shown;
    };
    using F = NumberFormat;
    // The sign is settled after rounding: -0.4 without decimals rounds to 0 and shows $0, not
    // ($0). Rounding works on decimal digits, because 1.005 is stored slightly below that value
    // and would otherwise give $1.00. In a custom pattern a second section brings its own sign, so
    // -4.25 under "0.0;(0.0)" is (4.3) with no minus, while a single section gets one. Digits fill
    // placeholders from the right: 12345 under "000-00" is 123-45.
    const std::vector<Case> cases = {
        {F::General, "", "1234.5678", "1234.5678"},
        {F::Currency0, "", "1234.567", "$1,235"},
        {F::Currency0, "", "1234.5", "$1,235"}, // halves round away from zero
        {F::Currency0, "", "-1234.567", "($1,235)"},
        {F::Currency0, "", "-0.4", "$0"},
        {F::Currency2, "", "1234.567", "$1,234.57"},
        {F::Currency2, "", "1234567.891", "$1,234,567.89"},
        {F::Currency2, "", "-5", "($5.00)"},
        {F::Currency2, "", "1.005", "$1.01"}, // 15 significant digits, not binary
        {F::Fixed, "", "1234.567", "1234.57"},
        {F::Fixed, "", "-0.004", "0.00"},
        {F::Fixed, "", "-2.5", "-2.50"},
        {F::Fixed, "", "999.995", "1000.00"},
        {F::Percent, "", "0.12", "12%"},
        {F::Percent, "", "0.125", "13%"},
        {F::Percent, "", "-1.5", "-150%"},
        {F::Fraction, "", "1.25", "1 1/4"},
        {F::Fraction, "", "0.5", "1/2"},
        {F::Fraction, "", "3", "3"},
        {F::Fraction, "", "-2.333", "-2 1/3"},
        {F::Fraction, "", "0.99", "1"},
        {F::Scientific, "", "1234.57", "1.23E+03"},
        {F::Scientific, "", "0", "0.00E+00"},
        {F::Scientific, "", "-0.000123", "-1.23E-04"},
        {F::Date, "", "1", "1/1/00"},
        {F::Date, "", "59", "2/28/00"},
        {F::Date, "", "60", "2/29/00"},
        {F::Date, "", "61", "3/1/00"},
        {F::Date, "", "36526", "1/1/00"},    // 2000-01-01
        {F::Date, "", "45292.75", "1/1/24"}, // 2024-01-01, time part dropped
        {F::Date, "", "0", "1/0/00"},
        {F::Date, "", "-1", "-1"}, // no date before the first day
        {F::Time, "", "0", "12:00 AM"},
        {F::Time, "", "0.5", "12:00 PM"},
        {F::Time, "", "0.75", "6:00 PM"},
        {F::Time, "", "0.0416666667", "1:00 AM"},
        {F::Time, "", "36526.3125", "7:30 AM"},
        {F::Time, "", "0.99999999", "12:00 AM"}, // rounds to the next midnight
        {F::Custom, "0.000", "3.14159", "3.142"},
        {F::Custom, "#,##0", "1234567.4", "1,234,567"},
        {F::Custom, "#.##", "0.5", ".5"},
        {F::Custom, "0.0#", "2", "2.0"},
        {F::Custom, "0%", "0.256", "26%"},
        {F::Custom, "0.00 \"pts\"", "7", "7.00 pts"},
        {F::Custom, "0.0;(0.0)", "-4.25", "(4.3)"},
        {F::Custom, "0.0", "-4.25", "-4.3"},
        {F::Custom, "0;-0;\"zero\"", "0", "zero"},
        {F::Custom, "000-00", "12345", "123-45"},
        {F::Custom, "00000", "42", "00042"},
        {F::Custom, "", "42", "42"},
        // Texts that are not numbers stand as they are under every format.
        {F::Currency2, "", "Error - no data", "Error - no data"},
        {F::Date, "", "n/a", "n/a"},
        {F::Custom, "0.0", "MetaStock", "MetaStock"},
    };
    for (const Case &test : cases) {
        EXPECT_EQ(formatCellText(test.text, test.format, test.pattern), test.shown)
            << "format " << static_cast<int>(test.format) << " \"" << test.pattern << "\" of "
            << test.text;
    }
}

TEST(CellFormatTest, HugeValuesDoNotOverflow) {
    // A percentage multiplies by 100, and 1e309 is past the largest double, near 1.8e308, so the
    // cell's own text is shown instead of infinity.
    EXPECT_EQ(formatCellText("1e307", NumberFormat::Percent, ""), "1e307");
    EXPECT_EQ(formatCellText("1e300", NumberFormat::Date, ""), "1e300");
    // Only a non-empty result is required from here on; the exact digits are left open.
    EXPECT_FALSE(formatCellText("1e300", NumberFormat::Currency2, "").empty());
    EXPECT_FALSE(formatCellText("1e300", NumberFormat::Fraction, "").empty());
    EXPECT_FALSE(formatCellText("1e300", NumberFormat::Custom, "#,##0.00%").empty());
}

} // namespace
} // namespace winnow
