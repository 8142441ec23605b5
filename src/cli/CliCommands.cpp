// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddCommand.h"
#include "AuditCommand.h"
#include "BuildVersion.h"
#include "CliCommand.h"
#include "DemoCommand.h"
#include "ExportCommand.h"
#include "FilterCommand.h"
#include "GraphCommand.h"
#include "JournalCommand.h"
#include "ListCommand.h"
#include "NearestName.h"
#include "OpCommand.h"
#include "PipelineSupport.h"
#include "RankCommand.h"
#include "ReportCommand.h"
#include "ScreenCommand.h"
#include "ShowCommand.h"
#include "SignalsCommand.h"
#include "screen/CommandVocabulary.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

// A command's options as the core's command vocabulary names them, the one list the batch
// tool and the screen files share.
std::vector<CliOption> optionsOf(std::string_view name) {
    std::vector<CliOption> options;
    const CommandDescriptor *command = findCommandDescriptor(name);
    // A name the vocabulary does not know gives an empty list, and checkArguments then accepts
    // just the common options for that command.
    if (!command)
        return options;
    // The order is that of CliOption's fields: names, value, description. An empty placeholder
    // makes the option a flag, since takesValue() tests nothing else.
    for (const CommandOption &option : command->options)
        options.push_back({option.spellings, option.placeholder, option.description});
    return options;
}

const char *const ProgramName = "winnow2-cli";

} // namespace

