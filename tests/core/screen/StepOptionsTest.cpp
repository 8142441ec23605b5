// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/StepOptions.h"

#include "screen/CommandVocabulary.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace winnow {
namespace {

// Reads key = value into a step of command; a null value is a flag or a missing value.
std::optional<std::string> read(StepOptions &options, const std::string &key, const char *value) {
    // The command must be set in options before any key is read, since the key is looked up among
    // that command's options. An unknown command or key comes back as a problem text, so a
    // misspelt test row fails its comparison instead of dereferencing null.
    const CommandDescriptor *command = findCommandDescriptor(options.command);
    const CommandOption *option = command ? command->optionWithKey(key) : nullptr;
    if (!option)
        return "no option " + key;
    // The string must live until the call below returns, because its address is passed on. A null
    // value stays a null pointer and is thereby kept apart from an empty text.
    const std::string text = value ? value : "";
    return readStepOption(options, *option, value ? &text : nullptr);
}

TEST(CommandVocabularyTest, StepCommandsHaveOneKeyPerOption) {
    for (const CommandDescriptor &command : commandVocabulary()) {
        SCOPED_TRACE(command.name);
        std::set<std::string> keys;
        // insert() reports false in second for a key that is already in the set, so a key used by
        // two options of one command fails with its name.
        for (const std::string &key : command.screenKeys())
            EXPECT_TRUE(keys.insert(key).second) << key;
        for (const CommandOption &option : command.options)
            EXPECT_FALSE(option.spellings.empty());
    }
    // The comparison covers the order of the names as well as the names themselves.
    EXPECT_EQ(screenStepCommandNames(),
              (std::vector<std::string>{"add", "signals", "rank", "filter", "open"}));
    // Where a command line's result goes means nothing in a step.
    EXPECT_FALSE(findCommandDescriptor("add")->optionWithKey("to")->inScreen());
    EXPECT_FALSE(findCommandDescriptor("rank")->optionWithKey("csv")->inScreen());
    // "open" is in the list of step commands above but is not offered on the command line.
    EXPECT_FALSE(findCommandDescriptor("open")->commandLine);
}

// The problems are the batch tool's own words, so a screen and a command line say the same.
TEST(StepOptionsTest, ValuesAreCheckedAsTheCommandLineChecksThem) {
    // One value read into one option. The rows pair accepted values with refused ones, and a
    // missing value gets the same problem as one out of range: --issue without a value reads like
    // --issue 0.
    struct Case {
        const char *command;
        const char *key;
        const char *value;
        const char *problem; // null: accepted
    } cases[] = {
        {"add", "type", "MetaStock", nullptr},
        {"add", "type", "dbase", "--type needs one of the data types"},
        {"add", "issue", "0", "--issue needs a list row number from 1"},
        {"add", "issue", nullptr, "--issue needs a list row number from 1"},
        {"signals", "signal", "Volatility:10:40", nullptr},
        {"signals", "signal", "Alfa", "unknown signal 'Alfa'"},
        {"signals", "signal", "ClosePrice:5", "ClosePrice has no period"},
        {"signals", "signal", "Std:0", "'Std:0' is not NAME:PERIOD:DATAPOINTS with numbers from 1"},
        {"signals", "periods-ago", "x", "--periods-ago needs a number N"},
        {"signals", "threads", "0", "--threads needs a number from 1 to 256"},
        {"rank", "top", "ten", "--top needs a number of rows"},
        {"filter", "volatility", "10", "--volatility needs PERIOD:PERIODSAGO"},
        {"filter", "buy-volume", "-1", "--buy-volume needs PERIOD"},
        {"filter", "greater", "abc", "--greater needs a number"},
        {"filter", "greater", "0.5", nullptr},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(std::string(testCase.command) + " " + testCase.key);
        // Fresh options for each row, so a value accepted earlier cannot influence a later check.
        StepOptions options;
        options.command = testCase.command;
        const std::optional<std::string> problem = read(options, testCase.key, testCase.value);
        // value_or turns an unexpected acceptance into the word "accepted", which makes the
        // failure message readable.
        if (testCase.problem)
            EXPECT_EQ(problem.value_or("accepted"), testCase.problem);
        else
            EXPECT_EQ(problem, std::nullopt);
    }
}

// Reading checks one value at a time; whether options fit together is asked separately. Options
// can therefore be read in any order, and a combination is judged by what is set at the time of
// the question.
TEST(StepOptionsTest, CombinationsAndWhatAStepNeeds) {
    StepOptions add;
    add.command = "add";
    EXPECT_EQ(missingStepOptions(add).value_or(""), "add needs a type and a directory");
    // Reading accepts the flag although --issue is not there yet; only the check for conflicts
    // complains.
    ASSERT_EQ(read(add, "as-index", nullptr), std::nullopt);
    EXPECT_EQ(conflictingStepOptions(add).value_or(""), "--as-index needs --issue");
    ASSERT_EQ(read(add, "issue", "1"), std::nullopt);
    // With the issue set, --as-index has what it needs, so the conflict reported next comes from
    // adding --all to it.
    ASSERT_EQ(read(add, "all", nullptr), std::nullopt);
    EXPECT_EQ(conflictingStepOptions(add).value_or(""), "--all and --issue exclude each other");

    StepOptions filter;
    filter.command = "filter";
    // A limit without a column is a conflict, and naming the column resolves it.
    ASSERT_EQ(read(filter, "less", "3"), std::nullopt);
    EXPECT_EQ(conflictingStepOptions(filter).value_or(""),
              "--greater, --less and --equal need --column");
    ASSERT_EQ(read(filter, "column", "Alpha"), std::nullopt);
    EXPECT_EQ(conflictingStepOptions(filter), std::nullopt);
    EXPECT_EQ(missingStepOptions(filter), std::nullopt);

    StepOptions signals;
    signals.command = "signals";
    // Two of the three exclusive options are enough to bring up the message that names all three.
    ASSERT_EQ(read(signals, "current", nullptr), std::nullopt);
    ASSERT_EQ(read(signals, "difference", "2"), std::nullopt);
    EXPECT_EQ(conflictingStepOptions(signals).value_or(""),
              "--current, --periods-ago and --difference exclude each other");
}

} // namespace
} // namespace winnow
