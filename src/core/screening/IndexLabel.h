// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

// What the Select Row dialog asks when an operation against the index found no index row.
inline constexpr char IndexRowPrompt[] =
    "This command requires an index row. Enter the index row number below, or double click on "
    "row label and enter 'index'. Then repeat the command again.";

class Sheet;

// Labels a row "index". Any other of rows 1 to lastRow that is labelled as an index gets its
// row number instead, because the first labelled row from the top is the index row that
// every operation uses, and the row chosen here must be that row.
void makeIndexRow(Sheet &sheet, int row, int lastRow);

} // namespace winnow