// The table is built on the first call and lives until the program ends, so pointers into it, as
// findCliCommand returns them, stay valid. Each entry gives name, summary, usage, options and
// function in the order of CliCommand's fields. Usage texts are printed as they stand and must end
// their last line themselves.
const std::vector<CliCommand> &cliCommands() {
    static const std::vector<CliCommand> Commands = {
        {"show", "print a worksheet file as a table or as CSV",
         "usage: winnow2-cli show SHEET [--csv]\n"
         "A worksheet with more rows or columns than a sheet holds is shown as far as it fits,\n"
         "with exit status 1.\n",
         optionsOf("show"), runShowCommand},
        {"list", "list the issues of a data directory",
         "usage: winnow2-cli list --type {metastock,computrac,csi,ascii,excel,futuresource,csv} "
         "DIR\n"
         "                        [--recursive [--follow-links]]\n"
         "A listing that stops short prints the issues read before, with exit status 1.\n",
         optionsOf("list"), runListCommand},
        {"demo", "write the demo data set into DIR/MS, DIR/ASCII, DIR/CSV and DIR/XMASTER",
         "usage: winnow2-cli demo DIR\n", optionsOf("demo"), runDemoCommand},
        {"add", "add a directory's issues to a worksheet",
         "usage: winnow2-cli add --type {metastock,computrac,csi,ascii,excel,csv} DIR\n"
         "                       [--recursive [--follow-links]] [--all | --issue K] [--as-index]\n"
         "                       [--start-date] [--no-end-date] [--to SHEET] [--csv] -o OUT\n"
         "Issues left out (a file name holding a tab or a line break, or no row left in the\n"
         "worksheet) are counted on standard error; OUT gets the others, with exit status 1.\n",
         optionsOf("add"), runAddCommand},
        {"signals", "add signal columns for ranking",
         "usage: winnow2-cli signals SHEET --signal NAME[:PERIOD:DATAPOINTS]...\n"
         "                           [--current | --periods-ago N | --difference N]\n"
         "                           [--index-row N] [--threads N] [--no] [--adjusted] [--csv]\n"
         "                           -o OUT\n"
         "NAME: Alpha, Beta, BuyVol, SellVol, Std, Rating, Volatility, ClosePrice, Volume,\n"
         "      HighPrice, LowPrice, Range (or the dialog's captions, such as \"Buy Volume "
         "Signal\"),\n"
         "      and the regression's quality over Alpha's and Beta's windows: RSquared,\n"
         "      BetaStdErr, AlphaStdErr, Correlation\n",
         optionsOf("signals"), runSignalsCommand},
        {"audit", "check the price data of a directory's issues or a worksheet's rows",
         "usage: winnow2-cli audit --type {metastock,computrac,csi,ascii,excel,csv} DIR\n"
         "                         [--recursive [--follow-links]] [--strict] [--adjusted]\n"
         "                         [--threads N]\n"
         "       winnow2-cli audit SHEET [--strict] [--adjusted] [--threads N]\n"
         "Prints one line per finding, tab-separated: symbol, issue, check, date, detail.\n"
         "The checks: order (dates not increasing), gap (more than 10 weekdays without a\n"
         "record), stale (the last record more than 10 days before the latest of the issues),\n"
         "bar (a high below the low, an open or close outside the range, a price of 0 or\n"
         "below, runs of records without volume), split (a close halved, thirded, ... with the\n"
         "volume moving the other way), duplicate (one series or one symbol in two files).\n"
         "Files that cannot be read are named on standard error.\n",
         optionsOf("audit"), runAuditCommand},
        {"rank", "sort the rows by a column, keep the top ones",
         "usage: winnow2-cli rank SHEET --column C [--ascending] [--top N | --top-percent P]\n"
         "                        [--rank-order] [--adjusted] [--csv] [-o OUT]\n"
         "C: a column number or heading; OUT: standard output when not given\n",
         optionsOf("rank"), runRankCommand},
        {"filter", "keep the rows that meet the conditions",
         "usage: winnow2-cli filter SHEET [--volatility PERIOD:PERIODSAGO] [--close-price "
         "PERIODSAGO]\n"
         "                          [--buy-volume PERIOD] [--sell-volume PERIOD]\n"
         "                          [--greater V] [--less V] [--equal V] [--column C]\n"
         "                          [--keep-columns] [--threads N] [--no] [--adjusted] [--csv]\n"
         "                          [-o OUT]\n"
         "The conditions run in this order: volatility, close price, buy volume, sell volume,\n"
         "greater, less, equal. C (a column number or heading) is what --greater, --less and\n"
         "--equal compare. OUT: standard output when not given.\n",
         optionsOf("filter"), runFilterCommand},
        {"op", "run one row operation; graphs print their data",
         "usage: winnow2-cli op SHEET --op NAME [--period P] [--datapoints D] [--periods-ago N]\n"
         "                      [--graph-points G] [--row R] [--greater V] [--less V] [--equal "
         "V]\n"
         "                      [--compare-column C] [--ascending] [--delete-failing]\n"
         "                      [--keep-filter-column] [--threads N] [--no] [--adjusted]\n"
         "                      [-o OUT]\n"
         "NAME: a signal (ClosePrice, Std, Alpha, ...), StartDate, EndDate, a filter\n"
         "      (FilterVolatility, FilterGreaterThan, ...) or a graph (PriceVolume, AlphaPlot,\n"
         "      ScatterGraph, AlphaHistogram, BetaHistogram). Defaults: period 5, data points 40,\n"
         "      periods ago 0, graph points 150, row 1. A negative --periods-ago -N gives the\n"
         "      difference from N periods ago.\n"
         "A failed operation (exit status 1) still writes the worksheet as it left it, or the\n"
         "graph data with the reason in ResultText.\n",
         optionsOf("op"), runOpCommand},
        {"export", "write a worksheet as an XLSX workbook or as CSV",
         "usage: winnow2-cli export SHEET -o OUT.xlsx|OUT.csv [--format xlsx|csv]\n"
         "       [--iso-dates]\n"
         "XLSX keeps numbers, texts and formulas (with their typed values), dates as dates,\n"
         "the bold and frozen heading row, column widths and number formats; CSV holds the\n"
         "values as shown (the date columns as YYYY-MM-DD with --iso-dates).\n"
         "A worksheet with more rows or columns than a sheet holds is exported as far as it\n"
         "fits, with exit status 1.\n",
         optionsOf("export"), runExportCommand},
        {"journal",
         "answer from the journal of screen runs: what passed when, what is new or dropped",
         "usage: winnow2-cli journal list [--screen NAME] [--csv]\n"
         "       winnow2-cli journal show RUN [--csv]\n"
         "       winnow2-cli journal diff [RUN_A] RUN_B [--csv]\n"
         "       winnow2-cli journal symbol NAME [--screen NAME] [--csv]\n"
         "       winnow2-cli journal export RUN -o FILE.xlsx|FILE.csv\n"
         "       winnow2-cli journal report RUN -o FILE.html|FILE.pdf [--paper a4|letter] "
         "[--charts N]\n"
         "       winnow2-cli journal prune --keep N [--screen NAME]\n"
         "RUN is a run's number as list shows it; diff's RUN_A defaults to the run of RUN_B's\n"
         "screen before it. symbol finds an issue by its symbol, or by its name where it has\n"
         "none. report writes the run's report with the picks new, kept and dropped since\n"
         "its screen's run before it. The journal is $XDG_DATA_HOME/winnow2/journal.sqlite\n"
         "(~/.local/share/winnow2/journal.sqlite when XDG_DATA_HOME is unset) unless\n"
         "--journal names another.\n",
         optionsOf("journal"), runJournalCommand},
        {"graph", "draw a chart as SVG",
         "usage: winnow2-cli graph SHEET --type TYPE [--row R] [--width W --height H] "
         "[--adjusted]\n"
         "                         [--threads N] -o OUT.svg\n"
         "TYPE: price-volume, alpha-beta, scatter, alpha-histogram, beta-histogram\n"
         "R: the selected row of the single-issue graphs (default 1); W and H: the size of the\n"
         "chart in pixels, 60 to 10000 (default 800 by 500). OUT \"-\" is standard output.\n"
         "A histogram with nothing to plot writes its empty frame, with exit status 1.\n",
         optionsOf("graph"), runGraphCommand},
        {"report", "write a report of a worksheet as an HTML page or a PDF",
         "usage: winnow2-cli report SHEET -o FILE.html|FILE.pdf [--paper a4|letter] [--charts N]\n"
         "                          [--column C] [--name TEXT] [--adjusted] [--threads N]\n"
         "The report holds the worksheet's facts, its table in rank order, a price-volume chart\n"
         "of each of the first N issue rows (the picks, default 20, at most 20) with the index,\n"
         "the alpha-beta scatter of every row and a histogram of the ranked column C (a number\n"
         "or a heading; default: the column the rows are sorted by). The page needs no other\n"
         "file; the PDF embeds its fonts.\n",
         optionsOf("report"), runReportCommand},
        {"screen", "run, check, write or show a screen file of steps", screenUsage(),
         screenOptions(), runScreenCommand},
    };
    return Commands;
}

