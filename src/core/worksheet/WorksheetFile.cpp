// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/WorksheetFile.h"

#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <istream>
#include <new>
#include <ostream>
#include <sstream>
#include <vector>

namespace winnow {

namespace {

// Adds a text as one field: tabs and line breaks would split it, so they become blanks.
void appendField(std::string &line, std::string_view text) {
    // The first pass finds out whether the text can be appended whole. Otherwise each tab, CR or
    // LF becomes one blank, so a CR LF pair leaves two.
    bool plain = true;
    for (const char character : text)
        plain &= character != '\t' && character != '\r' && character != '\n';
    if (plain) {
        line += text;
    } else {
        for (const char character : text)
            line += character == '\t' || character == '\r' || character == '\n' ? ' ' : character;
    }
    // The last field of a line gets its tab too; forEachToken skips it at the end.
    line += '\t';
}

// Where the line from `from` on ends: at its first CR or LF, or nowhere. A plain loop:
// find_first_of looks each character up in its set through a call of its own, which made it
// the largest cost of loading a large worksheet.
std::size_t lineEndAt(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n')
            return at;
    }
    return std::string_view::npos;
}

bool isSeparator(char character) {
    return character == '\t';
}

// Calls back for each token of a line, with its number from 0.
template <typename Function> void forEachToken(std::string_view line, Function function) {
    // Leading tabs are skipped and empty fields get no number: A, two tabs and B give A as 0 and B
    // as 1.
    int number = 0;
    std::size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && isSeparator(line[position]))
            ++position;
        if (position >= line.size())
            break;
        std::size_t end = position;
        while (end < line.size() && !isSeparator(line[end]))
            ++end;
        function(number++, line.substr(position, end - position));
        position = end;
    }
}

// The formula settings of a worksheet ride in lines that begin with a zero byte, which every
// reader of the format passes over: a file without them is the file older builds wrote, and
// older builds read the cells of a file with them as before.
constexpr std::string_view CalculationSetting = "calculation";
constexpr std::string_view ManualCalculation = "manual";
constexpr std::string_view NameSetting = "name";
// The steps that made the worksheet ride the same way, one line each, after the names.
constexpr std::string_view StepSetting = "step";

void appendSettings(std::string &text, const Sheet &sheet) {
    const auto appendLine = [&](std::initializer_list<std::string_view> fields) {
        text += '\0';
        for (const std::string_view field : fields)
            appendField(text, field);
        text += "\r\n";
    };
    if (sheet.calculationMode() == CalculationMode::Manual)
        appendLine({CalculationSetting, ManualCalculation});
    for (const DefinedName &name : sheet.definedNames())
        appendLine({NameSetting, name.name, name.reference});
    for (const std::string &step : sheet.worksheetSteps())
        appendLine({StepSetting, step});
}

// Reads one settings line (without its zero byte); lines it does not know are passed over.
void readSetting(std::string_view line, Sheet &sheet, std::vector<DefinedName> &names) {
    std::vector<std::string_view> fields;
    forEachToken(line, [&](int number, std::string_view token) {
        if (number < 3)
            fields.push_back(token);
    });
    if (fields.size() == 2 && fields[0] == CalculationSetting)
        sheet.setCalculationMode(fields[1] == ManualCalculation ? CalculationMode::Manual
                                                                : CalculationMode::Automatic);
    else if (fields.size() == 3 && fields[0] == NameSetting)
        names.push_back({std::string(fields[1]), std::string(fields[2])});
    else if (fields.size() == 2 && fields[0] == StepSetting)
        sheet.appendWorksheetStep(std::string(fields[1]));
}

} // namespace

