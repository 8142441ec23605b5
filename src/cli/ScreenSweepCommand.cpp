// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArgumentReader.h"
#include "BuildVersion.h"
#include "PipelineSupport.h"
#include "ScreenCommand.h"
#include "ScreenSupport.h"
#include "app/AtomicFileWriter.h"
#include "app/Settings.h"
#include "marketdata/PriceFileCache.h"
#include "report/ReportFile.h"
#include "report/SweepReport.h"
#include "sweep/ScreenSweep.h"
#include "worksheet/Sheet.h"
#include "worksheet/export/WorksheetExport.h"

#include <ctime>
#include <ostream>

namespace winnow::cli {

namespace {

// Runs one screen as of a series of dates and writes how its picks did. The options become a
// SweepRequest, runSweep works through it on one price cache while a callback shows the progress
// on the error stream, and its dates then feed the table, the passers file, the workbook and the
// report, in that order. The first write reported as failed ends the command with status 2 and
// leaves the files before it in place; a sweep that does not run gives 1.
const char *const Name = "sweep";
const char *const Prefix = "winnow2-cli screen sweep: ";

// The empty strings and dates mean not given. Of these, file, from, to and output must be filled
// before a sweep starts, while passers, xlsx and report stay empty when that file is not wanted.
// Threads 0 means no --threads.
struct SweepOptions {
    std::string file;
    std::optional<CalendarDate> from;
    std::optional<CalendarDate> to;
    int every = 1;
    int hold = 5;
    int threads = 0;
    std::string output;
    std::string passers;
    std::string xlsx;
    std::string report;
    PaperSize paper = PaperSize::A4;
    bool quiet = false;
};

// Takes the option's value from the reader and stores it only when it lies within minimum and
// maximum, both included; otherwise count keeps its old value. For example, "--every 0" gives
// "--every needs a number from 1 to 10000", and so does a missing value.
std::optional<std::string> readCount(ArgumentReader &reader, const std::string &argument,
                                     int minimum, int maximum, int &count) {
    std::string value;
    const std::optional<int> number = reader.value(value) ? wholeNumber(value) : std::nullopt;
    if (!number || *number < minimum || *number > maximum)
        return argument + " needs a number from " + std::to_string(minimum) + " to " +
               std::to_string(maximum);
    count = *number;
    return std::nullopt;
}

std::optional<std::string> readSweepOptions(const std::vector<std::string> &arguments,
                                            SweepOptions &options) {
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--from" || argument == "--to") {
            // The reference picks the field by the option's name, so one branch reads both dates.
            // Text that is not a date leaves that field empty and is reported at once.
            std::optional<CalendarDate> &date = argument == "--from" ? options.from : options.to;
            if (!reader.value(value) || !(date = parseIsoDate(value)))
                return argument + " needs a date YYYY-MM-DD";
        } else if (argument == "--every" || argument == "--hold") {
            if (auto problem = readCount(reader, argument, 1, 10000,
                                         argument == "--every" ? options.every : options.hold))
                return problem;
        } else if (argument == "--threads") {
            if (auto problem =
                    readCount(reader, argument, 1, Settings::MaximumWorkerThreads, options.threads))
                return problem;
        } else if (argument == "-o" || argument == "--passers" || argument == "--xlsx") {
            // All three take a file name in the same way and differ only in where it is stored. An
            // empty name is refused, because empty stands for not given later on.
            std::string &target = argument == "-o"          ? options.output
                                  : argument == "--passers" ? options.passers
                                                            : options.xlsx;
            if (!reader.value(target) || target.empty())
                return argument + " needs a file";
        } else if (argument == "--report") {
            if (!reader.value(options.report) || !reportFormatOf(options.report))
                return "--report needs a file ending in .html or .pdf";
        } else if (argument == "--paper") {
            std::optional<PaperSize> paper;
            if (!reader.value(value) || !(paper = paperSizeNamed(value)))
                return "--paper needs a4 or letter";
            options.paper = *paper;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (options.file.empty() && !argument.empty() && argument[0] != '-') {
            options.file = argument;
        } else {
            return "unexpected argument '" + argument + "'";
        }
    }
    // Can be tested only after the last argument, since the options may come in any order. The
    // other options have defaults or may be left out.
    if (options.file.empty() || !options.from || !options.to || options.output.empty())
        return "FILE, --from, --to and -o are needed";
    return std::nullopt;
}

// Writes to out for "-" and otherwise to the file. A failure is reported here, so the caller has
// only to return its status.
bool writeText(const std::string &path, const std::string &text, std::ostream &out,
               std::ostream &err) {
    if (path == "-") {
        out << text;
        return true;
    }
    std::string problem;
    if (AtomicFileWriter::write(path, text, &problem))
        return true;
    err << Prefix << (problem.empty() ? "cannot write " + path : problem) << '\n';
    return false;
}

int runScreenSweep(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                   std::ostream &err) {
    SweepOptions options;
    if (std::optional<std::string> problem = readSweepOptions(arguments, options))
        return screenUsageError(err, Name, *problem);
    const std::optional<Screen> screen = loadCheckedScreen(options.file, Name, err);
    if (!screen)
        return 2;

    SweepRequest request;
    request.screen = *screen;
    request.from = *options.from;
    request.to = *options.to;
    request.every = options.every;
    request.hold = options.hold;
    request.threads = options.threads;
    // The carriage return goes back to the start of the line, so each count overwrites the one
    // before; the line break comes only with the last. With 3 dates, "Swept 3 of 3 dates." is the
    // text that stays. The callback refers to this function's variables, so it must not be called
    // after the function returns.
    request.progress = [&](int done, int count) {
        if (!options.quiet)
            err << "\rSwept " << done << " of " << count << " dates." << (done == count ? "\n" : "")
                << std::flush;
    };
    PriceFileCache cache;
    const SweepResult result = runSweep(request, cache);
    // A sweep that could not run has written nothing yet, so its problem is the only result, with
    // status 1 instead of the 2 for failed writes.
    if (!result.ran) {
        err << Prefix << result.problem << '\n';
        return 1;
    }
    // Every file is made before any is written, and a failed write says so.
    const std::string table = sweepTableCsv(result.dates);
    // The required table goes first: when it cannot be written, the optional files are not begun.
    if (!writeText(options.output, table, out, err))
        return 2;
    if (!options.passers.empty() &&
        !writeText(options.passers, sweepPassersCsv(result.dates), out, err))
        return 2;
    // The workbook is written from a worksheet, so the dates are first laid out in a temporary
    // sheet.
    if (!options.xlsx.empty()) {
        Sheet sheet;
        writeSweepTable(result.dates, sheet);
        const std::string problem = WorksheetExport::writeXlsx(sheet, options.xlsx);
        if (!problem.empty()) {
            err << Prefix << problem << '\n';
            return 2;
        }
    }
    if (!options.report.empty()) {
        SweepReportRequest reportRequest;
        reportRequest.hold = options.hold;
        reportRequest.every = options.every;
        reportRequest.source = options.file;
        reportRequest.programVersion = "winnow2 " WINNOW_VERSION;
        reportRequest.ranAt = reportTimeText(std::time(nullptr));
        const std::string problem = writeReportFile(
            buildSweepReport(*screen, result, reportRequest), options.report, options.paper);
        if (!problem.empty()) {
            err << Prefix << problem << '\n';
            return 2;
        }
    }
    // Comes after the files, so a write reported as failed ends the command without a summary that
    // would look like success.
    out << sweepSummaryText(result.summary, options.hold, options.every);
    if (result.survivorshipWarning)
        out << SurvivorshipWarning << '\n';
    return 0;
}

} // namespace

