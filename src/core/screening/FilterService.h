// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "engine/OperationRequest.h"
#include "engine/RunScheduler.h"
#include "screening/ActiveWorksheet.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace winnow {

class UserInteraction;

// The conditions of a filtering run, in run order.
enum class FilterCondition {
    Volatility,
    ClosePrice,
    BuyVolume,
    SellVolume,
    GreaterThan,
    LessThan,
    EqualTo,
};

struct FilterConditionInfo {
    FilterCondition condition;
    const char *caption;
    Operation operation;
    const char *runningStatus;
    const char *stopStatus;
    bool ascending; // the sort that brings passing rows to the top
};
inline constexpr int FilterConditionCount = 7;
const std::array<FilterConditionInfo, FilterConditionCount> &filterConditionTable();
const FilterConditionInfo &filterConditionInfo(FilterCondition condition);

// One condition of a run with what it reads: the period and periods ago of the signal
// conditions (Volatility reads both, Close Price the periods ago, the volume conditions the
// period) and the threshold of the cell-value conditions.
struct FilterStep {
    FilterCondition condition = FilterCondition::Volatility;
    int period = 1;
    int periodsAgo = 1;
    float value = 0.0f;
};

// Sets the engine parameters the condition's filter operation computes with; the others keep
// what the conditions before it in the same run gave them.
void applyFilterStep(const FilterStep &step, EngineParameters &parameters);

// The driver request of one condition: its operation and parameters, its sort, the column the
// cell-value conditions compare, whether the margin column stays, and the worker threads.
OperationRequest filterStepRequest(const FilterStep &step, const EngineParameters &parameters,
                                   int compareColumn, bool keepFilterColumn, int threads);

// A whole filtering run, as the batch tool gives it: the conditions in run order, the column
// the cell-value conditions compare, whether the margin columns stay, the worksheet itself or
// a copy, the engine parameters the conditions start from, and the worker threads. status
// hears the status texts of the run.
struct FilterRequest {
    std::vector<FilterStep> steps;
    int compareColumn = 8;
    bool keepFilterColumn = true;
    bool outputToSame = true;
    EngineParameters parameters;
    // The date the signal conditions are computed as of; nothing for the latest data.
    std::optional<CalendarDate> asOf;
    int threads = 0;
    std::function<void(const std::string &)> status;
    // With the inline poster (the command-line tool's) the signal conditions are taken in
    // steps through a RunScheduler, the way the desktop program takes them; any other poster
    // is not used here, the run being done when filterRows returns.
    TaskPoster poster;
};

// What a run did: whether it ran at all (a worksheet with rows and columns, and a new one to
// work in when asked), the conditions that no issue passed, the run's tally (above 0 when
// every condition that ran kept rows), and where a condition that could not start sends the
// user (the first such).
struct FilterResult {
    bool ran = false;
    int tally = 0;
    std::vector<FilterCondition> stopped;
    Navigation navigation = Navigation::None;

    bool done() const { return ran && tally > 0; }
};

// The status text at the end of a run with the given tally.
const char *filterEndStatus(int tally);

// Narrows the issue rows of the worksheet (or a copy in a new worksheet) to those that meet
// every condition, applied one after another in the given order, each to the rows the earlier
// ones left, on the calling thread.
FilterResult filterRows(const FilterRequest &request, const ActiveWorksheet &active,
                        UserInteraction &user);

} // namespace winnow
