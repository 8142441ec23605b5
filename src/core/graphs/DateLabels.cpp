// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DateLabels.h"

#include <algorithm>
#include <limits>

namespace winnow {

std::vector<DateLabel> placeDateLabels(const Canvas &canvas, const std::vector<int> &xs,
                                       const std::vector<std::string> &dates, int rightEdge) {
    const int spacing = canvas.textSize("0").width;
    std::vector<DateLabel> labels;
    long long lastRight = std::numeric_limits<int>::min();
    const std::size_t count = std::min(xs.size(), dates.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int width = canvas.textSize(dates[i]).width;
        int left = xs[i] - width / 2;
        // The first date whose point is in view starts at the left edge rather than being
        // dropped, so that a short series, whose first point stands near the edge, shows it.
        if (left < 0 && labels.empty() && xs[i] >= 0)
            left = 0;
        if (left < 0 || left + width > rightEdge || left < lastRight + spacing)
            continue;
        labels.push_back({static_cast<int>(i), xs[i], left, dates[i]});
        lastRight = left + width;
    }
    return labels;
}

} // namespace winnow