// The match is exact, case included. Null is an ordinary answer, which runCli turns into an error
// with a suggestion.
const CliCommand *findCliCommand(std::string_view name) {
    for (const CliCommand &command : cliCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The empty value makes both of them flags, so checkArguments does not step over the argument that
// follows them.
const std::vector<CliOption> &commonCliOptions() {
    static const std::vector<CliOption> Options = {
        {{"-q", "--quiet"}, "", "print no status texts"},
        {{"-h", "--help"}, "", "show this help and exit"},
    };
    return Options;
}

// The command's own options are searched before the common ones, so its own entry wins if both
// hold the same spelling. The name must be a whole spelling without "=value"; checkArguments cuts
// that off first.
const CliOption *findCliOption(const CliCommand &command, std::string_view name) {
    // The list holds addresses, so no option is copied and the pointer returned refers to the
    // lasting table. This needs commonCliOptions() to return a reference to its static vector.
    for (const std::vector<CliOption> *options : {&command.options, &commonCliOptions()}) {
        for (const CliOption &option : *options) {
            for (const std::string &optionName : option.names) {
                if (optionName == name)
                    return &option;
            }
        }
    }
    return nullptr;
}

// The stream is the caller's choice: runCli passes standard output when help was asked for and the
// error stream when no command was given.
void printHelp(std::ostream &out) {
    out << "Usage: winnow2-cli COMMAND [ARGUMENTS]\n"
           "       winnow2-cli help COMMAND | --help | --version\n\n"
           "Batch screening on worksheet files and market-data directories.\n\n"
           "Commands:\n";
    for (const CliCommand &command : cliCommands()) {
        std::string name = command.name;
        // Pads the name to 10 characters but leaves at least two blanks after it. "add" is filled
        // up to 10, as is "signals" (7 + 2 = 9), while a name of 9 letters would take 11 and push
        // its summary one column to the right.
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        out << "  " << name << command.summary << '\n';
    }
    out << "\nRun \"winnow2-cli help COMMAND\" (or COMMAND --help) for a command's arguments and\n"
           "options. Every command takes -q (--quiet), which silences the status texts.\n"
           "\nSHEET and OUT are worksheet files; \"-\" is standard input or output.\n"
           "Exit status: 0 success, 1 the operation failed, 2 usage or file error. A failed\n"
           "command writes nothing, unless its help says what it writes then.\n";
    out << "\nAdd --csv to add, signals, rank or filter to write CSV; --no answers No to the\n"
           "parameter questions of signals and filter. Status texts go to standard error.\n"
           "\nExample pipeline:\n"
           "  winnow2-cli demo demo\n"
           "  winnow2-cli add --type metastock demo/MS --all --start-date -o picks.wnw\n"
           "  winnow2-cli signals picks.wnw --index-row 1 --signal Alpha --signal Beta \\\n"
           "      --signal Volatility:10:40 -o picks.wnw\n"
           "  winnow2-cli rank picks.wnw --column Alpha --top 10 --rank-order -o picks.wnw\n"
           "  winnow2-cli filter picks.wnw --buy-volume 5 --greater 0 --column Alpha -o picks.wnw\n"
           "  winnow2-cli show picks.wnw\n";
}

namespace {

// Lays the options out in two columns: the spellings with the value's placeholder on the left, the
// description from a fixed column on.
void printOptions(const std::vector<CliOption> &options, std::ostream &out) {
    constexpr std::size_t DescriptionColumn = 28;
    for (const CliOption &option : options) {
        std::string left = "  ";
        for (std::size_t i = 0; i < option.names.size(); ++i)
            left += (i > 0 ? ", " : "") + option.names[i];
        if (option.takesValue())
            left += " " + option.value;
        // Two blanks must fit before the description. A left part of 26 characters still does (26
        // + 2 = 28) and is padded; one of 27 keeps its line to itself, and the description starts
        // on the next line behind 28 blanks. "  -q, --quiet" has 13 characters and is padded.
        if (left.size() + 2 > DescriptionColumn)
            left += "\n" + std::string(DescriptionColumn, ' ');
        else
            left.resize(DescriptionColumn, ' ');
        out << left << option.description << '\n';
    }
}

// Collects the spellings that a mistyped option is compared with. Short and long forms are
// separate entries, and the common options are included because the command accepts them too.
std::vector<std::string> optionNames(const CliCommand &command) {
    std::vector<std::string> names;
    for (const std::vector<CliOption> *options : {&command.options, &commonCliOptions()}) {
        for (const CliOption &option : *options)
            names.insert(names.end(), option.names.begin(), option.names.end());
    }
    return names;
}

// Gives an empty string when nearestName finds no candidate, so callers can put the result into
// their message without a test.
std::string didYouMean(std::string_view name, const std::vector<std::string> &candidates) {
    const std::optional<std::string> nearest = nearestName(name, candidates);
    return nearest ? "; did you mean '" + *nearest + "'?" : std::string();
}

// Shared by runCli, for the word in the command's place, and checkArguments, for the words after
// it.
bool isHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// The exit status after help or the version was printed: 0, or 2 when standard output could
// not take it (a full disk, a closed pipe), as for any command's output.
int helpWritten(std::ostream &out, const std::string &command, std::ostream &err) {
    return flushStandardOutput(out, command, err) ? 0 : 2;
}

// Checks a command's arguments against its options before it runs: an option it does not
// take is a usage error naming the nearest one it does; --help anywhere an option may stand
// prints the command's help. "--name=value" becomes "--name" "value". Returns the exit
// status when the command is not to run.
std::optional<int> checkArguments(const CliCommand &command, std::vector<std::string> &arguments,
                                  std::ostream &out, std::ostream &err) {
    // The size is read anew in each round because splitting a "--name=value" makes the vector
    // longer. The index also moves inside the body, to step over values.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // This has to be a copy. The element is overwritten with the bare name further down, and
        // the insertion may move the vector's storage, while the value is still to be cut from the
        // full text.
        const std::string argument = arguments[i];
        if (argument.size() < 2 || argument[0] != '-')
            continue; // an operand, or "-" for standard input or output
        // Help is answered before the remaining arguments are looked at, so a wrong option after
        // it goes unreported. A "--help" standing where a value is due never gets here: in "-o
        // --help" it is the value of -o.
        if (isHelpOption(argument)) {
            printCommandHelp(command, out);
            return helpWritten(out, command.name, err);
        }
        // The first equals sign divides, so "--name=a=b" gives "--name" and "a=b". Joining is for
        // the long form: "-o=x" is looked up whole.
        const std::size_t equals = argument.find('=');
        const bool joined = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        const std::string name = joined ? argument.substr(0, equals) : argument;
        const CliOption *option = findCliOption(command, name);
        // The message names the option without its joined value, and the suggestion is made from
        // that name too.
        if (!option) {
            err << ProgramName << ' ' << command.name << ": unknown option '" << name << "'"
                << didYouMean(name, optionNames(command)) << '\n'
                << command.usage;
            return 2;
        }
        if (joined) {
            // A flag refuses even an empty joined value, so "--csv=" is an error. An option that
            // takes a value accepts one: "--to=" passes an empty string on.
            if (!option->takesValue()) {
                err << ProgramName << ' ' << command.name << ": " << name << " takes no value\n"
                    << command.usage;
                return 2;
            }
            // Commands read an option and its value as two arguments, so the joined form is split
            // in place. With "--top=5" at index 3, "--top" stays at 3 and "5" is inserted at 4,
            // where the step below passes over it.
            arguments[i] = name;
            arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             argument.substr(equals + 1));
        }
        // When the value is missing, the index passes the end and the loop stops without an error.
        // The command reports it when it reads the option, as runAuditCommand does for --type.
        if (option->takesValue())
            ++i; // its value, whatever it looks like ("-" or a negative number)
    }
    return std::nullopt;
}

// Gives the candidates for suggesting a command, in the order of the help.
std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CliCommand &command : cliCommands())
        names.push_back(command.name);
    return names;
}

