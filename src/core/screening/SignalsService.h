// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Settings.h"
#include "engine/OperationRequest.h"
#include "engine/RunScheduler.h"
#include "screening/ActiveWorksheet.h"
#include "screening/RankingSignal.h"

#include <array>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

class RowOperationDriver;
class SignalColumnsRun;
class UserInteraction;

struct RankingSignalInfo {
    RankingSignal signal;
    const char *caption;   // of the signal's button
    const char *operation; // passed to the driver; the base of the column heading
    int defaultPeriod;     // 0 for the price signals, which have none
    int defaultDataPoints;
    const char *runningStatus;
};
const std::array<RankingSignalInfo, RankingSignalCount> &rankingSignalTable();
const RankingSignalInfo &rankingSignalInfo(RankingSignal signal);
// The signal whose caption or operation name is the given text, ignoring case and blanks
// ("Alpha", "BuyVol", "Buy Volume Signal", "closeprice").
std::optional<RankingSignal> findRankingSignal(std::string_view name);
inline bool isStatisticalSignal(RankingSignal signal) {
    return static_cast<int>(signal) < StatisticalSignalCount;
}
// Where the settings keep a statistical signal's period and data points.
Settings::Signal settingsSlotOf(RankingSignal signal);

// The dialog's fields as typed: which signals take part, the period and data points of the
// statistical ones, N of "N periods ago" and the index row.
struct SignalsFields {
    std::array<bool, RankingSignalCount> selected{};
    std::array<std::string, StatisticalSignalCount> periodTexts;
    std::array<std::string, StatisticalSignalCount> dataPointsTexts;
    std::string periodsAgoText;
    std::string indexRowText;
    // "As of": blank for the latest data, or a date YYYY-MM-DD.
    std::string asOfText;

    bool isSelected(RankingSignal signal) const {
        return selected[static_cast<std::size_t>(signal)];
    }
};

// The first field a run would read that is empty or holds no valid number, as the
// status-line message naming it; nothing when every field is valid. periodsAgo says whether
// the run reads the N field.
std::optional<std::string> invalidSignalsField(const SignalsFields &fields, bool periodsAgo);

// Makes sure Alpha and Beta have an index row: the Index Row field when it names a row of
// the worksheet, otherwise the first row labelled "index" (only in lower case here); the
// field then shows the row taken. Returns the row, or 0 after a beep and a status text when
// there is none. The row is labelled "index" and becomes the driver's index row.
int chooseSignalsIndexRow(const ActiveWorksheet &active, std::string &indexRowText,
                          UserInteraction &user,
                          const std::function<void(const std::string &)> &status);

// One signals run: the columns in run order with their periods and data points, the values
// now (periodsAgo 0), N periods ago (N) or the difference of the two (-N), the index row
// chosen, the worker threads (0 for every core), whether CSV issues use their adjusted close,
// the date the values are as of (nothing for the latest data), a stop token asked between
// rows and an observer of the rows done.
struct SignalsRequest {
    std::vector<SignalColumn> columns;
    int periodsAgo = 0;
    std::optional<int> indexRow;
    int threads = 0;
    bool useAdjustedClose = false;
    std::optional<CalendarDate> asOf;
    std::stop_token stop;
    std::function<void(const RunProgress &)> progress;
};

// What a run did: 1 when every row was done, 0 otherwise; where it sends the user; the
// columns with the parameters they ran with; and whether it stopped before any row.
struct SignalsResult {
    int status = 0;
    Navigation navigation = Navigation::None;
    std::vector<SignalColumn> columns;
    bool stoppedEarly = false;

    bool succeeded() const { return status == 1; }
};

// The driver request of a run.
OperationRequest signalsOperationRequest(const SignalsRequest &request);

// Runs the columns in one pass over the driver's rows, on the calling thread.
SignalsResult runSignals(const SignalsRequest &request, RowOperationDriver &driver);
// Takes the columns' run in steps through a RunScheduler with the given poster, the way the
// desktop program takes it, and tells done the result once the run has ended: with the
// inline poster (the command-line tool's), before this returns.
void scheduleSignals(const SignalsRequest &request, RowOperationDriver &driver,
                     const TaskPoster &poster, std::function<void(const SignalsResult &)> done);
// Begins the columns as a run taken in steps; nothing when there is nothing to run (result
// says why).
std::unique_ptr<SignalColumnsRun> startSignals(const SignalsRequest &request,
                                               RowOperationDriver &driver, SignalsResult &result);

// The status text a run ends with: runCount is the columns done, 0 or below for none.
std::string signalsEndStatus(bool stopped, int runCount, int indexRow);

} // namespace winnow
