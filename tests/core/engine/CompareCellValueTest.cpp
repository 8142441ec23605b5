// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CompareCellValue.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

struct ComparisonCase {
    const char *operation;
    const char *cell;
    float threshold;
    const char *expected;
    bool passes;
};

TEST(CompareCellValue, MarginsAndPasses) {
    const ComparisonCase cases[] = {
        {"FilterGreaterThan", "12.5", 10.0f, "2.5000", true},
        {"FilterGreaterThan", "10", 10.0f, "0.0000", false}, // equal is not greater
        {"FilterGreaterThan", "-3", -5.0f, "2.0000", true},
        {"FilterGreaterThan", "7", 10.0f, "0.0000", false}, // below gives 0, not a negative
        {"FilterLessThan", "7", 10.0f, "3.0000", true},
        {"FilterLessThan", "12", 10.0f, "0.0000", false},
        {"FilterEqualTo", "10.1", 10.1f, "0.0000", true}, // both become the same single
        {"FilterEqualTo", "10.2", 10.1f, "0.1000", false},
        {"filterequalto", "3", 3.0f, "0.0000", true}, // names ignore case
        // A cell without a number, an engine error text among them, is not compared: it
        // passes none of the filters, even where 0 would, and has no margin.
        {"FilterGreaterThan", "Error-Insufficient data", -1.0f, "", false},
        {"FilterEqualTo", "", 0.0f, "", false},
        {"FilterLessThan", "abc", 10.0f, "", false},
        {"FilterLessThan", "+-5", 10.0f, "", false}, // two signs make no number
        {"FilterGreaterThan", "Error - value out of range.", -1e30f, "", false},
        // Any other name gives the value itself.
        {"Anything", " 4.56789", 0.0f, "4.5679", false},
    };
    for (const ComparisonCase &c : cases) {
        const CellComparison thresholds{c.threshold, c.threshold, c.threshold};
        const ComparedCell compared =
            compareCellValue(c.cell, thresholds, operationOf(c.operation));
        EXPECT_EQ(compared.margin, c.expected) << c.operation << " " << c.cell;
        EXPECT_EQ(compared.passes, c.passes) << c.operation << " " << c.cell;
    }
}

} // namespace
} // namespace winnow
