// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace winnow {

class Sheet;

// The parameters each signal column of a worksheet was made with, by heading ("5/40" for a
// period of 5 over 40 data points), for the columns made since the worksheet was opened.
using ColumnParameters = std::map<std::string, std::string>;

// Where one column of a signal run goes. A rerun of a signal with the same parameters and
// mode replaces the values of its earlier column; a run with other parameters gets them in
// its heading ("Alpha 20/80"), so no two columns share a heading; a first run keeps the
// plain heading ("Alpha", "AlphaP3").
struct RerunPlacement {
    int column = 0;      // the earlier column to replace, or 0 for a new column
    std::string heading; // the heading of the column
};

// The text of a signal's parameters in a heading: "period/data points", or empty for the
// signals that take none.
std::string parameterText(bool statistical, int period, int dataPoints);

// Chooses the place of a new column headed heading (the operation and its mode) among the
// columns 1 to lastColumn of the sheet.
RerunPlacement placeRerunColumn(const Sheet &sheet, int lastColumn, const std::string &heading,
                                const std::string &parameters, const ColumnParameters &known);

// Settles the columns a run just wrote from firstNew on (headings as the run gave them,
// parameters alongside): each one that repeats an earlier column moves its values there, the
// others take the headings placeRerunColumn chooses and move left over the gaps. Rows 1 to
// rowCount hold values. Records the parameters of every column it places in known.
// The one-shot form of startRerunSettling and settleNextRerunColumn below, for a caller that
// settles all the columns at once.
void settleRerunColumns(Sheet &sheet, int firstNew, int rowCount,
                        const std::vector<std::string> &headings,
                        const std::vector<std::string> &parameters, ColumnParameters &known);

// The same settling taken a column at a time, so that an owner that lets events through
// between steps never waits for all of them at once: startRerunSettling notes the columns
// (the rows they hold are counted here), each settleNextRerunColumn settles one, and the
// columns end as settleRerunColumns leaves them.
struct RerunSettling {
    int firstNew = 0;
    int rowCount = 0;
    std::vector<std::string> headings;
    std::vector<std::string> parameters;
    std::size_t next = 0;
    int target = 0;
};
RerunSettling startRerunSettling(const Sheet &sheet, int firstNew, int rowCount,
                                 std::vector<std::string> headings,
                                 std::vector<std::string> parameters);
// Settles the next column; returns false when none was left.
bool settleNextRerunColumn(Sheet &sheet, RerunSettling &settling, ColumnParameters &known);

} // namespace winnow
