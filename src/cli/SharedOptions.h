// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace winnow::cli {

class ArgumentReader;

// Reports a usage problem of a subcommand ("winnow2-cli NAME: PROBLEM" and the command's usage
// text from the command table) and returns the usage error status, 2.
int reportUsageError(std::ostream &err, std::string_view command, std::string_view problem);

// The options the worksheet commands have in common: the positional SHEET ("-" for standard
// input), "-o OUT", "--csv", "--no", "--adjusted" and "--threads N". Each command names those it
// takes; any other is an unexpected argument for it. "-q" and "--quiet", which every command takes,
// set quiet.
class SharedOptions {
public:
    enum Option : unsigned { Sheet = 1, Output = 2, Csv = 4, No = 8, Adjusted = 16, Threads = 32 };

    explicit SharedOptions(unsigned accepted, std::string defaultOutput = {})
        : output(std::move(defaultOutput))
        , m_accepted(accepted) {}

    // Reads argument, the one just taken from reader, as a shared option (taking -o's value
    // from reader). Returns the usage problem: a missing output file or, for an argument that
    // is none of the accepted options, "unexpected argument '...'".
    std::optional<std::string> read(const std::string &argument, ArgumentReader &reader);

    std::string sheetPath;
    std::string output;
    bool csv = false;
    bool answerYes = true;
    bool adjusted = false; // --adjusted: CSV issues are computed on their Adj Close
    bool quiet = false;
    int threads = 0; // --threads N: the rows are computed on N threads; 0 for every core

private:
    bool accepts(Option option) const { return (m_accepted & option) != 0; }

    unsigned m_accepted;
};

} // namespace winnow::cli
