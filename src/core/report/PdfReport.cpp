// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/PdfReport.h"

#include "app/AsciiCase.h"
#include "graphs/Utf8Text.h"
#include "report/CairoCanvas.h"
#include "report/ReportCharts.h"

#include <algorithm>
#include <array>
#include <cairo-pdf.h>
#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>
#include <vector>

namespace winnow {

namespace {

// Lengths here are in points, the unit of the PDF surface. The margin is the same on all four
// sides, and the footer stands inside the bottom one.
constexpr double Margin = 42.0;
constexpr double FooterSize = 7.0;
constexpr double BodySize = 9.0;
constexpr double TableSize = 7.0;
constexpr double SmallestTableSize = 4.5;
constexpr double CellPadding = 3.0;
constexpr double WidestColumn = 150.0;
const char *const Sans = "DejaVu Sans";
const char *const Mono = "DejaVu Sans Mono";

struct Colour {
    double red;
    double green;
    double blue;
};
constexpr Colour Ink{0.13, 0.13, 0.13};
constexpr Colour Muted{0.37, 0.39, 0.41};
constexpr Colour Rule{0.85, 0.86, 0.88};
constexpr Colour PickShade{0.93, 0.96, 0.98};
constexpr Colour HeadShade{0.95, 0.95, 0.96};

// Cairo's write callback: it is called with successive pieces of the file, and the closure is the
// string in pdfReport that collects them. That string has to live until the surface is finished.
cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct FontDeleter {
    void operator()(PangoFontDescription *font) const { pango_font_description_free(font); }
};
struct ObjectDeleter {
    void operator()(void *object) const { g_object_unref(object); }
};

// The pages as they are written: where the next line goes, and a new page when it does not
// fit. One pango layout is reused for every text.
class PageFlow {
public:
    // The context is borrowed, not owned: it has to outlive this object, whose layout was made
    // from it.
    PageFlow(cairo_t *context, double width, double height, std::string footer)
        : m_context(context)
        , m_width(width)
        , m_height(height)
        , m_footer(std::move(footer))
        , m_layout(pango_cairo_create_layout(context)) {
        // Metrics hinting would round the advances to whole device units, and widths measured at
        // one size could then not be scaled to another, as tableLayout does.
        cairo_font_options_t *options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(pango_layout_get_context(m_layout.get()), options);
        // Glyphs at their exact advances, so a text's width scales with its size.
        pango_context_set_round_glyph_positions(pango_layout_get_context(m_layout.get()), FALSE);
        cairo_font_options_destroy(options);
        // The layout caches what it took from its context, so it has to be told that the context's
        // options changed.
        pango_layout_context_changed(m_layout.get());
        m_y = Margin;
    }

    double contentWidth() const { return m_width - 2 * Margin; }
    double bottom() const { return m_height - Margin; }
    double y() const { return m_y; }
    void advance(double height) { m_y += height; }
    bool fits(double height) const { return m_y + height <= bottom(); }
    cairo_t *context() const { return m_context; }

    // Ends the page: the footer is written while the page and its number are still current, and
    // only then does the page go out and the count move on.
    void newPage() {
        writeFooter();
        cairo_show_page(m_context);
        ++m_page;
        m_y = Margin;
    }
    // A block that does not fit starts a new page, except at the top of one: something taller than
    // a whole page is written there and runs over, where another break would only leave a blank
    // page.
    void ensureRoom(double height) {
        if (!fits(height) && m_y > Margin)
            newPage();
    }
    // Writes the last page's footer without ending the page; finishing the surface in pdfReport
    // sends that page out.
    void finish() { writeFooter(); }

