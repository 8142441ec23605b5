// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArgumentReader.h"
#include "BuildVersion.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "ScreenCommand.h"
#include "ScreenSupport.h"
#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"
#include "app/Settings.h"
#include "engine/RowOperationDriver.h"
#include "journal/JournalPath.h"
#include "journal/JournalRecording.h"
#include "marketdata/PriceFileCache.h"
#include "report/JournalReport.h"
#include "report/ReportFile.h"
#include "report/ScreenReport.h"
#include "screen/ScreenDataStamp.h"
#include "screen/ScreenRunner.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace winnow::cli {

namespace {

// Runs a screen file once, from its arguments to its exit status. After the screen is loaded and
// checked, --if-new-data may end the run early by comparing a stamp of the data files with the
// kept one. Otherwise the steps run on one price cache, and the worksheet is written first, then
// the stamp, the journal record and the report, which shows the changes the journal gave. Status 2
// stands for problems of usage, checking or writing, and 1 for a failed step or journal record.
const char *const Name = "run";
const char *const Prefix = "winnow2-cli screen run: ";

// The defaults stand for options not given: threads 0 means no --threads, since the option itself
// takes 1 or more, an empty report means that none is wanted, and journalPath stays unset without
// --journal, which leaves the choice to chooseJournalPath.
struct RunOptions {
    std::string file;
    std::string output = "-";
    std::optional<CalendarDate> asOf;
    int threads = 0;
    bool csv = false;
    bool quiet = false;
    bool ifNewData = false;
    std::string report;
    PaperSize paper = PaperSize::A4;
    bool journal = true;
    std::optional<std::string> journalPath;
};

// Stops at the first problem and returns it, with the options read so far already stored; nothing
// means success. An option given twice keeps its last value, while a second FILE falls through to
// the unexpected argument.
std::optional<std::string> readRunOptions(const std::vector<std::string> &arguments,
                                          RunOptions &options) {
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--as-of") {
            if (!reader.value(value) || !(options.asOf = parseIsoDate(value)))
                return "--as-of needs a date YYYY-MM-DD";
        } else if (argument == "--threads") {
            // A missing value and one that is not a whole number both end as no number, so one
            // message covers them and the range.
            const std::optional<int> number =
                reader.value(value) ? wholeNumber(value) : std::optional<int>();
            if (!number || *number < 1 || *number > Settings::MaximumWorkerThreads)
                return "--threads needs a number from 1 to " +
                       std::to_string(Settings::MaximumWorkerThreads);
            options.threads = *number;
        } else if (argument == "-o") {
            if (!reader.value(options.output))
                return "-o needs an output file";
        } else if (argument == "--report") {
            if (!reader.value(options.report) || !reportFormatOf(options.report))
                return "--report needs a file ending in .html or .pdf";
        } else if (argument == "--paper") {
            std::optional<PaperSize> paper;
            if (!reader.value(value) || !(paper = paperSizeNamed(value)))
                return "--paper needs a4 or letter";
            options.paper = *paper;
        } else if (argument == "--csv") {
            options.csv = true;
        } else if (argument == "--if-new-data") {
            options.ifNewData = true;
        } else if (argument == "--no-journal") {
            options.journal = false;
        } else if (argument == "--journal") {
            if (!reader.value(value) || value.empty())
                return "--journal needs the journal's file";
            options.journalPath = value;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (options.file.empty() && !argument.empty() && argument[0] != '-') {
            options.file = argument;
        } else {
            return "unexpected argument '" + argument + "'";
        }
    }
    if (options.file.empty())
        return "FILE is needed";
    return std::nullopt;
}

// Where --if-new-data keeps the stamps of the last runs: $XDG_STATE_HOME/winnow2/screens,
// or ~/.local/state/winnow2/screens.
std::filesystem::path stateFolder() {
    // The XDG folder counts only when it is set, not empty and absolute; a relative value falls
    // back to HOME. With HOME unset or empty too, the stamps go under the working directory.
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && *state && std::filesystem::path(state).is_absolute())
        return std::filesystem::path(state) / "winnow2" / "screens";
    const char *home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "winnow2" /
           "screens";
}

