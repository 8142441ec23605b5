// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "screen/ScreenFile.h"
#include "worksheet/IssueRows.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace winnow::testing {
namespace {

// Runs the command line program on screen files and compares its exit status, its messages and the
// files it writes with what is expected. The helpers prepare a screen over the demo data, save it
// in the scratch folder, and replay the commands that `screen show` prints, which gives a
// reference made without `screen run`. Status 2 stands for a screen file or command line refused
// before anything runs, and 1 for a step that fails while running. The tests share the scratch
// folder of the fixture, so a file left by one command is there for the next command of the same
// test.
class ScreenCommandTest : public PipelineFixture {
protected:
    // The template with its directories pointing at the demo data.
    std::string demoScreen() const {
        std::string text = ScreenFile::templateText();
        const std::string from = "directory = \"MS\"";
        const std::string to = "directory = \"" + metaStockDirectory() + "\"";
        // The search goes on behind the inserted text, so the new path is never scanned again.
        // Every add step of the template is redirected, not just the first.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    void writeScreen(const std::string &name, const std::string &text) const {
        TemporaryDirectory::writeFile(m_scratch / name, text);
    }

    // Runs the command lines `screen show` prints, one after another, on SHEET = name.
    void runChained(const std::string &screen, const std::string &name) const {
        // The ASSERT macros return from this helper only, not from the test that called it: the
        // failure is recorded, but the test carries on with its next line.
        const CliRun show = cli({"screen", "show", screen});
        ASSERT_EQ(show.status, 0) << show.err;
        std::istringstream lines(show.out);
        std::string line;
        while (std::getline(lines, line)) {
            // Lines starting with # carry the screen's name and description and are not commands.
            if (line.empty() || line[0] == '#')
                continue;
            // A line can name SHEET twice, as input and as output. The search resumes at the start
            // of the replacement, so name must not contain SHEET itself or the loop would not end.
            for (std::size_t at = line.find("SHEET"); at != std::string::npos;
                 at = line.find("SHEET", at))
                line.replace(at, 5, name);
            ASSERT_EQ(line.rfind("winnow2-cli ", 0), 0u) << line;
            // The printed line starts with the program's name, 12 characters with its blank, which
            // is cut off and replaced by the path of the program under test. The cd is needed
            // because the shell would otherwise start in the test's own working directory, where
            // the relative sheet name means another file.
            const std::string command = "cd '" + m_scratch.path().string() + "' && " +
                                        WINNOW_CLI_PATH + " -q " + line.substr(12) + " 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << line;
        }
    }
};

// The point of a screen: what the commands chained by hand write, byte for byte.
TEST_F(ScreenCommandTest, RunWritesWhatTheChainedCommandsWrite) {
    writeScreen("leaders.wscreen", demoScreen());
    runChained("leaders.wscreen", "chained.wnw");
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "CSV" : "worksheet");
        // The run asks for two threads while the chained commands name no number, so equal bytes
        // also show that the threads do not change the order or the values. Both passes write to
        // screened.wnw, and with --csv that file holds CSV in spite of its name.
        std::vector<std::string> arguments = {
            "screen", "run", "leaders.wscreen", "-o", "screened.wnw", "--threads", "2"};
        if (csv)
            arguments.push_back("--csv");
        const CliRun run = cli(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string screened = TemporaryDirectory::readFile(m_scratch / "screened.wnw");
        if (!csv) {
            EXPECT_EQ(screened, TemporaryDirectory::readFile(m_scratch / "chained.wnw"));
            // Two worksheets without issues would be equal too; this makes sure the comparison was
            // about real rows.
            EXPECT_GT(countIssueRows(load("screened.wnw")), 0);
        } else {
            // The reference for CSV is the chained worksheet printed by `show --csv`, so the
            // screen's own CSV output is held to the same form.
            EXPECT_EQ(screened, cli({"show", "chained.wnw", "--csv"}).out);
        }
    }
    // Standard output by default, quietly with -q.
    const CliRun quiet = cli({"-q", "screen", "run", "leaders.wscreen"});
    EXPECT_EQ(quiet.status, 0);
    // Messages are said, quiet or not, as the add of the chain says this one.
    EXPECT_EQ(quiet.err, "winnow2-cli screen run: 1 issue was already in the worksheet and was "
                         "not added again.\n");
    // The message went to standard error, so standard output holds the bytes of the worksheet and
    // nothing else.
    EXPECT_EQ(quiet.out, TemporaryDirectory::readFile(m_scratch / "chained.wnw"));
}

