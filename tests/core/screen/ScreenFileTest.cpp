// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenFile.h"

#include "screen/ScreenCheck.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Reads a text that is expected to be valid. A failure is recorded with its message and an empty
// screen returned, so a caller must check the number of steps before indexing them if the text may
// be bad. The folder is the base for relative paths.
Screen readScreen(const std::string &text, const std::filesystem::path &folder = {}) {
    ScreenFileResult result = ScreenFile::read(text, folder);
    EXPECT_TRUE(result.screen) << result.problem.text("test.wscreen");
    return result.screen.value_or(Screen{});
}

TEST(ScreenFileTest, ReadsTheStepsInTheFilesOrderWithTheirKinds) {
    const Screen screen = readScreen(R"(version = 1
name = "Leaders"
description = "Top Alpha"

[[step]]
command = "add"
type = "metastock"
directory = "MS"
issue = 1
as-index = true

[[step]]
command = "signals"
signal = ["Alpha", "Volatility:10:40"]
index-row = 1

[[step]]
command = "filter"
greater = 0.5
less = 3
column = 8
)");
    EXPECT_EQ(screen.name, "Leaders");
    EXPECT_EQ(screen.description, "Top Alpha");
    ASSERT_EQ(screen.steps.size(), 3u);
    const ScreenStep &add = screen.steps[0];
    // The command is held apart from the arguments, so the add step's five keys leave four
    // arguments.
    EXPECT_EQ(add.command, "add");
    // The keys stay in the file's order, not toml++'s sorted one.
    ASSERT_EQ(add.arguments.size(), 4u);
    EXPECT_EQ(add.arguments[0].key, "type");
    EXPECT_EQ(add.arguments[1].key, "directory");
    // Values are kept as texts whatever their TOML type, flags included.
    EXPECT_EQ(add.arguments[3].texts, std::vector<std::string>{"true"});
    EXPECT_EQ(add.arguments[1].position.line, 8);
    EXPECT_EQ(add.arguments[1].position.column, 1);
    EXPECT_EQ(screen.steps[1].argument("signal")->texts,
              (std::vector<std::string>{"Alpha", "Volatility:10:40"}));
    // A number keeps its digits; a column may be given by its number.
    EXPECT_EQ(screen.steps[2].argument("greater")->texts.front(), "0.5");
    // A whole number stays 3 and does not turn into 3.0, although this option also takes
    // fractions.
    EXPECT_EQ(screen.steps[2].argument("less")->texts.front(), "3");
    EXPECT_EQ(screen.steps[2].argument("column")->texts.front(), "8");
}

TEST(ScreenFileTest, WritesWhatItReads) {
    Screen screen = readScreen(ScreenFile::templateText());
    // The quotes, the backslash and the tab in the directory below must be escaped on writing, or
    // the text would not read back to the same values.
    screen.name = "Quote \" and back\\slash";
    screen.steps[0].setArgument("directory", {"Data\tfolder"});
    const Screen again = readScreen(ScreenFile::toText(screen));
    EXPECT_EQ(again.name, screen.name);
    EXPECT_EQ(again.steps, screen.steps);
    // Writing the reread screen gives the same text again, so repeated loading and saving does not
    // alter a file.
    EXPECT_EQ(ScreenFile::toText(again), ScreenFile::toText(screen));

    // Each step must also survive alone, in the one-step text form that stepText writes and
    // stepFromText reads.
    for (const ScreenStep &step : screen.steps) {
        const std::optional<ScreenStep> inline_ =
            ScreenFile::stepFromText(ScreenFile::stepText(step));
        ASSERT_TRUE(inline_) << ScreenFile::stepText(step);
        EXPECT_EQ(*inline_, step);
    }
    // An unknown key makes the whole step unreadable; it is not skipped.
    EXPECT_FALSE(ScreenFile::stepFromText("{ command = \"rank\", colum = \"A\" }"));
    EXPECT_FALSE(ScreenFile::stepFromText("not toml"));
}

// The hash is what the journal tells runs of the same steps by: it must not change from one
// build to the next, nor with the name, the description or the layout of the file.
TEST(ScreenFileTest, StepsHashIsStableAndIgnoresNameAndLayout) {
    const Screen screen = readScreen(ScreenFile::templateText());
    // Keeps the written text from the first step table on and puts another header above it, so the
    // steps are equal while the name differs.
    Screen renamed =
        readScreen("version = 1\nname = \"Other\"\n" +
                   ScreenFile::toText(screen).substr(ScreenFile::toText(screen).find("[[step]]")));
    EXPECT_EQ(screenStepsHash(renamed), screenStepsHash(screen));
    // The fixed value depends on the template's steps as well as on the hashing, so editing either
    // one makes this check fail.
    EXPECT_EQ(screenStepsHash(screen), "8b2731c2680a626f");
    // One changed option value in one step is enough to give another hash.
    renamed.steps[3].setArgument("top", {"16"});
    EXPECT_NE(screenStepsHash(renamed), screenStepsHash(screen));
}

