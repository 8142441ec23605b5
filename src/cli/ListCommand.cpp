// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "app/DataType.h"
#include "import/IssueListSheet.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/Sheet.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace winnow::cli {

namespace {

// The data type names the command takes.
constexpr std::pair<const char *, DataType> DataTypes[] = {
    {"metastock", DataType::MetaStock},
    {"computrac", DataType::Computrac},
    {"csi", DataType::Csi},
    {"ascii", DataType::Ascii},
    {"excel", DataType::Excel},
    {"futuresource", DataType::FutureSource},
    {"csv", DataType::Csv},
};

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "list", problem);
}

// A cell as one field of a line: tabs, line breaks and other control characters, which
// would split the line or the field, are written as C escapes (\t, \n, \r, \xNN), and so
// is a backslash (\\), so each listed line stands for one issue.
std::string escapedForLine(const std::string &text) {
    std::string escaped;
    for (const char character : text) {
        // As an unsigned byte, a character from 0x80 up is not taken for a control character, so
        // UTF-8 text passes through unchanged.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '\t') {
            escaped += "\\t";
        } else if (character == '\n') {
            escaped += "\\n";
        } else if (character == '\r') {
            escaped += "\\r";
        } else if (character == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char Hex[] = "0123456789abcdef";
            escaped += "\\x";
            // The high four bits give the first digit and the low four the second: byte 0x1B has 1
            // and 11, written as \x1b.
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 15];
        } else {
            escaped += character;
        }
    }
    return escaped;
}

// The data type --type names; Unknown for a name that is none.
DataType dataTypeNamed(const std::string &typeName) {
    for (const auto &[name, type] : DataTypes) {
        if (typeName == name)
            return type;
    }
    return DataType::Unknown;
}

// A line of the list's cells, tab separated, for every row that holds an issue.
void writeListLines(const Sheet &list, int issueCount, std::ostream &out) {
    const int usedColumns = list.lastUsedColumn();
    for (int row = 1; row <= issueCount; ++row) {
        int lastColumn = 0;
        for (int column = 1; column <= usedColumns; ++column) {
            if (!list.cellText(row, column).empty())
                lastColumn = column;
        }
        if (lastColumn == 0)
            continue; // an empty list row is no issue
        for (int column = 1; column <= lastColumn; ++column) {
            if (column > 1)
                out << '\t';
            out << escapedForLine(list.cellText(row, column));
        }
        out << '\n';
    }
}

} // namespace

int runListCommand(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                   std::ostream &err) {
    // Unknown until --type names one.
    DataType dataType = DataType::Unknown;
    std::string directory;
    bool haveDirectory = false;
    bool recursive = false;
    bool followLinks = false;
    SharedOptions shared(0);
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string typeName;
        if (argument == "--type") {
            if (!reader.value(typeName))
                return usageError(err, "--type needs a data type");
            dataType = dataTypeNamed(typeName);
            if (dataType == DataType::Unknown)
                return usageError(err, "unknown data type '" + typeName + "'");
        } else if (argument == "--recursive" || argument == "-r") {
            recursive = true;
        } else if (argument == "--follow-links") {
            followLinks = true;
        } else if (!haveDirectory && (argument.empty() || argument[0] != '-')) {
            directory = argument;
            haveDirectory = true;
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    if (dataType == DataType::Unknown || !haveDirectory)
        return usageError(err, "--type and DIR are needed");

    Sheet list;
    PipelineInteraction user(err, false, shared.quiet, "list");
    if (recursive && dataType != DataType::Csv)
        return usageError(err, "--recursive lists CSV files only");
    if (followLinks && !recursive)
        return usageError(err, "--follow-links needs --recursive");
    if (!requireReadableDirectory(directory, "list", err))
        return 2;
    const IssueListing listing =
        dataType == DataType::Csv
            ? listCsvIssues(directory, CsvListingWalk{recursive, followLinks}, user)
            : ListDirectoryIssues(dataType, directory, user);
    // The lines show what the Add Issues file dialog's list shows.
    writeIssueList(list, dataType, listing.issues);
    writeListLines(list, listing.issueCount(), out);
    if (!flushStandardOutput(out, "list", err))
        return 2;
    return user.exitStatus(listing.completed);
}

} // namespace winnow::cli