TEST_F(ScreenCommandTest, ARunThatStartsFromAWorksheetOpensIt) {
    addAllIssues();
    writeScreen("open.wscreen", "version = 1\nname = \"from a sheet\"\n"
                                "[[step]]\ncommand = \"open\"\nsheet = \"all.wnw\"\n"
                                "[[step]]\ncommand = \"rank\"\ncolumn = 2\ntop = 5\n");
    const CliRun run = cli({"screen", "run", "open.wscreen", "-o", "top.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Without -o, rank prints its worksheet, which serves as the reference. The only rows the
    // screen can have are those its open step read from all.wnw.
    EXPECT_EQ(TemporaryDirectory::readFile(m_scratch / "top.wnw"),
              cli({"rank", "all.wnw", "--column", "2", "--top", "5"}).out);
}

// A bad screen file says what and where, exits with 2 and writes nothing.
TEST_F(ScreenCommandTest, BadScreenFilesNameTheirLineAndColumn) {
    const std::string head = "version = 1\nname = \"bad\"\n";
    const std::string add = "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = \"" +
                            metaStockDirectory() + "\"\n";
    struct Case {
        const char *why;
        std::string text;
        // The whole message without the program's prefix, since run and check must give the same
        // text behind different prefixes.
        std::string err;
    } cases[] = {
        {"a mistyped option", head + add + "[[step]]\ncommand = \"rank\"\ncolum = \"Alpha\"\n",
         "picks.wscreen:9:1: rank has no option 'colum'; did you mean 'column'?"},
        {"an unknown command", head + "[[step]]\ncommand = \"filtr\"\n",
         "picks.wscreen:4:11: unknown command 'filtr'; did you mean 'filter'?"},
        {"a wrong value type", head + add + "[[step]]\ncommand = \"rank\"\ntop = 1.5\n",
         "picks.wscreen:9:7: rank option 'top' needs a whole number, not a number"},
        {"a missing directory",
         head + "[[step]]\ncommand = \"add\"\ntype = \"csv\"\n"
                "directory = \"nowhere\"\n",
         "picks.wscreen:6:13: add: no directory 'nowhere'"},
        {"rows needed first", head + "[[step]]\ncommand = \"filter\"\nbuy-volume = 5\n",
         "picks.wscreen:3:1: filter needs rows: add issues or open a worksheet in a step "
         "before it"},
        {"a newer version", "version = 7\n" + add,
         "picks.wscreen:1:11: the screen is version 7; this program reads versions 1 to 1"},
        {"a value the command refuses",
         head + add +
             "[[step]]\ncommand = \"signals\"\n"
             "signal = [\"Alpha\", \"Gamma\"]\n",
         "picks.wscreen:9:10: signals: unknown signal 'Gamma'"},
    };
    // Each case overwrites picks.wscreen, because the file's name is part of every expected
    // message.
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.why);
        writeScreen("picks.wscreen", testCase.text);
        const CliRun run = cli({"screen", "run", "picks.wscreen", "-o", "out.wnw"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "winnow2-cli screen run: " + testCase.err + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "out.wnw"));
        // `screen check` has to find the same fault at the same place as `screen run`, so a user
        // can rely on it before running a screen.
        const CliRun check = cli({"screen", "check", "picks.wscreen"});
        EXPECT_EQ(check.status, 2);
        EXPECT_EQ(check.err, "winnow2-cli screen check: " + testCase.err + "\n");
    }
    // With no file to read there is no line or column to name, so the message gives only the file.
    const CliRun missing = cli({"screen", "check", "none.wscreen"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "winnow2-cli screen check: none.wscreen: no such file\n");
}

TEST_F(ScreenCommandTest, AFailingStepIsNamedAndNothingIsWritten) {
    // The file itself is in order: which columns exist is known only once the steps run, so the
    // unknown column turns up in step 2 and gives status 1, not 2. Steps are counted from 1.
    writeScreen("fails.wscreen", "version = 1\n[[step]]\ncommand = \"add\"\ntype = \"metastock\"\n"
                                 "directory = \"" +
                                     metaStockDirectory() +
                                     "\"\n[[step]]\ncommand = \"rank\"\ncolumn = \"Gamma\"\n");
    const CliRun run = cli({"-q", "screen", "run", "fails.wscreen", "-o", "out.wnw"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "winnow2-cli screen run: step 2 (rank): no column 'Gamma'\n");
    // Step 1 had already added its issues by then, yet no partial worksheet is left behind.
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "out.wnw"));
}

