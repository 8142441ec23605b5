// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenEditor.h"

#include "screen/ScreenCheck.h"

#include <algorithm>

namespace winnow {

namespace {

// Strips spaces and tabs from both ends and keeps the inner ones. In "  Alpha\t" the first kept
// character is at 2 and the last at 6, so 6 - 2 + 1 = 5 characters come back. A text of blanks
// alone gives an empty string.
std::string trimmed(const std::string &text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits at commas, trims the pieces and drops the empty ones. "Alpha, ,Beta" is cut at 5 and 7
// into "Alpha", a blank that is dropped, and "Beta". The last piece has no comma, so the text's
// end at 12 stands in for one; start becomes 13 and the loop ends.
std::vector<std::string> listTexts(const std::string &text) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (std::string item = trimmed(text.substr(start, comma - start)); !item.empty())
            texts.push_back(item);
        start = comma + 1;
    }
    return texts;
}

std::string joined(const std::vector<std::string> &texts) {
    std::string text;
    for (const std::string &item : texts)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace

ScreenEditor::ScreenEditor(Screen screen, std::filesystem::path file)
    : m_screen(std::move(screen))
    , m_file(std::move(file)) {}

std::string ScreenEditor::title() const {
    if (!m_screen.name.empty())
        return m_screen.name;
    if (!m_file.empty())
        return m_file.stem().string();
    return "Untitled";
}

void ScreenEditor::setName(const std::string &name) {
    // Compared before the assignment below, so setting the same name again is no change; a mark
    // set earlier stays.
    m_modified = m_modified || name != m_screen.name;
    m_screen.name = name;
}

void ScreenEditor::setDescription(const std::string &description) {
    m_modified = m_modified || description != m_screen.description;
    m_screen.description = description;
}

std::string ScreenEditor::stepSummary(int step) const {
    if (!isStep(step))
        return {};
    std::string line = stepCommandLine(m_screen.steps[static_cast<std::size_t>(step)], true);
    // Without the program's name and the worksheet the command lines pass on.
    const std::string program = "winnow2-cli ";
    if (line.rfind(program, 0) == 0)
        line.erase(0, program.size());
    // The longer forms go first: taking out " SHEET" before them would leave a bare " -o" or "
    // --to" behind.
    for (const std::string part : {" -o SHEET", " --to SHEET", " SHEET"}) {
        for (std::size_t at = line.find(part); at != std::string::npos; at = line.find(part))
            line.erase(at, part.size());
    }
    return std::to_string(step + 1) + ". " + line;
}

std::vector<ScreenField> ScreenEditor::fields(int step) const {
    std::vector<ScreenField> fields;
    if (!isStep(step))
        return fields;
    const ScreenStep &entry = m_screen.steps[static_cast<std::size_t>(step)];
    const CommandDescriptor *command = findCommandDescriptor(entry.command);
    if (!command)
        return fields;
    const auto textOf = [&entry](const std::string &key) {
        const StepArgument *argument = entry.argument(key);
        return argument ? joined(argument->texts) : std::string();
    };
    if (!command->operandKey.empty())
        fields.push_back({command->operandKey, command->operandKind, command->operandKey,
                          command->operandKey == "sheet" ? "the worksheet to start from"
                                                         : "the folder of the data files",
                          textOf(command->operandKey)});
    for (const CommandOption &option : command->options) {
        if (!option.inScreen())
            continue;
        std::string text = textOf(option.key);
        // A flag stored as "false" shows as empty, so it looks the same as a flag the step leaves
        // out.
        if (option.kind == OptionKind::Flag && text != "true")
            text.clear();
        fields.push_back({option.key, option.kind, option.key, option.description, text});
    }
    return fields;
}

void ScreenEditor::setField(int step, const std::string &key, const std::string &text) {
    if (!isStep(step))
        return;
    ScreenStep &entry = m_screen.steps[static_cast<std::size_t>(step)];
    const CommandDescriptor *command = findCommandDescriptor(entry.command);
    const CommandOption *option = command ? command->optionWithKey(key) : nullptr;
    // A key that is not among the options, such as the command's operand, is taken as one trimmed
    // text.
    const OptionKind kind = option ? option->kind : OptionKind::Path;
    std::vector<std::string> texts;
    if (kind == OptionKind::TextList)
        texts = listTexts(text);
    else if (std::string value = trimmed(text); !value.empty() && value != "false")
        texts = {kind == OptionKind::Flag ? "true" : value};
    // The old argument is looked up and compared before removeArgument or setArgument changes the
    // step it belongs to.
    const StepArgument *before = entry.argument(key);
    if (texts.empty()) {
        m_modified = m_modified || before;
        entry.removeArgument(key);
        return;
    }
    m_modified = m_modified || !before || before->texts != texts;
    entry.setArgument(key, texts);
}

int ScreenEditor::addStep(const std::string &command, int index) {
    // With three steps, an index of 9 becomes 3 and appends, and -1 becomes 0.
    const int at = std::clamp(index, 0, stepCount());
    ScreenStep step;
    step.command = command;
    m_screen.steps.insert(m_screen.steps.begin() + at, step);
    m_modified = true;
    return at;
}

void ScreenEditor::removeStep(int step) {
    if (!isStep(step))
        return;
    m_screen.steps.erase(m_screen.steps.begin() + step);
    m_modified = true;
}

bool ScreenEditor::moveStep(int from, int to) {
    if (!isStep(from) || !isStep(to))
        return false;
    // Staying in place succeeds but does not mark the screen modified.
    if (from == to)
        return true;
    // The place to is counted in the finished list: moving 0 to 2 in A B C D erases A, then
    // inserts it at 2 of B C D, giving B C A D. The largest valid to equals the size after the
    // erase, so the insert then appends.
    ScreenStep step = m_screen.steps[static_cast<std::size_t>(from)];
    m_screen.steps.erase(m_screen.steps.begin() + from);
    m_screen.steps.insert(m_screen.steps.begin() + to, std::move(step));
    m_modified = true;
    return true;
}

std::vector<ScreenProblem> ScreenEditor::problems() const {
    if (m_screen.steps.empty())
        return {{"the screen has no steps", {}, -1}};
    return checkScreen(m_screen).problems;
}

std::string ScreenEditor::problemOf(int step) const {
    // Checks the whole screen again on each call. A step of -1 finds the first problem of the file
    // as a whole.
    for (const ScreenProblem &problem : problems()) {
        if (problem.step == step)
            return problem.message;
    }
    return {};
}

std::string ScreenEditor::save(const std::filesystem::path &path) {
    std::string error = ScreenFile::save(m_screen, path);
    if (!error.empty())
        return error;
    // Reached after a successful write alone, so a failed save keeps the old file, folder and
    // modified mark. From here on the steps' relative paths are taken from the new folder; their
    // texts are not rewritten.
    m_file = path;
    m_screen.folder = path.parent_path();
    m_modified = false;
    return {};
}

std::vector<std::string> ScreenEditor::stepCommands() {
    return screenStepCommandNames();
}

} // namespace winnow
