// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PanelScale.h"

#include "engine/NumberText.h"
#include "graphs/GraphLayout.h"

#include <algorithm>
#include <cstdlib>

namespace winnow {

namespace {

// Turns a panel's bounds into labelled ticks, then draws those ticks as a right-edge scale or as
// grid lines. panelScale chooses the ticks, scaleMargin measures the room their labels need, and
// both drawing functions take the same list, so labels and grid lines share their heights. Bounds
// go through widened before yOf divides by their range. Both drawing functions leave the pen at
// Black1.
constexpr int TickLength = 4;
constexpr int LabelGap = 3;

} // namespace

PanelBounds PanelBounds::widened(float maximum, float minimum, float widening) {
    if (maximum == minimum)
        maximum += widening;
    return {maximum, minimum};
}

// With bounds 10 to 0, top 20 and height 100, the value 7.5 scales to 25 and lands at y 45.
// Nothing is clamped, so a value outside the bounds lands outside the panel.
int PanelBounds::yOf(float value, int top, int height) const {
    float scaled = (maximum - value) / (maximum - minimum) * static_cast<float>(height);
    return toPixel(static_cast<double>(static_cast<float>(top) + scaled));
}

std::vector<ScaleTick> panelScale(const Canvas &canvas, const PanelBounds &bounds, int top,
                                  int height, int decimals) {
    const int textHeight = canvas.textSize("0").height;
    std::vector<ScaleTick> ticks;
    // The order sets the priority. With top 0, height 30 and text 16 high, the middle at 15
    // touches the maximum at 0 and is dropped, while the minimum at 30 stays.
    for (float value : {bounds.maximum, bounds.middle(), bounds.minimum}) {
        const int y = bounds.yOf(value, top, height);
        const bool touches = std::any_of(ticks.begin(), ticks.end(), [&](const ScaleTick &kept) {
            return std::abs(kept.y - y) <= textHeight;
        });
        if (!touches)
            ticks.push_back({value, y, formatFixed(value, decimals)});
    }
    std::sort(ticks.begin(), ticks.end(),
              [](const ScaleTick &a, const ScaleTick &b) { return a.y < b.y; });
    return ticks;
}

int scaleLabelWidth(const Canvas &canvas, const std::vector<ScaleTick> &ticks) {
    int width = 0;
    for (const ScaleTick &tick : ticks)
        width = std::max(width, canvas.textSize(tick.text).width);
    return width;
}

int scaleMargin(const Canvas &canvas, const std::vector<std::vector<ScaleTick>> &scales) {
    // Three digits are the least room, so very short labels do not pull the right edge outwards.
    int width = canvas.textSize("0").width * 3;
    for (const std::vector<ScaleTick> &ticks : scales)
        width = std::max(width, scaleLabelWidth(canvas, ticks));
    return TickLength + LabelGap + width + LabelGap;
}

void drawRightScale(Canvas &canvas, int rightEdge, const std::vector<ScaleTick> &ticks) {
    const int textHeight = canvas.textSize("0").height;
    canvas.setPen(CanvasPen::Frame);
    for (const ScaleTick &tick : ticks) {
        canvas.drawLine(rightEdge, tick.y, rightEdge + TickLength, tick.y);
        canvas.drawText(rightEdge + TickLength + LabelGap, tick.y - textHeight / 2, tick.text);
    }
    canvas.setPen(CanvasPen::Black1);
}

void drawScaleGrid(Canvas &canvas, int left, int right, const std::vector<ScaleTick> &ticks) {
    canvas.setPen(CanvasPen::Grid);
    for (const ScaleTick &tick : ticks)
        canvas.drawLine(left, tick.y, right, tick.y);
    canvas.setPen(CanvasPen::Black1);
}

} // namespace winnow
