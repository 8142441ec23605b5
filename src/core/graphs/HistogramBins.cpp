// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/HistogramBins.h"

#include "graphs/ScatterGraph.h"
#include "graphs/SymmetricRange.h"

#include <algorithm>
#include <cmath>

namespace winnow {

// Distributes a chart's values over ten bins, then derives the count scale's step from the fullest
// one. The limit and width are set before the loop because binOf divides by the width, and
// countStep relies on the largestCount gathered there.
HistogramBins HistogramBins::count(const ChartData &chart) {
    HistogramBins bins;
    bins.limit = SymmetricRange::of(chart.graph.MaxHistogram, chart.graph.MinHistogram).limit;
    if (bins.limit == 0.0f)
        bins.limit = 1.0f;
    bins.width = static_cast<float>((bins.limit + bins.limit) * 0.1);

    const std::vector<HistogramEntry> &entries = chart.graph.histogramEntries;
    const std::size_t counted = drawnCount(entries, chart.PointCount);
    for (std::size_t i = 0; i < counted; ++i) {
        const HistogramEntry &entry = entries[i];
        if (entry.isError || !std::isfinite(entry.value) || entry.value >= UndefinedRatioText)
            continue;
        int &binCount = bins.counts[static_cast<std::size_t>(bins.binOf(entry.value))];
        ++binCount;
        ++bins.total;
        bins.largestCount = std::max(bins.largestCount, binCount);
    }
    return bins;
}

int HistogramBins::binOf(float value) const {
    const float bin = (value + limit) / width;
    // Written as a negation so that a NaN also lands in bin 0.
    if (!(bin >= 0.0f))
        return 0;
    // With limit 1 and width 0.2, the value 1 gives 10, so the upper limit itself counts in bin 9.
    if (bin > static_cast<float>(BinCount - 1))
        return BinCount - 1;
    return static_cast<int>(bin);
}

int HistogramBins::countStep() const {
    long long decade = 1;
    while (true) {
        for (int factor : {1, 2, 5}) {
            const long long step = decade * factor;
            // A largest count of 10 rejects step 1, since 10 is not above 10, and takes 2.
            if (step * 10 > largestCount)
                return static_cast<int>(step);
        }
        decade *= 10;
    }
}

} // namespace winnow
