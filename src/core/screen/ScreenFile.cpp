// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenFile.h"

#include "app/AtomicFileWriter.h"
#include "app/CalendarDate.h"
#include "app/NearestName.h"
#include "app/RegularFile.h"
#include "screen/CommandVocabulary.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <toml++/toml.h>

namespace winnow {

namespace {

// Why reading stopped, where.
struct ReadFailure {
    std::string message;
    SourcePosition position;
};

SourcePosition positionOf(const toml::source_region &region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

std::string didYouMean(std::string_view name, const std::vector<std::string> &candidates) {
    const std::optional<std::string> nearest = nearestName(name, candidates);
    return nearest ? "; did you mean '" + *nearest + "'?" : std::string();
}

// What a TOML value is, as the messages say it.
const char *tomlKindText(const toml::node &node) {
    switch (node.type()) {
    case toml::node_type::string:
        return "a text";
    case toml::node_type::integer:
        return "a whole number";
    case toml::node_type::floating_point:
        return "a number";
    case toml::node_type::boolean:
        return "true or false";
    case toml::node_type::array:
        return "a list";
    case toml::node_type::table:
        return "a table";
    case toml::node_type::date:
        return "a date";
    // Times and date-times both end up here.
    default:
        return "a time";
    }
}

// A double of 100 comes out of std::to_chars as "100" and gets ".0" added; "1e+30", "inf" and
// "nan" hold a character of the searched set and stay as they are.
std::string numberText(double number) {
    char buffer[64];
    // The result is the shortest text that reads back as the same double, whatever the locale. No
    // terminating zero is written, so the string below is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string text(buffer, result.ptr);
    // A whole float stays a float when written back ("100.0", not the integer 100).
    if (text.find_first_of(".eEin") == std::string::npos)
        text += ".0";
    return text;
}

std::string dateText(const toml::date &date) {
    return isoDateText(CalendarDate{date.year, date.month, date.day});
}

// A value of the given kind as the texts a step keeps, or nothing when the value is of
// another kind. A whole number does for a number and a text (a column by its number); a
// text does for a list of one text; a date may be written as a text.
std::optional<std::vector<std::string>> valueTexts(const toml::node &node, OptionKind kind) {
    using Texts = std::vector<std::string>;
    switch (kind) {
    case OptionKind::Flag:
        if (const auto *value = node.as_boolean())
            return Texts{value->get() ? "true" : "false"};
        return std::nullopt;
    case OptionKind::Integer:
        if (const auto *value = node.as_integer())
            return Texts{std::to_string(value->get())};
        return std::nullopt;
    case OptionKind::Number:
        if (const auto *value = node.as_integer())
            return Texts{std::to_string(value->get())};
        if (const auto *value = node.as_floating_point())
            return Texts{numberText(value->get())};
        return std::nullopt;
    case OptionKind::Text:
        if (const auto *value = node.as_integer())
            return Texts{std::to_string(value->get())};
        // A text option whose value is no integer is read like a path, which takes strings alone.
        [[fallthrough]];
    case OptionKind::Path:
        if (const auto *value = node.as_string())
            return Texts{value->get()};
        return std::nullopt;
    case OptionKind::TextList:
        if (const auto *value = node.as_string())
            return Texts{value->get()};
        if (const auto *array = node.as_array()) {
            // One element that is not a text refuses the whole list. An empty list is accepted and
            // gives no texts.
            Texts texts;
            for (const toml::node &element : *array) {
                const auto *text = element.as_string();
                if (!text)
                    return std::nullopt;
                texts.push_back(text->get());
            }
            return texts;
        }
        return std::nullopt;
    case OptionKind::Date:
        if (const auto *value = node.as_date())
            return Texts{dateText(value->get())};
        // A text that parseIsoDate accepts is kept as written, not reformatted.
        if (const auto *value = node.as_string(); value && parseIsoDate(value->get()))
            return Texts{value->get()};
        return std::nullopt;
    }
    return std::nullopt;
}

// A table's entries in the order the file gives them (toml++ keeps them sorted by key).
std::vector<std::pair<const toml::key *, const toml::node *>>
inFileOrder(const toml::table &table) {
    // The pointers refer into the table, which must outlive this list.
    std::vector<std::pair<const toml::key *, const toml::node *>> entries;
    for (const auto &[key, node] : table)
        entries.emplace_back(&key, &node);
    // Sorting by line and then column also keeps the order of keys that share a line in an inline
    // table. The readers below walk this list, so they stop at the earliest faulty key, and a
    // step's arguments are stored in the order the user wrote them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &left, const auto &right) {
        const auto &a = left.first->source().begin;
        const auto &b = right.first->source().begin;
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return entries;
}

// Fills step from one table and returns the failure that stopped it, or nothing on success. After
// a failure the step may be partly filled, so the callers drop it.
std::optional<ReadFailure> readStep(const toml::table &table, ScreenStep &step) {
    step.position = positionOf(table.source());
    // The command is looked up first, wherever it stands in the table, because it decides which
    // keys are allowed and what kinds their values have.
    const toml::node *commandNode = table.get("command");
    if (!commandNode)
        return ReadFailure{"the step has no command", step.position};
    step.commandPosition = positionOf(commandNode->source());
    const auto *commandText = commandNode->as_string();
    if (!commandText)
        return ReadFailure{std::string("a step's command is a text, not ") +
                               tomlKindText(*commandNode),
                           step.commandPosition};
    step.command = commandText->get();
    const CommandDescriptor *command = findCommandDescriptor(step.command);
    if (!command || !command->screenStep) {
        const std::vector<std::string> names = screenStepCommandNames();
        // A command that exists but cannot be a step gets its own message; a nearest name is
        // offered just for an unknown one.
        if (command)
            return ReadFailure{"'" + step.command +
                                   "' is no step of a screen; the steps are add, "
                                   "signals, rank, filter and open",
                               step.commandPosition};
        return ReadFailure{"unknown command '" + step.command + "'" +
                               didYouMean(step.command, names),
                           step.commandPosition};
    }
    for (const auto &[key, node] : inFileOrder(table)) {
        const std::string name(key->str());
        if (name == "command")
            continue;
        const SourcePosition keyPosition = positionOf(key->source());
        OptionKind kind = command->operandKind;
        // The operand is written as a key like the options but is described apart from them, so
        // its kind comes from the command itself.
        if (name != command->operandKey) {
            const CommandOption *option = command->optionWithKey(name);
            // An option that exists but is not allowed in a screen is refused in the same way as
            // an unknown one.
            if (!option || !option->inScreen())
                return ReadFailure{step.command + " has no option '" + name + "'" +
                                       didYouMean(name, command->screenKeys()),
                                   keyPosition};
            kind = option->kind;
        }
        std::optional<std::vector<std::string>> texts = valueTexts(*node, kind);
        // A value of the wrong kind is reported at the value, an unknown option at its key.
        if (!texts)
            return ReadFailure{step.command + " option '" + name + "' needs " +
                                   optionKindText(kind) + ", not " + tomlKindText(*node),
                               positionOf(node->source())};
        step.arguments.push_back(
            {name, std::move(*texts), keyPosition, positionOf(node->source())});
    }
    return std::nullopt;
}

// The screen's version, one this program reads.
std::optional<ReadFailure> readVersion(const toml::node &node, SourcePosition position,
                                       Screen &screen) {
    const auto *version = node.as_integer();
    if (!version)
        return ReadFailure{std::string("the version is a whole number, not ") + tomlKindText(node),
                           position};
    // The range is checked on the integer as the file gives it, before the narrowing to int below,
    // so a huge number is refused instead of being cut to a valid-looking one.
    if (version->get() > Screen::CurrentVersion || version->get() < 1)
        return ReadFailure{"the screen is version " + std::to_string(version->get()) +
                               "; this program reads versions 1 to " +
                               std::to_string(Screen::CurrentVersion),
                           position};
    screen.version = static_cast<int>(version->get());
    return std::nullopt;
}

// The screen's [[step]] tables, in order.
std::optional<ReadFailure> readSteps(const toml::node &node, SourcePosition position,
                                     Screen &screen) {
    const auto *steps = node.as_array();
    // A single [step] table, with one pair of brackets, is a table and no array, so it stops here.
    if (!steps)
        return ReadFailure{"step is a list of [[step]] tables", position};
    for (const toml::node &element : *steps) {
        // A plain list such as step = [1, 2] is an array too, so the elements are checked one by
        // one.
        const auto *table = element.as_table();
        if (!table)
            return ReadFailure{"step is a list of [[step]] tables", positionOf(element.source())};
        ScreenStep step;
        // The step is built apart and joins the screen once it has been read in full.
        if (std::optional<ReadFailure> failure = readStep(*table, step))
            return failure;
        screen.steps.push_back(std::move(step));
    }
    return std::nullopt;
}

std::optional<ReadFailure> readScreen(const toml::table &root, Screen &screen) {
    const std::vector<std::string> keys = {"version", "name", "description", "step"};
    bool hasVersion = false;
    for (const auto &[key, node] : inFileOrder(root)) {
        const std::string name(key->str());
        const SourcePosition keyPosition = positionOf(key->source());
        const SourcePosition valuePosition = positionOf(node->source());
        if (name == "version") {
            if (std::optional<ReadFailure> failure = readVersion(*node, valuePosition, screen))
                return failure;
            hasVersion = true;
        } else if (name == "name" || name == "description") {
            const auto *text = node->as_string();
            if (!text)
                return ReadFailure{"the " + name + " is a text, not " + tomlKindText(*node),
                                   valuePosition};
            (name == "name" ? screen.name : screen.description) = text->get();
        } else if (name == "step") {
            if (std::optional<ReadFailure> failure = readSteps(*node, valuePosition, screen))
                return failure;
        } else {
            return ReadFailure{"unknown key '" + name + "'" + didYouMean(name, keys), keyPosition};
        }
    }
    if (!hasVersion)
        return ReadFailure{"the screen names no version (version = 1)", {1, 1}};
    // This also catches an empty list, step = [], which readSteps accepts.
    if (screen.steps.empty())
        return ReadFailure{"the screen has no steps ([[step]] tables)", {1, 1}};
    return std::nullopt;
}

// A TOML basic string.
std::string tomlString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass the
        // test for control characters below. As unsigned values they are 0x80 or more and are
        // copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Whether the text reads back in TOML as a number (or, with integerOnly, a whole number) on
// its own: what the reader made of a file's number, such as "-1.5e+82" or "inf".
bool isTomlNumber(const std::string &text, bool integerOnly) {
    // These characters could let the parse below succeed on more than a bare number: "1 # note"
    // would read as 1, and a line break could bring in another key.
    if (text.empty() || text.find_first_of("\r\n#=") != std::string::npos)
        return false;
    try {
        // The TOML parser itself decides, so the answer agrees with what the reader will make of
        // the same text in a file.
        const toml::table root = toml::parse("v = " + text);
        const toml::node *value = root.get("v");
        return root.size() == 1 && value &&
               (value->is_integer() || (!integerOnly && value->is_floating_point()));
    } catch (const toml::parse_error &) {
        return false;
    }
}

// A step's value as TOML: of its kind where its texts are of it, otherwise as a text, which
// the reader then names as the wrong kind.
std::string valueText(const StepArgument &argument, OptionKind kind) {
    // An argument without texts is written as an empty string, or as [] when its kind is a list.
    std::string first = argument.texts.empty() ? std::string() : argument.texts.front();
    switch (kind) {
    case OptionKind::Flag:
        if (first == "true" || first == "false")
            return first;
        break;
    case OptionKind::Integer:
        if (isTomlNumber(first, true))
            return first;
        break;
    case OptionKind::Number:
        if (isTomlNumber(first, false))
            return first;
        break;
    // A list keeps its brackets even for one text, as in ["Alpha"], and its texts are quoted
    // whatever they look like.
    case OptionKind::TextList: {
        std::string list = "[";
        for (std::size_t i = 0; i < argument.texts.size(); ++i)
            list += (i > 0 ? ", " : "") + tomlString(argument.texts[i]);
        return list + "]";
    }
    case OptionKind::Date:
        // Written without quotes, so that it reads back as a TOML date and not as a text.
        if (parseIsoDate(first))
            return first;
        break;
    case OptionKind::Text:
    case OptionKind::Path:
        break;
    }
    return tomlString(first);
}

// Finds the kind the way readStep does, but falls back to Text for an unknown command or key
// instead of failing. Such a value is then written as a quoted string, and withPathsResolved
// leaves it alone.
OptionKind kindOf(const ScreenStep &step, const std::string &key) {
    const CommandDescriptor *command = findCommandDescriptor(step.command);
    if (!command)
        return OptionKind::Text;
    if (key == command->operandKey)
        return command->operandKind;
    const CommandOption *option = command->optionWithKey(key);
    return option ? option->kind : OptionKind::Text;
}

// The key as TOML writes it: bare when it may be, quoted otherwise.
std::string keyText(const std::string &key) {
    // The cast is needed because std::isalnum is undefined for negative values, which a signed
    // char gives for bytes above 0x7f. A key such as "rank-order" stays bare, while one with a
    // space, or an empty one, is quoted.
    const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    return bare ? key : tomlString(key);
}

// A reading failure belongs to the file as a whole, so its step is -1 even when it was found
// inside a [[step]] table; the position tells where.
ScreenFileResult failed(const ReadFailure &failure) {
    ScreenFileResult result;
    result.problem = {failure.message, failure.position, -1};
    return result;
}

} // namespace

std::string ScreenProblem::text(const std::string &fileName) const {
    std::string place = fileName;
    // Without a position the line and column are left out, as in "picks.wscreen: no such file".
    if (position.line > 0)
        place += ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
    return place + ": " + message;
}

ScreenFileResult ScreenFile::read(std::string_view text, const std::filesystem::path &folder) {
    // The limit is tested here as well as in load, because this method can be called with a text
    // that did not come through load.
    if (text.size() > MaximumFileBytes)
        return failed({"the file is larger than a screen file may be (1 MiB)", {}});
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error &error) {
        return failed({std::string(error.description()), positionOf(error.source())});
    }
    Screen screen;
    screen.folder = folder;
    // The result gets a screen just when all of it was read; a failure returns the problem and
    // drops the part read so far.
    if (std::optional<ReadFailure> failure = readScreen(root, screen))
        return failed(*failure);
    ScreenFileResult result;
    result.screen = std::move(screen);
    return result;
}

ScreenFileResult ScreenFile::load(const std::filesystem::path &path, FileOperations &files) {
    std::string text;
    // Outcomes other than Read end here with a problem that has no position, since no text has
    // been parsed yet.
    switch (readRegularFile(files, path.string(), MaximumFileBytes, text)) {
    case FileReadResult::Read:
        break;
    case FileReadResult::Missing:
        return failed({"no such file", {}});
    case FileReadResult::Refused:
        return failed({"not a screen file: it is no regular file", {}});
    case FileReadResult::TooLarge:
        return failed({"the file is larger than a screen file may be (1 MiB)", {}});
    case FileReadResult::Failed:
        return failed({"cannot read the file", {}});
    }
    // For a bare file name the parent path is empty, so the screen has no folder and
    // withPathsResolved leaves its paths as they are.
    return read(text, path.parent_path());
}

std::string ScreenFile::toText(const Screen &screen) {
    std::string text = "version = " + std::to_string(screen.version) + "\n";
    text += "name = " + tomlString(screen.name) + "\n";
    text += "description = " + tomlString(screen.description) + "\n";
    // The steps must come after the top-level keys: in TOML a key that follows a [[step]] header
    // belongs to that step.
    for (const ScreenStep &step : screen.steps) {
        text += "\n[[step]]\ncommand = " + tomlString(step.command) + "\n";
        for (const StepArgument &argument : step.arguments)
            text += keyText(argument.key) + " = " +
                    valueText(argument, kindOf(step, argument.key)) + "\n";
    }
    return text;
}

std::string ScreenFile::save(const Screen &screen, const std::filesystem::path &path) {
    std::string error;
    if (AtomicFileWriter::write(path, toText(screen), &error))
        return {};
    // An empty return means success, so a failed write that gave no reason gets a message here.
    return error.empty() ? "cannot write " + path.string() : error;
}

// The result stays on one line, because tomlString writes a line break inside a text as an escape.
std::string ScreenFile::stepText(const ScreenStep &step) {
    std::string text = "{ command = " + tomlString(step.command);
    for (const StepArgument &argument : step.arguments)
        text +=
            ", " + keyText(argument.key) + " = " + valueText(argument, kindOf(step, argument.key));
    return text + " }";
}

std::optional<ScreenStep> ScreenFile::stepFromText(std::string_view text) {
    if (text.size() > MaximumFileBytes)
        return std::nullopt;
    // The text becomes the value of one key, so that the document parser and readStep can be used
    // on it. The positions kept in the step are therefore places in this helper line.
    const std::string document = "step = " + std::string(text) + "\n";
    toml::table root;
    try {
        root = toml::parse(document);
    } catch (const toml::parse_error &) {
        return std::nullopt;
    }
    const auto *table = root.get_as<toml::table>("step");
    ScreenStep step;
    // More than one top-level key means the text went on after the table, for example with a
    // further line x = 1. The table is tested first because the readStep call dereferences it; a
    // failure returned by readStep also makes the condition true.
    if (!table || root.size() != 1 || readStep(*table, step))
        return std::nullopt;
    return step;
}

std::string ScreenFile::templateText() {
    // The raw string starts right after its opening parenthesis, so the file has no empty first
    // line. It ends at the first closing parenthesis followed by a quote, a pair the template's
    // text must not contain.
    return R"(# A Winnow2 screen: steps run in order on one worksheet, each a winnow2-cli command
# with that command's long options as keys. Run it with "winnow2-cli screen run FILE".
# Relative paths are taken from this file's folder; these fit a screen saved in the folder
# that "winnow2-cli demo DIR" wrote.
version = 1
name = "Leaders with rising volume"
description = "Top Alpha issues whose buy volume signal is positive"

# Add the index first: list row 1 of the MetaStock folder, as the index row.
[[step]]
command = "add"
type = "metastock"        # metastock, computrac, csi, ascii, excel or csv
directory = "MS"
issue = 1
as-index = true

# Then every issue of the folder (the index is not added twice).
[[step]]
command = "add"
type = "metastock"
directory = "MS"
all = true

# Signal columns: NAME or NAME:PERIOD:DATAPOINTS; periods-ago = N or difference = N
# give the values N periods ago or the differences from then.
[[step]]
command = "signals"
index-row = 1
signal = ["Alpha", "Beta", "Volatility:10:40", "ClosePrice"]

# Keep the 15 rows of largest Alpha (ascending = true for the smallest), numbered.
[[step]]
command = "rank"
column = "Alpha"
top = 15
rank-order = true

# Keep the rows whose 5-period buy volume signal is positive and whose Alpha is above 0.
[[step]]
command = "filter"
buy-volume = 5
greater = 0
column = "Alpha"
)";
}

Screen withPathsResolved(const Screen &screen) {
    Screen resolved = screen;
    // An empty folder gives nothing to resolve against, so the copy goes back unchanged.
    if (screen.folder.empty())
        return resolved;
    for (ScreenStep &step : resolved.steps) {
        for (StepArgument &argument : step.arguments) {
            if (kindOf(step, argument.key) != OptionKind::Path)
                continue;
            for (std::string &text : argument.texts) {
                // With the folder "/data/screens", "../MS" becomes "/data/MS"; absolute and empty
                // texts stay. The work is on the text alone, so the path need not exist. If the
                // folder is itself relative, so is the result, and a second pass would put the
                // folder in front again.
                if (!text.empty() && std::filesystem::path(text).is_relative())
                    text = (screen.folder / text).lexically_normal().string();
            }
        }
    }
    return resolved;
}

} // namespace winnow
