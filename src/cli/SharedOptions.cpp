// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedOptions.h"

#include "ArgumentReader.h"
#include "CliCommand.h"
#include "PipelineSupport.h"
#include "app/Settings.h"

namespace winnow::cli {

// Reads the options that several commands share and reports usage problems with the command's own
// usage text. A command passes its arguments one at a time to read, which stores the value in a
// public field and returns nothing, or returns a problem for the command to report. An option the
// command did not accept falls through the tests to the unexpected argument at the end.
int reportUsageError(std::ostream &err, std::string_view command, std::string_view problem) {
    err << "winnow2-cli " << command << ": " << problem << '\n';
    if (const CliCommand *entry = findCliCommand(command))
        err << entry->usage;
    return 2;
}

std::optional<std::string> SharedOptions::read(const std::string &argument,
                                               ArgumentReader &reader) {
    if (argument == "-q" || argument == "--quiet") {
        quiet = true;
        return std::nullopt;
    }
    if (accepts(No) && argument == "--no") {
        answerYes = false;
        return std::nullopt;
    }
    if (accepts(Adjusted) && argument == "--adjusted") {
        adjusted = true;
        return std::nullopt;
    }
    if (accepts(Csv) && argument == "--csv") {
        csv = true;
        return std::nullopt;
    }
    if (accepts(Threads) && argument == "--threads") {
        std::string count;
        const std::optional<int> number =
            reader.value(count) ? wholeNumber(count) : std::optional<int>();
        if (!number || *number < 1 || *number > Settings::MaximumWorkerThreads)
            return "--threads needs a number from 1 to " +
                   std::to_string(Settings::MaximumWorkerThreads);
        threads = *number;
        return std::nullopt;
    }
    if (accepts(Output) && argument == "-o") {
        if (!reader.value(output))
            return "-o needs an output file";
        return std::nullopt;
    }
    // Tested last, so that the options are recognised first. A lone "-" is taken as the sheet
    // while "-x" is not, and once a path is stored a second one is unexpected.
    if (accepts(Sheet) && sheetPath.empty() &&
        (argument == "-" || argument.empty() || argument[0] != '-')) {
        sheetPath = argument;
        return std::nullopt;
    }
    return "unexpected argument '" + argument + "'";
}

} // namespace winnow::cli
