// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenRunner.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "import/AddIssuesService.h"
#include "marketdata/PriceFileCache.h"
#include "screen/CommandSteps.h"
#include "screen/ScreenCheck.h"
#include "worksheet/IssueRows.h"
#include "worksheet/SheetSelection.h"
#include "worksheet/WorksheetFile.h"

namespace winnow {

namespace {

// The worksheet as the next command of a chain would load it from the file the last one
// wrote.
void passThroughFile(Sheet &sheet) {
    // What the file's text form does not carry is lost here too, so the next step computes from
    // the same input as a separate command would.
    const std::string text = WorksheetFile::toText(sheet);
    Sheet loaded;
    WorksheetFile::fromText(text, loaded);
    sheet = std::move(loaded);
}

// The steps whose services take the run's date.
bool takesAsOf(const std::string &command) {
    return command == "signals" || command == "filter";
}

// Runs the steps of one screen one after another on the sheet in the result. It holds references
// to the request, the result and the cache, which must outlive it, and it remembers between steps
// whether a sheet has been started.
class StepRunner {
public:
    StepRunner(const ScreenRunRequest &request, ScreenRunResult &result, PriceFileCache &cache)
        : m_request(request)
        , m_result(result)
        , m_cache(cache)
        , m_settings(Settings::defaults(request.screen.folder)) {}

    // Takes its own copy of the options, so the run's thread count and date can be filled in
    // without touching the checked screen. The index must be valid in the result's steps, which
    // runScreen sizes beforehand.
    StepState run(int index, StepOptions options, UserInteraction &user) {
        ScreenStepResult &step = m_result.steps[static_cast<std::size_t>(index)];
        if (m_request.threads > 0)
            options.threads = m_request.threads;
        // A date given in the step itself wins over the run's date.
        if (takesAsOf(options.command) && m_request.asOf && !options.asOf)
            options.asOf = m_request.asOf;
        // The last status text is kept in the step's result even when the request has no status
        // callback.
        const auto status = [&](const std::string &text) {
            step.lastStatus = text;
            if (m_request.status)
                m_request.status(text);
        };
        // Reported before any work, so a listener learns of the step even if it never reports
        // rows.
        tellProgress(index, options.command, {});
        if (options.command == "add")
            return addIssuesStep(options, user, status, step);
        if (options.command == "open")
            return openStep(options, step);
        return screeningStep(index, options, user, status, step);
    }

private:
    void tellProgress(int index, const std::string &command, const RunProgress &rows) {
        if (!m_request.progress)
            return;
        m_request.progress({index, static_cast<int>(m_request.screen.steps.size()), command,
                            rows.rowsDone, rows.rowCount});
    }

    StepState addIssuesStep(const StepOptions &options, UserInteraction &user,
                            const std::function<void(const std::string &)> &status,
                            ScreenStepResult &step) {
        // The headings are put in once, when no earlier step has made a sheet; a later add appends
        // under the existing ones.
        if (!m_haveSheet)
            putStandardHeadings(m_result.sheet);
        const AddIssuesRequest request = addIssuesRequestFor(options.add, status);
        const AddIssuesResult added = addIssues(request, m_result.sheet, nullptr, user);
        m_haveSheet = true;
        // The problem of the add itself comes first; the text about refused names is used when
        // there is no other.
        step.problem = addStepProblem(options.add, added);
        // A screen keeps every issue it asks for: one left out fails the step.
        if (step.problem.empty() && added.refusedNames > 0)
            step.problem = refusedNamesText(added.refusedNames);
        // An add that brings in no issue fails, even when no problem text was set.
        return added.added >= 1 && step.problem.empty() ? StepState::Done : StepState::Failed;
    }

