// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/RecordingCanvas.h"
#include "graphs/SvgCanvas.h"
#include "graphs/Utf8Text.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

// The setters are called between the drawing calls, so the checks below show that an operation
// keeps the pen, brush and mode of its own moment, whatever is set afterwards.
TEST(RecordingCanvasTest, RecordsOperationsWithThePenBrushAndModeInForce) {
    RecordingCanvas canvas(7, 15);
    // The model is characters times cell width by one cell height: "Volume" has 6 characters, so 6
    // * 7 = 42 wide and still 15 high.
    EXPECT_EQ(canvas.textSize("0"), (TextSize{7, 15}));
    EXPECT_EQ(canvas.textSize("Volume"), (TextSize{42, 15}));
    // Characters, not bytes: "é" is two bytes of UTF-8.
    EXPECT_EQ(canvas.textSize("caf\xc3\xa9"), (TextSize{28, 15}));

    canvas.setPen(CanvasPen::Grey2);
    canvas.drawLine(1, 2, 3, 4);
    canvas.setBrush(CanvasBrush::Blue);
    canvas.drawRectangle(5, 6, 7, 8);
    canvas.setInverting(true);
    canvas.drawText(9, 10, "x", true);

    const auto &operations = canvas.operations();
    // Fatal, because the checks below index up to operations[2]. Five calls to setters and text
    // measuring come before this too, and none of them may add an entry.
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[0].kind, Kind::Line);
    EXPECT_EQ(operations[0].pen, CanvasPen::Grey2);
    // Inverting was switched on only after the line and the rectangle were drawn, so the line must
    // still say false.
    EXPECT_FALSE(operations[0].inverting);
    EXPECT_EQ(operations[1].kind, Kind::Rectangle);
    EXPECT_EQ(operations[1].brush, CanvasBrush::Blue);
    EXPECT_EQ(operations[1].x2, 7);
    EXPECT_EQ(operations[2].kind, Kind::Text);
    EXPECT_TRUE(operations[2].opaque);
    EXPECT_TRUE(operations[2].inverting);
    EXPECT_EQ(canvas.texts(), std::vector<std::string>{"x"});
    // A search without a match gives a null pointer, so callers test the result before using it.
    EXPECT_EQ(canvas.findText("y"), nullptr);
}

// Inverting a pixel twice restores it, so equal inverted shapes cancel in pairs. Of the four drawn
// here the first and third cancel; the other two stay, in drawing order.
TEST(RecordingCanvasTest, InvertedShapesDrawnTwiceAreNoLongerVisible) {
    RecordingCanvas canvas;
    canvas.setInverting(true);
    canvas.drawLine(10, 10, 20, 30);
    canvas.drawRectangle(1, 1, 5, 5);
    canvas.drawLine(20, 30, 10, 10); // the same line from its other end erases it
    canvas.drawLine(0, 0, 0, 9);
    canvas.setInverting(false);
    // It has the coordinates of the inverted line before it. If it counted, it would cancel that
    // line and leave one visible shape instead of two.
    canvas.drawLine(0, 0, 0, 9); // not inverting: does not count

    auto visible = canvas.visibleInverted();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0].kind, Kind::Rectangle);
    EXPECT_EQ(visible[1].kind, Kind::Line);
    // The end at y 9 tells the surviving line from the erased pair, whose ends lie at y 10 and 30.
    EXPECT_EQ(visible[1].y2, 9);
}

TEST(Utf8TextTest, SanitizesMalformedBytesAndControls) {
    struct Case {
        const char *input;
        const char *sanitized;
        std::size_t characters;
    };
    // Each bad byte or control becomes its own '?', so a broken three-byte sequence yields three,
    // not one. The last row is a valid four-byte sequence, which passes unchanged and counts as
    // one character.
    const Case cases[] = {
        {"IBM", "IBM", 3},
        {"caf\xc3\xa9", "caf\xc3\xa9", 4},
        {"a\tb\r", "a?b?", 4},
        {"\xff\xfe", "??", 2},      // bytes that never start a sequence
        {"\xe2\x82", "??", 2},      // a truncated three-byte sequence
        {"\xc0\xaf", "??", 2},      // an overlong encoding of '/'
        {"\xed\xa0\x80", "???", 3}, // a UTF-16 surrogate
        {"\xf0\x9f\x93\x88", "\xf0\x9f\x93\x88", 1},
    };
    for (const Case &test : cases) {
        EXPECT_EQ(sanitizedUtf8(test.input), test.sanitized) << test.input;
        // The count is taken from the raw input, yet must equal the number of characters in the
        // sanitized text, or measured widths would not match what is written.
        EXPECT_EQ(utf8CharacterCount(test.input), test.characters) << test.input;
    }
}

