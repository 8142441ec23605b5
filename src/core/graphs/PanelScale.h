// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <string>
#include <vector>

namespace winnow {

// The maximum and minimum a panel maps its values between.
struct PanelBounds {
    float maximum = 0.0f;
    float minimum = 0.0f;

    // A pair whose maximum equals its minimum gets a larger maximum, so the range can divide.
    static PanelBounds widened(float maximum, float minimum, float widening);

    // y = top + (maximum - value) / (maximum - minimum) x height, truncated.
    int yOf(float value, int top, int height) const;
    // The value drawn at the middle of the mapping height.
    float middle() const { return (maximum + minimum) / 2.0f; }
};

// One tick of a panel's scale: the value, the height it is drawn at and its label.
struct ScaleTick {
    float value = 0.0f;
    int y = 0;
    std::string text;
};

// The ticks of a panel mapped from top over height: the maximum at the top, the middle value
// (maximum + minimum) / 2 at the middle and the minimum at the bottom, each labelled with its
// value at the given decimals. A tick whose label, centred on it, would touch one already
// kept is left out; the maximum and the middle come first.
std::vector<ScaleTick> panelScale(const Canvas &canvas, const PanelBounds &bounds, int top,
                                  int height, int decimals);

// The width of the widest label of the ticks.
int scaleLabelWidth(const Canvas &canvas, const std::vector<ScaleTick> &ticks);
// The room right of a time-series plot that its scales need: tick, gap and widest label.
int scaleMargin(const Canvas &canvas, const std::vector<std::vector<ScaleTick>> &scales);

// The right-edge scale: a tick from the right edge with its label centred on it.
void drawRightScale(Canvas &canvas, int rightEdge, const std::vector<ScaleTick> &ticks);
// The light grid lines across a plot at the ticks' heights.
void drawScaleGrid(Canvas &canvas, int left, int right, const std::vector<ScaleTick> &ticks);

} // namespace winnow
