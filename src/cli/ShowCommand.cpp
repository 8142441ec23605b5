// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShowCommand.h"

#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "TextTable.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <istream>
#include <ostream>

namespace winnow::cli {

namespace {} // namespace

// Prints one worksheet as a text table, or as CSV with --csv. The arguments are gathered first and
// must leave exactly one file; the sheet is then loaded, turned into rows of text and printed.
// Status 2 stands for a usage, loading or output problem.
int runShowCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err) {
    bool csv = false;
    std::vector<std::string> files;
    for (const std::string &argument : arguments) {
        if (argument == "--csv") {
            csv = true;
        } else if (argument == "-q" || argument == "--quiet") {
            // Showing a worksheet prints no status texts.
        } else if (argument.size() > 1 && argument.front() == '-') {
            return reportUsageError(err, "show", "unknown option '" + argument + "'");
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 1)
        return reportUsageError(err, "show",
                                files.empty() ? "no worksheet file given"
                                              : "more than one worksheet file given");

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(files.front(), in, sheet, "show", err, &cut))
        return 2;

    const std::vector<std::vector<std::string>> rows = sheetTable(sheet);
    if (csv)
        printCsvTable(rows, out);
    else
        printTextTable(rows, out);
    if (!flushStandardOutput(out, "show", err))
        return 2;
    // The table is printed even when the load reports a cut, and status 1 then tells a script
    // about it. A failed flush has already returned 2.
    return cut.any() ? 1 : 0;
}

} // namespace winnow::cli
