// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalCommand.h"

#include "ArgumentReader.h"
#include "BuildVersion.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "TextTable.h"
#include "app/Settings.h"
#include "engine/RowOperationDriver.h"
#include "journal/Journal.h"
#include "journal/JournalPath.h"
#include "journal/JournalSheet.h"
#include "marketdata/PriceFileCache.h"
#include "report/JournalReport.h"
#include "report/ReportFile.h"
#include "worksheet/Sheet.h"
#include "worksheet/export/WorksheetExport.h"

#include <charconv>
#include <ostream>

namespace winnow::cli {

namespace {

// Runs one action on the journal of recorded screen runs: tables, comparisons, exports, reports or
// pruning. runJournalCommand reads the whole command line into one JournalOptions, finds the
// action in the Actions table, opens the journal and hands both to the matching handler. Handlers
// that need operands check them before they query the journal, and those that take a run number
// look it up through namedRun, so a wrong number gets the same message everywhere. Tables go to
// the output stream and errors to the error stream. What a handler returns is the exit status of
// the command.
constexpr const char *CommandName = "journal";

// What the journal's subcommands read from their command line.
struct JournalOptions {
    // The first argument that is not an option becomes the action; later ones become operands in
    // the order given. One set of options serves all actions, so an option the chosen action does
    // not read has no effect.
    std::string action;
    std::vector<std::string> operands;
    std::optional<std::string> journalPath;
    std::optional<std::string> screen;
    // Unset differs from 0 here: prune refuses to run without a number, while 0 is a valid one.
    std::optional<std::int64_t> keep;
    std::string output;
    std::string paper;
    std::optional<std::int64_t> charts;
    bool csv = false;
    bool quiet = false;
};

// Accepts text only when the whole of it is a number of 0 or more. "12" gives 12; "12a" stops
// before the end, "-3" is negative, "+3" and empty text do not parse, and a number too large for
// 64 bits reports an error, so all of these give nothing.
std::optional<std::int64_t> runNumber(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || number < 0)
        return std::nullopt;
    return number;
}

// Has to agree with setOptionValue, which takes whatever it does not recognise as -o. A name added
// only here would overwrite the output path.
bool takesValue(const std::string &argument) {
    return argument == "--paper" || argument == "--charts" || argument == "--journal" ||
           argument == "--screen" || argument == "--keep" || argument == "-o";
}

// The value of an option that takes one; a problem when the value is wrong.
std::optional<std::string> setOptionValue(const std::string &argument, const std::string &value,
                                          JournalOptions &options) {
    if (argument == "--charts") {
        // Stores the number first and then tests it, so the limit is compared only when the text
        // was a number. reportRun relies on this limit when it narrows the count to int.
        if (!(options.charts = runNumber(value)) || *options.charts > MostPickCharts)
            return "--charts needs a number from 0 to 20";
        return std::nullopt;
    }
    if (argument == "--keep") {
        if (!(options.keep = runNumber(value)))
            return "--keep needs a whole number of runs, 0 or more";
        return std::nullopt;
    }
    if (argument == "--paper")
        options.paper = value;
    else if (argument == "--journal")
        options.journalPath = value;
    else if (argument == "--screen")
        options.screen = value;
    else
        options.output = value;
    return std::nullopt;
}

// Returns the text of the first problem, or nothing when every argument was understood. Options
// and operands may be mixed in any order, and a repeated option keeps its last value.
std::optional<std::string> readOptions(const std::vector<std::string> &arguments,
                                       JournalOptions &options) {
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string &argument = reader.next();
        std::string value;
        if (argument == "--csv") {
            options.csv = true;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (takesValue(argument)) {
            if (!reader.value(value))
                return argument + " needs a value";
            if (std::optional<std::string> problem = setOptionValue(argument, value, options))
                return problem;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return "unexpected argument '" + argument + "'";
        } else if (options.action.empty()) {
            options.action = argument;
        } else {
            options.operands.push_back(argument);
        }
    }
    return std::nullopt;
}

// A missing number becomes an empty cell, which keeps it apart from a real 0.
std::string optionalNumber(const std::optional<std::int64_t> &number) {
    return number ? std::to_string(*number) : std::string();
}

void printRows(const std::vector<std::vector<std::string>> &rows, bool csv, std::ostream &out) {
    if (csv)
        printCsvTable(rows, out);
    else
        printTextTable(rows, out);
}

// Flushing here is what brings a failed write, such as a full disk, to light; it turns an
// otherwise good answer into status 2.
int written(std::ostream &out, std::ostream &err) {
    return flushStandardOutput(out, CommandName, err) ? 0 : 2;
}

int listRuns(Journal &journal, const JournalOptions &options, std::ostream &out,
             std::ostream &err) {
    // The headings are the first row of the table, so a journal with no matching run still prints
    // them and the command succeeds.
    std::vector<std::vector<std::string>> rows{{"Run", "Time", "Screen", "AsOf", "Rows", "Passed"}};
    for (const JournalRunSummary &run : journal.listRuns(options.screen))
        rows.push_back({std::to_string(run.id), run.time, run.screen, run.asOf,
                        std::to_string(run.rows), std::to_string(run.passed)});
    printRows(rows, options.csv, out);
    return written(out, err);
}

// The run an operand names; says so and gives nothing when there is no such run.
std::optional<RecordedRun> namedRun(Journal &journal, const std::string &operand,
                                    std::ostream &err) {
    const std::optional<std::int64_t> id = runNumber(operand);
    // An operand that is not a number never reaches the journal and is reported just like a number
    // with no run.
    std::optional<RecordedRun> run = id ? journal.run(*id) : std::nullopt;
    if (!run)
        err << "winnow2-cli journal: the journal " << journal.path().string() << " has no run "
            << operand << '\n';
    return run;
}

std::string runLine(const RecordedRun &recorded) {
    // The passed count is taken from the rows themselves. A run 7 with three rows, two of them
    // passed, ends in "3 rows, 2 passed"; the "as of" part appears only when the run has such a
    // date.
    std::int64_t passed = 0;
    for (const JournalRow &row : recorded.run.rows)
        passed += row.passed ? 1 : 0;
    std::string line = "Run " + std::to_string(recorded.id) + ": " + recorded.run.screen + ", " +
                       recorded.run.time;
    if (!recorded.run.asOf.empty())
        line += ", as of " + recorded.run.asOf;
    return line + ", " + std::to_string(recorded.run.rows.size()) + " rows, " +
           std::to_string(passed) + " passed";
}

int showRun(Journal &journal, const JournalOptions &options, std::ostream &out, std::ostream &err) {
    if (options.operands.size() != 1)
        return reportUsageError(err, CommandName, "show needs one RUN");
    const std::optional<RecordedRun> run = namedRun(journal, options.operands[0], err);
    if (!run)
        return 1;
    // The summary goes to the error stream, so redirected output holds the table alone.
    if (!options.quiet)
        err << runLine(*run) << '\n';
    Sheet sheet;
    putJournalRun(*run, sheet);
    if (options.csv)
        out << toCsv(sheet);
    else
        printTextTable(sheetTable(sheet), out);
    return written(out, err);
}

int diffRuns(Journal &journal, const JournalOptions &options, std::ostream &out,
             std::ostream &err) {
    if (options.operands.empty() || options.operands.size() > 2)
        return reportUsageError(err, CommandName, "diff needs RUN_B, or RUN_A and RUN_B");
    std::vector<std::int64_t> ids;
    // Every operand is checked before the comparison starts, so a wrong run is named in the
    // message. Because namedRun succeeded, reading the same text again must give a number.
    for (const std::string &operand : options.operands) {
        if (!namedRun(journal, operand, err))
            return 1;
        ids.push_back(*runNumber(operand));
    }
    // Two operands are the earlier and the later side in that order. With one, the operand is the
    // later side and the journal picks what to compare it with; runA stays empty when there is
    // nothing before it.
    const JournalDiff diff =
        ids.size() == 2 ? journal.diff(ids[0], ids[1]) : journal.diff(std::nullopt, ids[0]);
    std::vector<std::vector<std::string>> rows{{"Change", "Symbol", "Issue", "RankBefore", "Rank"}};
    std::array<int, 3> counts{};
    for (const JournalDiffEntry &entry : diff.entries) {
        // The numeric value of the change is the index. The summary below reads 0 as new, 1 as
        // kept and 2 as dropped, so the enumeration must keep that order, and a fourth value would
        // need a larger array.
        ++counts[static_cast<std::size_t>(entry.change)];
        rows.push_back({journalChangeName(entry.change), entry.issue.symbol, entry.issue.name,
                        optionalNumber(entry.rankBefore), optionalNumber(entry.rank)});
    }
    if (!options.quiet) {
        err << "Run " << diff.runB;
        if (diff.runA)
            err << " against run " << *diff.runA;
        else
            err << " (its screen's first run)";
        err << ": " << counts[0] << " new, " << counts[1] << " kept, " << counts[2] << " dropped\n";
    }
    printRows(rows, options.csv, out);
    return written(out, err);
}

int symbolHistory(Journal &journal, const JournalOptions &options, std::ostream &out,
                  std::ostream &err) {
    if (options.operands.size() != 1)
        return reportUsageError(err, CommandName, "symbol needs one NAME");
    const SymbolHistory history = journal.symbolHistory(options.operands[0], options.screen);
    // With --screen, a symbol recorded only by other screens ends here too.
    if (history.runs.empty()) {
        err << "winnow2-cli journal: no run of the journal " << journal.path().string() << " holds "
            << options.operands[0] << '\n';
        return 1;
    }
    std::vector<std::vector<std::string>> rows{
        {"Run", "Time", "Screen", "AsOf", "Issue", "Passed", "Rank", "Streak"}};
    for (const SymbolRunEntry &entry : history.runs)
        rows.push_back({std::to_string(entry.run), entry.time, entry.screen, entry.asOf,
                        entry.issueName, entry.passed ? "yes" : "no", optionalNumber(entry.rank),
                        std::to_string(entry.streak)});
    printRows(rows, options.csv, out);
    // The streaks follow the table on a terminal; CSV keeps to its one table.
    std::ostream &summary = options.csv ? err : out;
    // --quiet drops the streaks only together with --csv, where they go to the error stream. In
    // the text form they are part of the answer and are printed regardless.
    if (!options.csv || !options.quiet) {
        if (!options.csv)
            summary << '\n';
        for (const ScreenStreak &streak : history.screens)
            summary << streak.screen << ": passed " << streak.runsPassed << " of " << streak.runs
                    << " runs; longest streak " << streak.longest << ", current streak "
                    << streak.current << '\n';
    }
    return written(out, err);
}

int exportRun(Journal &journal, const JournalOptions &options, std::ostream &, std::ostream &err) {
    if (options.operands.size() != 1)
        return reportUsageError(err, CommandName, "export needs one RUN");
    // The format comes from the file name's ending, so "-" for standard output is refused. These
    // checks come before the run is looked up.
    if (options.output.empty() || options.output == "-")
        return reportUsageError(err, CommandName, "export needs -o FILE.xlsx or FILE.csv");
    const std::optional<ExportFormat> format = WorksheetExport::formatOfPath(options.output);
    if (!format)
        return reportUsageError(err, CommandName, "FILE ends neither in .xlsx nor in .csv");
    const std::optional<RecordedRun> run = namedRun(journal, options.operands[0], err);
    if (!run)
        return 1;
    Sheet sheet;
    putJournalRun(*run, sheet);
    std::string notice;
    // An empty error text means success. The notice is separate: it can be set although the write
    // succeeded.
    const std::string error = WorksheetExport::write(sheet, *format, options.output, &notice);
    if (!error.empty()) {
        err << "winnow2-cli journal: " << error << '\n';
        return 2;
    }
    if (!notice.empty())
        err << "winnow2-cli journal: " << notice << '\n';
    if (!options.quiet)
        err << "Exported run " << run->id << " (" << run->run.rows.size() << " rows) to "
            << options.output << '\n';
    // A notice gives status 1 even though the export went through, so a script can tell it from a
    // plain success.
    return notice.empty() ? 0 : 1;
}

int pruneRuns(Journal &journal, const JournalOptions &options, std::ostream &, std::ostream &err) {
    if (!options.keep)
        return reportUsageError(err, CommandName, "prune needs --keep N");
    // Refuses a stray word instead of ignoring it: in "prune --keep 5 NAME" the name would
    // otherwise look like a limit on which runs are removed. That limit is --screen.
    if (!options.operands.empty())
        return reportUsageError(err, CommandName, "prune takes no operand");
    const std::int64_t removed = journal.prune(*options.keep, options.screen);
    if (!options.quiet)
        err << "Removed " << removed << (removed == 1 ? " run" : " runs") << " from "
            << journal.path().string() << '\n';
    return 0;
}

int reportRun(Journal &journal, const JournalOptions &options, std::ostream &, std::ostream &err) {
    if (options.operands.size() != 1)
        return reportUsageError(err, CommandName, "report needs one RUN");
    if (options.output.empty() || !reportFormatOf(options.output))
        return reportUsageError(err, CommandName, "report needs -o FILE.html or FILE.pdf");
    // No --paper means A4. A name that is not known leaves this empty, which the next check
    // reports before any work is done.
    const std::optional<PaperSize> paper =
        options.paper.empty() ? PaperSize::A4 : paperSizeNamed(options.paper);
    if (!paper)
        return reportUsageError(err, CommandName, "--paper needs a4 or letter");
    const std::optional<RecordedRun> run = namedRun(journal, options.operands[0], err);
    if (!run)
        return 1;
    Sheet sheet;
    // The sheet has to hold the run's rows before the report is built, since the driver works on
    // this sheet.
    putJournalRun(*run, sheet);
    WorksheetReportRequest request = journalReportRequest(*run);
    request.programVersion = "winnow2 " WINNOW_VERSION;
    // Without --charts the count that journalReportRequest chose stands; 0 is a valid choice and
    // replaces it.
    if (options.charts)
        request.pickCount = static_cast<int>(*options.charts);
    request.graphs = GraphParameters::of(Settings::defaults(std::filesystem::path()));
    // The flags are answer-yes and quiet: nobody is asked anything while the charts are made,
    // whether or not --quiet was given.
    PipelineInteraction user(err, true, true, CommandName);
    PriceFileCache fileCache;
    RowOperationDriver driver(sheet, fileCache, user);
    Report report = buildWorksheetReport(request, driver);
    // Adds the same comparison that diff makes when given this one run.
    addJournalRun(report, *run, journal.diff(std::nullopt, run->id));
    const std::string error = writeReportFile(report, options.output, *paper);
    if (!error.empty()) {
        err << "winnow2-cli journal: " << error << '\n';
        return 2;
    }
    if (!options.quiet)
        err << "Wrote the report of run " << run->id << " (" << report.picks.size() << " picks) to "
            << options.output << '\n';
    return 0;
}

// All handlers share one signature so that the table can hold them; those that print no table
// leave the output stream unnamed.
struct JournalAction {
    const char *name;
    int (*run)(Journal &, const JournalOptions &, std::ostream &, std::ostream &);
};

// The count must equal the number of entries. A larger one would leave entries with null names,
// which the comparison in runJournalCommand cannot take.
constexpr std::array<JournalAction, 7> Actions{{{"list", listRuns},
                                                {"show", showRun},
                                                {"diff", diffRuns},
                                                {"symbol", symbolHistory},
                                                {"export", exportRun},
                                                {"prune", pruneRuns},
                                                {"report", reportRun}}};

} // namespace