    StepState openStep(const StepOptions &options, ScreenStepResult &step) {
        // The file is loaded into a local sheet and moved over after both checks, so a failed or
        // cut load leaves the run's sheet as it was. On success it replaces all that earlier steps
        // built.
        Sheet loaded;
        WorksheetFile::Cut cut;
        const std::string error = WorksheetFile::load(options.sheet, loaded, &cut);
        if (!error.empty()) {
            step.problem = options.sheet + ": " + error;
            return StepState::Failed;
        }
        if (cut.any()) {
            step.problem = options.sheet + ": " + cut.text();
            return StepState::Failed;
        }
        m_result.sheet = std::move(loaded);
        m_haveSheet = true;
        return StepState::Done;
    }

    StepState screeningStep(int index, const StepOptions &options, UserInteraction &user,
                            const std::function<void(const std::string &)> &status,
                            ScreenStepResult &step) {
        Sheet &sheet = m_result.sheet;
        // The driver and the selection are made anew for this step; the price cache is shared with
        // the other steps of the run.
        RowOperationDriver driver(sheet, m_cache, user);
        driver.setThreadCount(options.threads);
        SheetSelection selection;
        StepContext context{{sheet, driver, selection},
                            m_settings,
                            user,
                            status,
                            m_request.navigate,
                            m_request.stop,
                            [this, index, &options](const RunProgress &rows) {
                                tellProgress(index, options.command, rows);
                            }};
        StepRun run;
        if (options.command == "signals")
            run = runSignalsStep(options, context);
        else if (options.command == "rank")
            run = runRankStep(options, context);
        else
            run = runFilterStep(options, context);
        step.problem = run.problem;
        if (run.succeeded)
            return StepState::Done;
        // An unsuccessful step counts as stopped when a stop was requested, otherwise as failed.
        return m_request.stop.stop_requested() ? StepState::Stopped : StepState::Failed;
    }

    const ScreenRunRequest &m_request;
    ScreenRunResult &m_result;
    PriceFileCache &m_cache;
    Settings m_settings;
    bool m_haveSheet = false;
};

} // namespace

// A stopped step counts as well: with the states Done, Stopped and an untouched third step the
// answer is 1. It is -1 when no step failed or was stopped.
int ScreenRunResult::failedStep() const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].state == StepState::Failed || steps[i].state == StepState::Stopped)
            return static_cast<int>(i);
    }
    return -1;
}

ScreenRunResult runScreen(const ScreenRunRequest &request, const StepUser &userFor,
                          PriceFileCache *fileCache) {
    ScreenRunResult result;
    const CheckedScreen checked = checkScreen(request.screen);
    result.problems = checked.problems;
    // Sized before the check result is looked at, so a refused screen still has one entry for each
    // of its steps.
    result.steps.resize(request.screen.steps.size());
    if (!checked.valid())
        return result;
    result.checked = true;

    // Declared before the runner, which keeps a reference to it when the caller passes no cache.
    PriceFileCache ownCache;
    StepRunner runner(request, result, fileCache ? *fileCache : ownCache);
    for (std::size_t i = 0; i < checked.steps.size(); ++i) {
        // A stop requested between two steps marks the step that was about to run; the steps after
        // it keep their initial state.
        if (request.stop.stop_requested()) {
            result.steps[i].state = StepState::Stopped;
            result.stopped = true;
            break;
        }
        // The first step starts from an empty sheet, so there is nothing to pass on yet.
        if (i > 0)
            passThroughFile(result.sheet);
        const StepOptions &options = checked.steps[i];
        // userFor is asked anew for this step and sees the options as checked, before run fills in
        // the request's threads and date.
        const StepState state = runner.run(static_cast<int>(i), options, userFor(options));
        result.steps[i].state = state;
        if (state != StepState::Done) {
            result.stopped = state == StepState::Stopped;
            break;
        }
    }
    result.succeeded = result.failedStep() < 0 && !result.stopped;
    // Counted after a failed or stopped run too, from whatever the sheet holds at that point.
    result.rowsPassed = countIssueRows(result.sheet);
    return result;
}

std::string screenResultTitle(const std::string &name, const std::optional<CalendarDate> &asOf) {
    const std::string base = name.empty() ? std::string("Screen") : name;
    return asOf ? base + " as of " + isoDateText(*asOf) : base;
}

} // namespace winnow