std::string WorksheetFile::toText(const Sheet &sheet) {
    const int lastRow = sheet.lastUsedRow();
    const int lastColumn = sheet.lastUsedColumn();
    std::string text = "LABEL\t";
    for (int column = 1; column <= lastColumn; ++column) {
        const std::string heading = sheet.columnHeading(column);
        appendField(text, heading.empty() ? std::string_view("?") : std::string_view(heading));
    }
    text += "\r\n";

    std::string line;
    for (int row = 1; row <= lastRow; ++row) {
        line.clear();
        const std::string heading = sheet.rowHeading(row);
        // The first field must not be empty, or the reader would take the row's first cell for its
        // heading; a row without a heading gets its number instead.
        appendField(line, heading.empty() ? std::to_string(row) : heading);
        bool ownText = false;
        int nextColumn = 1;
        // Fills the gap before a cell, which relies on the columns arriving in rising order. With
        // four columns and texts A and C in columns 1 and 3, the cells are written as A, ?, C, ?,
        // the last one by the call after the loop.
        const auto placeholdersUpTo = [&](int column) {
            for (; nextColumn < column; ++nextColumn)
                line += "?\t";
        };
        sheet.forEachTextInRow(row, [&](int column, std::string_view cell) {
            if (column > lastColumn)
                return;
            placeholdersUpTo(column);
            ++nextColumn;
            // A text that begins with a question mark is written as a bare placeholder and does
            // not count as the row's own text.
            if (cell.front() == '?') {
                line += "?\t";
                return;
            }
            appendField(line, cell);
            ownText = true;
        });
        placeholdersUpTo(lastColumn + 1);
        if (!ownText)
            continue;
        text += line;
        text += "\r\n";
    }
    appendSettings(text, sheet);
    return text;
}

bool WorksheetFile::write(const Sheet &sheet, std::ostream &out) {
    const std::string text = toText(sheet);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing first lets an error in writing out the buffered bytes show in the stream state
    // returned below.
    out.flush();
    return static_cast<bool>(out);
}

// The whole text is built before the writer is called. An empty result means success; any failure
// of the writer gives the same message.
std::string WorksheetFile::save(const Sheet &sheet, const std::filesystem::path &path,
                                FileOperations &files) {
    if (!AtomicFileWriter::write(path, toText(sheet), nullptr, files))
        return std::string(CannotOpenText);
    return {};
}

WorksheetFile::Cut WorksheetFile::fromText(std::string_view text, Sheet &sheet) {
    // The observers of a shown sheet hear of the file's cells as one change: told cell by
    // cell, a view that measures the sheet at every change made a large file load in time
    // that grew with the square of its rows.
    const Sheet::ChangeBatch batch(sheet);
    Cut cut;
    int row = 0; // the line of column headings
    std::size_t position = 0;
    std::vector<DefinedName> names;
    while (position < text.size()) {
        // A line ends at LF, CR LF, or a CR on its own.
        std::size_t end = lineEndAt(text, position);
        std::size_t next = end;
        if (end == std::string_view::npos) {
            end = next = text.size();
        } else {
            next = end + 1;
            if (text[end] == '\r' && next < text.size() && text[next] == '\n')
                ++next;
        }
        std::string_view line = text.substr(position, end - position);
        position = next;
        if (!line.empty() && line.front() == '\0') {
            readSetting(line.substr(1), sheet, names);
            continue;
        }
        line = line.substr(0, line.find('\0'));
        if (row > Sheet::MaxRows) {
            // Rows past the sheet's last are counted when they hold text, and dropped.
            if (line.find_first_not_of('\t') != std::string_view::npos)
                ++cut.rows;
            continue;
        }
        int tokens = 0;
        forEachToken(line, [&](int, std::string_view) { ++tokens; });
        cut.columns = std::max(cut.columns, tokens - 1 - Sheet::MaxColumns);
        if (row == 0) {
            forEachToken(line, [&](int number, std::string_view token) {
                if (number <= Sheet::MaxColumns)
                    sheet.setColumnHeading(number, token);
            });
        } else {
            sheet.reserveCells(row, std::min(tokens - 1, Sheet::MaxColumns));
            forEachToken(line, [&](int number, std::string_view token) {
                if (number == 0)
                    sheet.setRowHeading(row, token);
                else if (number <= Sheet::MaxColumns)
                    sheet.setCellText(row, number, token);
            });
        }
        ++row;
    }
    if (!names.empty())
        sheet.setDefinedNames(names);
    return cut;
}