int runJournalCommand(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                      std::ostream &err) {
    JournalOptions options;
    if (const std::optional<std::string> problem = readOptions(arguments, options))
        return reportUsageError(err, CommandName, *problem);
    if (options.action.empty())
        return reportUsageError(err, CommandName,
                                "say what to do: list, show, diff, symbol, export or prune");
    // Names must match exactly. An unknown action is reported before the journal is opened.
    const JournalAction *action = nullptr;
    for (const JournalAction &candidate : Actions) {
        if (options.action == candidate.name)
            action = &candidate;
    }
    if (!action)
        return reportUsageError(err, CommandName, "unknown action '" + options.action + "'");

    const std::filesystem::path path = chooseJournalPath(options.journalPath, {});
    // The optional lets the journal be opened inside one try block and used in the next. The
    // blocks are separate because the same kind of error means status 2 while opening and status 1
    // once an action is running.
    std::optional<Journal> journal;
    try {
        journal.emplace(Journal::open(path, JournalAccess::Read));
    } catch (const JournalError &error) {
        err << "winnow2-cli journal: " << error.what() << '\n';
        return 2;
    }
    try {
        return action->run(*journal, options, out, err);
    } catch (const JournalError &error) {
        err << "winnow2-cli journal: " << error.what() << '\n';
        return 1;
    }
}

} // namespace winnow::cli
