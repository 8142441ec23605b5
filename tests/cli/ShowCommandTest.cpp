// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using winnow::testing::TemporaryDirectory;

// Runs the built command line program as a separate process and checks how its show command prints
// worksheets as an aligned table or as CSV. Each test makes its own temporary directory, passes
// arguments and perhaps standard input to the runner, and gets back the exit status and both
// output streams. The streams travel through files in that directory, because the program is
// started by a shell command line with redirections. Expected texts are compared byte for byte
// where layout, quoting or line ends matter.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string &text) {
    std::string result = "'";
    for (const char character : text)
        result += character == '\'' ? std::string("'\\''") : std::string(1, character);
    return result + "'";
}

// Runs winnow2-cli with the arguments and standard input, collecting what it prints.
RunResult runCli(const TemporaryDirectory &directory, const std::vector<std::string> &arguments,
                 const std::string &input = {}) {
    const auto inPath = directory / "stdin";
    const auto outPath = directory / "stdout";
    const auto errPath = directory / "stderr";
    // Written even when the input is empty, so the program reads end of file instead of waiting
    // for a terminal.
    TemporaryDirectory::writeFile(inPath, input);
    std::string command = quoted(WINNOW_CLI_PATH);
    for (const std::string &argument : arguments)
        command += " " + quoted(argument);
    command += " < " + quoted(inPath.string()) + " > " + quoted(outPath.string()) + " 2> " +
               quoted(errPath.string());
    const int status = std::system(command.c_str());
    RunResult result;
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands
    // for a command that did not exit normally.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = TemporaryDirectory::readFile(outPath);
    result.err = TemporaryDirectory::readFile(errPath);
    return result;
}

// Every field is followed by a tab, the last one too, and lines end in CR LF.
const std::string Sheet = "LABEL\tType\tDirectory\tSymbol\t\r\n"
                          "1\tMetaStock\t/data/MS/F1\tIBM\t\r\n"
                          "index\tASCII\t/data/ASCII/spx.txt\t?\t\r\n";

TEST(ShowCommandTest, PrintsAnAlignedTable) {
    const TemporaryDirectory directory;
    TemporaryDirectory::writeFile(directory / "tech.wnw", Sheet);
    const RunResult result = runCli(directory, {"show", (directory / "tech.wnw").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    // Columns are as wide as their longest text, with two blanks between them; the last column
    // gets no trailing blanks, as the IBM line shows.
    EXPECT_EQ(result.out, "LABEL  Type       Directory            Symbol\n"
                          "-----  ---------  -------------------  ------\n"
                          "1      MetaStock  /data/MS/F1          IBM\n"
                          "index  ASCII      /data/ASCII/spx.txt  ?\n");
    EXPECT_EQ(result.err, "");
}

TEST(ShowCommandTest, PrintsCsvFromStandardInput) {
    const TemporaryDirectory directory;
    const std::string input = "LABEL\tIssue\tNote\t\r\n"
                              "1\tA T & T\tsays \"hi\"\t\r\n"
                              "2\tSmith, Jones\tplain\t\r\n";
    const RunResult result = runCli(directory, {"show", "-", "--csv"}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    // Only fields with a comma or a quote are quoted, and inner quotes are doubled; blanks and the
    // ampersand leave a field bare.
    EXPECT_EQ(result.out, "LABEL,Issue,Note\r\n"
                          "1,A T & T,\"says \"\"hi\"\"\"\r\n"
                          "2,\"Smith, Jones\",plain\r\n");
}

TEST(ShowCommandTest, LongTextsAndControlCharactersAreTamedInTheTable) {
    const TemporaryDirectory directory;
    const std::string longPath = "/" + std::string(60, 'd');
    const std::string input =
        "LABEL\tDirectory\t\r\n1\t" + longPath + "\t\r\n2\tbell\x07\x1b[2J\t\r\n";
    const RunResult table = runCli(directory, {"show", "-"}, input);
    EXPECT_EQ(table.status, 0) << table.err;
    // The path has 61 characters. The table shows the slash, 36 letters and three dots, which
    // makes 40.
    EXPECT_NE(table.out.find("1      /" + std::string(36, 'd') + "...\n"), std::string::npos)
        << table.out;
    // The bell and the escape character each become a question mark, so the rest of the terminal
    // sequence prints as plain text.
    EXPECT_NE(table.out.find("bell??[2J"), std::string::npos) << table.out;
    // CSV keeps the texts whole.
    const RunResult csv = runCli(directory, {"show", "--csv", "-"}, input);
    EXPECT_NE(csv.out.find(longPath), std::string::npos);
}

TEST(ShowCommandTest, UsageAndFileErrors) {
    const TemporaryDirectory directory;
    TemporaryDirectory::writeFile(directory / "a.wnw", Sheet);
    struct Case {
        const char *what;
        std::vector<std::string> arguments;
        const char *message; // part of what goes to standard error
    };
    // The runner does not change the working directory, so the bare names do not point into the
    // temporary directory; those cases must fail on their arguments.
    const std::vector<Case> cases = {
        {"no file", {"show"}, "no worksheet file given"},
        {"two files", {"show", "a.wnw", "b.wnw"}, "more than one worksheet file"},
        {"unknown option", {"show", "--tsv", "a.wnw"}, "unknown option '--tsv'"},
        {"missing file",
         {"show", (directory / "none.wnw").string()},
         "Error - Cannot open the selected file."},
        {"directory",
         {"show", directory.path().string()},
         "Error - Cannot open the selected file."},
    };
    for (const Case &test : cases) {
        const RunResult result = runCli(directory, test.arguments);
        EXPECT_EQ(result.status, 2) << test.what;
        EXPECT_NE(result.err.find(test.message), std::string::npos)
            << test.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << test.what;
    }
}

TEST(ShowCommandTest, EmptySheetShowsItsHeadingLine) {
    const TemporaryDirectory directory;
    const RunResult table = runCli(directory, {"show", "-"}, "LABEL\t\r\n");
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out, "LABEL\n-----\n");
    // No input at all still counts as a sheet with the LABEL heading. CSV ends the line with CR
    // LF, the table with LF alone.
    const RunResult empty = runCli(directory, {"show", "--csv", "-"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "LABEL\r\n");
}

} // namespace
