// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/CairoCanvas.h"

#include "graphs/ChartPalette.h"
#include "graphs/Utf8Text.h"

#include <algorithm>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <utility>

namespace winnow {

// Draws a chart's lines, rectangles and texts on a cairo context that belongs to the caller. The
// setters only record the pen, the brush and the inverting mode; each drawing call turns them into
// colours and widths when it runs. Lines and rectangles are drawn between beginShape and endShape,
// while drawText and clear save and restore the context themselves, so no colour or line width
// leaks from one call to the next. One pango layout serves both measuring and drawing, and
// layoutOf replaces its text each time, so a layout must be used before the next text is asked
// for.
CairoCanvas::CairoCanvas(cairo_t *context, const std::string &fontFamily, double fontSize)
    : m_context(context) {
    m_layout = pango_cairo_create_layout(m_context);
    // Metrics unhinted, so that a text measures the same at every scale and on every surface.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(m_layout), options);
    pango_context_set_round_glyph_positions(pango_layout_get_context(m_layout), FALSE);
    cairo_font_options_destroy(options);
    // Pango is not told by itself that the context's font options have changed; this makes the
    // layout drop anything it worked out under the old ones.
    pango_layout_context_changed(m_layout);

    m_font = pango_font_description_new();
    pango_font_description_set_family(m_font, fontFamily.c_str());
    // Pango counts in 1024ths of a unit, so size 11 is passed as 11264. An absolute size is not
    // scaled by the surface's resolution, as a size in points would be.
    pango_font_description_set_absolute_size(m_font, fontSize * PANGO_SCALE);
    pango_layout_set_font_description(m_layout, m_font);
    // A line break inside a text is shown as a character and does not start a second line, so a
    // text keeps the height of one line.
    pango_layout_set_single_paragraph_mode(m_layout, TRUE);
}

CairoCanvas::~CairoCanvas() {
    // The layout holds its own copy of the font description, so either may be released first. The
    // context is left alone because the caller owns it.
    pango_font_description_free(m_font);
    g_object_unref(m_layout);
}

PangoLayout *CairoCanvas::layoutOf(std::string_view text) const {
    // Pango takes only valid UTF-8; a name read from a vendor file may hold anything.
    const std::string valid = sanitizedUtf8(text);
    // Pango copies the text, so the local string may go out of scope while the layout is still in
    // use.
    pango_layout_set_text(m_layout, valid.data(), static_cast<int>(valid.size()));
    return m_layout;
}

TextSize CairoCanvas::textSize(std::string_view text) const {
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layoutOf(text), &width, &height);
    // Only the width is forced to 0; the height stays that of an empty line in this font, which
    // callers can still use for spacing.
    if (text.empty())
        width = 0;
    return {width, height};
}

void CairoCanvas::setSourceColour(int red, int green, int blue) const {
    cairo_set_source_rgb(m_context, red / 255.0, green / 255.0, blue / 255.0);
}

void CairoCanvas::beginShape() const {
    cairo_save(m_context);
    // cairo_save does not put the current path aside, so a leftover path would otherwise be drawn
    // along with the shape.
    cairo_new_path(m_context);
    if (m_inverting) {
        // Difference with white gives 255 minus what is beneath, per channel: 33 becomes 222.
        // Drawing the same shape twice restores the picture.
        cairo_set_operator(m_context, CAIRO_OPERATOR_DIFFERENCE);
        setSourceColour(255, 255, 255);
    }
}

void CairoCanvas::endShape() const {
    cairo_restore(m_context);
}

void CairoCanvas::drawLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2)
        return;
    beginShape();
    if (!m_inverting) {
        const ChartColour colour = penColour(m_pen);
        setSourceColour(colour.red, colour.green, colour.blue);
    }
    const int width = penWidth(m_pen);
    cairo_set_line_width(m_context, width);
    // Square caps add half the width at both ends. With width 1, a line from x 10 to 20 runs from
    // 10.5 to 20.5 and covers pixels 10 to 20, both included.
    cairo_set_line_cap(m_context, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(m_context, CAIRO_LINE_JOIN_ROUND);
    // A line of odd width is centred on its pixels, as on screen.
    const double offset = width % 2 == 1 ? 0.5 : 0.0;
    cairo_move_to(m_context, x1 + offset, y1 + offset);
    cairo_line_to(m_context, x2 + offset, y2 + offset);
    cairo_stroke(m_context);
    endShape();
}

void CairoCanvas::drawRectangle(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // The right and bottom edges are exclusive: left 10 and right 11 make a cell one unit wide,
    // while equal edges draw nothing.
    if (right - left < 1 || bottom - top < 1)
        return;
    beginShape();
    const double width = right - left;
    const double height = bottom - top;
    // An inverting rectangle is one plain fill, whatever the pen and brush. A frame on top would
    // invert its ring a second time and bring the old picture back there.
    if (m_inverting) {
        cairo_rectangle(m_context, left, top, width, height);
        cairo_fill(m_context);
        endShape();
        return;
    }
    // The fill covers the whole cell area; the frame is the outermost ring of pixels inside it.
    if (m_brush != CanvasBrush::Hollow) {
        const ChartColour fill = brushColour(m_brush);
        setSourceColour(fill.red, fill.green, fill.blue);
        cairo_rectangle(m_context, left, top, width, height);
        cairo_fill(m_context);
    }
    const ChartColour frame = penColour(m_pen);
    setSourceColour(frame.red, frame.green, frame.blue);
    const int inset = penWidth(m_pen);
    // When the two sides of the frame would meet, nothing is left of the inside, so the frame
    // colour fills it all: a cell 2 wide with a pen of 1, for instance.
    if (width <= 2 * inset || height <= 2 * inset) {
        cairo_rectangle(m_context, left, top, width, height);
        cairo_fill(m_context);
    } else {
        cairo_set_line_width(m_context, inset);
        // A stroke spreads to both sides of its path, so the path lies half a pen inside. For a
        // width of 10 and a pen of 2 it starts 1 in and is 8 wide, and the ink ends exactly at the
        // cell's edge.
        const double half = inset / 2.0;
        cairo_rectangle(m_context, left + half, top + half, width - inset, height - inset);
        cairo_stroke(m_context);
    }
    endShape();
}

void CairoCanvas::drawText(int x, int y, std::string_view text, bool opaque) {
    if (text.empty())
        return;
    PangoLayout *layout = layoutOf(text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_save(m_context);
    if (opaque) {
        // The background is white whatever the brush, and as large as textSize reports for the
        // same text.
        setSourceColour(255, 255, 255);
        cairo_rectangle(m_context, x, y, width, height);
        cairo_fill(m_context);
    }
    const ChartColour colour = textColour();
    setSourceColour(colour.red, colour.green, colour.blue);
    // The fill above has used up the path and its current point, so the position is set only now.
    // It is the top left corner of the text, not its baseline.
    cairo_move_to(m_context, x, y);
    // The caller may have changed the context's transformation since the layout was made, so the
    // layout is brought in line with it before it is shown.
    pango_cairo_update_layout(m_context, layout);
    pango_cairo_show_layout(m_context, layout);
    cairo_restore(m_context);
}

// This paints over whatever is already there, so it belongs before the chart's drawing calls. Pen,
// brush and inverting mode play no part in it.
void CairoCanvas::clear(int width, int height) {
    cairo_save(m_context);
    setSourceColour(255, 255, 255);
    cairo_rectangle(m_context, 0, 0, width, height);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

} // namespace winnow
