// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommand.h"
#include "NearestName.h"
#include "PipelineFixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace winnow::testing {
namespace {

using cli::CliCommand;
using cli::cliCommands;
using cli::nearestName;

// Holds the command line to its shared conventions: where help and errors go, what the exit
// statuses mean, what --quiet silences, and how a mistyped name is answered. Several tests loop
// over the program's own command table, so a newly added command is checked without touching them.
// Others run tables of arguments with the expected message, using this substring test where the
// full text is not at issue. Most runs go through the fixture's captured streams, while the output
// failure test passes its own stream. The last two tests check the manual page and the name
// matching directly.
bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

class CliConventionsTest : public PipelineFixture {};

TEST_F(CliConventionsTest, EveryCommandPrintsItsHelpOnStandardOutput) {
    for (const CliCommand &command : cliCommands()) {
        SCOPED_TRACE(command.name);
        const CliRun help = cli({command.name, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        // Searching backwards from position 0 can match only there, so this asks whether the help
        // begins with the usage line.
        EXPECT_EQ(help.out.rfind("usage: winnow2-cli " + command.name, 0), 0u) << help.out;
        // Only the first name of each option is looked for here; the manual page test below checks
        // all the names.
        for (const cli::CliOption &option : command.options)
            EXPECT_TRUE(contains(help.out, option.names.front())) << option.names.front();
        EXPECT_TRUE(contains(help.out, "--quiet"));

        // The three ways to ask for help must give identical text. In the last one some.wnw need
        // not exist, as help is answered before the arguments are used.
        EXPECT_EQ(cli({"help", command.name}).out, help.out);
        // -h too, and after other arguments.
        EXPECT_EQ(cli({command.name, "some.wnw", "-h"}).out, help.out);
    }
}

TEST_F(CliConventionsTest, ProgramHelpAndVersion) {
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    // The spaces around the name match it as an entry of the command list, so that a mention
    // inside a longer word does not count.
    for (const CliCommand &command : cliCommands())
        EXPECT_TRUE(contains(help.out, "  " + command.name + " ")) << command.name;
    EXPECT_EQ(cli({"help"}).out, help.out);

    const CliRun nothing = cli({});
    // Running without arguments is a usage error: the same text as --help, but on standard error
    // and with status 2.
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.err, help.out);

    const CliRun version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("winnow2-cli ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.back(), '\n');
}

TEST_F(CliConventionsTest, MistakesNameTheNearestValidNameOnStandardError) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Each message need only occur somewhere in standard error. Some rows give the whole line with
    // its prefix or the start of the usage text, others just the suggestion. The frobnicate row
    // shows that a name close to nothing gets no suggestion.
    const Case cases[] = {
        {{"signal", "a.wnw"},
         "winnow2-cli: unknown command 'signal'; did you mean 'signals'? (see winnow2-cli --help)"},
        {{"Rank"}, "did you mean 'rank'?"},
        {{"frobnicate"}, "winnow2-cli: unknown command 'frobnicate' (see winnow2-cli --help)"},
        {{"--vers"}, "winnow2-cli: unknown option '--vers'; did you mean '--version'?"},
        {{"help", "fitler"}, "unknown command 'fitler'; did you mean 'filter'?"},
        {{"signals", "a.wnw", "--sigal", "Alpha", "-o", "b.wnw"},
         "winnow2-cli signals: unknown option '--sigal'; did you mean '--signal'?\n"
         "usage: winnow2-cli signals"},
        {{"filter", "a.wnw", "--keep", "--greater", "1"}, "did you mean '--keep-columns'?"},
        {{"rank", "a.wnw", "--colum", "8"}, "did you mean '--column'?"},
        {{"graph", "a.wnw", "--qiet"}, "did you mean '--quiet'?"},
        {{"show", "a.wnw", "--tsv"},
         "winnow2-cli show: unknown option '--tsv'; did you mean "
         "'--csv'?"},
        {{"add", "--type", "ascii", "d", "-o", "x.wnw", "--all=yes"},
         "winnow2-cli add: --all takes no value"},
        {{"demo"}, "winnow2-cli demo: DIR is needed\nusage: winnow2-cli demo DIR\n"},
        {{"list", "dir"}, "winnow2-cli list: --type and DIR are needed\nusage: winnow2-cli list"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.arguments.front());
        const CliRun run = cli(testCase.arguments);
        EXPECT_EQ(run.status, 2);
        // Standard output stays empty on a mistake, so that a pipe reading it never takes an error
        // text for data.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(contains(run.err, testCase.message)) << run.err;
    }
}

TEST_F(CliConventionsTest, FilesThatCannotBeReadOrWrittenExitWithTwo) {
    // A plain file where a directory is needed makes the creation fail whatever the user's rights,
    // which a read-only directory would not do for root.
    TemporaryDirectory::writeFile(m_scratch / "file.txt", "not a directory\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"demo", "file.txt"}, "winnow2-cli demo: Cannot create file.txt/MS: Not a directory\n"},
        {{"demo", "-q", "file.txt/data"},
         "winnow2-cli demo: Cannot create file.txt/data/MS: Not a directory\n"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.arguments.back());
        const CliRun run = cli(testCase.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The whole text is compared, so the run with -q must give the reason just as the one
        // without it does, and neither may add anything else.
        EXPECT_EQ(run.err, testCase.err);
    }
}

// Standard output as a full disk leaves it: every write fails.
class FullOutputBuffer : public std::streambuf {
protected:
    // The buffer has no put area, so every character written ends up here, and the end-of-file
    // result makes the stream go bad.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(CliConventionsTest, AStandardOutputThatCannotBeWrittenExitsWithTwo) {
    addAllIssues();
    const std::string sheet = (m_scratch / "all.wnw").string();
    // The list mixes commands that print by default with others sent to standard output by "-o -",
    // as both have to notice the failed write.
    const std::vector<std::vector<std::string>> commands = {
        {"show", sheet},
        {"show", sheet, "--csv"},
        {"list", "--type", "metastock", metaStockDirectory()},
        {"add", "--type", "metastock", metaStockDirectory(), "-o", "-"},
        {"rank", sheet, "--column", "1"},
        {"op", sheet, "--op", "ClosePrice"},
        {"op", sheet, "--op", "PriceVolume"},
        {"graph", sheet, "--type", "price-volume", "-o", "-"},
    };
    // The arguments are copied, not referenced, because -q is appended to them. With the status
    // texts silenced, standard error can be compared with the one expected line.
    for (std::vector<std::string> arguments : commands) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        arguments.emplace_back("-q");
        std::istringstream in;
        FullOutputBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        // runCli is called directly so that the failing stream can stand in for standard output. A
        // fresh buffer and stream are made for each command, since a stream that has gone bad
        // stays bad.
        EXPECT_EQ(cli::runCli(arguments, in, out, err), 2);
        EXPECT_EQ(err.str(),
                  "winnow2-cli " + arguments.front() + ": cannot write to standard output\n");
    }
    // Help and the version, which used to report success whatever became of them.
    const struct {
        std::vector<std::string> arguments;
        // The name the error is reported under, which is not always the first argument: --help is
        // reported as help, while "rank --help" is reported as rank.
        const char *command;
    } helps[] = {{{"--help"}, "help"},
                 {{"--version"}, "--version"},
                 {{"help"}, "help"},
                 {{"help", "rank"}, "help"},
                 {{"rank", "--help"}, "rank"}};
    for (const auto &help : helps) {
        SCOPED_TRACE(help.arguments.back());
        std::istringstream in;
        FullOutputBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(cli::runCli(help.arguments, in, out, err), 2);
        EXPECT_EQ(err.str(), std::string("winnow2-cli ") + help.command +
                                 ": cannot write to standard output\n");
    }
}

TEST_F(CliConventionsTest, OptionValuesMayLookLikeOptionsOrBeJoinedWithEquals) {
    addAllIssues();
    // "-1" and "-" are values here, not options.
    const CliRun op = cli({"op", "all.wnw", "--op", "ClosePrice", "--periods-ago=-1", "-o", "-"});
    EXPECT_EQ(op.status, 0) << op.err;
    const CliRun list = cli({"list", "--type=metastock", metaStockDirectory()});
    EXPECT_EQ(list.status, 0) << list.err;
    // The list has one line for each issue and no heading, so the line count must equal the number
    // of demo issues.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), DemoIssues);
}

TEST_F(CliConventionsTest, QuietSilencesTheStatusTexts) {
    const CliRun loud = cli({"add", "--type", "metastock", metaStockDirectory(), "-o", "a.wnw"});
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.err, "");
    const CliRun quiet =
        cli({"add", "-q", "--type", "metastock", metaStockDirectory(), "-o", "b.wnw"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    // Equal row counts show that -q changed the messages and not the work done.
    EXPECT_EQ(load("b.wnw").lastUsedRow(), load("a.wnw").lastUsedRow());

    // The order matters: signals writes c.wnw, rank reads it and writes d.wnw, and filter reads
    // that. The switch is also tried before the command's name, in its long and short forms, and
    // among the other options.
    const std::vector<std::vector<std::string>> commands = {
        {"--quiet", "signals", "a.wnw", "--index-row", "1", "--signal", "Alpha", "-o", "c.wnw"},
        {"rank", "c.wnw", "--column", "Alpha", "--quiet", "-o", "d.wnw"},
        {"filter", "d.wnw", "-q", "--buy-volume", "5", "-o", "e.wnw"},
        {"list", "-q", "--type", "metastock", metaStockDirectory()},
    };
    for (const std::vector<std::string> &command : commands) {
        SCOPED_TRACE(command[1]);
        const CliRun run = cli(command);
        // Status 1 is accepted too, as this test is about the silence; only a status of 2 or more
        // fails here.
        EXPECT_LE(run.status, 1);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(cli({"demo", "-q", "more"}).err, "");

    // The status texts of the commands that write files go to standard error too, as every
    // status text does.
    for (const std::vector<std::string> &command : std::vector<std::vector<std::string>>{
             {"demo", "loud"}, {"export", "a.wnw", "-o", "a.csv"}}) {
        SCOPED_TRACE(command[0]);
        const CliRun run = cli(command);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST_F(CliConventionsTest, AFailedQuietRunStillSaysWhy) {
    addAllIssues();
    // Compared letter for letter with what the program prints, so the two must be changed
    // together.
    const std::string why = "Alpha and Beta requie a valid index file.";
    // There is no --index-row here, and Alpha cannot be computed without an index, which makes the
    // run fail with status 1.
    const std::vector<std::string> signals = {"signals", "all.wnw", "--signal",
                                              "Alpha",   "-o",      "x.wnw"};
    const CliRun loud = cli(signals);
    EXPECT_EQ(loud.status, 1);
    EXPECT_TRUE(contains(loud.err, why)) << loud.err;

    std::vector<std::string> quietSignals = signals;
    quietSignals.push_back("-q");
    const CliRun quiet = cli(quietSignals);
    EXPECT_EQ(quiet.status, 1);
    // The quiet run must give the reason in a single line that starts with the program and
    // command, so that it can be understood without the status texts around it.
    EXPECT_EQ(quiet.err.rfind("winnow2-cli signals: " + why, 0), 0u) << quiet.err;
    EXPECT_EQ(std::count(quiet.err.begin(), quiet.err.end(), '\n'), 1) << quiet.err;
}

// The manual page is written by hand; this keeps it describing every command, in a section of
// its own, and every option of the command there.
TEST(CliManualPageTest, DescribesEveryCommandAndOption) {
    const std::string page =
        TemporaryDirectory::readFile(std::string(WINNOW_SOURCE_DIR) + "/packaging/winnow2-cli.1");
    // Stops here if the page could not be read or is empty, rather than reporting every command as
    // undescribed.
    ASSERT_FALSE(page.empty());
    // The page writes hyphens with a backslash, so "--csv" has to be looked for as "\-\-csv".
    const auto inTroff = [](const std::string &name) {
        std::string escaped;
        for (const char character : name)
            escaped += character == '-' ? std::string("\\-") : std::string(1, character);
        return escaped;
    };
    // Whether a tag line of the section (the line after ".TP") names the option, as a whole
    // word: ".B \-\-csv", ".BI \-o " OUT"", ".BR \-\-recursive ", " \-r".
    const auto describes = [](const std::string &section, const std::string &name) {
        for (std::size_t at = section.find(".TP\n"); at != std::string::npos;
             at = section.find(".TP\n", at + 1)) {
            // Skips the four characters of ".TP" and its line break to reach the tag line.
            const std::size_t lineStart = at + 4;
            const std::string line =
                section.substr(lineStart, section.find('\n', lineStart) - lineStart);
            // One line may hold the name several times, so a match inside a longer word does not
            // end the search. Looking for "\-\-index" in "\-\-index\-row" finds a backslash after
            // the name and goes on; a space, a quote or the line's end would be accepted.
            for (std::size_t found = line.find(name); found != std::string::npos;
                 found = line.find(name, found + 1)) {
                const std::size_t after = found + name.size();
                if (found > 0 && line[found - 1] == ' ' &&
                    (after == line.size() || line[after] == ' ' || line[after] == '"'))
                    return true;
            }
        }
        return false;
    };
    for (const CliCommand &command : cliCommands()) {
        // The space after the name keeps a command from matching the section of another whose name
        // merely begins with it.
        const std::size_t start = page.find("\n.SS \"" + inTroff(command.name) + " ");
        ASSERT_NE(start, std::string::npos)
            << "packaging/winnow2-cli.1 has no section for the command " << command.name;
        // The section ends at the next heading of either kind. A heading not found gives npos, the
        // largest value, so the minimum picks the one that exists, and for the last section the
        // text runs to the page's end. The search for ".SS" starts one character on, or it would
        // find this section's own heading.
        const std::size_t end =
            std::min(page.find("\n.SS ", start + 1), page.find("\n.SH ", start));
        const std::string section = page.substr(start, end - start);
        for (const cli::CliOption &option : command.options) {
            for (const std::string &name : option.names)
                EXPECT_TRUE(describes(section, inTroff(name)))
                    << "packaging/winnow2-cli.1 does not describe " << command.name << " " << name;
        }
    }
}

TEST(NearestNameTest, FindsTheSlipNotAnotherWord) {
    // --current and --csv both begin with --c, which makes that beginning ambiguous, while --keep
    // fits only one name.
    const std::vector<std::string> names = {"--signal", "--index-row", "--current",
                                            "--csv",    "--no",        "--keep-columns"};
    struct Case {
        const char *typed;
        const char *expected; // nullptr: no suggestion
    };
    const Case cases[] = {
        {"--sigal", "--signal"},   // a letter left out
        {"--signall", "--signal"}, // one too many
        {"--sigmal", "--signal"},  // one changed
        {"--isgnal", "--signal"},  // two swapped
        {"--SIGNAL", "--signal"},  // case
        {"-signal", "--signal"},   // one dash
        {"--index-rows", "--index-row"},
        {"--keep", "--keep-columns"}, // the beginning of one name only
        {"--c", nullptr},             // the beginning of two, and too short anyway
        {"--volatility", nullptr},    // another word
        {"--xyz", nullptr},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.typed);
        const std::optional<std::string> nearest = nearestName(testCase.typed, names);
        // The two branches keep a null expectation from being turned into a string, which is
        // undefined for a null pointer.
        if (testCase.expected)
            EXPECT_EQ(nearest, std::optional<std::string>(testCase.expected));
        else
            EXPECT_EQ(nearest, std::nullopt);
    }
}

} // namespace
} // namespace winnow::testing
