// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "marketdata/ListedIssue.h"

#include <string>
#include <vector>

namespace winnow {

class Sheet;

// The texts a listed issue shows in the issue list of the Add Issues file dialog, column 1
// first, for the data type it was listed as:
//   MetaStock, Computrac: file name, record length, field count, periodicity, symbol, name,
//       first and last date;
//   CSI: file name, periodicity, code (the symbol), first and last date ("start" and "end"),
//       name;
//   ASCII, Excel: file name, first and last date, line count;
//   CSV: path, first and last date, line count, symbol, periodicity;
// a file that cannot be used shows its name and its error. Trailing empty texts are kept.
std::vector<std::string> issueListCells(DataType dataType, const ListedIssue &issue);

// Writes the issues into rows 1 on of the list, one a row, cells from column 1, each cell on
// its own so that a tab in a name cannot move the later ones. The list was cleared.
void writeIssueList(Sheet &list, DataType dataType, const std::vector<ListedIssue> &issues);

} // namespace winnow