TEST_F(ScreenCommandTest, RunsOnlyOnNewDataWhenAsked) {
    // The test changes a price file later, so it works on a copy and leaves the demo data the
    // other tests read as it was.
    TemporaryDirectory data;
    std::filesystem::copy(metaStockDirectory(), data / "MS");
    // The program inherits this variable, so what it remembers about earlier runs goes into the
    // scratch folder and not into the home of whoever runs the tests. It also starts out empty,
    // which makes the first run below really the first.
    const std::string state = (m_scratch / "state").string();
    ASSERT_EQ(::setenv("XDG_STATE_HOME", state.c_str(), 1), 0);
    std::string text = demoScreen();
    // demoScreen has already pointed the steps at the shared demo folder; here they are turned to
    // the copy. If one were missed, the change made below would not reach that step.
    const std::string directory = "directory = \"" + metaStockDirectory() + "\"";
    for (std::size_t at = text.find(directory); at != std::string::npos;
         at = text.find(directory, at + 1))
        text.replace(at, directory.size(), "directory = \"" + (data / "MS").string() + "\"");
    writeScreen("daily.wscreen", text);

    const std::vector<std::string> daily = {"screen",        "run", "daily.wscreen",
                                            "--if-new-data", "-o",  "daily.wnw"};
    const CliRun first = cli(daily);
    ASSERT_EQ(first.status, 0) << first.err;
    // With the first run's output removed, a daily.wnw found after the second run could only have
    // been written by that run.
    std::filesystem::remove(m_scratch / "daily.wnw");

    const CliRun unchanged = cli(daily);
    // Having nothing to do counts as success, so a scheduled job does not see a failure on days
    // without new data.
    EXPECT_EQ(unchanged.status, 0);
    EXPECT_EQ(unchanged.err,
              "winnow2-cli screen run: no data file changed since the last run; nothing was run\n");
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "daily.wnw"));
    // With -q this notice is dropped, unlike the message about an issue already in the worksheet,
    // which is given even then.
    EXPECT_EQ(cli({"-q", "screen", "run", "daily.wscreen", "--if-new-data", "-o", "daily.wnw"}).err,
              "");

    // A changed price file makes the next run happen.
    TemporaryDirectory::writeFile(data / "MS/F9.DAT",
                                  TemporaryDirectory::readFile(data / "MS/F9.DAT") + "x");
    // One byte more changes the file's size as well as its time, so the change does not hang on
    // how finely the clock tells two writes apart.
    const CliRun changed = cli(daily);
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_TRUE(std::filesystem::exists(m_scratch / "daily.wnw"));
    ::unsetenv("XDG_STATE_HOME");
    // is_empty throws when the path does not exist, so this asks both that the state folder was
    // made under XDG_STATE_HOME and that something was stored in it.
    EXPECT_FALSE(std::filesystem::is_empty(state + "/winnow2/screens"));
}