// A stamp file that is missing or cannot be read counts as different, so the first run with
// --if-new-data goes ahead.
bool sameStamp(const std::filesystem::path &path, const std::string &stamp) {
    std::string kept;
    return readRegularFile(systemFileOperations(), path.string(), stamp.size() + 1, kept) ==
               FileReadResult::Read &&
           kept == stamp;
}

// A failure here is only reported: the worksheet is already written, and the run's status does not
// change.
void keepStamp(const std::filesystem::path &path, const std::string &stamp, std::ostream &err) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::string problem;
    if (error || !AtomicFileWriter::write(path, stamp, &problem))
        err << Prefix << "cannot keep the data files' record in " << path.string()
            << (problem.empty() ? std::string() : " (" + problem + ")") << '\n';
}

// The run's report: the resulting worksheet's, named after the screen, with its steps and
// the data it ran on. The charts' runs tell nobody of a row they cannot read: the report's
// notes say it.
bool writeScreenReport(const Screen &screen, const RunOptions &options, const Sheet &result,
                       const std::string &stamp, const std::optional<JournalDiff> &changes,
                       std::ostream &err) {
    // The driver gets a sheet of its own. The run's result is const, and whatever the work on the
    // report does to the copy stays out of it.
    Sheet sheet;
    sheet.copyAllFrom(result);
    WorksheetReportRequest request = screenReportRequest(screen, options.asOf);
    request.source = options.file;
    request.programVersion = "winnow2 " WINNOW_VERSION;
    request.ranAt = reportTimeText(std::time(nullptr));
    request.graphs = GraphParameters::of(Settings::defaults(std::filesystem::path()));
    // Both flags are set, to answer yes and to stay quiet, whatever the run's own -q says.
    PipelineInteraction user(err, true, true, "screen run");
    PriceFileCache fileCache;
    RowOperationDriver driver(sheet, fileCache, user);
    driver.setThreadCount(options.threads);
    Report report = buildWorksheetReport(request, driver);
    addScreenData(report, stamp);
    if (changes)
        addJournalChanges(report, *changes);
    const std::string error = writeReportFile(report, options.report, options.paper);
    if (!error.empty()) {
        err << Prefix << error << '\n';
        return false;
    }
    if (!options.quiet)
        err << "Wrote the report (" << report.picks.size() << " picks) to " << options.report
            << '\n';
    return true;
}

// Records the run in the journal and gives what changed since the screen's run before (when
// the report wants it). The worksheet is written by then: a journal that cannot take the run
// (a full disk, a read-only or damaged file) fails the run all the same.
bool recordInJournal(const Screen &screen, const ScreenRunResult &result, const RunOptions &options,
                     std::optional<JournalDiff> &changes, std::ostream &err) {
    const std::filesystem::path path = chooseJournalPath(options.journalPath, {});
    const JournalRunFacts facts{screen.name,
                                screenStepsHash(screen),
                                options.asOf ? isoDateText(*options.asOf) : std::string(),
                                journalTimeNow(),
                                WINNOW_VERSION,
                                screen.folder.string()};
    const JournalRecordingResult recording =
        recordScreenResult(path, result.sheet, facts,
                           options.report.empty() ? JournalMarks::NotWanted : JournalMarks::Wanted);
    // The problem is tested first because run is dereferenced below without a test of its own.
    if (recording.problem) {
        err << Prefix << recording.problem->what() << '\n';
        return false;
    }
    if (!options.quiet)
        err << Prefix << "recorded as run " << *recording.run << " in " << path.string() << '\n';
    if (!options.report.empty())
        changes = recording.diff;
    return true;
}

