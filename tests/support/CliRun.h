// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TemporaryDirectory.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace winnow::testing {

// What one run of winnow2-cli gave.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs winnow2-cli (WINNOW_CLI_PATH) with arguments, each quoted for the shell, in the
// scratch directory, with standard input read from the file `input` when it is given.
inline CliRun runCliIn(const TemporaryDirectory &scratch, const std::vector<std::string> &arguments,
                       const std::string &input = {}) {
    auto quoted = [](const std::string &text) {
        std::string result = "'";
        for (char c : text)
            result += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return result + "'";
    };
    // A screen run records into the journal under XDG_DATA_HOME: the scratch folder's, never
    // the user's.
    std::string command = "cd " + quoted(scratch.path().string()) +
                          " && XDG_DATA_HOME=" + quoted((scratch / ".data").string()) + " " +
                          WINNOW_CLI_PATH;
    for (const std::string &argument : arguments)
        command += " " + quoted(argument);
    const std::string errFile = (scratch / ".stderr.txt").string();
    command += " 2>" + quoted(errFile);
    command += " <" + quoted(input.empty() ? std::string("/dev/null") : input);
    CliRun run;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = TemporaryDirectory::readFile(errFile);
    return run;
}

} // namespace winnow::testing