TEST(SvgCanvasTest, WritesAWellFormedDocumentOfTheGivenSize) {
    SvgCanvas canvas(300, 200);
    canvas.drawText(2, 0, "Issue File=<A&B> \"x\"\x01");
    std::string svg = canvas.document();
    EXPECT_TRUE(svg.starts_with("<?xml"));
    EXPECT_NE(svg.find("width=\"300\" height=\"200\""), std::string::npos);
    // XML 1.0 has no place for the control character, so it appears as '?', and the closing tag in
    // the search shows that nothing follows it. The width checked next counts characters before
    // escaping: "&lt;" is one, not four.
    EXPECT_NE(svg.find("Issue File=&lt;A&amp;B&gt; &quot;x&quot;?</text>"), std::string::npos);
    // The fixed character model: 21 characters of 7 pixels.
    EXPECT_NE(svg.find("textLength=\"147\""), std::string::npos);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST(SvgCanvasTest, DrawsShapesByTheCellConvention) {
    SvgCanvas canvas(100, 100);
    canvas.drawRectangle(10, 10, 10, 20); // empty: nothing
    canvas.drawLine(5, 5, 5, 5);          // zero length: nothing
    // Comparing with an untouched canvas of the same size shows that the two calls added no markup
    // at all.
    std::string empty = SvgCanvas(100, 100).document();
    EXPECT_EQ(canvas.document(), empty);

    // The right and bottom edges are exclusive: 9 to 11 covers pixels 9 and 10, hence width 2. A
    // one-pixel frame leaves no inside to fill.
    canvas.drawRectangle(9, 9, 11, 11); // a 2 by 2 dot is all frame
    EXPECT_NE(
        canvas.document().find("<rect x=\"9\" y=\"9\" width=\"2\" height=\"2\" fill=\"#000000\""),
        std::string::npos);

    canvas.setBrush(CanvasBrush::Blue);
    // The smaller y becomes the top: 40 and 30 give y 30 and height 10. The canvas keeps
    // accumulating, so document() can be read between drawing calls.
    canvas.drawRectangle(20, 40, 30, 30); // corners given upside down
    EXPECT_NE(canvas.document().find(
                  "<rect x=\"20\" y=\"30\" width=\"10\" height=\"10\" fill=\"#0000ff\""),
              std::string::npos);

    canvas.setPen(CanvasPen::Grey1);
    canvas.setInverting(true);
    // White blended by difference turns a colour value c into 255 - c, which is how SVG gets the
    // effect of inverting; a second equal stroke would bring c back.
    canvas.drawLine(0, 0, 10, 0);
    EXPECT_NE(canvas.document().find("stroke=\"#ffffff\" stroke-width=\"1\" "
                                     "style=\"mix-blend-mode:difference\""),
              std::string::npos);
}

TEST(SvgCanvasTest, JoinedLinesOfOnePenAreOnePathAndTheHostMayMeasure) {
    SvgCanvas canvas(100, 100);
    canvas.setPen(CanvasPen::Price);
    canvas.drawLine(0, 10, 5, 12);
    canvas.drawLine(5, 12, 10, 8);
    canvas.drawLine(10, 8, 15, 9);
    canvas.setPen(CanvasPen::Grid);
    // It starts at (15, 9), exactly where the last line ended, so only the change of pen can split
    // the path here.
    canvas.drawLine(15, 9, 20, 9);  // another pen: another path
    canvas.drawLine(0, 50, 20, 50); // not joined: another path
    const std::string svg = canvas.document();
    // Three calls give one path of four points. The added 0.5 puts a one-pixel stroke on the
    // pixel's centre: (5, 12) becomes 5.5 12.5.
    EXPECT_NE(svg.find("<path d=\"M0.5 10.5 L5.5 12.5 L10.5 8.5 L15.5 9.5\" fill=\"none\""),
              std::string::npos);
    EXPECT_NE(svg.find("<path d=\"M15.5 9.5 L20.5 9.5\""), std::string::npos);
    EXPECT_NE(svg.find("<path d=\"M0.5 50.5 L20.5 50.5\""), std::string::npos);
    // Even a line that joins no other is written as a path.
    EXPECT_EQ(svg.find("<line"), std::string::npos);

    // A screen's measure and date format lay the picture out as the screen does.
    canvas.setTextMeasure([](std::string_view text) {
        return TextSize{static_cast<int>(text.size()) * 9, 17};
    });
    canvas.setDateFormat([](const CalendarDate &date) {
        return std::to_string(date.day) + "/" + std::to_string(date.month);
    });
    // The measure that was set replaces the fixed model: 3 * 9 = 27, where 7 pixels a character
    // would give 21.
    EXPECT_EQ(canvas.textSize("abc"), (TextSize{27, 17}));
    EXPECT_EQ(canvas.dateText(CalendarDate{2011, 12, 27}), "27/12");
    // The format belongs to the one canvas it was set on; a new canvas still writes ISO dates.
    EXPECT_EQ(SvgCanvas(10, 10).dateText(CalendarDate{2011, 12, 27}), "2011-12-27");
}

} // namespace
} // namespace winnow
