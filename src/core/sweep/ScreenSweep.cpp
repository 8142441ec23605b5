// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/ScreenSweep.h"

#include "app/Settings.h"
#include "app/SilentUserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "engine/RowWorkerPool.h"
#include "marketdata/PriceFileCache.h"
#include "screen/CommandSteps.h"
#include "screen/ScreenCheck.h"
#include "screen/ScreenRunner.h"
#include "screening/ActiveWorksheet.h"
#include "sweep/IssueHistory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"
#include "worksheet/WorksheetFile.h"

#include <algorithm>
#include <map>

namespace winnow {

namespace {

// Erasing from last + 1 is valid even when nothing trails, since that position is then the end of
// the text. Text made of blanks alone becomes empty.
std::string withoutTrailingBlanks(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// The screen's steps split where the screening starts: the adds and opens before it make the
// universe, the rest run at every date.
struct SplitScreen {
    Screen universe;
    std::vector<StepOptions> screening;
    // Set when at least one screening step asks for the adjusted close; the forward returns are
    // then read on adjusted closes too.
    bool adjustedClose = false;
    // An add or open after the screening began, which no date could rerun; -1 for none.
    int lateStep = -1;
};

// Walks the two step lists by the same index, so checked.steps must match screen.steps one for
// one. The universe keeps the steps as written, because runScreen takes a Screen, while the
// screening keeps their checked options. For add, add, signals, add, rank the universe gets the
// first two and lateStep is 3.
SplitScreen splitScreen(const Screen &screen, const CheckedScreen &checked) {
    SplitScreen split;
    // Copying the whole screen and then clearing its steps carries over its other fields, such as
    // the folder.
    split.universe = screen;
    split.universe.steps.clear();
    for (std::size_t i = 0; i < checked.steps.size(); ++i) {
        const StepOptions &step = checked.steps[i];
        const bool makesRows = step.command == "add" || step.command == "open";
        if (makesRows && split.screening.empty()) {
            split.universe.steps.push_back(screen.steps[i]);
            continue;
        }
        // Records the first late step for the message. The step also lands in the screening list,
        // but runSweep gives up on a late step before running that list.
        if (makesRows && split.lateStep < 0)
            split.lateStep = static_cast<int>(i);
        split.screening.push_back(step);
        split.adjustedClose = split.adjustedClose || step.adjusted;
    }
    return split;
}

// The histories of the universe's issues, read once, by the data path of their rows.
struct UniverseHistories {
    std::map<std::string, IssueHistory> byPath;
    // One entry per row rather than per file, empty for an issue whose history has no records.
    std::vector<std::optional<CalendarDate>> lastDates; // of the issues, the index aside
    // Points into byPath. Map entries stay where they are while others are added and when the map
    // is moved, but a copy of this struct would still point into the original.
    const IssueHistory *index = nullptr;
};

// Rows count from 1, as indexRow does. Rows without a data type are skipped, so index stays null
// if the index row is one of them, which runSweep must check before using it.
UniverseHistories readHistories(const Sheet &universe, int indexRow, bool adjustedClose,
                                const std::filesystem::path &base, PriceFileCache &cache) {
    UniverseHistories histories;
    const int rows = countIssueRows(universe);
    for (int row = 1; row <= rows; ++row) {
        const IssueRow issue = readIssueRow(universe, row);
        if (issue.dataType.empty())
            continue;
        // Reserves the entry before reading, so a file named by several rows is read for the first
        // of them and shared by the rest.
        auto [at, added] = histories.byPath.try_emplace(issue.path);
        if (added)
            at->second = readIssueHistory(issue, base, adjustedClose, cache);
        if (row == indexRow)
            histories.index = &at->second;
        else
            histories.lastDates.push_back(at->second.lastDate());
    }
    return histories;
}

// The worksheet as the next step of a screen run loads it: through its file's text.
void passThroughFile(Sheet &sheet) {
    const std::string text = WorksheetFile::toText(sheet);
    Sheet loaded;
    WorksheetFile::fromText(text, loaded);
    sheet = std::move(loaded);
}

// Runs the screening steps on the worksheet as of the date, as a screen run as of it runs
// them (a step that names a date of its own keeps it); false when one of them fails, as such
// a run then writes nothing.
bool runStepsAsOf(const SweepRequest &request, const std::vector<StepOptions> &steps,
                  const CalendarDate &date, Sheet &sheet, const Settings &settings,
                  PriceFileCache &cache) {
    // Taken by value, because the date and thread count set below belong to this run and must not
    // reach the shared step list.
    for (StepOptions step : steps) {
        passThroughFile(sheet);
        if (!step.asOf && step.command != "rank")
            step.asOf = date;
        // The dates share the cores: each date's rows are computed on its own thread.
        step.threads = 1;
        SilentUserInteraction user(step.answerYes);
        RowOperationDriver driver(sheet, cache, user);
        driver.setThreadCount(step.threads);
        // The driver and the selection are new for each step, so what passes from one step to the
        // next is the worksheet alone.
        SheetSelection selection;
        const StepContext context{
            {sheet, driver, selection}, settings,     user, [](const std::string &) {},
            [](Navigation) {},          request.stop, {}};
        StepRun run;
        if (step.command == "signals")
            run = runSignalsStep(step, context);
        else if (step.command == "rank")
            run = runRankStep(step, context);
        else if (step.command == "filter")
            run = runFilterStep(step, context);
        // The worksheet is left as the failed step had it; the false return is what keeps
        // sweepDateOf from taking picks from it.
        if (!run.succeeded)
            return false;
    }
    return true;
}

// Needs histories.index to be set. The index's returns are filled in even when the screen failed
// on this date, so such a date has index returns but no picks.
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
        // Counts the picks taken so far, not the worksheet rows: with the index in row 1, the
        // issue in row 2 gets rank 1.
        pick.rank = static_cast<int>(swept.picks.size()) + 1;
        pick.symbol = withoutTrailingBlanks(issue.symbol);
        pick.issue = withoutTrailingBlanks(issue.name);
        // The key is the path text of the row, the same text readHistories stored. The map is
        // shared by the worker threads, so it is searched with find, which inserts nothing; an
        // unmatched pick keeps its returns unset.
        const auto history = histories.byPath.find(issue.path);
        if (history != histories.byPath.end()) {
            pick.forwardReturn = history->second.forwardReturn(date, request.hold);
            pick.periodReturn = history->second.forwardReturn(date, request.every);
        }
        swept.picks.push_back(std::move(pick));
    }
    return swept;
}

// Makes the universe as a screen run of the adds alone leaves it; the problem otherwise.
std::optional<std::string> makeUniverse(const SweepRequest &request, const Screen &adds,
                                        PriceFileCache &cache, Sheet &universe) {
    ScreenRunRequest run;
    run.screen = adds;
    run.threads = request.threads;
    run.stop = request.stop;
    SilentUserInteraction yes;
    ScreenRunResult made = runScreen(
        run, [&yes](const StepOptions &) -> UserInteraction & { return yes; }, &cache);
    if (made.succeeded) {
        universe = std::move(made.sheet);
        return std::nullopt;
    }
    // A negative failedStep is taken as the first step. The universe's steps are the leading steps
    // of the full screen, so the number told, one above the index, is also the step's number
    // there.
    const std::size_t failed = static_cast<std::size_t>(std::max(made.failedStep(), 0));
    const ScreenStepResult &step = made.steps[failed];
    return "step " + std::to_string(failed + 1) + " (" + adds.steps[failed].command +
           "): " + (step.problem.empty() ? step.lastStatus : step.problem);
}

} // namespace

