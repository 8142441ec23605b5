// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/Screen.h"

#include "screen/CommandVocabulary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace winnow {

namespace {

// A word as a POSIX shell reads it back: as it is when it holds only safe characters,
// otherwise in single quotes.
std::string shellWord(const std::string &text) {
    // Empty text counts as unsafe, because written bare it would vanish from the command line; it
    // comes out as ''.
    const bool safe = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("-_./:=+,@%").find(c) != std::string_view::npos;
    });
    if (safe)
        return text;
    std::string quoted = "'";
    for (char c : text) {
        // A single quote can't stand inside single quotes, so the quoted part is closed, an
        // escaped quote is written and a new part is opened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The command-line spelling of an option key of command.
std::string spellingOf(const CommandDescriptor *command, const std::string &key) {
    // With no command, or a key the command lacks, the key itself gets two dashes, so an unchecked
    // step can still be shown. An option that is found must have at least one spelling, since
    // front() is taken unchecked.
    const CommandOption *option = command ? command->optionWithKey(key) : nullptr;
    return option ? option->spellings.front() : "--" + key;
}

} // namespace

// The pointer leads into arguments, so adding or removing an argument can leave it dangling.
const StepArgument *ScreenStep::argument(const std::string &key) const {
    for (const StepArgument &entry : arguments) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// Replacing texts keeps the argument's place and positions. Place matters: equality and
// screenStepsHash both depend on the order.
void ScreenStep::setArgument(const std::string &key, std::vector<std::string> texts) {
    for (StepArgument &entry : arguments) {
        if (entry.key == key) {
            entry.texts = std::move(texts);
            return;
        }
    }
    arguments.push_back({key, std::move(texts), {}, {}});
}

void ScreenStep::removeArgument(const std::string &key) {
    std::erase_if(arguments, [&key](const StepArgument &entry) { return entry.key == key; });
}

std::string screenStepsHash(const Screen &screen) {
    // Each text is followed by its length's own end mark, so no two different step lists
    // give the same canonical bytes.
    std::string canonical;
    // The length in front keeps neighbouring texts apart: "ab", "c" gives 2:ab1:c, while "a", "bc"
    // gives 1:a2:bc.
    const auto put = [&canonical](const std::string &text) {
        canonical += std::to_string(text.size());
        canonical += ':';
        canonical += text;
    };
    for (const ScreenStep &step : screen.steps) {
        canonical += "[step]";
        put(step.command);
        for (const StepArgument &argument : step.arguments) {
            canonical += '(';
            put(argument.key);
            for (const std::string &text : argument.texts)
                put(text);
            canonical += ')';
        }
    }
    // FNV-1a takes the xor before the multiplication, and the unsigned product wraps modulo 2^64
    // by design. Changing the canonical text or these steps changes every fingerprint.
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : canonical) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

std::string stepCommandLine(const ScreenStep &step, bool first) {
    const std::string sheetName = "SHEET";
    if (step.command == "open") {
        const StepArgument *sheet = step.argument("sheet");
        return "cp " + shellWord(sheet && !sheet->texts.empty() ? sheet->texts.front() : "") + " " +
               sheetName;
    }
    const CommandDescriptor *command = findCommandDescriptor(step.command);
    std::string line = "winnow2-cli " + step.command;
    // An add has no worksheet to read, so SHEET is left out here.
    if (step.command != "add")
        line += " " + sheetName;
    for (const StepArgument &argument : step.arguments) {
        if (command && argument.key == command->operandKey) {
            for (const std::string &text : argument.texts)
                line += " " + shellWord(text);
            continue;
        }
        const CommandOption *option = command ? command->optionWithKey(argument.key) : nullptr;
        const std::string spelling = spellingOf(command, argument.key);
        // A flag has no value on the command line: "true" writes its spelling, anything else
        // writes nothing.
        if (option && option->kind == OptionKind::Flag) {
            if (!argument.texts.empty() && argument.texts.front() == "true")
                line += " " + spelling;
            continue;
        }
        // A list repeats the spelling before each text, so texts A and B under --x give --x A --x
        // B.
        for (const std::string &text : argument.texts)
            line += " " + spelling + " " + shellWord(text);
    }
    // A later add has rows from the steps before it, so it names SHEET as the sheet to add to as
    // well as the output.
    if (step.command == "add" && !first)
        line += " --to " + sheetName;
    return line + " -o " + sheetName;
}

} // namespace winnow
