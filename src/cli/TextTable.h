// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow {
class Sheet;
}

namespace winnow::cli {

// A worksheet as the show command prints it: "LABEL" and the column headings, then each row
// up to the last with a cell or a row heading, its label (its number where it has none) first.
std::vector<std::vector<std::string>> sheetTable(const Sheet &sheet);

// A table of texts, its first row the headings, as the commands print it.

// CSV: fields separated by commas, quoted when they hold a comma, a quote or a line break,
// lines ended by CR LF.
void printCsvTable(const std::vector<std::vector<std::string>> &rows, std::ostream &out);

// For a terminal: columns padded to their widest text (at most 40 characters, a longer text
// cut with "..."), a rule under the headings, control characters shown as "?".
void printTextTable(const std::vector<std::vector<std::string>> &rows, std::ostream &out);

} // namespace winnow::cli
