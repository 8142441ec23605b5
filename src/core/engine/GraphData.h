#pragma once

#include <string>

namespace winnow {

// The series and bounds a graph operation leaves for its chart. A chart window copies the
// whole record when it opens, so later operations never change an open chart.
struct GraphData {
    std::string GraphName;
    std::string IssueName;
    std::string IndexName;
    std::string GraphSeries; // tab-separated tokens

    float AlphaValue = 0.0f;
    float BetaValue = 0.0f;
    float MaxA = -1e8f;
    float MinA = 1e8f;
    float MaxB = -1e8f;
    float MinB = 1e8f;
    float MaxAlpha = -1e8f;
    float MinAlpha = 1e8f;
    float MaxBeta = -1e8f;
    float MinBeta = 1e8f;
    float MaxHistogram = -1e8f;
    float MinHistogram = 1e8f;

    // Widens a pair of bounds to take in a value. The two tests are independent, so the first
    // value given after a reset sets both bounds.
    static void includeInBounds(float value, float &maximum, float &minimum) {
        if (value > maximum)
            maximum = value;
        if (value < minimum)
            minimum = value;
    }

    // What the driver resets at the start of every operation; the names stay.
    void resetSeries() {
        GraphSeries.clear();
        AlphaValue = 0.0f;
        BetaValue = 0.0f;
        MaxA = MaxB = MaxAlpha = MaxBeta = MaxHistogram = -1e8f;
        MinA = MinB = MinAlpha = MinBeta = MinHistogram = 1e8f;
    }
};

} // namespace winnow
