// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "app/DataType.h"
#include "screen/CommandVocabulary.h"
#include "screening/FilterService.h"
#include "screening/RegressionQualitySignals.h"
#include "screening/SignalsService.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

// What an add gives: the directory and its walk, which issues, and the date columns.
struct AddStepOptions {
    std::optional<DataType> dataType;
    std::string directory;
    bool recursive = false;
    bool followLinks = false;
    bool all = false;
    std::optional<int> issue;
    bool asIndex = false;
    bool startDate = false;
    bool endDate = true;
};

// One --signal: the signal and, for the statistical ones, the period and data points as
// given (empty: the settings' value).
struct SignalChoice {
    RankingSignal signal = RankingSignal::Alpha;
    std::string period;
    std::string dataPoints;
    // A measure of the regression's fit ("RSquared", ...), of the group beside the twelve;
    // signal is then unused.
    std::optional<QualitySignal> quality;
};

enum class SignalsMode { Current, PeriodsAgo, Difference };

struct SignalsStepOptions {
    std::vector<SignalChoice> choices;
    SignalsMode mode = SignalsMode::Current;
    int modeCount = 0; // how many of --current, --periods-ago and --difference were given
    std::string periodsAgo;
    std::string indexRow;
};

struct RankStepOptions {
    std::string column;
    bool ascending = false;
    std::string top;
    std::string topPercent;
    bool rankOrder = false;
};

// What a filter gives one condition; the rest of its step keeps the dialog's defaults.
struct FilterConditionValues {
    std::string period = "5";
    std::string periodsAgo = "1";
    std::string value = "0";
};

struct FilterStepOptions {
    std::vector<FilterCondition> conditions; // as given; they run in the table's order
    std::array<FilterConditionValues, FilterConditionCount> values;
    std::string column;
    bool keepColumns = false;

    FilterConditionValues &valuesOf(FilterCondition condition) {
        return values[static_cast<std::size_t>(condition)];
    }
    const FilterConditionValues &valuesOf(FilterCondition condition) const {
        return values[static_cast<std::size_t>(condition)];
    }
    bool has(FilterCondition condition) const;
    bool comparesCells() const;
};

// One command's options as typed values, read from a command line or a screen step through
// the same readers: the part of the command named by command is the one that counts. The
// run options (--no, --adjusted, --threads, --as-of) are every screening command's.
struct StepOptions {
    std::string command;
    AddStepOptions add;
    SignalsStepOptions signalRun;
    RankStepOptions rank;
    FilterStepOptions filter;
    std::string sheet; // open: the worksheet file
    bool answerYes = true;
    bool adjusted = false;
    int threads = 0; // 0: every core
    // The date the step's signals are computed as of (none: the latest data), from --as-of
    // or the screen run's date.
    std::optional<CalendarDate> asOf;
};

// Reads one option of options.command: value is its text (null for a flag, or when the
// command line ended before the value). Returns the problem, in the words the batch tool
// says it ("--issue needs a list row number from 1", "unknown signal 'Alfa'").
std::optional<std::string> readStepOption(StepOptions &options, const CommandOption &option,
                                          const std::string *value);

// Reads the command's operand (add's directory, open's worksheet).
void readStepOperand(StepOptions &options, const std::string &text);

// The options that exclude or need each other, checked once all are read: the first
// problem, in the batch tool's words ("--all and --issue exclude each other").
std::optional<std::string> conflictingStepOptions(const StepOptions &options);

// What a step of a screen cannot do without: add's type and directory, a signal, a column,
// a condition, open's worksheet. The batch tool says it with its own operands and -o.
std::optional<std::string> missingStepOptions(const StepOptions &options);

} // namespace winnow
