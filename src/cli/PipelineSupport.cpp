// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineSupport.h"

#include "app/AtomicFileWriter.h"
#include "app/DataType.h"
#include "app/FileOperations.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace winnow::cli {

namespace {

// Carries worksheets between files or standard streams and the commands, and turns a failure into
// a line on the error stream and a false result. loadWorksheet fills the caller's sheet;
// writeWorksheet builds the whole text, through toCsv with csvField or in the worksheet format,
// before it opens any output. The callers choose the exit status from these results.
std::string csvField(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote within the field is doubled, so a"b is written as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace

bool standardInputFailed(const std::istream &in) {
    // The error flag asked here belongs to C's stdin, so it tells something about std::cin alone;
    // with another stream the answer is false.
    return &in == &std::cin && std::ferror(stdin) != 0;
}

bool loadWorksheet(const std::string &path, std::istream &in, Sheet &sheet,
                   const std::string &command, std::ostream &err, WorksheetFile::Cut *cut) {
    // Filled whether or not the caller passed cut, so that the loss is reported in both cases.
    WorksheetFile::Cut found;
    if (path == "-") {
        // A failed read can look like a plain end of input, so the stream's error flag is checked
        // after a read that seemed to succeed.
        if (!WorksheetFile::read(in, sheet, &found) || standardInputFailed(in)) {
            err << "winnow2-cli " << command
                << ": standard input: " << WorksheetFile::CannotOpenText << '\n';
            return false;
        }
    } else {
        const std::string error = WorksheetFile::load(path, sheet, &found);
        if (!error.empty()) {
            err << "winnow2-cli " << command << ": " << path << ": " << error << '\n';
            return false;
        }
    }
    // A cut worksheet still counts as loaded and gives true. A caller that must not go on with
    // part of the data has to look at cut itself.
    if (found.any())
        err << "winnow2-cli " << command << ": " << path << ": " << found.text() << '\n';
    if (cut)
        *cut = found;
    return true;
}

bool requireReadableDirectory(const std::string &directory, const std::string &command,
                              std::ostream &err) {
    std::vector<DirectoryEntry> entries;
    // An empty name stands for the working directory. The entries are dropped, as only the success
    // of the reading matters here.
    if (systemFileOperations().readDirectory(directory.empty() ? "." : directory.c_str(),
                                             entries) == 0)
        return true;
    err << "winnow2-cli " << command << ": " << directory << ": " << std::strerror(errno) << '\n';
    return false;
}

bool flushStandardOutput(std::ostream &out, const std::string &command, std::ostream &err) {
    // Output may sit in a buffer until now, so the stream's state is tested only after the flush.
    out.flush();
    if (out)
        return true;
    err << "winnow2-cli " << command << ": cannot write to standard output\n";
    return false;
}

bool writeWorksheet(const Sheet &sheet, const std::string &path, bool csv, std::ostream &out,
                    const std::string &command, std::ostream &err) {
    std::string text = csv ? toCsv(sheet) : WorksheetFile::toText(sheet);
    if (path == "-") {
        out << text;
        return flushStandardOutput(out, command, err);
    }
    std::string error;
    if (AtomicFileWriter::write(path, text, &error))
        return true;
    err << "winnow2-cli " << command << ": " << path << ": " << WorksheetFile::CannotOpenText;
    // The writer's own reason, if it gave one, follows the general text in parentheses.
    if (!error.empty())
        err << " (" << error << ')';
    err << '\n';
    return false;
}

std::string toCsv(const Sheet &sheet) {
    // The rows that hold cells, as in the worksheet file: the rows a rank or a filter took
    // out keep their labels, but they are no rows of the result.
    const int lastRow = sheet.lastUsedRow();
    const int lastColumn = sheet.lastUsedColumn();
    std::ostringstream csv;
    csv << "LABEL";
    for (int column = 1; column <= lastColumn; ++column)
        csv << ',' << csvField(sheet.columnHeading(column));
    csv << "\r\n";
    for (int row = 1; row <= lastRow; ++row) {
        std::string label = sheet.rowHeading(row);
        // A row without a label is given its number, so an unlabelled row 7 starts with 7 and no
        // line has an empty first field for want of a label.
        csv << csvField(label.empty() ? std::to_string(row) : label);
        for (int column = 1; column <= lastColumn; ++column)
            csv << ',' << csvField(sheet.cellText(row, column));
        csv << "\r\n";
    }
    return csv.str();
}

} // namespace winnow::cli
