// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/ScreenSweep.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "screen/CommandSteps.h"
#include "screening/ActiveWorksheet.h"
#include "sweep/IssueHistory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <algorithm>
#include <map>

namespace winnow {

namespace {

std::string withoutTrailingBlanks(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// The histories of the universe's issues, read once, by the data path of their rows.
struct UniverseHistories {
    std::map<std::string, IssueHistory> byPath;
    std::vector<std::optional<CalendarDate>> lastDates; // of the issues, the index aside
    const IssueHistory *index = nullptr;
};

UniverseHistories readHistories(const Sheet &universe, int indexRow, const SweepRequest &request,
                                PriceFileCache &cache) {
    UniverseHistories histories;
    const int rows = countIssueRows(universe);
    for (int row = 1; row <= rows; ++row) {
        const IssueRow issue = readIssueRow(universe, row);
        if (issue.dataType.empty())
            continue;
        auto [at, added] = histories.byPath.try_emplace(issue.path);
        if (added)
            at->second =
                readIssueHistory(issue, request.relativePathBase, request.adjustedClose, cache);
        if (row == indexRow)
            histories.index = &at->second;
        else
            histories.lastDates.push_back(at->second.lastDate());
    }
    return histories;
}

// Runs the screening steps on the worksheet as of the date; false when one of them fails,
// as a screen run then writes nothing.
bool runStepsAsOf(const SweepRequest &request, const CalendarDate &date, Sheet &sheet,
                  const Settings &settings, UserInteraction &user, PriceFileCache &cache) {
    RowOperationDriver driver(sheet, cache, user);
    driver.relativePathBase = request.relativePathBase;
    driver.setThreadCount(request.threads);
    SheetSelection selection;
    const StepContext context{
        {sheet, driver, selection}, settings,     user, [](const std::string &) {},
        [](Navigation) {},          request.stop, {}};
    for (StepOptions step : request.steps) {
        step.asOf = date;
        if (request.threads > 0)
            step.threads = request.threads;
        StepRun run;
        if (step.command == "signals")
            run = runSignalsStep(step, context);
        else if (step.command == "rank")
            run = runRankStep(step, context);
        else if (step.command == "filter")
            run = runFilterStep(step, context);
        if (!run.succeeded)
            return false;
    }
    return true;
}

SweepDate sweepDateOf(const CalendarDate &date, const Sheet &result, bool ran,
                      const UniverseHistories &histories, const SweepRequest &request) {
    SweepDate swept;
    swept.date = date;
    swept.indexReturn = histories.index->forwardReturn(date, request.hold);
    swept.indexPeriodReturn = histories.index->forwardReturn(date, request.every);
    if (!ran)
        return swept;
    const int rows = countIssueRows(result);
    for (int row = 1; row <= rows; ++row) {
        const IssueRow issue = readIssueRow(result, row);
        if (issue.dataType.empty() || isIndexLabel(result.rowHeading(row)))
            continue;
        SweepPick pick;
        pick.rank = static_cast<int>(swept.picks.size()) + 1;
        pick.symbol = withoutTrailingBlanks(issue.symbol);
        pick.issue = withoutTrailingBlanks(issue.name);
        const auto history = histories.byPath.find(issue.path);
        if (history != histories.byPath.end()) {
            pick.forwardReturn = history->second.forwardReturn(date, request.hold);
            pick.periodReturn = history->second.forwardReturn(date, request.every);
        }
        swept.picks.push_back(std::move(pick));
    }
    return swept;
}

} // namespace

std::vector<CalendarDate> sweepDates(const std::vector<CalendarDate> &indexDates,
                                     const CalendarDate &from, const CalendarDate &to, int every) {
    std::vector<CalendarDate> dates;
    int counted = 0;
    for (const CalendarDate &date : indexDates) {
        if (date < from || date > to)
            continue;
        if (counted++ % std::max(every, 1) == 0)
            dates.push_back(date);
    }
    return dates;
}

SweepResult runSweep(const SweepRequest &request, const Sheet &universe, const Settings &settings,
                     UserInteraction &user, PriceFileCache &cache) {
    SweepResult result;
    if (request.from > request.to) {
        result.problem = "--from is after --to";
        return result;
    }
    const int indexRow = findIndexRow(universe);
    if (indexRow < 1) {
        result.problem = "the screen has no index row: a sweep takes its dates from the index";
        return result;
    }
    const UniverseHistories histories = readHistories(universe, indexRow, request, cache);
    if (!histories.index || histories.index->size() == 0) {
        result.problem = "the index has no records to take the dates from";
        return result;
    }
    const std::vector<CalendarDate> dates =
        sweepDates(histories.index->dates, request.from, request.to, request.every);
    if (dates.empty()) {
        result.problem = "the index has no record from " + isoDateText(request.from) + " to " +
                         isoDateText(request.to);
        return result;
    }
    result.ran = true;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (request.stop.stop_requested()) {
            result.stopped = true;
            break;
        }
        Sheet sheet;
        sheet.copyAllFrom(universe);
        const bool ran = runStepsAsOf(request, dates[i], sheet, settings, user, cache);
        if (request.stop.stop_requested()) {
            result.stopped = true;
            break;
        }
        if (ran && request.dateResult)
            request.dateResult(dates[i], sheet);
        result.dates.push_back(sweepDateOf(dates[i], sheet, ran, histories, request));
        if (request.progress)
            request.progress(static_cast<int>(i) + 1, static_cast<int>(dates.size()));
    }
    result.summary = summarizeSweep(result.dates);
    result.survivorshipWarning = survivorshipWarningDue(histories.lastDates, dates.back());
    return result;
}

} // namespace winnow