    // Sets the layout for a text in a face, size and weight, wrapped at width (0: no wrap)
    // or cut with an ellipsis where it is wider.
    PangoLayout *layout(std::string_view text, double size, bool bold = false,
                        const char *family = Sans, double width = 0.0, bool ellipsize = false) {
        // There is one layout for all texts. Each call resets it, so a pointer from an earlier
        // call then shows the newer text, and its sizes have to be read before the next call.
        PangoLayout *layout = m_layout.get();
        // The family is compared by its pointer, not its letters. That works with the constants
        // Sans and Mono; an equal name at another address would only cause the font to be set
        // again.
        if (size != m_size || bold != m_bold || family != m_family) {
            m_font.reset(pango_font_description_new());
            pango_font_description_set_family(m_font.get(), family);
            pango_font_description_set_absolute_size(m_font.get(), size * PANGO_SCALE);
            pango_font_description_set_weight(m_font.get(),
                                              bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
            pango_layout_set_font_description(layout, m_font.get());
            m_size = size;
            m_bold = bold;
            m_family = family;
        }
        // Pango counts in units of 1/1024 point, so a width of 150 becomes 153600; -1 turns
        // wrapping and cutting off.
        pango_layout_set_width(layout, width > 0.0 ? static_cast<int>(width * PANGO_SCALE) : -1);
        pango_layout_set_ellipsize(layout, ellipsize ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        // Pango expects valid UTF-8, and the texts come from outside this code. The layout copies
        // the text, so the cleaned string may go when the call returns.
        const std::string valid = validText(text);
        pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
        return layout;
    }

    // The layout set for a line of plain ASCII and tabs, which needs no checking.
    PangoLayout *plainLayout(std::string_view line, double size) {
        PangoLayout *layout = this->layout({}, size);
        pango_layout_set_text(layout, line.data(), static_cast<int>(line.size()));
        return layout;
    }

    static double heightOf(PangoLayout *layout) {
        int width = 0;
        int height = 0;
        pango_layout_get_size(layout, &width, &height);
        return static_cast<double>(height) / PANGO_SCALE;
    }
    static double widthOf(PangoLayout *layout) {
        int width = 0;
        int height = 0;
        pango_layout_get_size(layout, &width, &height);
        return static_cast<double>(width) / PANGO_SCALE;
    }

    // Draws at the given place, the top left corner of the layout, and leaves the flow's position
    // alone; the caller advances it.
    void show(PangoLayout *layout, double x, double y, Colour colour = Ink) {
        cairo_set_source_rgb(m_context, colour.red, colour.green, colour.blue);
        cairo_move_to(m_context, x, y);
        pango_cairo_show_layout(m_context, layout);
    }

    // A wrapped paragraph at the left margin, on a new page when it does not fit.
    void paragraph(std::string_view text, double size, bool bold = false, Colour colour = Ink,
                   const char *family = Sans, double indent = 0.0) {
        PangoLayout *textLayout = layout(text, size, bold, family, contentWidth() - indent);
        const double height = heightOf(textLayout);
        ensureRoom(height);
        show(textLayout, Margin + indent, m_y, colour);
        m_y += height;
    }

    void heading(std::string_view text) {
        // Asks for more room than the heading itself takes, so that it does not stand alone at the
        // foot of a page with its text on the next.
        ensureRoom(60.0);
        m_y += 8.0;
        paragraph(text, 13.0, true);
        fillRectangle(Margin, m_y + 2.0, contentWidth(), 1.2, Rule);
        m_y += 8.0;
    }

    void fillRectangle(double x, double y, double width, double height, Colour colour) {
        cairo_set_source_rgb(m_context, colour.red, colour.green, colour.blue);
        cairo_rectangle(m_context, x, y, width, height);
        cairo_fill(m_context);
    }

private:
    static std::string validText(std::string_view text) { return sanitizedUtf8(text); }

    void writeFooter() {
        PangoLayout *footer = layout(m_footer + "  -  page " + std::to_string(m_page), FooterSize,
                                     false, Sans, contentWidth(), true);
        // Centres the line on the middle of the bottom margin: on an A4 page, 841.89 high, that is
        // at 841.89 - 21 = 820.89. It lies below bottom(), so the content does not reach it as
        // long as the blocks fit.
        show(footer, Margin, m_height - Margin / 2 - heightOf(footer) / 2, Muted);
    }

    cairo_t *m_context;
    double m_width;
    double m_height;
    std::string m_footer;
    std::unique_ptr<PangoLayout, ObjectDeleter> m_layout;
    // The font the layout has, set again only when a text asks for another.
    std::unique_ptr<PangoFontDescription, FontDeleter> m_font;
    // No text asks for size 0, so the first call of layout finds a difference and builds the font.
    double m_size = 0.0;
    bool m_bold = false;
    const char *m_family = nullptr;
    double m_y = 0.0;
    int m_page = 1;
};

// Writes the facts as two columns, term and value, and leaves out those whose value is empty. The
// issue count is a number turned into text and so is shown even when it is 0.
void writeFacts(PageFlow &flow, const Report &report) {
    const std::vector<std::pair<const char *, std::string>> facts = {
        {"As of", report.asOf},
        {"Ran", report.ranAt},
        {"Program", report.programVersion},
        {"Source", report.source},
        {"Issues", std::to_string(report.data.issueCount)},
        {"First record", report.data.firstDate},
        {"Last record", report.data.lastDate},
        {"Fingerprint", report.data.fingerprint},
        {"Taken from", report.data.basis},
    };
    constexpr double TermWidth = 80.0;
    for (const auto &[term, value] : facts) {
        if (value.empty())
            continue;
        PangoLayout *valueLayout =
            flow.layout(value, BodySize, false, Sans, flow.contentWidth() - TermWidth);
        const double height = PageFlow::heightOf(valueLayout);
        flow.ensureRoom(height);
        const double y = flow.y();
        flow.show(valueLayout, Margin + TermWidth, y);
        flow.show(flow.layout(term, BodySize), Margin, y, Muted);
        flow.advance(height + 1.5);
    }
}

// The result of tableLayout, shared by both ways of writing a row. The widths include the padding
// on both sides, and rowHeight includes the 1.5 points above and below the text.
struct TableLayout {
    double size = TableSize;
    double rowHeight = 0.0;
    std::vector<double> widths;
};

// The columns' widths at the largest size from TableSize down that fits the page: each
// column as wide as its widest text among the heading and the first rows, up to a limit.
TableLayout tableLayout(PageFlow &flow, const std::vector<std::vector<std::string>> &sample) {
    TableLayout table;
    // The first row of the sample is the headings, so the sample must not be empty. It sets the
    // number of columns; longer rows are read only that far.
    const std::size_t columns = sample.front().size();
    std::vector<double> natural(columns, 0.0);
    // A heading wraps where its column is narrower; it asks for some room all the same.
    constexpr double HeadingRoom = 40.0;
    for (std::size_t row = 0; row < sample.size(); ++row) {
        for (std::size_t column = 0; column < columns && column < sample[row].size(); ++column) {
            const double width =
                PageFlow::widthOf(flow.layout(sample[row][column], TableSize, row == 0));
            // A heading of 90 points over cells of at most 25 gives its column 40 points and wraps
            // there, while cells may ask for up to 150.
            const double limit = row == 0 ? HeadingRoom : WidestColumn;
            natural[column] = std::max(natural[column], std::min(width, limit));
        }
    }
    // The padding stays as it is; the texts shrink to fit, down to the smallest size.
    double total = 0.0;
    for (double width : natural)
        total += width;
    // The padding is taken off first, since it does not shrink with the text. On A4 with ten
    // columns, 511.276 - 60 leaves 451.276 points; texts of 600 in all, with the slack 624, give a
    // scale of 0.723 and a size of about 5.06. The lower bound of the divisor keeps a table of
    // empty columns from dividing by zero.
    const double room = flow.contentWidth() - 2 * CellPadding * static_cast<double>(columns);
    const double scale =
        std::clamp(room / std::max(total * 1.04, 1.0), SmallestTableSize / TableSize, 1.0);
    table.size = TableSize * scale;
    // A little slack, so that the widest text fits also as the sum of its characters'
    // advances (kerning, which the natural width takes in, only narrows a text).
    for (double width : natural)
        table.widths.push_back(width * scale * 1.04 + 2 * CellPadding);
    // Where even the smallest size does not fit, the widest columns are cut to one width,
    // the narrowest that fits, so that short numbers stay whole.
    const auto fittedWidth = [&table](double cap) {
        double sum = 0.0;
        for (double width : table.widths)
            sum += std::min(width, cap);
        return sum;
    };
    // The cap of 1500 is above any column's width here, so this is the table's full width. The
    // small tolerance keeps rounding in the sum from starting the search for a table that fits
    // exactly.
    if (fittedWidth(WidestColumn * 10) > flow.contentWidth() + 0.01) {
        double low = 2 * CellPadding;
        double high = WidestColumn * 10;
        // Halves the range between a cap that fits and one that is too wide; low moves only to
        // caps that fit, so it is the one used afterwards. With 200 points for columns of 162, 100
        // and 20, it closes in on 90, which gives 90, 90 and 20.
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2;
            (fittedWidth(middle) > flow.contentWidth() ? high : low) = middle;
        }
        for (double &width : table.widths)
            width = std::min(width, low);
    }
    // One letter rises and the other descends, so the line's full height is measured; the 3 points
    // are the 1.5 above and below each text.
    table.rowHeight = PageFlow::heightOf(flow.layout("Ag", table.size)) + 3.0;
    return table;
}

// A row of cells, each cut to its column; the headings wrap instead, and the row is as high
// as its highest heading.
void writeTableRow(PageFlow &flow, const TableLayout &table, const std::vector<std::string> &cells,
                   const std::vector<bool> &numeric, bool headings) {
    double x = Margin;
    const double y = flow.y();
    double height = table.rowHeight;
    for (std::size_t column = 0; column < cells.size() && column < table.widths.size(); ++column) {
        const double width = table.widths[column];
        // Kept above zero, because layout reads a width of 0 as no limit and the text would run
        // into the next columns.
        const double inner = std::max(1.0, width - 2 * CellPadding);
        PangoLayout *cell =
            flow.layout(cells[column], table.size, headings, Sans, inner, !headings);
        pango_layout_set_wrap(cell, PANGO_WRAP_WORD_CHAR);
        // Alignment has an effect only because the layout has a width. The numeric flags are read
        // by column, so there must be one for every cell written; headings stay on the left even
        // over numbers.
        pango_layout_set_alignment(cell, !headings && numeric[column] ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
        flow.show(cell, x + CellPadding, y + 1.5);
        height = std::max(height, PageFlow::heightOf(cell) + 3.0);
        x += width;
    }
    flow.advance(height);
}

// The height of the headings' row, wrapped as writeTableRow writes it.
double headingsHeight(PageFlow &flow, const TableLayout &table,
                      const std::vector<std::string> &headings) {
    // Has to follow the same widths, weight and spacing as writeTableRow: the shade behind the
    // headings is filled to this height before their texts are drawn.
    double height = table.rowHeight;
    for (std::size_t column = 0; column < headings.size() && column < table.widths.size();
         ++column) {
        const double inner = std::max(1.0, table.widths[column] - 2 * CellPadding);
        PangoLayout *cell = flow.layout(headings[column], table.size, true, Sans, inner);
        height = std::max(height, PageFlow::heightOf(cell) + 3.0);
    }
    return height;
}

// The glyphs and advances of the printable ASCII characters and of the ellipsis in the
// table's face, found once through pango, so that a row of such cells goes to cairo as one
// run of glyphs placed by their advances: a large table is neither laid out nor shaped a
// cell at a time. Rows with other characters are written through pango (writeTableRow).
class RowWriter {
public:
    // Keeps references to the flow, the table and the flags, which all have to outlive it. The
    // glyphs are measured at table.size, so a writer serves that one table layout only.
    RowWriter(PageFlow &flow, const TableLayout &table, const std::vector<bool> &numeric)
        : m_flow(flow)
        , m_table(table)
        , m_numeric(numeric) {
        // A layout's width comes in whole Pango units. Measuring 16 copies and dividing spreads
        // that rounding over them, so that the error does not add up along a cell.
        constexpr int Repeats = 16;
        for (int character = FirstCharacter; character <= LastCharacter; ++character) {
            const std::string repeated(Repeats, static_cast<char>(character));
            Glyph &glyph = m_glyphs[static_cast<std::size_t>(character - FirstCharacter)];
            // glyphOf returns a fresh Glyph with an advance of 0, so the advance has to be set
            // after it.
            glyph = glyphOf(flow.layout(std::string(1, static_cast<char>(character)), table.size));
            glyph.advance = PageFlow::widthOf(flow.layout(repeated, table.size)) / Repeats;
        }
        m_ellipsis = glyphOf(flow.layout(Ellipsis, table.size));
        m_ellipsis.advance = PageFlow::widthOf(flow.layout(Ellipsis, table.size));
        // The distance from a layout's top to its baseline: cairo places glyphs by the baseline,
        // while the flow's position is the top of the row.
        m_baseline = pango_layout_get_baseline(flow.layout("0", table.size)) /
                     static_cast<double>(PANGO_SCALE);
    }

    // Writes the row as one run of glyphs; false when a cell is not plain ASCII or the face
    // lacks one of its glyphs, for the caller to write the row a cell at a time.
    bool write(const std::vector<std::string> &cells) {
        // No common font was found for the glyphs, so every row goes the slower way.
        if (m_font == nullptr)
            return false;
        // The three buffers are emptied but kept between rows, which saves allocating them anew
        // for each row of a large table.
        m_line.clear();
        m_placed.clear();
        m_clusters.clear();
        const double baseline = m_flow.y() + 1.5 + m_baseline;
        double x = Margin;
        for (std::size_t column = 0; column < cells.size() && column < m_table.widths.size();
             ++column) {
            // Nothing is drawn and the flow does not move until all cells are placed. A false
            // return therefore leaves the page as it was, and the caller can write the same row
            // again through pango.
            if (!place(cells[column], x, m_table.widths[column], m_numeric[column], baseline))
                return false;
            x += m_table.widths[column];
        }
        cairo_t *context = m_flow.context();
        cairo_set_scaled_font(context, m_font);
        cairo_set_source_rgb(context, Ink.red, Ink.green, Ink.blue);
        // Passing the text along with the glyphs lets the PDF keep the characters they stand for,
        // so the table can be searched and copied. The clusters must account for all the bytes and
        // all the glyphs.
        cairo_show_text_glyphs(context, m_line.data(), static_cast<int>(m_line.size()),
                               m_placed.data(), static_cast<int>(m_placed.size()),
                               m_clusters.data(), static_cast<int>(m_clusters.size()),
                               static_cast<cairo_text_cluster_flags_t>(0));
        m_flow.advance(m_table.rowHeight);
        return true;
    }

private:
    static constexpr int FirstCharacter = 32;
    static constexpr int LastCharacter = 126;
    // Three bytes in UTF-8, the count that place passes to add.
    static constexpr const char *Ellipsis = "\xe2\x80\xa6";

    struct Glyph {
        unsigned long index = 0;
        double advance = 0.0;
        // Stays false where the character did not give exactly one glyph in the common font; such
        // a cell is not written as a run.
        bool found = false;
    };

    // The glyph of a layout's one character, and the scaled font all of them must share.
    Glyph glyphOf(PangoLayout *layout) {
        Glyph glyph;
        PangoLayoutLine *line = pango_layout_get_line_readonly(layout, 0);
        if (line == nullptr || line->runs == nullptr)
            return glyph;
        const auto *run = static_cast<const PangoGlyphItem *>(line->runs->data);
        // A character that needs several glyphs has no single index and advance to store.
        if (run->glyphs->num_glyphs != 1)
            return glyph;
        cairo_scaled_font_t *font =
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        // The first glyph found decides the font, and the later ones have to match it.
        if (m_font == nullptr && m_unusable == false)
            m_font = font;
        // One run of glyphs can have only one font. If pango took a character from a fallback
        // face, its index would mean another glyph in m_font, so the writer gives up for good;
        // m_unusable keeps a later glyph from choosing a font again.
        if (font != m_font) {
            m_unusable = true;
            m_font = nullptr;
            return glyph;
        }
        glyph.index = run->glyphs->glyphs[0].glyph;
        glyph.found = true;
        return glyph;
    }

    // Adds one glyph as one cluster and its bytes to the line, keeping the three buffers in step,
    // and moves x on to where the next glyph goes.
    void add(const Glyph &glyph, double &x, double baseline, const char *text, int bytes) {
        m_placed.push_back({glyph.index, x, baseline});
        m_clusters.push_back({bytes, 1});
        m_line.append(text, static_cast<std::size_t>(bytes));
        x += glyph.advance;
    }

    // Places a cell's glyphs in its column, flush left or right, cut with an ellipsis where
    // it is wider.
    bool place(const std::string &text, double left, double width, bool right, double baseline) {
        const double room = width - 2 * CellPadding;
        double textWidth = 0.0;
        // Counts the leading characters that leave room for the ellipsis after them. With advances
        // of 4, an ellipsis of 7 and room for 30, ten characters measure 40 and are cut; five are
        // kept, since 5 * 4 + 7 = 27 fits and a sixth would make 31.
        std::size_t fitting = 0;
        for (char character : text) {
            const auto code = static_cast<unsigned char>(character);
            // Also the bounds check for the table of glyphs: the bytes of a UTF-8 character beyond
            // ASCII are above 126 and send the row to pango.
            if (code < FirstCharacter || code > LastCharacter ||
                !m_glyphs[code - FirstCharacter].found)
                return false;
            textWidth += m_glyphs[code - FirstCharacter].advance;
            if (textWidth + m_ellipsis.advance <= room)
                ++fitting;
        }
        const bool cut = textWidth > room;
        if (cut && !m_ellipsis.found)
            return false;
        std::size_t shown = text.size();
        if (cut) {
            shown = fitting;
            textWidth = m_ellipsis.advance;
            for (std::size_t i = 0; i < shown; ++i)
                textWidth += m_glyphs[static_cast<unsigned char>(text[i]) - FirstCharacter].advance;
        }
        // A number is set against the right padding: in a column from 42, 46 wide, a text of 20
        // starts at 42 + 46 - 3 - 20 = 65. A cut cell starts at the left, so its beginning and its
        // ellipsis both show.
        double x = right && !cut ? left + width - CellPadding - textWidth : left + CellPadding;
        for (std::size_t i = 0; i < shown; ++i) {
            const auto code = static_cast<unsigned char>(text[i]);
            add(m_glyphs[code - FirstCharacter], x, baseline, &text[i], 1);
        }
        if (cut)
            add(m_ellipsis, x, baseline, Ellipsis, 3);
        return true;
    }

    PageFlow &m_flow;
    const TableLayout &m_table;
    const std::vector<bool> &m_numeric;
    std::array<Glyph, LastCharacter - FirstCharacter + 1> m_glyphs{};
    Glyph m_ellipsis;
    double m_baseline = 0.0;
    cairo_scaled_font_t *m_font = nullptr;
    bool m_unusable = false;
    std::string m_line;
    std::vector<cairo_glyph_t> m_placed;
    std::vector<cairo_text_cluster_t> m_clusters;
};

void writeTable(PageFlow &flow, const Report &report) {
    const ReportTable &table = report.table;
    // The row's own heading is put in front as a column of its own, in the headings, the flags and
    // rowCells alike; the three have to keep the same order.
    std::vector<std::string> headings = {"Row"};
    headings.insert(headings.end(), table.headings.begin(), table.headings.end());
    std::vector<bool> numeric = {true};
    numeric.insert(numeric.end(), table.numeric.begin(), table.numeric.end());

    const auto rowCells = [&](std::size_t index) {
        const ReportRow &row = table.rows[index];
        std::vector<std::string> cells = {row.heading};
        cells.insert(cells.end(), row.cells.begin(), row.cells.end());
        return cells;
    };
    std::vector<std::vector<std::string>> sample = {headings};
    // The first 200 rows are enough to set the widths and keep a large table from being measured
    // whole. A wider cell further down is cut to its column.
    for (std::size_t row = 0; row < table.rows.size() && row < 200; ++row)
        sample.push_back(rowCells(row));
    const TableLayout layout = tableLayout(flow, sample);

    std::string caption = std::to_string(table.rows.size()) + " rows in rank order";
    if (!report.rankedHeading.empty())
        caption += ", ranked by " + report.rankedHeading;
    caption += report.picks.empty() ? "." : "; the picks are shaded.";
    if (!table.directoryPrefix.empty())
        caption += " The files of the Directory column are in " + table.directoryPrefix + ".";
    flow.paragraph(caption, BodySize - 1.0, false, Muted);
    flow.advance(3.0);

    const double tableWidth = [&] {
        double width = 0.0;
        for (double column : layout.widths)
            width += column;
        return width;
    }();
    // Measured once and used again on every page, as the widths do not change.
    const double headingHeight = headingsHeight(flow, layout, headings);
    const auto writeHeadings = [&] {
        flow.fillRectangle(Margin, flow.y(), tableWidth, headingHeight, HeadShade);
        writeTableRow(flow, layout, headings, numeric, true);
    };
    // Keeps the headings together with at least one row.
    flow.ensureRoom(headingHeight + layout.rowHeight);
    writeHeadings();
    // Made once for the table, because building it lays out every printable ASCII character twice.
    RowWriter rows(flow, layout, numeric);
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        // Checked before anything of the row is drawn, so that its shade, line and text stay on
        // one page; the headings are repeated on the new one.
        if (!flow.fits(layout.rowHeight)) {
            flow.newPage();
            writeHeadings();
        }
        // Shade and line are drawn before the text, since later drawing covers what is under it.
        if (table.rows[index].pick)
            flow.fillRectangle(Margin, flow.y(), tableWidth, layout.rowHeight, PickShade);
        flow.fillRectangle(Margin, flow.y() + layout.rowHeight - 0.4, tableWidth, 0.4, Rule);
        const std::vector<std::string> cells = rowCells(index);
        // The fast way first. When it declines, the flow is still at the top of this row and the
        // cells are written there one at a time.
        if (!rows.write(cells))
            writeTableRow(flow, layout, cells, numeric, false);
    }
}

void writeChart(PageFlow &flow, const ReportChart &chart) {
    // Shrinks a chart to the page but does not enlarge it: on A4, a chart of 900 by 400 is scaled
    // by 0.568 to a height of about 227, and one of 300 stays as it is.
    const double scale = std::min(1.0, flow.contentWidth() / chart.width);
    const double height = chart.height * scale;
    PangoLayout *caption =
        flow.layout(chart.description, BodySize - 1.5, false, Sans, flow.contentWidth());
    const double captionHeight = PageFlow::heightOf(caption);
    flow.ensureRoom(height + captionHeight + 12.0);
    cairo_t *context = flow.context();
    // The chart is drawn in its own coordinates from 0, 0: moving and scaling the context puts it
    // in place, and the clip keeps it within its size. The restore undoes all three.
    cairo_save(context);
    cairo_translate(context, Margin, flow.y());
    cairo_scale(context, scale, scale);
    cairo_rectangle(context, 0, 0, chart.width, chart.height);
    cairo_clip(context);
    {
        CairoCanvas canvas(context);
        canvas.clear(chart.width, chart.height);
        drawReportChart(canvas, chart);
    }
    cairo_restore(context);
    // The frame is drawn after the restore, in page units, so its line is 0.6 points thick
    // whatever the chart's scale and the clip does not halve it. Its own save keeps the line width
    // from reaching later drawing.
    cairo_save(context);
    cairo_set_source_rgb(context, Rule.red, Rule.green, Rule.blue);
    cairo_set_line_width(context, 0.6);
    cairo_rectangle(context, Margin, flow.y(), chart.width * scale, height);
    cairo_stroke(context);
    cairo_restore(context);
    flow.advance(height + 3.0);
    flow.show(caption, Margin, flow.y(), Muted);
    flow.advance(captionHeight + 12.0);
}

// Writes one list of changes under its heading and count, or "None." when it is empty. A kept pick
// reads "ABC - Alpha (3 runs in a row)"; the name is left out when it is empty or the same as the
// symbol.
void writeChanges(PageFlow &flow, const char *heading, const std::vector<ReportChange> &changes,
                  bool withStreak) {
    flow.paragraph(std::string(heading) + " (" + std::to_string(changes.size()) + ")", BodySize + 1,
                   true);
    if (changes.empty())
        flow.paragraph("None.", BodySize);
    for (const ReportChange &change : changes) {
        std::string line = change.symbol;
        if (!change.name.empty() && change.name != change.symbol)
            line += " - " + change.name;
        if (withStreak)
            line += " (" + std::to_string(change.streak) + " runs in a row)";
        flow.paragraph(line, BodySize, false, Ink, Sans, 10.0);
    }
    flow.advance(6.0);
}

} // namespace

// Takes the two names in any mix of ASCII capitals and small letters; for another text the result
// is empty, and the caller decides what that means.
std::optional<PaperSize> paperSizeNamed(std::string_view name) {
    if (equalsIgnoringAsciiCase(name, "a4"))
        return PaperSize::A4;
    if (equalsIgnoringAsciiCase(name, "letter"))
        return PaperSize::Letter;
    return std::nullopt;
}

std::string pdfReport(const Report &report, PaperSize paper) {
    // Points: A4 is 210 by 297 mm, US Letter 8.5 by 11 inches.
    const double width = paper == PaperSize::A4 ? 595.276 : 612.0;
    const double height = paper == PaperSize::A4 ? 841.89 : 792.0;
    // Filled by appendBytes as cairo writes, so it is declared before the surface and not read
    // until the surface is finished.
    std::string bytes;
    cairo_surface_t *surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height);
    // The metadata does not pass through PageFlow, which cleans the texts of the pages, so these
    // two are cleaned here.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                   sanitizedUtf8(report.name).c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                   sanitizedUtf8(report.programVersion).c_str());
    cairo_t *context = cairo_create(surface);
    {
        std::string footer = report.name;
        if (!report.asOf.empty())
            footer += "  -  as of " + report.asOf;
        // The inner block ends the flow, and with it its pango layout, before the context it draws
        // on is destroyed.
        PageFlow flow(context, width, height, footer);

        flow.paragraph(report.name, 18.0, true);
        if (!report.description.empty())
            flow.paragraph(report.description, BodySize + 1, false, Muted);
        flow.heading(sectionHeading(ReportSection::Screen));
        writeFacts(flow, report);

        flow.heading(sectionHeading(ReportSection::Steps));
        for (const std::string &step : report.steps)
            flow.paragraph(step, BodySize - 1, false, Ink, Mono);
        if (!report.stepsNote.empty())
            flow.paragraph(report.stepsNote, BodySize);

        // Result, picks and overview start new pages whether or not there is room left. At the top
        // of a page the room a heading asks for causes no second break.
        flow.newPage();
        flow.heading(sectionHeading(ReportSection::Result));
        writeTable(flow, report);

        flow.newPage();
        flow.heading(sectionHeading(ReportSection::Picks));
        // A note takes the place of the message about missing charts; any charts are drawn after
        // either.
        if (!report.picksNote.empty())
            flow.paragraph(report.picksNote, BodySize);
        else if (report.pickCharts.empty())
            flow.paragraph("No pick has a chart.", BodySize);
        for (const ReportChart &chart : report.pickCharts)
            writeChart(flow, chart);

        flow.newPage();
        flow.heading(sectionHeading(ReportSection::Overview));
        for (const ReportChart &chart : report.overviewCharts)
            writeChart(flow, chart);
        for (const std::string &note : report.notes)
            flow.paragraph(note, BodySize - 1, false, Muted);

        // The changes and the sweep are optional: without them there is neither a heading nor an
        // empty page.
        if (report.journal) {
            flow.newPage();
            flow.heading(sectionHeading(ReportSection::Changes));
            if (!report.journal->previousRun.empty())
                flow.paragraph("Previous run: " + report.journal->previousRun, BodySize);
            writeChanges(flow, "New", report.journal->added, false);
            writeChanges(flow, "Kept", report.journal->kept, true);
            writeChanges(flow, "Dropped", report.journal->dropped, false);
        }
        if (report.sweep) {
            flow.newPage();
            flow.heading(sectionHeading(ReportSection::Sweep));
            for (const ReportChart &chart : report.sweep->charts)
                writeChart(flow, chart);
            for (const std::string &line : report.sweep->summary)
                flow.paragraph(line, BodySize);
            if (!report.sweep->warning.empty())
                flow.paragraph(report.sweep->warning, BodySize - 1, false, Muted);
        }
        // Needed after the last section, whichever it is, since newPage writes the footers of the
        // earlier pages only.
        flow.finish();
    }
    cairo_destroy(context);
    // Finishing writes the last page and the end of the file through appendBytes, so the bytes are
    // complete only after this call.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

} // namespace winnow
