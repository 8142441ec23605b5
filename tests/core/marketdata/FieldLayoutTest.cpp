// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/FieldLayout.h"

#include "MarketDataFixture.h"
#include "marketdata/ErrorTexts.h"

#include <vector>

namespace winnow {
namespace {

using testing::MarketDataFixture;

// A layout whose positions are all 9, so the test sees which ones a reading set.
FieldLayout untouched() {
    FieldLayout layout;
    // An eight-field record has positions 0 to 7, so 9 cannot be mistaken for one that was read.
    layout.Date = layout.Time = layout.Open = layout.High = layout.Low = layout.Close = layout.Vol =
        layout.Oi = 9;
    return layout;
}

// The arguments follow the order of the members, not of the file, and are all ints, so a swapped
// pair still compiles. For a file naming DATE, HIGH, LOW, CLOSE and VOL, the call is layoutOf(0,
// 9, 9, 1, 2, 3, 4, 9).
FieldLayout layoutOf(int date, int time, int open, int high, int low, int close, int vol, int oi) {
    FieldLayout layout;
    layout.Date = date;
    layout.Time = time;
    layout.Open = open;
    layout.High = high;
    layout.Low = low;
    layout.Close = close;
    layout.Vol = vol;
    layout.Oi = oi;
    return layout;
}

class FieldLayoutTest : public MarketDataFixture {};

struct LayoutCase {
    const char *why;
    std::string content;
    int fieldCount;
    FieldLayout expected; // from untouched(): 9 marks a quantity the file did not set
};

TEST_F(FieldLayoutTest, ReadsPositionsFromMatchingLines) {
    // With its quotes this line has 202 characters before the line feed, more than the 179 read at
    // a time.
    const std::string longName = "\"" + std::string(200, 'x') + "\"\n";
    // A position is the count of known names before it, not the line number: after "DATE" and the
    // unknown "OPENINT", "CLOSE" is 1. A repeated name does use up a position, so the second
    // "CLOSE" of its case moves from 2 to 4. The zero-byte case passes the length 15 because the
    // string would otherwise end at that byte; it also leaves off the final line feed, so a last
    // line without one must still be read.
    const LayoutCase cases[] = {
        {"five quoted names in field order", "\"DATE\"\n\"HIGH\"\n\"LOW\"\n\"CLOSE\"\n\"VOL\"\n", 5,
         layoutOf(0, 9, 9, 1, 2, 3, 4, 9)},
        {"comments, empty and blank lines are skipped",
         "# layout\n\"DATE\"\n\n   \n\t\n#\"HIGH\"\n\"CLOSE\"\n", 5,
         layoutOf(0, 9, 9, 9, 9, 1, 9, 9)},
        {"names match in any letter case", "\"Date\"\n\"close\"\n\"VoL\"\n", 5,
         layoutOf(0, 9, 9, 9, 9, 1, 2, 9)},
        {"an unknown name uses up no field number", "\"DATE\"\n\"OPENINT\"\n\"CLOSE\"\n", 5,
         layoutOf(0, 9, 9, 9, 9, 1, 9, 9)},
        {"a name matches only as a whole", "\"VOLUME\"\n\"CLO\"\n\"OI\"\n", 5,
         layoutOf(9, 9, 9, 9, 9, 9, 9, 0)},
        {"field count 3 assigns only the first three",
         "\"DATE\"\n\"HIGH\"\n\"LOW\"\n\"CLOSE\"\n\"VOL\"\n", 3, layoutOf(0, 9, 9, 1, 2, 9, 9, 9)},
        {"field count 7 with five names leaves the rest",
         "\"DATE\"\n\"HIGH\"\n\"LOW\"\n\"CLOSE\"\n\"VOL\"\n", 7, layoutOf(0, 9, 9, 1, 2, 3, 4, 9)},
        {"a name given twice keeps the later position",
         "\"DATE\"\n\"HIGH\"\n\"CLOSE\"\n\"LOW\"\n\"CLOSE\"\n", 5,
         layoutOf(0, 9, 9, 1, 3, 4, 9, 9)},
        {"the first character is not examined", "xDATE\"\n'TIME'\n", 5,
         layoutOf(0, 9, 9, 9, 9, 9, 9, 9)},
        {"no closing quote takes the rest of the line", "\"open\n\"high\"  trailing\n", 5,
         layoutOf(9, 9, 0, 1, 9, 9, 9, 9)},
        {"trailing white space and carriage returns are trimmed",
         "\"DATE\" \t\r\n\"TIME\r\n\"OPEN\"\r\n", 5, layoutOf(0, 1, 2, 9, 9, 9, 9, 9)},
        {"all eight names of an 8-field record",
         "\"DATE\"\n\"TIME\"\n\"OPEN\"\n\"HIGH\"\n\"LOW\"\n\"CLOSE\"\n\"VOL\"\n\"OI\"\n", 8,
         layoutOf(0, 1, 2, 3, 4, 5, 6, 7)},
        {"a file that names nothing leaves the layout", "\"PRICE\"\n", 5, untouched()},
        {"an empty file leaves the layout", "", 5, untouched()},
        {"a zero byte ends the line", std::string("\"DA\0TE\"\n\"CLOSE\"\n", 15), 5,
         layoutOf(9, 9, 9, 9, 9, 0, 9, 9)},
        // A 200-character line is read as a 179-character piece and the rest; neither names
        // a quantity, so DATE is still field 0.
        {"a long line is read in pieces", longName + "\"DATE\"\n", 5,
         layoutOf(0, 9, 9, 9, 9, 9, 9, 9)},
        // The second piece of this line begins right after 179 characters: its second
        // character starts the name "vol".
        {"a piece after 179 characters is a line of its own", std::string(179, ' ') + "\"vol\"\n",
         5, layoutOf(9, 9, 9, 9, 9, 9, 0, 9)},
    };
    for (const LayoutCase &c : cases) {
        const std::string file = writeFile("F1.dop", c.content);
        // Starts from the marks again for each case, or positions set by the case before would
        // look as if this file had set them.
        FieldLayout layout = untouched();
        std::string error;
        // The record length is kept at four bytes a field, so it suits the field count. A failed
        // read ends the test here, as the layout would mean nothing.
        ASSERT_TRUE(ReadFieldLayout(DataType::MetaStock, file, 4 * c.fieldCount, c.fieldCount,
                                    layout, error))
            << c.why;
        EXPECT_EQ(layout, c.expected) << c.why;
        EXPECT_TRUE(error.empty()) << c.why;
    }
}

TEST_F(FieldLayoutTest, RefusesWrongParametersBeforeOpening) {
    struct {
        int recordLength;
        int fieldCount;
    } const cases[] = {{0, 7}, {28, 0}, {28, -1}, {0, 0}};
    // The named file does not exist, which shows the order of the checks: a missing file with 7
    // fields would succeed with the standard layout, so the error for {0, 7} must come from the
    // parameters.
    for (const auto &c : cases) {
        FieldLayout layout = untouched();
        std::string error;
        EXPECT_FALSE(ReadFieldLayout(DataType::MetaStock, path("missing.dop"), c.recordLength,
                                     c.fieldCount, layout, error));
        EXPECT_EQ(error, ErrorText::ParametersWrong);
        // A refused call leaves the caller's layout as it was.
        EXPECT_EQ(layout, untouched());
    }
}

TEST_F(FieldLayoutTest, OtherDataTypesSucceedWithoutReading) {
    // For these types a missing file is no error and no standard layout is filled in either: the
    // call succeeds and the marks stay.
    for (int dataType : {3, 6, 9, 10, 100}) {
        FieldLayout layout = untouched();
        std::string error;
        EXPECT_TRUE(ReadFieldLayout(static_cast<DataType>(dataType), path("missing.dop"), 28, 3,
                                    layout, error));
        EXPECT_EQ(layout, untouched());
    }
}

TEST_F(FieldLayoutTest, MissingFileUsesStandardLayoutOfItsFieldCount) {
    const struct {
        int fieldCount;
        FieldLayout expected;
    } cases[] = {
        {5, layoutOf(0, 9, 1, 2, 3, 4, 9, 9)}, // date open high low close
        {6, layoutOf(0, 9, 1, 2, 3, 4, 5, 9)}, // ... vol
        {7, layoutOf(0, 9, 1, 2, 3, 4, 5, 6)}, // ... vol oi
        {8, layoutOf(0, 1, 2, 3, 4, 5, 6, 7)}, // date time open high low close vol oi
    };
    for (const auto &c : cases) {
        FieldLayout layout = untouched();
        std::string error;
        EXPECT_TRUE(ReadFieldLayout(DataType::Computrac, path("F3.dop"), 4 * c.fieldCount,
                                    c.fieldCount, layout, error));
        EXPECT_EQ(layout, c.expected) << c.fieldCount;
    }
    // These counts have no standard layout, so the missing file becomes an error and the layout
    // stays untouched.
    for (int fieldCount : {1, 4, 9}) {
        FieldLayout layout = untouched();
        std::string error;
        EXPECT_FALSE(ReadFieldLayout(DataType::MetaStock, path("F3.dop"), 4 * fieldCount,
                                     fieldCount, layout, error));
        EXPECT_EQ(error, ErrorText::CannotFindDopFile) << fieldCount;
        EXPECT_EQ(layout, untouched());
    }
}

TEST_F(FieldLayoutTest, FindsTheFileIgnoringCase) {
    // The engine asks for "F1.dop"; the vendor wrote "F1.DOP". An exact name wins over a
    // case-insensitive one.
    writeFile("F1.DOP", "\"CLOSE\"\n");
    // Just "F1.DOP" exists at this point, so Close at 0 proves that it was found under the other
    // spelling.
    FieldLayout layout = untouched();
    std::string error;
    ASSERT_TRUE(ReadFieldLayout(DataType::MetaStock, path("F1.dop"), 4, 1, layout, error));
    EXPECT_EQ(layout.Close, 0);

    // Names a different quantity than the first file, so the layout shows which of the two was
    // read.
    writeFile("F1.dop", "\"HIGH\"\n");
    // Without this reset Close would still be 0 from the first reading and the comparison with
    // High alone would fail.
    layout = untouched();
    ASSERT_TRUE(ReadFieldLayout(DataType::MetaStock, path("F1.dop"), 4, 1, layout, error));
    EXPECT_EQ(layout, layoutOf(9, 9, 9, 0, 9, 9, 9, 9));
}

} // namespace
} // namespace winnow
