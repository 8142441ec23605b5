// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// What an option's value is. A screen file's step gives it as a TOML value of that kind; the
// command line gives its text.
enum class OptionKind {
    Flag,     // no value on the command line; true or false in a screen
    Integer,  // a whole number
    Number,   // a decimal number
    Text,     // any text (a column heading, NAME:PERIOD)
    TextList, // repeatable on the command line; an array of texts in a screen
    Path,     // a file or folder; relative paths in a screen are taken from its folder
    Date,     // YYYY-MM-DD
};

// The name of a kind as messages say it: "a flag", "an integer", "a number", ...
const char *optionKindText(OptionKind kind);

// One option of a command: its key (the long name without its dashes, as a screen step
// writes it; empty for an option without a long name, such as -o), its command-line
// spellings, the kind of its value, the value's placeholder in the command's help ("OUT";
// empty for a flag), and its description there.
struct CommandOption {
    std::string key;
    std::vector<std::string> spellings; // "--recursive", "-r"
    OptionKind kind = OptionKind::Flag;
    std::string placeholder;
    std::string description;
    // Options about where a command line's result goes (--csv, --to) mean nothing in a step,
    // which hands its sheet to the next.
    bool commandLineOnly = false;

    bool takesValue() const { return kind != OptionKind::Flag; }
    // Whether a screen step may give it.
    bool inScreen() const { return !key.empty() && !commandLineOnly; }
};

// A command of the shared vocabulary: its name, its operand (the positional argument of the
// command line, such as DIR or SHEET, with the key a screen step gives it under; empty when
// a step takes it from the step before or the command has none), its options in the order
// the help lists them, and whether it may be a step of a screen. A step that is no command
// of the batch tool ("open") is marked so.
struct CommandDescriptor {
    std::string name;
    std::string operandKey;
    OptionKind operandKind = OptionKind::Path;
    std::vector<CommandOption> options;
    bool screenStep = false;
    bool commandLine = true;

    // The option with this key, or null.
    const CommandOption *optionWithKey(std::string_view key) const;
    // The option spelled so on the command line, or null.
    const CommandOption *optionSpelled(std::string_view spelling) const;
    // The keys a screen step of this command may give, the operand's first.
    std::vector<std::string> screenKeys() const;
};

// Every command of the batch tool and every screen step, the one list both check against.
const std::vector<CommandDescriptor> &commandVocabulary();

// The command called name, or null.
const CommandDescriptor *findCommandDescriptor(std::string_view name);

// The names of the commands a screen step may run, in table order.
std::vector<std::string> screenStepCommandNames();

} // namespace winnow
