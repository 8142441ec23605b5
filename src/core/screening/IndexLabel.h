// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace winnow {

// What the Select Row dialog asks when an operation against the index found no index row.
inline constexpr char IndexRowPrompt[] =
    "This command requires an index row. Enter the index row number below, or double click on "
    "row label and enter 'index'. Then repeat the command again.";

// The status line after No to indexRowQuestion.
inline constexpr char IndexRowKeptText[] = "The index row was left as it was.";

class Sheet;

// Labels a row "index". Any other of rows 1 to lastRow that is labelled as an index gets its
// row number instead, because the first labelled row from the top is the index row that
// every operation uses, and the row chosen here must be that row.
void makeIndexRow(Sheet &sheet, int row, int lastRow);

// The question to ask before makeIndexRow makes a row of rows 1 to lastRow the index row, when
// that changes more than the user may see: a row without an issue (Alpha and Beta have no
// index to compute against), or an index mark that moves from another row. Nothing when the
// row is the index row already, or no row is one yet and the row holds an issue.
std::optional<std::string> indexRowQuestion(const Sheet &sheet, int row, int lastRow);

} // namespace winnow
