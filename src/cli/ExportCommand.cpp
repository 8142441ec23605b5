// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCommand.h"

#include "ArgumentReader.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"
#include "worksheet/export/WorksheetExport.h"

#include <filesystem>
#include <ostream>

namespace winnow::cli {

// Turns a worksheet file into an XLSX or CSV file. The arguments are read and the format chosen
// before the worksheet is loaded, so a usage error costs no reading. The loaded sheet then goes to
// WorksheetExport, and the exit status joins two separate findings: what the load cut off and what
// the writer gave notice of.
int runExportCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &,
                     std::ostream &err) {
    SharedOptions options(SharedOptions::Sheet | SharedOptions::Output);
    std::string formatName;
    ExportOptions exportOptions;
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string &argument = reader.next();
        // The two options of this command are tried first; whatever else comes goes to the shared
        // options, which may take their values from the same reader.
        if (argument == "--format") {
            if (!reader.value(formatName))
                return reportUsageError(err, "export", "--format needs xlsx or csv");
            continue;
        }
        if (argument == "--iso-dates") {
            exportOptions.isoDates = true;
            continue;
        }
        if (const std::optional<std::string> problem = options.read(argument, reader))
            return reportUsageError(err, "export", *problem);
    }
    // Checked after the loop, so that the options and SHEET may come in any order.
    if (options.sheetPath.empty())
        return reportUsageError(err, "export", "SHEET is needed");
    if (options.output.empty() || options.output == "-")
        return reportUsageError(err, "export", "-o OUT (a file) is needed");

    std::optional<ExportFormat> format;
    // A given --format wins over the ending of OUT: "--format csv -o a.xlsx" writes CSV into
    // a.xlsx. The ending is looked at only without it.
    if (!formatName.empty()) {
        format = WorksheetExport::formatOfName(formatName);
        if (!format)
            return reportUsageError(err, "export",
                                    "unknown format '" + formatName + "' (xlsx or csv)");
    } else {
        format = WorksheetExport::formatOfPath(options.output);
        if (!format)
            return reportUsageError(err, "export",
                                    "OUT ends neither in .xlsx nor in .csv; give --format");
    }

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(options.sheetPath, in, sheet, "export", err, &cut))
        return 2;
    // The title is the file name without its directories: "data/prices.csv" gives "prices.csv".
    sheet.setTitle(std::filesystem::path(options.sheetPath).filename().string());
    std::string notice;
    const std::string error = WorksheetExport::write(sheet, *format, options.output, &notice,
                                                     systemFileOperations(), exportOptions);
    // An error means failure and ends with 2; a notice comes with a written file, is shown even
    // under --quiet, and turns the status into 1.
    if (!error.empty()) {
        err << "winnow2-cli export: " << error << '\n';
        return 2;
    }
    if (!notice.empty())
        err << "winnow2-cli export: " << notice << '\n';
    if (!options.quiet)
        err << "Exported " << sheet.lastUsedRow() << " rows to " << options.output << '\n';
    // What did not fit the sheet, or a cell of the workbook, is not in the file either.
    return cut.any() || !notice.empty() ? 1 : 0;
}

} // namespace winnow::cli
