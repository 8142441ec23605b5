// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PriceIndexChart.h"

#include "graphs/ChartText.h"
#include "graphs/GraphLayout.h"
#include "graphs/GraphView.h"
#include "graphs/PanelScale.h"
#include "graphs/PriceVolumeChart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace winnow {

namespace {

// The index's closes by date, and for each drawn issue point the index rebased to it.
std::vector<std::optional<float>> rebasedIndex(const ChartData &issue, const ChartData &index) {
    std::unordered_map<float, float> closes;
    for (const PriceVolumePoint &point : index.graph.priceVolumePoints) {
        // A zero close is left out because the factor divides by it. When a date occurs twice, its
        // last usable close wins.
        if (std::isfinite(point.close) && point.close != 0.0f)
            closes[point.date] = point.close;
    }
    const std::vector<PriceVolumePoint> &series = issue.graph.priceVolumePoints;
    const std::size_t count = drawnCount(series, issue.PointCount);
    // One slot for each drawn issue point, so a slot's position is also the point number on the
    // time axis. A slot stays empty where the index has no close for that date.
    std::vector<std::optional<float>> rebased(count);
    std::optional<float> factor;
    for (std::size_t point = 0; point < count; ++point) {
        const auto found = closes.find(series[point].date);
        if (found == closes.end())
            continue;
        // The factor is set once, at the first usable common date, and then kept. An issue close
        // of 50 against an index of 1000 gives 0.05, so a later index close of 1100 is drawn at
        // 55.
        if (!factor) {
            const float base = drawnValue(series[point].close);
            // A base of zero would make the factor zero and flatten the whole index line, so the
            // search goes on to the next common date.
            if (base == 0.0f)
                continue;
            factor = base / found->second;
        }
        rebased[point] = found->second * *factor;
    }
    return rebased;
}

} // namespace

int drawPriceIndexChart(Canvas &canvas, int width, int height, const std::string &title,
                        const ChartData &issue, const ChartData *index) {
    // A copy, because its price bounds are widened below to take in the index, and
    // drawPriceVolumeChart reads its scale from them.
    ChartData drawnChart = issue;
    std::vector<std::optional<float>> indexValues;
    if (index != nullptr)
        indexValues = rebasedIndex(issue, *index);
    for (const std::optional<float> &value : indexValues) {
        if (value)
            GraphData::includeInBounds(*value, drawnChart.graph.MaxA, drawnChart.graph.MinA);
    }

    canvas.setInverting(false);
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    const GraphLayout layout =
        GraphLayout::compute(GraphType::PriceVolume, width, height, canvas.textSize("0"));
    // The line a chart window keeps for its notice holds the title here.
    canvas.drawText(2, 1, fittedText(canvas, title, width - 4));
    const TimeSeriesDrawing drawing =
        drawPriceVolumeChart(canvas, layout, drawnChart, GraphView::InitialScrollPosition);

    const PriceVolumePanels panels = PriceVolumePanels::compute(layout);
    // These must be the same bounds, widening and panels that drawPriceVolumeChart used, or the
    // index line would not fit the printed price scale.
    const PanelBounds price =
        PanelBounds::widened(drawnChart.graph.MaxA, drawnChart.graph.MinA, 2.0f);
    int drawn = 0;
    std::optional<std::pair<int, int>> previous;
    canvas.setPen(CanvasPen::Index);
    for (std::size_t point = 0; point < indexValues.size(); ++point) {
        const int x = drawing.axis.xOf(static_cast<int>(point));
        // The issue's own points stop at this edge too, so the index does not run into the scale
        // labels.
        if (x >= drawing.geometry.rightEdge)
            break;
        if (!indexValues[point]) {
            // A date without an index close breaks the line instead of being bridged. A value with
            // gaps on both sides is therefore counted but leaves no stroke.
            previous.reset();
            continue;
        }
        const int y = price.yOf(*indexValues[point], panels.priceTop, panels.priceHeight);
        if (previous)
            canvas.drawLine(previous->first, previous->second, x, y);
        previous = std::make_pair(x, y);
        ++drawn;
    }
    // A count above zero means there were index values, so index is not null where the legend
    // reads it.
    if (drawn > 0) {
        const std::string legend =
            "Index=" +
            std::string(nameText(index->graph.IndexName.empty() ? index->graph.IssueName
                                                                : index->graph.IndexName)) +
            " (rebased)";
        const std::string fitted = fittedText(canvas, legend, width / 2);
        const int textWidth = canvas.textSize(fitted).width;
        // The legend ends 4 short of the right edge, and its sample line is 20 long and stops 6
        // before the text.
        const int x = width - 4 - textWidth;
        const int y = layout.headerLine(1);
        const int middle = y + layout.characterHeight / 2;
        canvas.drawLine(x - 26, middle, x - 6, middle);
        canvas.setPen(CanvasPen::Black1);
        canvas.drawText(x, y, fitted);
    }
    canvas.setPen(CanvasPen::Black1);
    return drawn;
}

} // namespace winnow
