#pragma once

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
void settleRerunColumns(Sheet &sheet, int firstNew, int rowCount,
                        const std::vector<std::string> &headings,
                        const std::vector<std::string> &parameters, ColumnParameters &known);

} // namespace winnow
