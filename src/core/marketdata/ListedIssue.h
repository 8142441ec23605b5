// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace winnow {

// The most entries one listing gives; a longer one stops there and says so. As many as the
// rows of the list the Add Issues file dialog shows them in.
inline constexpr int MaxListedIssues = 1048576;

// One issue a data directory offers, as its listing describes it. The texts are those the
// Add Issues file dialog shows; each kind of listing fills in the fields its index file or
// price file gives and leaves the others empty:
//   MASTER and XMASTER: every field but lineCount and error;
//   QMASTER: fileName, periodicity, symbol (the issue's code), name, and "start" and "end"
//       for the dates it does not hold;
//   text files: fileName, the dates and lineCount;
//   CSV files: fileName, the dates, lineCount, symbol and periodicity.
struct ListedIssue {
    // The issue's price file from the listed directory: "F12" (MASTER), "F300.MWD"
    // (XMASTER), "F001.dta" (QMASTER), the file's name, or for CSV its path from the listed
    // directory ("1/aapl.us.txt" in a tree).
    std::string fileName;
    // The price records' length in bytes and their number of fields (MASTER and XMASTER).
    int recordLength = 0;
    int fieldCount = 0;
    // "Daily", "Weekly", "Monthly", "Yearly", or "unknow" for another letter; a QMASTER
    // record with another letter gives its 26 bytes from there instead.
    std::string periodicity;
    std::string symbol;
    std::string name;
    // The first and last date as date numbers ("%6.0f"). A text listing gives "xxxxxx" for
    // an empty file and "000000" for one whose first line holds no price line, in the line
    // count too; a CSV listing gives "xxxxxx" for a file without a usable line. Empty for a
    // date the index file does not hold.
    std::string firstDate;
    std::string lastDate;
    // The number of lines after the first (text) or after the header (CSV).
    std::string lineCount;
    // Why the file cannot be used, shown in place of its first date; the fields after the
    // file name are then empty. Empty for a usable file.
    std::string error;
};

} // namespace winnow