// Each bad file gives one message, with the line and column of what is wrong.
TEST(ScreenFileTest, BadFilesSayWhereAndWhat) {
    const std::string head = "version = 1\nname = \"x\"\n";
    struct Case {
        const char *why;
        std::string text;
        const char *message;
    } cases[] = {
        {"a mistyped option", head + "[[step]]\ncommand = \"rank\"\ncolum = \"Alpha\"\n",
         "test.wscreen:5:1: rank has no option 'colum'; did you mean 'column'?"},
        {"a mistyped command", head + "[[step]]\ncommand = \"rnak\"\n",
         "test.wscreen:4:11: unknown command 'rnak'; did you mean 'rank'?"},
        {"a command that is no step", head + "[[step]]\ncommand = \"show\"\n",
         "test.wscreen:4:11: 'show' is no step of a screen; the steps are add, signals, rank, "
         "filter and open"},
        {"an option a step cannot give", head + "[[step]]\ncommand = \"add\"\nto = \"x.wnw\"\n",
         "test.wscreen:5:1: add has no option 'to'"},
        {"a text for a number", head + "[[step]]\ncommand = \"rank\"\ntop = \"15\"\n",
         "test.wscreen:5:7: rank option 'top' needs a whole number, not a text"},
        {"a number for a flag", head + "[[step]]\ncommand = \"rank\"\nascending = 1\n",
         "test.wscreen:5:13: rank option 'ascending' needs true or false, not a whole number"},
        {"a list of numbers", head + "[[step]]\ncommand = \"signals\"\nsignal = [1]\n",
         "test.wscreen:5:10: signals option 'signal' needs a text or a list of texts, not a list"},
        {"a newer version", "version = 2\n[[step]]\ncommand = \"rank\"\n",
         "test.wscreen:1:11: the screen is version 2; this program reads versions 1 to 1"},
        {"no version", "[[step]]\ncommand = \"rank\"\n",
         "test.wscreen:1:1: the screen names no version (version = 1)"},
        {"no steps", head, "test.wscreen:1:1: the screen has no steps ([[step]] tables)"},
        {"a step without a command", head + "[[step]]\ntop = 1\n",
         "test.wscreen:3:1: the step has no command"},
        {"a mistyped top-level key", head + "descripton = \"y\"\n",
         "test.wscreen:3:1: unknown key 'descripton'; did you mean 'description'?"},
        {"broken TOML", head + "[[step]\n",
         "test.wscreen:3:8: Error while parsing table header: expected ']', saw '\\n'"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.why);
        // No folder is needed, since these problems lie in the text itself and are found without
        // looking at the disk.
        const ScreenFileResult result = ScreenFile::read(testCase.text, {});
        // A bad file gives no screen at all, not one holding the steps that could be read.
        EXPECT_FALSE(result.screen);
        EXPECT_EQ(result.problem.text("test.wscreen"), testCase.message);
    }
}

TEST(ScreenCheckTest, ValuesFoldersAndOrderAreCheckedAtTheirStep) {
    TemporaryDirectory folder;
    // The folder stays empty, and the valid case still passes: the check asks whether the
    // directory exists, not whether it holds price files.
    std::filesystem::create_directory(folder / "MS");
    const std::string head = "version = 1\n";
    struct Case {
        const char *why;
        std::string steps;
        const char *message; // null: valid
    } cases[] = {
        {"a valid add and rank",
         "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = \"MS\"\n"
         "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\n",
         nullptr},
        {"a missing directory",
         "[[step]]\ncommand = \"add\"\ntype = \"csv\"\ndirectory = \"CSV\"\n",
         "s.wscreen:5:13: add: no directory 'CSV'"},
        {"a step before any rows", "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\n",
         "s.wscreen:2:1: rank needs rows: add issues or open a worksheet in a step before it"},
        {"a folder to open", "[[step]]\ncommand = \"open\"\nsheet = \"MS\"\n",
         "s.wscreen:4:9: open: no worksheet 'MS'"},
        {"a value the command line refuses",
         "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = \"MS\"\n"
         "[[step]]\ncommand = \"signals\"\nsignal = \"Alfa\"\n",
         "s.wscreen:8:10: signals: unknown signal 'Alfa'"},
        {"options that exclude each other",
         "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = \"MS\"\nall = true\n"
         "issue = 2\n",
         "s.wscreen:2:1: add: --all and --issue exclude each other"},
        {"a step without its options", "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\n",
         "s.wscreen:2:1: add needs a type and a directory"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.why);
        // Every case must parse, because only the check after it is under test. The folder makes
        // MS resolve inside the temporary directory, while the messages still name paths as the
        // file wrote them.
        const Screen screen = readScreen(head + testCase.steps, folder.path());
        const CheckedScreen checked = checkScreen(screen);
        // A valid case has no problem to look at, so it must leave the loop before front() is
        // called.
        if (!testCase.message) {
            EXPECT_TRUE(checked.valid());
            continue;
        }
        // Exactly one problem is expected, and the assertion also guards front() against an empty
        // list.
        ASSERT_EQ(checked.problems.size(), 1u);
        EXPECT_EQ(checked.problems.front().text("s.wscreen"), testCase.message);
    }
}

TEST(ScreenFileTest, RelativePathsAreTakenFromTheScreensFolder) {
    // The folder /data/screens need not exist, since reading and resolving only join paths.
    const Screen screen =
        readScreen("version = 1\n[[step]]\ncommand = \"add\"\ntype = \"csv\"\ndirectory = \"CSV\"\n"
                   "[[step]]\ncommand = \"open\"\nsheet = \"/abs/x.wnw\"\n",
                   "/data/screens");
    // Only arguments that are paths change: the type stays csv although it is a text too, and the
    // absolute sheet path is kept as it is.
    const Screen resolved = withPathsResolved(screen);
    EXPECT_EQ(resolved.steps[0].argument("directory")->texts.front(), "/data/screens/CSV");
    EXPECT_EQ(resolved.steps[0].argument("type")->texts.front(), "csv");
    EXPECT_EQ(resolved.steps[1].argument("sheet")->texts.front(), "/abs/x.wnw");
    EXPECT_EQ(stepCommandLine(resolved.steps[0], true),
              "winnow2-cli add --type csv /data/screens/CSV -o SHEET");
}

} // namespace
} // namespace winnow