// The name must equal the one given to screenUsageError, which looks up the usage text by it.
ScreenSubcommand screenSweepSubcommand() {
    return {Name,
            "winnow2-cli screen sweep FILE --from YYYY-MM-DD --to YYYY-MM-DD [--every N]\n"
            "                         [--hold H] [--threads N] -o OUT.csv [--passers FILE.csv]\n"
            "                         [--xlsx FILE.xlsx] [--report FILE.html|FILE.pdf [--paper "
            "a4|letter]]",
            "run the screen as of every index date in a range and measure its picks' returns",
            {
                {{"--from"}, "YYYY-MM-DD", "the first as-of date"},
                {{"--to"}, "YYYY-MM-DD", "the last as-of date"},
                {{"--every"}, "N", "every N-th record date of the index (default 1)"},
                {{"--hold"}, "H", "the records a pick is held for its return (default 5)"},
                {{"--threads"}, "N", "compute the rows on N threads (default: every core)"},
                {{"-o"}, "OUT.csv", "the table: Date,Passed,MeanReturn,IndexReturn,Excess,HitRate"},
                {{"--passers"}, "FILE.csv", "the picks: Date,Rank,Symbol,Issue,Return"},
                {{"--xlsx"}, "FILE.xlsx", "the table as an XLSX workbook"},
                {{"--report"}, "FILE", "the sweep's report, .html or .pdf"},
                {{"--paper"}, "PAPER", "the report's PDF paper: a4 (default) or letter"},
            },
            runScreenSweep};
}

} // namespace winnow::cli
