// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/RankingSignal.h"

#include <array>
#include <string>

namespace winnow {

// The settings of the screening dialogs that outlive each dialog: what the next opening
// finds. What a dialog keeps only while it is open (its sort order, compared column, output
// choice and thresholds) is the dialog's own and goes to the engine in each request; the
// signal periods and data points are the application settings'.
struct ScreeningState {
    static constexpr int ConditionCount = 7;

    // Signals for Ranking: the signals of the next run, in run order; N of "N periods ago";
    // whether a generation run is in progress.
    std::array<bool, RankingSignalCount> SignalSelected{};
    int PeriodsAgoCount = 1;
    bool SignalsBusy = false;
    // The "Regression quality" group beside the twelve: which measures take part (none until
    // the user picks one), and their periods and data points, kept for the session.
    std::array<bool, 4> qualitySelected{};
    std::array<int, 4> qualityPeriods{5, 5, 5, 5};
    std::array<int, 4> qualityDataPoints{40, 40, 40, 40};

    // Select Row: a dialog waits for an index row number.
    bool IndexRowRequested = false;

    // Rank Selected Column: the rows Top Rows keeps (the last ranking's count) and the other
    // choices.
    int topRows = 5;
    bool KeepTopPercent = false;
    bool KeepAllRows = true;
    int TopPercent = 10;
    bool IncludeRankOrder = false;

    // Filtering Signals: the conditions of the next run, in run order, whether a run is in
    // progress, and the texts of the "=" fields of the two volume conditions, which are kept
    // and shown again but not used.
    std::array<bool, ConditionCount> FilterSelected{};
    bool filterBusy = false;
    // Whether each condition's margin column stays ("Include Ranking Order"), and the
    // thresholds of the cell-value conditions as last read.
    bool KeepFilterColumn = true;
    float GreaterThanValue = 0.0f;
    float LessThanValue = 0.0f;
    float EqualToValue = 0.0f;
    std::string buyVolumeValueText = "1";
    std::string sellVolumeValueText = "1";
};

} // namespace winnow