// Empty when nothing was left out, so the caller can test the text itself; two sentences are
// joined by a blank.
std::string WorksheetFile::Cut::text() const {
    std::string text;
    if (rows > 0)
        text = "The worksheet holds more rows than the sheet's " + std::to_string(Sheet::MaxRows) +
               ": " + std::to_string(rows) + " rows after the last were left out.";
    if (columns > 0) {
        if (!text.empty())
            text += ' ';
        text += "The worksheet holds more columns than the sheet's " +
                std::to_string(Sheet::MaxColumns) + ": " + std::to_string(columns) +
                " columns after the last were left out.";
    }
    return text;
}

bool WorksheetFile::read(std::istream &in, Sheet &sheet, Cut *cut) {
    if (!in)
        return false;
    std::string text;
    try {
        char block[65536];
        while (in) {
            in.read(block, sizeof block);
            // The last block usually comes up short and puts the stream in a failed state, but
            // gcount still tells how many bytes arrived, so they are added before the loop tests
            // the stream.
            text.append(block, static_cast<std::size_t>(in.gcount()));
            // Checking after each block keeps an endless stream from growing the text more than
            // one block past the limit.
            if (text.size() > MaximumFileBytes)
                return false;
        }
        // Reaching the end also ends the loop; only bad() tells a real read error from it.
        if (in.bad())
            return false;
        const Cut found = fromText(text, sheet);
        if (cut)
            *cut = found;
    } catch (const std::bad_alloc &) {
        // Memory may run out halfway through fromText, so the partly filled sheet is replaced by a
        // new one. The earlier returns leave the sheet as it was.
        sheet = Sheet();
        return false;
    }
    return true;
}

std::string WorksheetFile::load(const std::filesystem::path &path, Sheet &sheet, Cut *cut,
                                FileOperations &files) {
    try {
        std::string text;
        if (readRegularFile(files, path, MaximumFileBytes, text) != FileReadResult::Read)
            return std::string(CannotOpenText);
        // This has to come before fromText, so that a refused file does not change the sheet.
        if (const std::optional<std::string_view> refusal = notAWorksheet(text))
            return std::string(*refusal);
        const Cut found = fromText(text, sheet);
        if (cut)
            *cut = found;
    } catch (const std::bad_alloc &) {
        sheet = Sheet();
        return std::string(CannotOpenText);
    }
    return {};
}

std::optional<std::string_view> WorksheetFile::notAWorksheet(std::string_view text) {
    // The start tells: price records and other binary files show control bytes at once.
    const std::string_view start = text.substr(0, std::size_t{64} * 1024);
    for (std::size_t i = 0; i < start.size(); ++i) {
        // Without the unsigned type, bytes from 0x80 up could be negative and count as control
        // bytes, which would refuse text with accented letters.
        const auto byte = static_cast<unsigned char>(start[i]);
        if (byte == '\t' || byte == '\r' || byte == '\n' || byte >= 0x20)
            continue;
        const bool lineStart = i == 0 || start[i - 1] == '\n' || start[i - 1] == '\r';
        // A settings line begins with a zero byte and goes on as text.
        if (byte == 0 && lineStart)
            continue;
        // Two zero bytes in a row mean binary data, even when the first stands at a line start.
        if (byte == 0 && i > 0 && start[i - 1] == 0)
            return BinaryFileText;
        if (byte != 0)
            return BinaryFileText;
        // A zero byte inside a line ends what is read of it; one or two are tolerated.
        if (std::count(start.begin(), start.end(), '\0') > 16)
            return BinaryFileText;
    }
    // An empty text has no tab and is refused here, while an empty sheet saved by toText passes,
    // because its first line still holds LABEL and a tab.
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    if (firstLine.find('\t') == std::string_view::npos)
        return NoHeadingLineText;
    return std::nullopt;
}

std::string WorksheetFile::proposeSaveAsName(std::string_view title) {
    std::string name;
    for (const char character : title) {
        // Keeps at most eight characters, blanks not counted, and stops at a parenthesis: "My
        // Sheet (2)" gives MySheet.wnw.
        if (name.size() >= 8 || character == '(')
            break;
        if (character != ' ')
            name += character;
    }
    // The path is cut off after the limit of eight has applied, so "C:/data/prices" is first
    // shortened to "C:/data/", leaves nothing here and ends as the default name.
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t point = name.find('.');
    if (point != std::string::npos)
        name.erase(point);
    if (name.empty())
        return "Winnow.wnw";
    return name + ".wnw";
}

} // namespace winnow
