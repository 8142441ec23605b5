// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "screen/Screen.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// A problem of a screen: what is wrong, where in the file (a position of 0 when it has
// none), and which step it belongs to (from 0; -1 for the file as a whole). text() says it
// as "picks.wscreen:14:1: rank has no option 'colum'; did you mean 'column'?".
struct ScreenProblem {
    std::string message;
    SourcePosition position;
    int step = -1;

    std::string text(const std::string &fileName) const;
};

// What reading a screen file gave: the screen, or the first problem that stopped it.
struct ScreenFileResult {
    std::optional<Screen> screen;
    ScreenProblem problem;
};

// The screen file (*.wscreen): TOML with a version, a name, a description and one [[step]]
// table per step, each holding its command and that command's long options as keys, of the
// kinds the command vocabulary gives them.
class ScreenFile {
public:
    // A screen file is a page of text: a larger one is refused rather than read.
    static constexpr std::size_t MaximumFileBytes = std::size_t(1) << 20;
    static constexpr std::string_view Extension = ".wscreen";

    // Reads a screen file's text. The keys and the kinds of their values are checked here
    // (an unknown command or option names the nearest valid one; a version newer than
    // Screen::CurrentVersion is refused); what the values mean is checkScreen's. folder is
    // where the screen's relative paths are taken from.
    static ScreenFileResult read(std::string_view text, const std::filesystem::path &folder);

    // Loads a screen file; its folder is the one the screen's relative paths are taken from.
    static ScreenFileResult load(const std::filesystem::path &path,
                                 FileOperations &files = systemFileOperations());

    // The screen as its file's text: the version, the name and description, then the steps,
    // their options in order.
    static std::string toText(const Screen &screen);

    // Writes the file through AtomicFileWriter. Returns an empty text on success, else why
    // not.
    static std::string save(const Screen &screen, const std::filesystem::path &path);

    // A screen file to start from, every line explained in a comment, as `screen new`
    // writes it. It reads as a valid screen of the demo data.
    static std::string templateText();

    // One step as a TOML inline table ({ command = "rank", column = "Alpha", top = 15 }),
    // as a worksheet keeps the steps that made it, and back; nothing when the text is not one
    // valid step.
    static std::string stepText(const ScreenStep &step);
    static std::optional<ScreenStep> stepFromText(std::string_view text);
};

// The screen with its relative paths (the values of path options and operands) taken from
// its folder, as a run or the equivalent command lines use them.
Screen withPathsResolved(const Screen &screen);

} // namespace winnow
