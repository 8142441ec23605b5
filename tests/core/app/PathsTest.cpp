// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Paths.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

TEST(PathsTest, JoinsWithOneSeparator) {
    struct Case {
        const char *directory;
        const char *name;
        const char *expected;
    };
    const Case cases[] = {
        {"/data/ms", "F12", "/data/ms/F12"},  // the Directory cell of a MetaStock row
        {"/data/ms/", "F12", "/data/ms/F12"}, // a trailing separator is not doubled
        {"/", "F1", "/F1"},
        {"", "PRICES.TXT", "PRICES.TXT"},
        {"relative", "a.txt", "relative/a.txt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(joinPath(c.directory, c.name), c.expected) << c.directory << " + " << c.name;
}

// For "/ms" the parent is the root itself, not an empty text, while a name without a separator has
// an empty parent.
TEST(PathsTest, ParentIsThePartBeforeTheLastSeparator) {
    EXPECT_EQ(parentPath("/data/ms"), "/data");
    EXPECT_EQ(parentPath("/ms"), "/");
    EXPECT_EQ(parentPath("ms"), "");
    EXPECT_EQ(parentPath("a/b/c.txt"), "a/b");
}

} // namespace
} // namespace winnow