// Returns the usage status, so a caller can report and leave in one statement.
int unknownCommand(const std::string &name, std::ostream &err) {
    err << ProgramName << ": unknown command '" << name << "'" << didYouMean(name, commandNames())
        << " (see winnow2-cli --help)\n";
    return 2;
}

} // namespace

// The usage text ends its own last line, so the line break added here leaves an empty line before
// the summary.
void printCommandHelp(const CliCommand &command, std::ostream &out) {
    out << command.usage << '\n';
    std::string summary = command.summary;
    // The table keeps summaries in lower case for the command list, so a copy is capitalized here:
    // "list the issues" becomes "List the issues". The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF, which a plain char can hold.
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    out << summary << ".\n";
    if (!command.options.empty()) {
        out << "\nOptions:\n";
        printOptions(command.options, out);
    }
    out << "\nEvery command takes:\n";
    printOptions(commonCliOptions(), out);
}

// Takes leading quiet options off, then the command's name, and answers help and version itself.
// What remains is checked against the command's options and handed to its function, whose result
// becomes the exit status.
int runCli(const std::vector<std::string> &commandLine, std::istream &in, std::ostream &out,
           std::ostream &err) {
    // A working copy, since words are removed from its front, "--quiet" may be put back and joined
    // values are split.
    std::vector<std::string> arguments = commandLine;
    // -q before the command is the command's.
    bool quiet = false;
    // Repeated quiet options collapse into one. Those after the command's name stay where they are
    // and are left to the command.
    while (!arguments.empty() && (arguments.front() == "-q" || arguments.front() == "--quiet")) {
        quiet = true;
        arguments.erase(arguments.begin());
    }
    // A lone "-q" ends here too. The help goes to the error stream because nobody asked for it,
    // which keeps it out of a pipeline's data.
    if (arguments.empty()) {
        printHelp(err);
        return 2;
    }
    // Copied before the erase, which would leave a reference to the front element invalid.
    const std::string name = arguments.front();
    arguments.erase(arguments.begin());
    // The name is already removed, so an empty vector means that nothing followed "help". This
    // test must come before the branch for "help COMMAND", which reads the front argument without
    // checking that there is one.
    if (isHelpOption(name) || (name == "help" && arguments.empty())) {
        printHelp(out);
        return helpWritten(out, "help", err);
    }
    // A quiet option before --version or help has no effect, since what they print is the output
    // asked for and no status text.
    if (name == "--version") {
        out << ProgramName << ' ' << WINNOW_VERSION << '\n';
        return helpWritten(out, "--version", err);
    }
    // Just the first word after "help" is read; further words are ignored.
    if (name == "help") {
        const CliCommand *command = findCliCommand(arguments.front());
        if (!command)
            return unknownCommand(arguments.front(), err);
        printCommandHelp(*command, out);
        return helpWritten(out, "help", err);
    }
    const CliCommand *command = findCliCommand(name);
    if (!command) {
        // A word that starts with a dash is taken for a mistyped option, so the suggestion comes
        // from the program's own options and not from the commands. A single "-" is too short for
        // this and is reported as an unknown command.
        if (name.size() > 1 && name[0] == '-') {
            err << ProgramName << ": unknown option '" << name << "'"
                << didYouMean(name, {"--help", "--version", "--quiet"})
                << " (see winnow2-cli --help)\n";
            return 2;
        }
        return unknownCommand(name, err);
    }
    // Put at the front so that it cannot be taken for a value: at the end, it would be swallowed
    // by a last option whose value is missing. "-q list DIR" thus reaches list as "--quiet DIR".
    if (quiet)
        arguments.insert(arguments.begin(), "--quiet");
    // Any value here ends the run, including 0 after help was printed, which is why the result is
    // optional and not a plain number. The check also rewrites the arguments, so it has to come
    // before the command reads them.
    if (std::optional<int> status = checkArguments(*command, arguments, out, err))
        return *status;
    return command->run(arguments, in, out, err);
}

} // namespace winnow::cli
