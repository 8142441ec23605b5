// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/DocumentStateRecord.h"

#include "worksheet/WorksheetDocument.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Pins down the bytes that a document's state is written to and what is accepted when they are
// read back. The records follow one layout: a flag byte, six option bytes, a text with its length
// in front, then row and column as two bytes each, low byte first. Expected records are built from
// integers, because a string literal would end at the first zero byte. The tests go from fixed
// bytes through round trips to damaged records, which must leave the target document as it was.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values)
        text += static_cast<char>(value);
    return text;
}

TEST(DocumentStateRecordTest, BytesOfANewDocument) {
    // reserved flag, gridlines, row headings, column headings, zeros, formulas, protection,
    // empty reserved text, row 1, column 1.
    EXPECT_EQ(DocumentStateRecord::write(WorksheetDocument()),
              bytes({0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0}));
}

TEST(DocumentStateRecordTest, BytesOfAChangedDocument) {
    WorksheetDocument document;
    // Toggles start from a new document's defaults, so Gridlines goes from 1 to 0 while Formulas
    // and EnableProtection go from 0 to 1.
    document.toggle(DocumentOption::Gridlines);
    document.toggle(DocumentOption::Formulas);
    document.toggle(DocumentOption::EnableProtection);
    document.toggle(DocumentOption::Conformation); // not kept
    document.setActiveCell(300, 9);                // 300 = 0x012C
    EXPECT_EQ(DocumentStateRecord::write(document),
              bytes({0, 0, 1, 1, 1, 1, 1, 0, 0x2C, 0x01, 9, 0}));
}

TEST(DocumentStateRecordTest, ReservedTextLengthPrefixes) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // One byte holds lengths up to 254. The value 255 announces a 16-bit length, so a text of
    // exactly 255 characters already needs the long form: 255, then 255 and 0. For 1000, which is
    // 0x03E8, the marker is followed by E8 and 03.
    const std::vector<Case> cases = {
        {3, bytes({3})},
        {254, bytes({254})},
        {255, bytes({255, 255, 0})},
        {1000, bytes({255, 0xE8, 0x03})},
    };
    for (const Case &test : cases) {
        WorksheetDocument document;
        document.setReservedText(std::string(test.length, 'r'));
        const std::string record = DocumentStateRecord::write(document);
        // Offset 7 is just past the flag and the six option bytes.
        EXPECT_EQ(record.substr(7, test.prefix.size()), test.prefix) << test.length;
        // The closing 4 bytes are row and column. A text of 3 gives 7 + 1 + 3 + 4 = 15 bytes, one
        // of 1000 gives 7 + 3 + 1000 + 4 = 1014.
        EXPECT_EQ(record.size(), 7 + test.prefix.size() + test.length + 4) << test.length;
        WorksheetDocument restored;
        EXPECT_TRUE(DocumentStateRecord::read(record, restored)) << test.length;
        EXPECT_EQ(restored.reservedText(), document.reservedText()) << test.length;
    }
}

TEST(DocumentStateRecordTest, RoundTrip) {
    WorksheetDocument document;
    document.setReservedFlag(7);
    document.toggle(DocumentOption::RowHeading);
    document.toggle(DocumentOption::Zeros);
    document.setActiveCell(12, 8);
    WorksheetDocument restored;
    ASSERT_TRUE(DocumentStateRecord::read(DocumentStateRecord::write(document), restored));
    for (const DocumentOption option :
         {DocumentOption::Formulas, DocumentOption::Gridlines, DocumentOption::RowHeading,
          DocumentOption::ColumnHeading, DocumentOption::Zeros, DocumentOption::EnableProtection})
        EXPECT_EQ(restored.option(option), document.option(option)) << static_cast<int>(option);
    EXPECT_EQ(restored.reservedFlag(), 7);
    EXPECT_EQ(restored.activeRow(), 12);
    EXPECT_EQ(restored.activeColumn(), 8);
    // Restoring state does not count as an edit of the document.
    EXPECT_FALSE(restored.isModified());
}

TEST(DocumentStateRecordTest, RowsBeyondTheRecordedRangeAreKeptAtItsEnd) {
    WorksheetDocument document;
    document.setActiveCell(50000, 2);
    WorksheetDocument restored;
    ASSERT_TRUE(DocumentStateRecord::read(DocumentStateRecord::write(document), restored));
    // 32767 is the largest signed 16-bit value. Stored unclamped, 50000 would read back as -15536,
    // and a negative row is refused.
    EXPECT_EQ(restored.activeRow(), 32767);
}

TEST(DocumentStateRecordTest, MalformedRecordsAreRefused) {
    const std::string good = bytes({0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0});
    struct Case {
        const char *what;
        std::string record;
    };
    // Most rows change one thing in the good record. Column 257 is 0x0101, one past the 256
    // columns, and the text length 9 promises more than the 4 bytes that follow it.
    std::vector<Case> cases = {
        {"empty", ""},
        {"trailing byte", good + bytes({0})},
        {"option byte 2", bytes({0, 2, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0})},
        {"row 0", bytes({0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0})},
        {"negative row", bytes({0, 1, 1, 1, 1, 0, 0, 0, 0xFF, 0xFF, 1, 0})},
        {"column 257", bytes({0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0x01, 0x01})},
        {"text longer than the record", bytes({0, 1, 1, 1, 1, 0, 0, 9, 1, 0, 1, 0})},
        {"long length cut short", bytes({0, 1, 1, 1, 1, 0, 0, 255, 0x10})},
        {"long length past the end", bytes({0, 1, 1, 1, 1, 0, 0, 255, 0xFF, 0xFF, 1, 0, 1, 0})},
    };
    // Cuts the good record to each length from 1 to 11; the row "empty" covers 0.
    for (std::size_t length = 1; length < good.size(); ++length)
        cases.push_back({"truncated", good.substr(0, length)});
    for (const Case &test : cases) {
        WorksheetDocument document;
        // Formulas on and row 5 differ from the values in the records, so a read that stored some
        // fields before it failed would show.
        document.toggle(DocumentOption::Formulas);
        document.setActiveCell(5, 5);
        EXPECT_FALSE(DocumentStateRecord::read(test.record, document))
            << test.what << " (" << test.record.size() << " bytes)";
        EXPECT_TRUE(document.option(DocumentOption::Formulas)) << test.what;
        EXPECT_EQ(document.activeRow(), 5) << test.what;
    }
}

} // namespace
} // namespace winnow
