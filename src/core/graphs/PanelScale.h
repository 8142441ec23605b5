#pragma once

#include "graphs/Canvas.h"

namespace winnow {

// The maximum and minimum a panel maps its values between.
struct PanelBounds {
    float Maximum = 0.0f;
    float Minimum = 0.0f;

    // A pair whose maximum equals its minimum gets a larger maximum, so the range can divide.
    static PanelBounds widened(float maximum, float minimum, float widening);

    // y = top + (maximum - value) / (maximum - minimum) x height, truncated.
    int yOf(float value, int top, int height) const;
};

// The right-edge scale of a panel with top y0 and bottom line y1: a tick at the top with the
// maximum, and a tick at the middle height with half the maximum (not the middle of the
// range), both written with the given decimals in a left-aligned field of 8.
void drawRightScale(Canvas &canvas, int rightEdge, int y0, int y1, float maximum, int decimals);

} // namespace winnow
