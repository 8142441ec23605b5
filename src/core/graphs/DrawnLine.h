// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// One of a graph view's ten line slots: a straight line from (X1, Y1) to (X2, Y2) in pixels,
// when the slot is in use. A line may lie anywhere, far off the view's left edge too (dragged
// out of the window, or scrolled away), so whether the slot is in use is kept apart from the
// coordinates; a cleared slot also has its start x at the free mark -1000.
struct DrawnLine {
    static constexpr int FreeMark = -1000;

    int x1 = FreeMark;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool occupied = false;

    static DrawnLine between(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2, true}; }

    bool inUse() const { return occupied; }
    void clear() {
        x1 = FreeMark;
        occupied = false;
    }

    bool operator==(const DrawnLine &) const = default;
};

} // namespace winnow
