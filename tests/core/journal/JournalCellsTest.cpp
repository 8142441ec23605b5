// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalCells.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

TEST(JournalCells, RoundTripsAnyTexts) {
    const std::vector<std::vector<std::string>> lists{
        {},
        {""},
        {"a", "", "tab\there", std::string("nul\0", 4)},
        {std::string(127, 'x'), std::string(128, 'y'), std::string(20000, 'z')},
    };
    for (const std::vector<std::string> &cells : lists)
        EXPECT_EQ(decodeJournalCells(encodeJournalCells(cells)), cells);
}

TEST(JournalCells, RefusesMalformedBlobs) {
    const std::vector<std::string> blobs{
        std::string("\x05"
                    "abc"),                      // a length past the end
        std::string("\x80"),                     // a length cut short
        std::string("\xff\xff\xff\xff\xff\x01"), // a length of six bytes
        std::string("\x02"
                    "ab"
                    "\x90\x01"), // a good cell, then a long length
    };
    for (const std::string &blob : blobs)
        EXPECT_EQ(decodeJournalCells(blob), std::nullopt) << blob.size();
}

} // namespace
} // namespace winnow
