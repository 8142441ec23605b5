// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/StoredDate.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

TEST(StoredDateTest, DateColumnsAreKnownByTheirHeadings) {
    struct Case {
        const char *heading;
        bool dates;
    };
    // The headings adding issues and the date signals write, in any case, with a period after.
    const Case cases[] = {{"StartDate", true}, {"EndDate", true},   {"enddate", true},
                          {" ENDDATE", true},  {"EndDate 5", true}, {"End", false},
                          {"Date", false},     {"Close", false},    {"", false},
                          {"xEndDate", false}, {"StartDat", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isDateColumnHeading(c.heading), c.dates) << c.heading;
}

} // namespace
} // namespace winnow
