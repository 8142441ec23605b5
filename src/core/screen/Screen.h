// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

// Where something stands in a screen file, from 1; 0 when it came from no file (a step made
// in the desktop program's screen window).
struct SourcePosition {
    int line = 0;
    int column = 0;
};

// One option of a step as the screen gives it: its key, its value as texts (one text; a
// list's texts; "true" or "false" for a flag; a whole number or a number in decimal), and
// where the key stands.
struct StepArgument {
    std::string key;
    std::vector<std::string> texts;
    SourcePosition position;
    SourcePosition valuePosition;

    bool operator==(const StepArgument &other) const {
        return key == other.key && texts == other.texts;
    }
};

// One step: a command of the shared vocabulary with its options in the screen's order, and
// where its [[step]] table and its command stand.
struct ScreenStep {
    std::string command;
    std::vector<StepArgument> arguments;
    SourcePosition position;
    SourcePosition commandPosition;

    // The argument with this key, or null.
    const StepArgument *argument(const std::string &key) const;
    // Sets an argument's texts, adding it at the end when the step has none of that key.
    void setArgument(const std::string &key, std::vector<std::string> texts);
    void removeArgument(const std::string &key);

    bool operator==(const ScreenStep &other) const {
        return command == other.command && arguments == other.arguments;
    }
};

// A screen: its name and description, its steps in run order, and the folder its relative
// paths are taken from (the screen file's; empty for the working directory).
struct Screen {
    static constexpr int CurrentVersion = 1;

    int version = CurrentVersion;
    std::string name;
    std::string description;
    std::vector<ScreenStep> steps;
    std::filesystem::path folder;
};

// A stable fingerprint of what the steps do (their commands and arguments, in order, as
// written, paths unresolved): 16 hexadecimal digits of a 64-bit FNV-1a hash over a canonical
// text of them. The name, description and positions do not count, so the journal can tell
// two runs of the same steps.
std::string screenStepsHash(const Screen &screen);

// The step as the command line that does the same ("winnow2-cli rank --column Alpha --top 15"):
// the worksheet operand SHEET and -o OUT stand for the step before's and the next's worksheet.
std::string stepCommandLine(const ScreenStep &step, bool first);

} // namespace winnow
