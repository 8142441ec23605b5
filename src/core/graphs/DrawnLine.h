#pragma once

namespace winnow {

// One of a graph view's ten line slots: a straight line from (X1, Y1) to (X2, Y2) in pixels.
// A slot whose X1 is -999 or less is free.
struct DrawnLine {
    static constexpr int FreeMark = -1000;

    int X1 = FreeMark;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;

    bool inUse() const { return X1 > -999; }
    void clear() { X1 = FreeMark; }

    bool operator==(const DrawnLine &) const = default;
};

} // namespace winnow
