// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/CairoCanvas.h"

#include "../graphs/ChartFixtures.h"
#include "graphs/ChartPalette.h"
#include "graphs/PriceIndexChart.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <memory>

namespace winnow {
namespace {

// Renders onto an in-memory cairo image and checks a canvas by what it measures and by the pixels
// it leaves behind. An Image owns the surface and its context, and a CairoCanvas is handed the raw
// context pointer, so each test declares the Image first and lets it outlive the canvas. Exact
// shapes are checked one pixel at a time; a whole chart is checked by counting its inked pixels
// and those near a pen's colour.
struct SurfaceDeleter {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t *context) const { cairo_destroy(context); }
};

// An image surface with its context, white to begin with.
struct Image {
    Image(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
        , context(cairo_create(surface.get())) {
        // A new image surface holds zeros, which is black in RGB24, so without this paint count
        // would take untouched pixels for ink.
        cairo_set_source_rgb(context.get(), 1, 1, 1);
        cairo_paint(context.get());
    }

    // The pixel's colour as 0xRRGGBB.
    unsigned pixel(int x, int y) {
        // Cairo may hold back drawing; the flush has to come before the pixel bytes are read
        // directly.
        cairo_surface_flush(surface.get());
        const unsigned char *data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        // Rows lie stride bytes apart, which can be more than width * 4. RGB24 keeps a pixel in
        // one native 32-bit word with an unused top byte, so reading the word and masking it gives
        // 0xRRGGBB.
        return *reinterpret_cast<const std::uint32_t *>(data + y * stride + x * 4) & 0xffffffu;
    }

    // How many pixels are not white, and how many have the colour given (within a few
    // steps of each of its channels, for the edges that antialiasing blends).
    std::pair<int, int> count(unsigned colour) {
        const auto near = [colour](unsigned value) {
            for (int shift : {0, 8, 16}) {
                // The channels become ints before the subtraction, so a negative difference does
                // not wrap. Against 0x78a0cd, 0x80a0cd is 8 away in red and matches, while
                // 0x88a0cd is 16 away and does not.
                const int difference = static_cast<int>((value >> shift) & 0xffu) -
                                       static_cast<int>((colour >> shift) & 0xffu);
                if (difference < -12 || difference > 12)
                    return false;
            }
            return true;
        };
        int inked = 0;
        int matching = 0;
        const int width = cairo_image_surface_get_width(surface.get());
        const int height = cairo_image_surface_get_height(surface.get());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned value = pixel(x, y);
                inked += value != 0xffffffu ? 1 : 0;
                matching += near(value) ? 1 : 0;
            }
        }
        return {inked, matching};
    }

    // The context is made from the surface, so the surface must stay declared first; members are
    // destroyed in reverse, which releases the context before it.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    std::unique_ptr<cairo_t, ContextDeleter> context;
};

unsigned rgb(const ChartColour &colour) {
    return static_cast<unsigned>(colour.red << 16 | colour.green << 8 | colour.blue);
}

TEST(CairoCanvasTest, ReportsTextSizesThatGrowWithTheTextAndItsFont) {
    Image image(10, 10);
    CairoCanvas canvas(image.context.get());
    const TextSize zero = canvas.textSize("0");
    // An 11-unit sans-serif face: a digit is about 0.6 em wide, a line about 1.2 em high.
    EXPECT_GE(zero.width, 5);
    EXPECT_LE(zero.width, 9);
    EXPECT_GE(zero.height, 11);
    EXPECT_LE(zero.height, 16);
    EXPECT_EQ(canvas.textSize("").width, 0);
    EXPECT_EQ(canvas.textSize("00000000").height, zero.height);
    // The tolerance allows one unit for each digit: if one digit measures 7, eight may measure 48
    // to 64.
    EXPECT_NEAR(canvas.textSize("00000000").width, 8 * zero.width, 8);
    EXPECT_GT(canvas.textSize("WWWW").width, canvas.textSize("iiii").width);
    // Malformed bytes and right-to-left letters are measured, not refused.
    EXPECT_GT(canvas.textSize("\xff\xfe name").width, 0);
    EXPECT_GT(canvas.textSize("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d").width, 0);

    CairoCanvas large(image.context.get(), "DejaVu Sans", 22.0);
    EXPECT_NEAR(large.textSize("0").height, 2 * zero.height, 3);
}

TEST(CairoCanvasTest, DrawsTheChartCodesPriceVolumeChartInItsColours) {
    Image image(720, 360);
    CairoCanvas canvas(image.context.get());
    const ChartData issue = testing::priceVolumeData(testing::tradingBars(150));
    std::vector<testing::Bar> indexBars = testing::tradingBars(150);
    for (std::size_t i = 0; i < indexBars.size(); ++i)
        indexBars[i].close = 1000.0f + static_cast<float>(i % 7);
    ChartData index = testing::priceVolumeData(indexBars);
    index.graph.IssueName = "MARKET";
    const int indexPoints = drawPriceIndexChart(canvas, 720, 360, "ACME", issue, &index);

    EXPECT_EQ(indexPoints, 150);
    const auto [inked, priceColoured] = image.count(rgb(penColour(CanvasPen::Price)));
    // Of 259200 pixels, more than 12960 and fewer than 129600 must be inked, which catches both an
    // almost empty picture and a filled one.
    EXPECT_GT(inked, 720 * 360 / 20) << "a chart covers far more than a twentieth of its area";
    EXPECT_LT(inked, 720 * 360 / 2);
    EXPECT_GT(priceColoured, 0);
    EXPECT_GT(image.count(rgb(penColour(CanvasPen::Volume))).second, 0);
    EXPECT_GT(image.count(rgb(penColour(CanvasPen::Index))).second, 0);
}

TEST(CairoCanvasTest, FramesAndFillsRectanglesOnTheirCellsAndInvertsTwiceToNothing) {
    Image image(40, 40);
    CairoCanvas canvas(image.context.get());
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::Blue);
    canvas.drawRectangle(10, 10, 20, 20);
    // The frame is the outer ring of pixels 10 to 19; the fill inside; nothing beyond.
    EXPECT_EQ(image.pixel(10, 10), 0x000000u);
    EXPECT_EQ(image.pixel(19, 19), 0x000000u);
    EXPECT_EQ(image.pixel(15, 15), 0x0000ffu);
    EXPECT_EQ(image.pixel(20, 20), 0xffffffu);
    EXPECT_EQ(image.pixel(9, 9), 0xffffffu);

    canvas.setInverting(true);
    // Row 30 lies below the rectangle, so the line crosses white pixels. The first pass turns them
    // black and the same line again restores them; plain black drawing would fail the second
    // check.
    canvas.drawLine(0, 30, 39, 30);
    EXPECT_EQ(image.pixel(5, 30), 0x000000u);
    canvas.drawLine(0, 30, 39, 30);
    EXPECT_EQ(image.pixel(5, 30), 0xffffffu);
}

} // namespace
} // namespace winnow
