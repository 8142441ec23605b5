// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "ScreenCommand.h"
#include "ScreenSupport.h"
#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"
#include "app/Settings.h"
#include "marketdata/PriceFileCache.h"
#include "screen/ScreenDataStamp.h"
#include "screen/ScreenRunner.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace winnow::cli {

namespace {

const char *const Name = "run";
const char *const Prefix = "winnow2-cli screen run: ";

struct RunOptions {
    std::string file;
    std::string output = "-";
    std::optional<CalendarDate> asOf;
    int threads = 0;
    bool csv = false;
    bool quiet = false;
    bool ifNewData = false;
};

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
            const std::optional<int> number =
                reader.value(value) ? wholeNumber(value) : std::optional<int>();
            if (!number || *number < 1 || *number > Settings::MaximumWorkerThreads)
                return "--threads needs a number from 1 to " +
                       std::to_string(Settings::MaximumWorkerThreads);
            options.threads = *number;
        } else if (argument == "-o") {
            if (!reader.value(options.output))
                return "-o needs an output file";
        } else if (argument == "--csv") {
            options.csv = true;
        } else if (argument == "--if-new-data") {
            options.ifNewData = true;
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
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && *state && std::filesystem::path(state).is_absolute())
        return std::filesystem::path(state) / "winnow2" / "screens";
    const char *home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "winnow2" /
           "screens";
}

bool sameStamp(const std::filesystem::path &path, const std::string &stamp) {
    std::string kept;
    return readRegularFile(systemFileOperations(), path.string(), stamp.size() + 1, kept) ==
               FileReadResult::Read &&
           kept == stamp;
}

void keepStamp(const std::filesystem::path &path, const std::string &stamp, std::ostream &err) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::string problem;
    if (error || !AtomicFileWriter::write(path, stamp, &problem))
        err << Prefix << "cannot keep the data files' record in " << path.string()
            << (problem.empty() ? std::string() : " (" + problem + ")") << '\n';
}

int runScreenRun(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                 std::ostream &err) {
    RunOptions options;
    if (std::optional<std::string> problem = readRunOptions(arguments, options))
        return screenUsageError(err, Name, *problem);
    const std::optional<Screen> screen = loadCheckedScreen(options.file, Name, err);
    if (!screen)
        return 2;

    std::string stamp;
    std::filesystem::path stampPath;
    if (options.ifNewData) {
        stamp = screenDataStamp(*screen);
        stampPath = screenStampPath(stateFolder(), options.file, options.output);
        if (sameStamp(stampPath, stamp)) {
            if (!options.quiet)
                err << Prefix << "no data file changed since the last run; nothing was run\n";
            return 0;
        }
    }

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
        const int failed = result.failedStep();
        const ScreenStepResult &step = result.steps[static_cast<std::size_t>(failed)];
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
    if (options.ifNewData)
        keepStamp(stampPath, stamp, err);
    return 0;
}

} // namespace

ScreenSubcommand screenRunSubcommand() {
    return {Name,
            "winnow2-cli screen run FILE [--as-of YYYY-MM-DD] [--threads N] [-o OUT] [--csv]\n"
            "                         [--if-new-data]",
            "run the steps and write the resulting worksheet (default: standard output)",
            {
                {{"--as-of"}, "YYYY-MM-DD", "run the steps on the data as of this date"},
                {{"--threads"}, "N", "compute the rows on N threads (default: every core)"},
                {{"-o"}, "OUT", "the worksheet to write (default \"-\", standard output)"},
                {{"--csv"}, "", "write OUT as CSV instead of a worksheet file"},
                {{"--if-new-data"}, "", "run only when a data file changed since the last run"},
            },
            runScreenRun};
}

} // namespace winnow::cli