int runScreenRun(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                 std::ostream &err) {
    RunOptions options;
    if (std::optional<std::string> problem = readRunOptions(arguments, options))
        return screenUsageError(err, Name, *problem);
    const std::optional<Screen> screen = loadCheckedScreen(options.file, Name, err);
    if (!screen)
        return 2;

    // The stamp is taken before the steps run. A data file that changes during the run then no
    // longer matches the kept stamp, and the next --if-new-data run is not skipped; a stamp taken
    // afterwards would hide that change.
    std::string stamp;
    std::filesystem::path stampPath;
    if (options.ifNewData) {
        stamp = screenDataStamp(*screen);
        stampPath = screenStampPath(stateFolder(), options.file, options.output);
        // An equal stamp ends the command with status 0 before any step runs: no worksheet,
        // journal record or report is written.
        if (sameStamp(stampPath, stamp)) {
            if (!options.quiet)
                err << Prefix << "no data file changed since the last run; nothing was run\n";
            return 0;
        }
    }

    // Two interactions that differ only in their answer. The callback given to runScreen picks one
    // by the step's answerYes, so one step can be confirmed and the next refused. Both must
    // outlive that call, since the request and the callback refer to them.
    PipelineInteraction yes(err, true, options.quiet, "screen run");
    PipelineInteraction no(err, false, options.quiet, "screen run");
    ScreenRunRequest request;
    request.screen = *screen;
    request.asOf = options.asOf;
    request.threads = options.threads;
    request.status = [&yes](const std::string &text) { yes.printStatus(text); };
    request.navigate = [&yes](Navigation navigation) { yes.followNavigation(navigation); };
    PriceFileCache cache;
    const ScreenRunResult result = runScreen(
        request,
        [&](const StepOptions &step) -> UserInteraction & { return step.answerYes ? yes : no; },
        &cache);
    if (!result.checked)
        return 2;
    if (!result.succeeded) {
        // The zero-based index is asked for only after a failure, and it picks from the results as
        // well as from the screen's own steps. The message adds one: index 2 is reported as step
        // 3.
        const int failed = result.failedStep();
        const ScreenStepResult &step = result.steps[static_cast<std::size_t>(failed)];
        // The step's own problem comes first. Without one, -q falls back on the last status text;
        // otherwise why stays empty and no line is added, because the status texts were already
        // handed to the interaction as they came.
        const std::string why = !step.problem.empty() ? step.problem
                                : options.quiet       ? step.lastStatus
                                                      : std::string();
        if (!why.empty())
            err << Prefix << "step " << failed + 1 << " ("
                << screen->steps[static_cast<std::size_t>(failed)].command << "): " << why << '\n';
        return 1;
    }
    if (!writeWorksheet(result.sheet, options.output, options.csv, out, "screen run", err))
        return 2;
    // Reached only once the worksheet is written. A failed step or write leaves the kept stamp
    // alone, so the next --if-new-data run tries again.
    if (options.ifNewData)
        keepStamp(stampPath, stamp, err);
    std::optional<JournalDiff> changes;
    // With --no-journal the right side is not called and the run counts as recorded. A failure is
    // only remembered here, so that the report is still written before status 1 is returned.
    const bool recorded =
        !options.journal || recordInJournal(*screen, result, options, changes, err);
    // The stamp taken for --if-new-data is reused; without that option it is made now. A failed
    // report gives status 2 even when the journal failed too.
    if (!options.report.empty() &&
        !writeScreenReport(*screen, options, result.sheet,
                           stamp.empty() ? screenDataStamp(*screen) : stamp, changes, err))
        return 2;
    if (!recorded)
        return 1;
    return 0;
}

} // namespace

// The name is the constant that runScreenRun passes to screenUsageError, which finds the usage
// text by comparing names, so both must stay equal.
ScreenSubcommand screenRunSubcommand() {
    return {Name,
            "winnow2-cli screen run FILE [--as-of YYYY-MM-DD] [--threads N] [-o OUT] [--csv]\n"
            "                         [--if-new-data] [--no-journal | --journal PATH]\n"
            "                         [--report FILE.html|FILE.pdf [--paper a4|letter]]",
            "run the steps, write the worksheet (default: standard output), record the run",
            {
                {{"--as-of"}, "YYYY-MM-DD", "run the steps on the data as of this date"},
                {{"--threads"}, "N", "compute the rows on N threads (default: every core)"},
                {{"-o"}, "OUT", "the worksheet to write (default \"-\", standard output)"},
                {{"--csv"}, "", "write OUT as CSV instead of a worksheet file"},
                {{"--if-new-data"}, "", "run only when a data file changed since the last run"},
                {{"--no-journal"}, "", "record the run in no journal"},
                {{"--journal"}, "PATH", "record the run in this journal (default: the user's)"},
                {{"--report"}, "FILE", "also write the run's report, .html or .pdf"},
                {{"--paper"}, "PAPER", "the report's PDF paper: a4 (default) or letter"},
            },
            runScreenRun};
}

} // namespace winnow::cli
