// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "screen/Screen.h"
#include "sweep/SweepStatistics.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace winnow {

class PriceFileCache;
class Sheet;

// A sweep of a screen over history: the screen's adds (and opens) make its universe once, and
// its screening steps (signals, rank and filter) run as of every index record date from
// `from` to `to`, every `every`-th of them, each as `screen run --as-of` that date runs them;
// the picks are the rows the run leaves, the index row aside. Each pick's forward return is
// its close `hold` records after its record as of the date over its close then, minus 1, in
// percent; the index's likewise; and over `every` records for the compounded return.
struct SweepRequest {
    Screen screen;
    CalendarDate from;
    CalendarDate to;
    int every = 1;
    int hold = 5;
    // Worker threads, each running dates of its own: 0 for every core.
    int threads = 0;
    std::stop_token stop;
    // Told after each date, in date order, on the calling thread.
    std::function<void(int datesDone, int dateCount)> progress;
    // Told each date's result worksheet, as the screen run as of it leaves it, in date order
    // on the calling thread.
    std::function<void(const CalendarDate &date, const Sheet &result)> dateResult;
};

// What a sweep found: nothing when it could not start (problem says why, in the batch tool's
// words); the dates in order with their picks and the index's returns, the summary, and
// whether the survivorship warning is due. A stop keeps the dates done.
struct SweepResult {
    bool ran = false;
    bool stopped = false;
    std::string problem;
    std::vector<SweepDate> dates;
    SweepSummary summary;
    bool survivorshipWarning = false;
    // The index's first and last record dates, once it was read: what a range can take in.
    std::optional<CalendarDate> indexFirst;
    std::optional<CalendarDate> indexLast;
};

// Runs the sweep over a copy of the universe for each date. Every price file of the universe
// is read whole once for the forward returns; the screening steps read the windows as any
// as-of run does. The screen must have passed its check.
SweepResult runSweep(const SweepRequest &request, PriceFileCache &cache);

// The index record dates a sweep runs as of: those from `from` to `to`, every `every`-th.
std::vector<CalendarDate> sweepDates(const std::vector<CalendarDate> &indexDates,
                                     const CalendarDate &from, const CalendarDate &to, int every);

} // namespace winnow
