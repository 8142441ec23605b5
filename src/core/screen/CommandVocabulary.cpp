// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/CommandVocabulary.h"

namespace winnow {

namespace {

using Kind = OptionKind;

// An option with a long name, which is also its key in a screen step.
CommandOption longOption(std::string key, Kind kind, std::string placeholder,
                         std::string description, bool commandLineOnly = false) {
    CommandOption option;
    // The spelling is built before the key is moved from on the next line; in the other order it
    // could come out as bare dashes.
    option.spellings = {"--" + key};
    option.key = std::move(key);
    option.kind = kind;
    option.placeholder = std::move(placeholder);
    option.description = std::move(description);
    // Marks an option that makes sense only on a command line, such as one that names where the
    // output goes.
    option.commandLineOnly = commandLineOnly;
    return option;
}

CommandOption flag(std::string key, std::string description, bool commandLineOnly = false) {
    // The placeholder stays empty because a flag is followed by no value.
    return longOption(std::move(key), Kind::Flag, {}, std::move(description), commandLineOnly);
}

CommandOption withAlias(CommandOption option, std::string alias) {
    // Only the spellings grow, the key does not change: "-r" works on the command line, while a
    // screen step has to say "recursive".
    option.spellings.push_back(std::move(alias));
    return option;
}

CommandOption outputOption(std::string description) {
    CommandOption option;
    // The key is left empty, so optionWithKey cannot find this option; optionSpelled finds it by
    // "-o".
    option.spellings = {"-o"};
    option.kind = Kind::Path;
    option.placeholder = "OUT";
    option.description = std::move(description);
    option.commandLineOnly = true;
    return option;
}

CommandOption csvOption() {
    // Tied to the OUT of outputOption, so like that one it is for the command line only. Commands
    // whose CSV is printed build a flag of their own.
    return flag("csv", "write OUT as CSV instead of a worksheet file", true);
}
CommandOption noOption() {
    return flag("no", "answer No to the parameter questions (default Yes)");
}
CommandOption adjustedOption() {
    return flag("adjusted", "compute CSV issues on their Adj Close (Open, High, Low scaled)");
}
CommandOption threadsOption() {
    // For commands that compute rows. The audit command spends its threads on reading files, so it
    // has its own option with the same key.
    return longOption("threads", Kind::Integer, "N",
                      "compute the rows on N threads (default: every core)");
}
CommandOption asOfOption() {
    return longOption(
        "as-of", Kind::Date, "DATE",
        "the values as of DATE (YYYY-MM-DD): each issue's last record on or before it");
}
CommandOption typeOption() {
    // For commands whose operand is a directory of issues. The graph command uses the same key for
    // the kind of graph, which does not clash because options are looked up within one command.
    return longOption("type", Kind::Text, "TYPE", "the data type of DIR");
}

// The order of the calls below is the order of the table, and screenStepCommandNames returns its
// names in that order.
std::vector<CommandDescriptor> buildVocabulary() {
    std::vector<CommandDescriptor> commands;
    // Appends one command to the table. The last argument says whether a screen may use it as a
    // step; commandLine is not set here and keeps its default.
    const auto add = [&commands](std::string name, std::string operandKey, Kind operandKind,
                                 std::vector<CommandOption> options, bool screenStep) {
        CommandDescriptor command;
        command.name = std::move(name);
        command.operandKey = std::move(operandKey);
        command.operandKind = operandKind;
        command.options = std::move(options);
        command.screenStep = screenStep;
        commands.push_back(std::move(command));
    };
    // This flag has its own wording because the command prints its CSV and has no OUT.
    add("show", "sheet", Kind::Path,
        {flag("csv", "print CSV (a heading line, CR LF line ends) instead of a table", true)},
        false);
    // The link flag has no short spelling; of the two, only the recursive flag gets "-r".
    add("list", "directory", Kind::Path,
        {typeOption(), withAlias(flag("recursive", "CSV: list the folders below DIR too"), "-r"),
         flag("follow-links", "with --recursive: follow links to folders inside DIR")},
        false);
    // Takes a directory and nothing else.
    add("demo", "directory", Kind::Path, {}, false);
    // The options --to, --csv and -o are limited to the command line: they say which worksheet is
    // extended and what is written, while a step in a screen hands its worksheet on to the next.
    add("add", "directory", Kind::Path,
        {
            typeOption(),
            withAlias(flag("recursive", "CSV: add the files of the folders below DIR too"), "-r"),
            flag("follow-links", "with --recursive: follow links to folders inside DIR"),
            flag("all", "add every issue of the list (the default)"),
            longOption("issue", Kind::Integer, "K", "add only the issue in list row K (from 1)"),
            flag("as-index", "add the issue of --issue as the index row"),
            flag("start-date", "add the issues' starting dates"),
            flag("no-end-date", "leave out the issues' ending dates"),
            longOption("to", Kind::Path, "SHEET",
                       "add to the rows of this worksheet (default: a new one)", true),
            csvOption(),
            outputOption("the worksheet to write (\"-\": standard output)"),
        },
        true);
    // The empty operand key means that screenKeys lists no operand for this command. The signal
    // option is a list, so a step can name several signals at once, each with its own period and
    // data points, as in NAME:PERIOD:DATAPOINTS.
    add("signals", {}, Kind::Path,
        {
            longOption("signal", Kind::TextList, "NAME[:PERIOD:DATAPOINTS]",
                       "a signal column to add; repeatable"),
            flag("current", "the signals' current values (the default)"),
            longOption("periods-ago", Kind::Integer, "N", "the values N periods ago"),
            longOption("difference", Kind::Integer, "N", "the differences from N periods ago"),
            longOption("index-row", Kind::Integer, "N",
                       "the index row for Alpha, Beta and their quality"),
            asOfOption(),
            threadsOption(),
            noOption(),
            adjustedOption(),
            csvOption(),
            outputOption("the worksheet to write (\"-\": standard output)"),
        },
        true);
    // The data audit reads a directory or a worksheet and changes neither: no step of a screen.
    add("audit", "directory", Kind::Path,
        {
            longOption("type", Kind::Text, "TYPE", "audit the issues DIR lists, of this data type"),
            withAlias(flag("recursive", "CSV: the files of the folders below DIR too"), "-r"),
            flag("follow-links", "with --recursive: follow links to folders inside DIR"),
            flag("strict", "exit with status 1 when anything is found"),
            adjustedOption(),
            longOption("threads", Kind::Integer, "N",
                       "read the files on N threads (default: every core)"),
        },
        false);
    // The two limits are separate options; when both are given, runRankStep follows --top and
    // ignores --top-percent.
    add("rank", {}, Kind::Path,
        {
            longOption("column", Kind::Text, "C", "the column to rank by"),
            flag("ascending", "smallest first (default: largest first)"),
            longOption("top", Kind::Integer, "N", "keep the top N rows"),
            longOption("top-percent", Kind::Integer, "P", "keep the top P percent of the rows"),
            flag("rank-order", "add a column with each row's rank"),
            adjustedOption(),
            csvOption(),
            outputOption("the worksheet to write (default \"-\", standard output)"),
        },
        true);
    // Volatility is a text because it carries two numbers joined by a colon; the other conditions
    // take one number each. The three comparisons share the one column that --column names, and
    // runFilterStep runs the conditions in a fixed order whatever the order of the options.
    add("filter", {}, Kind::Path,
        {
            longOption("volatility", Kind::Text, "PERIOD:PERIODSAGO",
                       "keep rows whose volatility rose"),
            longOption("close-price", Kind::Integer, "PERIODSAGO", "keep rows whose close rose"),
            longOption("buy-volume", Kind::Integer, "PERIOD",
                       "keep rows with a positive buy volume signal"),
            longOption("sell-volume", Kind::Integer, "PERIOD",
                       "keep rows with a positive sell volume signal"),
            longOption("greater", Kind::Number, "V", "keep rows whose column C is greater than V"),
            longOption("less", Kind::Number, "V", "keep rows whose column C is less than V"),
            longOption("equal", Kind::Number, "V", "keep rows whose column C equals V"),
            longOption("column", Kind::Text, "C",
                       "the column --greater, --less and --equal compare"),
            flag("keep-columns", "keep the filters' pass and margin columns"),
            asOfOption(),
            threadsOption(),
            noOption(),
            adjustedOption(),
            csvOption(),
            outputOption("the worksheet to write (default \"-\", standard output)"),
        },
        true);
    // Here a negative --periods-ago asks for the difference, where the signals command has two
    // options. The thresholds have the same keys as in filter, but the column they read is called
    // compare-column.
    add("op", "sheet", Kind::Path,
        {
            longOption("op", Kind::Text, "NAME", "the operation to run"),
            longOption("period", Kind::Integer, "P", "the period"),
            longOption("datapoints", Kind::Integer, "D", "the number of data points"),
            longOption("periods-ago", Kind::Integer, "N", "periods ago (negative: the difference)"),
            longOption("graph-points", Kind::Integer, "G", "the number of points of a graph"),
            longOption("row", Kind::Integer, "R", "the selected row"),
            longOption("greater", Kind::Number, "V", "the threshold of FilterGreaterThan"),
            longOption("less", Kind::Number, "V", "the threshold of FilterLessThan"),
            longOption("equal", Kind::Number, "V", "the value of FilterEqualTo"),
            longOption("compare-column", Kind::Text, "C", "the column the comparisons read"),
            flag("ascending", "sort ascending"),
            flag("delete-failing", "delete the rows that fail a filter"),
            flag("keep-filter-column", "keep a filter's pass or margin column"),
            threadsOption(),
            noOption(),
            adjustedOption(),
            outputOption("the worksheet or graph data to write (default \"-\")"),
        },
        false);
    // The format is a separate option so that it can be stated when the extension of OUT does not
    // settle it.
    add("export", "sheet", Kind::Path,
        {
            longOption("format", Kind::Text, "FORMAT",
                       "xlsx or csv (default: from OUT's extension)"),
            flag("iso-dates", "CSV: write the date columns' dates as YYYY-MM-DD"),
            outputOption("the file to write"),
        },
        false);
    // A drawing leaves no worksheet for a next step to work on, so this is not a step of a screen.
    add("graph", "sheet", Kind::Path,
        {
            longOption("type", Kind::Text, "TYPE", "the graph to draw"),
            longOption("row", Kind::Integer, "R", "the issue's row (default 1)"),
            longOption("width", Kind::Integer, "W", "the chart's width in pixels (default 800)"),
            longOption("height", Kind::Integer, "H", "the chart's height in pixels (default 500)"),
            asOfOption(),
            threadsOption(),
            adjustedOption(),
            outputOption("the SVG file to write (\"-\": standard output)"),
        },
        false);
    // The operand is a text, not a path, and has no key. Several descriptions begin with the
    // action they belong to, such as "prune:" or "report:", because one list of options serves
    // them all.
    add("journal", "", Kind::Text,
        {
            longOption("journal", Kind::Path, "PATH", "the journal to read (default: see above)"),
            longOption("screen", Kind::Text, "NAME",
                       "list, symbol, prune: only the runs of this screen"),
            flag("csv", "print CSV (a heading line, CR LF line ends) instead of a table"),
            longOption("keep", Kind::Integer, "N", "prune: keep the newest N runs of each screen"),
            outputOption("export: the XLSX or CSV file to write; report: the .html or .pdf"),
            longOption("paper", Kind::Text, "PAPER", "report: the PDF's paper, a4 or letter"),
            longOption("charts", Kind::Integer, "N",
                       "report: chart the first N picks, 0 to 20 (default 20)"),
        },
        false);
    // The limit of 20 is written out in this help text and in the journal's. It matches
    // MostPickCharts, so a change of that constant has to be made in both texts too.
    add("report", "sheet", Kind::Path,
        {
            longOption("paper", Kind::Text, "PAPER", "the PDF's paper: a4 (default) or letter"),
            longOption("charts", Kind::Integer, "N",
                       "chart the first N issue rows, 0 to 20 (default 20)"),
            longOption("column", Kind::Text, "C", "the ranked column, by number or heading"),
            longOption("name", Kind::Text, "TEXT",
                       "the report's title (default: the worksheet's file name)"),
            threadsOption(),
            adjustedOption(),
            outputOption("the report to write, .html or .pdf"),
        },
        false);
    // A screen may start from a saved worksheet instead of adding issues.
    add("open", "sheet", Kind::Path, {}, true);
    // This changes the entry added last. A command added between the call above and this line
    // would be taken off the command line in place of "open".
    commands.back().commandLine = false;
    return commands;
}

} // namespace

const char *optionKindText(OptionKind kind) {
    // There is no default case, so a compiler can warn when a new kind has no text. The return
    // after the switch covers values outside the enumeration.
    switch (kind) {
    case Kind::Flag:
        return "true or false";
    case Kind::Integer:
        return "a whole number";
    case Kind::Number:
        return "a number";
    case Kind::Text:
        return "a text";
    case Kind::TextList:
        return "a text or a list of texts";
    case Kind::Path:
        return "a path";
    case Kind::Date:
        return "a date (YYYY-MM-DD)";
    }
    return "a value";
}

const CommandOption *CommandDescriptor::optionWithKey(std::string_view key) const {
    for (const CommandOption &option : options) {
        // The test for an empty key matters because options such as -o have none: without it,
        // looking up an empty key would return one of them. The pointer leads into this
        // descriptor's own options and is valid only as long as they are.
        if (!key.empty() && option.key == key)
            return &option;
    }
    return nullptr;
}

const CommandOption *CommandDescriptor::optionSpelled(std::string_view spelling) const {
    for (const CommandOption &option : options) {
        for (const std::string &optionName : option.spellings) {
            // The spelling is compared whole, dashes and case included: "--recursive" and "-r"
            // both find the same option, "recursive" finds none and gives null.
            if (optionName == spelling)
                return &option;
        }
    }
    return nullptr;
}

std::vector<std::string> CommandDescriptor::screenKeys() const {
    std::vector<std::string> keys;
    // The operand comes first, then the options in table order. The "open" command has an operand
    // and no options, so its keys are just "sheet".
    if (!operandKey.empty())
        keys.push_back(operandKey);
    for (const CommandOption &option : options) {
        if (option.inScreen())
            keys.push_back(option.key);
    }
    return keys;
}

const std::vector<CommandDescriptor> &commandVocabulary() {
    // Built on the first call and kept until the program ends. The table is constant, so the
    // pointers that findCommandDescriptor returns into it stay valid.
    static const std::vector<CommandDescriptor> Commands = buildVocabulary();
    return Commands;
}

const CommandDescriptor *findCommandDescriptor(std::string_view name) {
    for (const CommandDescriptor &command : commandVocabulary()) {
        // The name must match exactly, case included. "open" is found as well, so a caller that
        // serves the command line has to look at commandLine itself.
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::vector<std::string> screenStepCommandNames() {
    std::vector<std::string> names;
    for (const CommandDescriptor &command : commandVocabulary()) {
        // With the table as it stands this gives add, signals, rank, filter and open, in that
        // order.
        if (command.screenStep)
            names.push_back(command.name);
    }
    return names;
}

} // namespace winnow
