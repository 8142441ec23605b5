#pragma once

#include <array>
#include <string>

namespace winnow {

// The settings of the screening dialogs that outlive each dialog: what the next opening
// finds. The settings shared with the row operation driver (stop request, sort order,
// compared column, pass count, thresholds, output to the same worksheet) live in
// EngineState; the signal periods and data points in the application settings.
struct ScreeningState {
    static constexpr int SignalCount = 12;
    static constexpr int ConditionCount = 7;

    // Signals for Ranking: the signals of the next run, in run order; N of "N periods ago";
    // whether a generation run is in progress.
    std::array<bool, SignalCount> SignalSelected{};
    int PeriodsAgoCount = 1;
    bool SignalsBusy = false;

    // Select Row: a dialog waits for an index row number.
    bool IndexRowRequested = false;

    // Rank Selected Column.
    bool KeepTopPercent = false;
    bool KeepAllRows = true;
    int TopPercent = 10;
    bool IncludeRankOrder = false;

    // Filtering Signals: the conditions of the next run, in run order, whether a run is in
    // progress, and the texts of the "=" fields of the two volume conditions, which are kept
    // and shown again but not used.
    std::array<bool, ConditionCount> FilterSelected{};
    bool filterBusy = false;
    std::string buyVolumeValueText = "1";
    std::string sellVolumeValueText = "1";
};

} // namespace winnow
