// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextTable.h"

#include "worksheet/Sheet.h"

#include <algorithm>
#include <ostream>

namespace winnow::cli {

namespace {

// Texts longer than this are cut in the table, so one long path does not push every other
// column off the screen.
constexpr std::size_t MaxColumnWidth = 40;

bool isContinuationByte(char character) {
    return (static_cast<unsigned char>(character) & 0xC0) == 0x80;
}

// The width of a text on a terminal, counting each UTF-8 character once.
std::size_t displayWidth(const std::string &text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

// A text as the table shows it: control characters, which would steer the terminal, become
// "?", and a text wider than the column is cut with "..." at a character boundary.
std::string tableText(const std::string &text, std::size_t width) {
    std::string shown;
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        shown += code < 0x20 || code == 0x7F ? '?' : character;
    }
    if (displayWidth(shown) <= width)
        return shown;
    std::string cut;
    std::size_t characters = 0;
    for (const char character : shown) {
        if (!isContinuationByte(character) && ++characters > width - 3)
            break;
        cut += character;
    }
    return cut + "...";
}

// An RFC 4180 field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char character : text) {
        if (character == '"')
            quoted += '"';
        quoted += character;
    }
    return quoted + "\"";
}

} // namespace

void printCsvTable(const std::vector<std::vector<std::string>> &rows, std::ostream &out) {
    for (const std::vector<std::string> &row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column)
            out << (column > 0 ? "," : "") << csvField(row[column]);
        out << "\r\n";
    }
}

void printTextTable(const std::vector<std::vector<std::string>> &rows, std::ostream &out) {
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const std::vector<std::string> &row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(
                widths[column],
                std::min(displayWidth(tableText(row[column], MaxColumnWidth)), MaxColumnWidth));
    }
    const auto printRow = [&](const std::vector<std::string> &row) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string text = tableText(row[column], MaxColumnWidth);
            if (column > 0)
                line += "  ";
            line += text;
            line.append(widths[column] - std::min(widths[column], displayWidth(text)), ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    printRow(rows.front());
    std::string rule;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (column > 0)
            rule += "  ";
        rule.append(widths[column], '-');
    }
    out << rule << '\n';
    for (std::size_t row = 1; row < rows.size(); ++row)
        printRow(rows[row]);
}

// The table as rows of texts: the headings first, then each row with its label.
std::vector<std::vector<std::string>> sheetTable(const Sheet &sheet) {
    const int lastColumn = sheet.lastUsedColumn();
    const int lastRow = std::max(sheet.lastUsedRow(), sheet.rowHeadingExtent());
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> headings = {"LABEL"};
    for (int column = 1; column <= lastColumn; ++column)
        headings.push_back(sheet.columnHeading(column));
    rows.push_back(std::move(headings));
    for (int row = 1; row <= lastRow; ++row) {
        std::string label = sheet.rowHeading(row);
        std::vector<std::string> fields = {label.empty() ? std::to_string(row) : label};
        for (int column = 1; column <= lastColumn; ++column)
            fields.push_back(sheet.cellText(row, column));
        rows.push_back(std::move(fields));
    }
    return rows;
}

} // namespace winnow::cli