TEST_F(ScreenCommandTest, NewWritesATemplateThatChecksAndShowsTheSteps) {
    const CliRun written = cli({"screen", "new", "-o", "fresh.wscreen"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(TemporaryDirectory::readFile(m_scratch / "fresh.wscreen"),
              ScreenFile::templateText());
    // Never over a screen the user has.
    const CliRun again = cli({"screen", "new", "-o", "fresh.wscreen"});
    // The refusal is needed because the target already exists from the command above; the same
    // command succeeded when it did not.
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "winnow2-cli screen new: fresh.wscreen exists already\n");
    // Without -o nothing can be overwritten, so the template is simply printed, even with
    // fresh.wscreen in the folder.
    EXPECT_EQ(cli({"screen", "new"}).out, ScreenFile::templateText());

    // The bare template names a folder MS that this scratch folder does not have, and a missing
    // directory makes a check fail, so the version with the demo's paths is used.
    writeScreen("demo.wscreen", demoScreen());
    const CliRun check = cli({"screen", "check", "demo.wscreen"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "demo.wscreen: a valid screen of 5 steps\n");
    const CliRun show = cli({"screen", "show", "demo.wscreen"});
    // runChained depends on this form: # before the name and description, then one command a line,
    // with SHEET for the worksheet. The first add has no --to because there is no worksheet yet;
    // each later step reads SHEET and writes it again.
    EXPECT_EQ(show.out, "# Leaders with rising volume\n"
                        "# Top Alpha issues whose buy volume signal is positive\n"
                        "winnow2-cli add --type metastock " +
                            metaStockDirectory() +
                            " --issue 1 --as-index -o SHEET\n"
                            "winnow2-cli add --type metastock " +
                            metaStockDirectory() +
                            " --all --to SHEET -o SHEET\n"
                            "winnow2-cli signals SHEET --index-row 1 --signal Alpha --signal "
                            "Beta --signal Volatility:10:40 --signal ClosePrice -o SHEET\n"
                            "winnow2-cli rank SHEET --column Alpha --top 15 --rank-order -o "
                            "SHEET\n"
                            "winnow2-cli filter SHEET --buy-volume 5 --greater 0 --column "
                            "Alpha -o SHEET\n");
}

TEST_F(ScreenCommandTest, SubcommandsAndTheirOptionsAreChecked) {
    const CliRun unknown = cli({"screen", "rnu", "x.wscreen"});
    EXPECT_EQ(unknown.status, 2);
    // Only the beginning is compared, since the usage text goes on after this first line.
    EXPECT_EQ(unknown.err.rfind("winnow2-cli screen: unknown subcommand 'rnu'; did you mean "
                                "'run'?\nusage: winnow2-cli screen run FILE",
                                0),
              0u)
        << unknown.err;
    // --as-of belongs to `screen run`, so check must refuse it. No x.wscreen exists, and the
    // message is about the option and not the file, which shows that the options are looked at
    // first.
    const CliRun foreign = cli({"screen", "check", "x.wscreen", "--as-of", "2024-01-02"});
    EXPECT_EQ(foreign.status, 2);
    EXPECT_EQ(foreign.err, "winnow2-cli screen check: unknown option '--as-of'\n"
                           "usage: winnow2-cli screen check FILE\n");
    // The date has the right form but is not in the calendar: 2024 is a leap year, and its
    // February ends on the 29th. Checking the digits alone would let it pass.
    const CliRun date = cli({"screen", "run", "x.wscreen", "--as-of", "2024-02-30"});
    EXPECT_EQ(date.status, 2);
    EXPECT_EQ(date.err.rfind("winnow2-cli screen run: --as-of needs a date YYYY-MM-DD\n", 0), 0u);
}

} // namespace
} // namespace winnow::testing