std::vector<CalendarDate> sweepDates(const std::vector<CalendarDate> &indexDates,
                                     const CalendarDate &from, const CalendarDate &to, int every) {
    std::vector<CalendarDate> dates;
    int counted = 0;
    for (const CalendarDate &date : indexDates) {
        if (date < from || date > to)
            continue;
        // Counts just the dates within the range, both ends included, so the first of them is
        // taken whatever came before. With every at 5 and 12 dates in range, the 1st, 6th and 11th
        // are taken. The max keeps an every of 0 from dividing by zero.
        if (counted++ % std::max(every, 1) == 0)
            dates.push_back(date);
    }
    return dates;
}

// Checks run from cheap to costly, and a failed one returns with problem set and ran still false.
// The order is also one of need: the universe gives the index row, the index's history gives the
// dates, and the dates are what the workers share out.
SweepResult runSweep(const SweepRequest &request, PriceFileCache &cache) {
    SweepResult result;
    if (request.from > request.to) {
        result.problem = "--from is after --to";
        return result;
    }
    const CheckedScreen checked = checkScreen(request.screen, cache.files());
    if (!checked.valid()) {
        result.problem = checked.problems.front().message;
        return result;
    }
    const SplitScreen split = splitScreen(request.screen, checked);
    if (split.lateStep >= 0) {
        const std::size_t late = static_cast<std::size_t>(split.lateStep);
        result.problem = "step " + std::to_string(late + 1) + " (" + checked.steps[late].command +
                         ") comes after the screening began: a sweep makes its universe with the "
                         "steps before the first signals, rank or filter";
        return result;
    }
    Sheet universe;
    if (std::optional<std::string> problem =
            makeUniverse(request, split.universe, cache, universe)) {
        result.problem = *problem;
        return result;
    }
    const int indexRow = findIndexRow(universe);
    if (indexRow < 1) {
        result.problem = "the screen has no index row: a sweep takes its dates from the index";
        return result;
    }
    const UniverseHistories histories =
        readHistories(universe, indexRow, split.adjustedClose, request.screen.folder, cache);
    // The pointer is null when the index row has no data type; the history is empty when its file
    // gave no dated records.
    if (!histories.index || histories.index->size() == 0) {
        result.problem = "the index has no records to take the dates from";
        return result;
    }
    // Set before the range is tested, so a caller whose range holds no record can still show which
    // dates are available.
    result.indexFirst = histories.index->dates.front();
    result.indexLast = histories.index->dates.back();
    const std::vector<CalendarDate> dates =
        sweepDates(histories.index->dates, request.from, request.to, request.every);
    if (dates.empty()) {
        result.problem = "the index has no record from " + isoDateText(request.from) + " to " +
                         isoDateText(request.to);
        return result;
    }
    // Stays true after a stop, which is told through stopped instead.
    result.ran = true;
    const Settings settings = Settings::defaults(request.screen.folder);
    // The dates are independent runs: each worker thread takes dates with a file cache of its
    // own, and the dates are told in order on the calling thread. A date's worksheet is kept
    // for the caller only when it asked for them.
    struct DateOutcome {
        SweepDate date;
        bool ran = false;
        std::optional<Sheet> sheet;
    };
    const int count = static_cast<int>(dates.size());
    RowWorkerPool::runWithState<DateOutcome>(
        count, RowWorkerPool::threadsFor(request.threads),
        [] { return std::make_unique<PriceFileCache>(); },
        [&](std::unique_ptr<PriceFileCache> &workerCache, int i) {
            DateOutcome outcome;
            // Returns an outcome without a date. It cannot reach the results: a stop request is
            // not withdrawn once made, so the ordered callback below sees it too and ends before
            // using the outcome.
            if (request.stop.stop_requested())
                return outcome;
            const CalendarDate &date = dates[static_cast<std::size_t>(i)];
            Sheet sheet;
            // Every date starts from its own copy, because the steps change the worksheet and the
            // universe is shared by all the workers.
            sheet.copyAllFrom(universe);
            outcome.ran =
                runStepsAsOf(request, split.screening, date, sheet, settings, *workerCache);
            // Must come before the move below, which empties the worksheet the picks are read
            // from.
            outcome.date = sweepDateOf(date, sheet, outcome.ran, histories, request);
            if (outcome.ran && request.dateResult)
                outcome.sheet = std::move(sheet);
            return outcome;
        },
        [&](int i, DateOutcome &&outcome) {
            if (request.stop.stop_requested()) {
                result.stopped = true;
                return false;
            }
            // Told before the date is moved into the results on the next step, since it reads that
            // date.
            if (outcome.sheet)
                request.dateResult(outcome.date.date, *outcome.sheet);
            result.dates.push_back(std::move(outcome.date));
            // i counts from 0, so the first of 12 dates is told as 1 of 12.
            if (request.progress)
                request.progress(i + 1, count);
            return true;
        });
    // After a stop this covers the dates finished until then, whereas the warning below is judged
    // by the last date planned.
    result.summary = summarizeSweep(result.dates);
    result.survivorshipWarning = survivorshipWarningDue(histories.lastDates, dates.back());
    return result;
}

} // namespace winnow
