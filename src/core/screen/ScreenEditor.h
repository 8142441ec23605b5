// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/CommandVocabulary.h"
#include "screen/Screen.h"
#include "screen/ScreenFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace winnow {

// One field of a step's form: the key it sets, the kind of its value, its label and hint
// (the option's placeholder and description), and what it holds now as text: "true" or
// empty for a flag, a list's texts joined by ", ", empty when the step does not give it.
struct ScreenField {
    std::string key;
    OptionKind kind = OptionKind::Text;
    std::string label;
    std::string hint;
    std::string text;
};

// What the screen window edits: a screen with its file, the steps listed, each step's
// options as the fields of a form, reordering and removing steps, and the problems each step
// has. Every change marks the screen modified until it is saved.
class ScreenEditor {
public:
    explicit ScreenEditor(Screen screen = {}, std::filesystem::path file = {});

    const Screen &screen() const { return m_screen; }
    const std::filesystem::path &file() const { return m_file; }
    bool modified() const { return m_modified; }
    // The screen's name, or its file's name without the extension, or "Untitled".
    std::string title() const;

    void setName(const std::string &name);
    void setDescription(const std::string &description);

    int stepCount() const { return static_cast<int>(m_screen.steps.size()); }
    // "3. rank --column Alpha --top 15": the step's number and its command line's options.
    std::string stepSummary(int step) const;
    // Every key the step's command takes, in the vocabulary's order, the operand first.
    std::vector<ScreenField> fields(int step) const;
    // Sets a field from its text: empty (or an unchecked flag, "false") leaves the option
    // out; a list's texts are separated by commas.
    void setField(int step, const std::string &key, const std::string &text);

    // Adds a step of the command at index (clamped to the list); returns where it stands.
    int addStep(const std::string &command, int index);
    void removeStep(int step);
    // Moves a step to another place; false when either is outside the list.
    bool moveStep(int from, int to);

    // The problems of the screen as it stands, each at its step (checkScreen's).
    std::vector<ScreenProblem> problems() const;
    // The first problem of a step as text, or empty.
    std::string problemOf(int step) const;

    // Writes the screen to path (its file from then on); an empty text, or why not.
    std::string save(const std::filesystem::path &path);

    // The commands a step may run, as the form's choice offers them.
    static std::vector<std::string> stepCommands();

private:
    bool isStep(int step) const { return step >= 0 && step < stepCount(); }

    Screen m_screen;
    std::filesystem::path m_file;
    bool m_modified = false;
};

} // namespace winnow
