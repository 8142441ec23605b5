// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "screen/CommandValues.h"
#include "worksheet/WorksheetFile.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {
class Sheet;
}

namespace winnow::cli {

// Loads a worksheet file, or standard input for "-". Reports a failure on err (prefixed by
// the command's name) and returns false. Rows or columns beyond the sheet's are reported on
// err too, and told in cut (the command then exits with 1).
bool loadWorksheet(const std::string &path, std::istream &in, Sheet &sheet,
                   const std::string &command, std::ostream &err,
                   WorksheetFile::Cut *cut = nullptr);

// Whether reading the process's standard input failed (it is a directory, say), which the
// stream alone does not tell from its end.
bool standardInputFailed(const std::istream &in);

// Whether a data directory can be read. When it cannot (it is missing, not a directory, or
// not readable), says so on err with the reason, prefixed by the command's name, and returns
// false: that is a file error, not a directory that holds no issues.
bool requireReadableDirectory(const std::string &directory, const std::string &command,
                              std::ostream &err);

// Flushes what a command printed to standard output and tells whether all of it was written;
// when not (the disk is full, the reader has gone), says so on err, prefixed by the command's
// name. Such a run exits with 2, as for a file that cannot be written.
bool flushStandardOutput(std::ostream &out, const std::string &command, std::ostream &err);

// Writes a worksheet file, or CSV with csv, to a file (through a temporary file and a
// rename, so a failure keeps the old file) or to standard output for "-".
bool writeWorksheet(const Sheet &sheet, const std::string &path, bool csv, std::ostream &out,
                    const std::string &command, std::ostream &err);

// The worksheet as CSV, as the show command prints it: a heading line ("LABEL" and the
// column headings) and one line per row up to the last that holds a cell (its label and
// cells), fields quoted where they hold a comma, a quote or a line break, lines ended by
// CR LF.
std::string toCsv(const Sheet &sheet);

// The column a command line names, a data type's --type name and a whole number are read as
// the screens' steps read them.
using winnow::columnNamed;
using winnow::dataTypeNamed;
using winnow::wholeNumber;

} // namespace winnow::cli
