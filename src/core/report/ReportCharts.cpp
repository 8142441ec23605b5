// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ReportCharts.h"

#include "graphs/MarkupText.h"
#include "graphs/PriceIndexChart.h"
#include "graphs/SvgCanvas.h"

namespace winnow {

// Turns one ReportChart into a drawing, either on a canvas the caller supplies or as SVG markup
// for a page. The chart's kind selects which of its data members is read; the others are ignored.
// inlineSvgChart passes an SvgCanvas of the chart's own size through drawReportChart, then
// replaces the opening tag of the document it gets back.
void drawReportChart(Canvas &canvas, const ReportChart &chart) {
    switch (chart.kind) {
    case ReportChartKind::PickPrice:
        drawPriceIndexChart(canvas, chart.width, chart.height, chart.title, chart.issue,
                            chart.index ? &*chart.index : nullptr);
        return;
    case ReportChartKind::RowScatter:
        drawRowScatter(canvas, chart.width, chart.height, chart.scatter);
        return;
    case ReportChartKind::RankedHistogram:
        drawValueHistogram(canvas, chart.width, chart.height, chart.histogram);
        return;
    case ReportChartKind::DateSeries:
        drawDateSeries(canvas, chart.width, chart.height, chart.series);
        return;
    }
}

std::string inlineSvgChart(const ReportChart &chart) {
    SvgCanvas canvas(chart.width, chart.height, SvgCanvas::DefaultCharacterWidth,
                     SvgCanvas::DefaultCharacterHeight, SvgCanvas::Form::Paths);
    drawReportChart(canvas, chart);
    std::string document = canvas.document();
    // A page holds the element alone, without the declaration of a file of its own, and
    // with the text's presentation as a style, as HTML checkers expect of inline SVG.
    const std::size_t start = document.find("<svg");
    // When "<svg" is not found, start is npos and this search finds nothing either, so the test
    // below can follow both searches.
    const std::size_t close = document.find('>', start);
    if (start == std::string::npos || close == std::string::npos)
        return {};
    const std::string width = std::to_string(chart.width);
    const std::string height = std::to_string(chart.height);
    // Title and description go through escapedMarkup because they land in an attribute and in
    // element text, where a bare "&" or "<" would break the markup.
    std::string element = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
                          "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                          "\" role=\"img\" aria-label=\"" + escapedMarkup(chart.title) +
                          "\" style=\"" +
                          "font-family:'DejaVu Sans','Liberation Sans',Arial,sans-serif;" +
                          "font-size:" + std::to_string(SvgCanvas::DefaultCharacterWidth * 5 / 3) +
                          "px;fill:#212121\">\n<title>" + escapedMarkup(chart.title) +
                          "</title>\n<desc>" + escapedMarkup(chart.description) + "</desc>";
    // Keeps what follows the first ">" of the drawing's own svg tag, its closing tag included, so
    // the new opening tag needs none.
    return element + document.substr(close + 1);
}

} // namespace winnow
