// SPDX-License-Identifier: GPL-3.0-or-later
// The report as a reader gets it: the page in a real browser, offline, and the PDF through
// poppler's tools.
#include "ReportFixture.h"
#include "report/HtmlReport.h"
#include "report/PdfReport.h"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace winnow {
namespace {

using testing::ProgramRun;
using testing::ReportFixture;
using testing::runProgram;

std::string quoted(const std::filesystem::path &path) {
    return "'" + path.string() + "'";
}

// The share of a PNG's pixels that are not white, or -1 when it cannot be read.
double inkedShare(const std::filesystem::path &png) {
    cairo_surface_t *surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return -1.0;
    }
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    long inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto pixel = *reinterpret_cast<const std::uint32_t *>(data + y * stride + x * 4);
            inked += (pixel & 0xffffffu) != 0xffffffu ? 1 : 0;
        }
    }
    cairo_surface_destroy(surface);
    return width * height > 0 ? static_cast<double>(inked) / (width * height) : -1.0;
}

// Headless chromium as root in a container: no sandbox, no GPU, a profile of its own, and
// everything the page logs on standard error.
std::string chromium(const testing::TemporaryDirectory &scratch) {
    return "timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
           "--no-first-run --disable-extensions --disable-background-networking "
           "--enable-logging=stderr --v=0 --user-data-dir=" +
           quoted(scratch / "profile");
}

TEST(ReportBrowserTest, DrawsEveryChartSortsOnAClickAndLogsNothingOffline) {
    if (!testing::haveProgram("chromium"))
        GTEST_SKIP() << "chromium is not installed";
    ReportFixture fixture;
    const std::filesystem::path page = fixture.directory / "report.html";
    testing::TemporaryDirectory::writeFile(page, htmlReport(fixture.build()));
    const std::string address = "'file://" + page.string() + "?selftest'";

    // The page's self-test clicks the ranked column's heading once loaded and writes what it
    // found into the body; the DOM is dumped after the page's time has run out.
    const ProgramRun dump = runProgram(chromium(fixture.directory) +
                                       " --virtual-time-budget=5000 --dump-dom " + address);
    ASSERT_EQ(dump.status, 0) << dump.out;
    const std::size_t at = dump.out.find("data-selftest=\"");
    ASSERT_NE(at, std::string::npos) << dump.out.substr(0, 2000);
    const std::string result = dump.out.substr(at, dump.out.find('"', at + 15) - at);
    EXPECT_NE(result.find("&quot;charts&quot;:7,&quot;drawn&quot;:7"), std::string::npos) << result;
    EXPECT_NE(result.find("&quot;sorted&quot;:true"), std::string::npos) << result;
    EXPECT_NE(result.find("&quot;errors&quot;:[]"), std::string::npos) << result;
    // Sorted up by Score, the last issue comes first.
    EXPECT_NE(result.find("&quot;firstRow&quot;:&quot;6&quot;"), std::string::npos) << result;
    EXPECT_EQ(dump.out.find(":CONSOLE"), std::string::npos) << "the page logged something";
    // The hostile name stayed text: no element of the script's name came from the data.
    EXPECT_EQ(dump.out.find("<script>alert"), std::string::npos);

    const std::filesystem::path shot = fixture.directory / "shot.png";
    const ProgramRun screenshot = runProgram(
        chromium(fixture.directory) + " --window-size=1000,2400 --screenshot=" + quoted(shot) +
        " 'file://" + page.string() + "'");
    ASSERT_EQ(screenshot.status, 0) << screenshot.out;
    const double share = inkedShare(shot);
    EXPECT_GT(share, 0.05) << "a page of text, a table and charts is far from blank";
    EXPECT_LT(share, 0.9);
}

struct PaperCase {
    PaperSize paper;
    const char *pageSize;
};

class ReportPdfTest : public ::testing::TestWithParam<PaperCase> {};

TEST_P(ReportPdfTest, RendersEveryPageEmbedsEveryFontAndNamesEveryPick) {
    if (!testing::haveProgram("pdftoppm") || !testing::haveProgram("pdffonts"))
        GTEST_SKIP() << "poppler-utils is not installed";
    ReportFixture fixture;
    const Report report = fixture.build();
    const std::filesystem::path pdf = fixture.directory / "report.pdf";
    testing::TemporaryDirectory::writeFile(pdf, pdfReport(report, GetParam().paper));

    const ProgramRun info = runProgram("pdfinfo " + quoted(pdf));
    ASSERT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find(GetParam().pageSize), std::string::npos) << info.out;

    const ProgramRun fonts = runProgram("pdffonts " + quoted(pdf));
    ASSERT_EQ(fonts.status, 0) << fonts.out;
    // Under the two heading lines, one line a font; its "emb" column says yes for each.
    std::size_t line = fonts.out.find('\n', fonts.out.find('\n') + 1);
    int fontCount = 0;
    while (line != std::string::npos && line + 1 < fonts.out.size()) {
        const std::size_t end = fonts.out.find('\n', line + 1);
        const std::string row = fonts.out.substr(line + 1, end - line - 1);
        if (!row.empty()) {
            ++fontCount;
            EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
        }
        line = end;
    }
    EXPECT_GE(fontCount, 1);

    const ProgramRun text = runProgram("pdftotext " + quoted(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    for (const std::string &symbol : report.picks)
        EXPECT_NE(text.out.find(symbol), std::string::npos) << symbol;
    for (const char *section : {"Screen", "Steps", "Result", "Picks", "All rows"})
        EXPECT_NE(text.out.find(section), std::string::npos) << section;

    const ProgramRun render =
        runProgram("pdftoppm -r 30 -png " + quoted(pdf) + " " + quoted(fixture.directory / "page"));
    ASSERT_EQ(render.status, 0) << render.out;
    int pages = 0;
    for (const auto &entry : std::filesystem::directory_iterator(fixture.directory.path())) {
        if (entry.path().filename().string().rfind("page", 0) != 0)
            continue;
        ++pages;
        EXPECT_GT(inkedShare(entry.path()), 0.005) << entry.path().filename() << " is blank";
    }
    EXPECT_GE(pages, 4) << "the facts, the table, the picks and the overview";
}

INSTANTIATE_TEST_SUITE_P(Papers, ReportPdfTest,
                         ::testing::Values(PaperCase{PaperSize::A4, "(A4)"},
                                           PaperCase{PaperSize::Letter, "(letter)"}));

} // namespace
} // namespace winnow
