// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "ArgumentReader.h"
#include "BuildVersion.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "app/Settings.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "report/ReportFile.h"
#include "report/WorksheetReport.h"
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

// Turns a worksheet into an HTML or PDF report. readReportOptions fills a ReportOptions or returns
// an exit status; the command then checks the output name, loads the sheet, gathers the facts in a
// request and lets a driver on that sheet compute what the report needs. The report is complete in
// memory before the file is written, and the closing summary goes to the error stream.
int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "report", problem);
}

// A column named by its number or its heading.
int columnNamed(const Sheet &sheet, const std::string &name) {
    // Text that reads as a whole number is taken as a column number and is not looked for among
    // the headings: with 5 columns in use, 7 gives 0 even if a heading is "7".
    if (const std::optional<int> number = wholeNumber(name))
        return *number >= 1 && *number <= sheet.lastUsedColumn() ? *number : 0;
    // Headings have to match exactly, and of several equal ones the leftmost wins.
    for (int column = 1; column <= sheet.lastUsedColumn(); ++column) {
        if (sheet.columnHeading(column) == name)
            return column;
    }
    return 0;
}

// What the command line asks of report.
struct ReportOptions {
    SharedOptions shared{SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Adjusted |
                         SharedOptions::Threads};
    PaperSize paper = PaperSize::A4;
    int charts = MostPickCharts;
    std::string columnName;
    std::string name;
};

// Reads the arguments; an exit status when one is wrong.
std::optional<int> readReportOptions(const std::vector<std::string> &arguments,
                                     ReportOptions &options, std::ostream &err) {
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--paper") {
            std::optional<PaperSize> named;
            // The order of the two tests matters: the name is looked up only once a value has been
            // read, and the result is kept for use below.
            if (!reader.value(value) || !(named = paperSizeNamed(value)))
                return usageError(err, "--paper needs a4 or letter");
            options.paper = *named;
        } else if (argument == "--charts") {
            std::optional<int> number;
            if (reader.value(value))
                number = wholeNumber(value);
            // number is empty both when the value is missing and when it is no whole number, so
            // one message serves these cases and a number out of range. 0 is accepted.
            if (!number || *number < 0 || *number > MostPickCharts)
                return usageError(err, "--charts needs a number from 0 to 20");
            options.charts = *number;
        } else if (argument == "--column") {
            // An empty column is refused here because an empty columnName later means that the
            // option was not given.
            if (!reader.value(options.columnName) || options.columnName.empty())
                return usageError(err, "--column needs a column number or heading");
        } else if (argument == "--name") {
            // An empty text is accepted and has the same effect as leaving the option out: the
            // file's name is used.
            if (!reader.value(options.name))
                return usageError(err, "--name needs a text");
        } else if (std::optional<std::string> problem = options.shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    // No status means that the arguments were read without a problem and the command may go on.
    return std::nullopt;
}

} // namespace

int runReportCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &,
                     std::ostream &err) {
    ReportOptions options;
    if (const std::optional<int> status = readReportOptions(arguments, options, err))
        return *status;
    const SharedOptions &shared = options.shared;
    const PaperSize paper = options.paper;
    const int charts = options.charts;
    const std::string &columnName = options.columnName;
    const std::string &name = options.name;
    // The report needs a named file, since the ending of the name decides its format; standard
    // output is therefore refused.
    if (shared.sheetPath.empty() || shared.output.empty() || shared.output == "-")
        return usageError(err, "SHEET and -o FILE.html or FILE.pdf are needed");
    // Checked before loading, so a wrong ending is reported before any work is done on the
    // worksheet.
    if (!reportFormatOf(shared.output))
        return usageError(err, "FILE must end in .html or .pdf");

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "report", err, &cut))
        return 2;
    // A report of part of the worksheet would pass for one of all of it.
    if (cut.any())
        return 1;

    WorksheetReportRequest request;
    request.name =
        name.empty() ? std::filesystem::path(shared.sheetPath).filename().string() : name;
    // Without --name the report is called after the file alone, so data/picks.txt gives picks.txt,
    // while source keeps the path as it was typed.
    request.source = shared.sheetPath;
    request.programVersion = "winnow2 " WINNOW_VERSION;
    request.ranAt = reportTimeText(std::time(nullptr));
    request.pickCount = charts;
    if (!columnName.empty()) {
        // The lookup gives 0 for no match, which is free to mean this because columns count from
        // 1. Without --column the request keeps its own initial value.
        request.rankedColumn = columnNamed(sheet, columnName);
        if (request.rankedColumn == 0)
            return usageError(err, "--column names no column of the worksheet: " + columnName);
    }
    // Only the graph parameters are taken from the default settings; the choice of close then
    // comes from the command line.
    request.graphs = GraphParameters::of(Settings::defaults(std::filesystem::path()));
    request.graphs.useAdjustedClose = shared.adjusted;

    // The charts' runs tell nobody of a row they cannot read: the report's notes say it.
    PipelineInteraction user(err, true, true, "report");
    PriceFileCache fileCache;
    // The driver is built on the sheet, the cache and the user, so these are declared before it
    // and are destroyed after it.
    RowOperationDriver driver(sheet, fileCache, user);
    driver.setThreadCount(shared.threads);
    const Report report = buildWorksheetReport(request, driver);

    const std::string error = writeReportFile(report, shared.output, paper);
    // An empty text means success, as with WorksheetFile::load.
    if (!error.empty()) {
        err << "winnow2-cli report: " << error << '\n';
        return 2;
    }
    if (!shared.quiet) {
        err << "Wrote a report of " << report.table.rows.size() << " rows and "
            << report.pickCharts.size() << " pick charts to " << shared.output << '\n';
    }
    return 0;
}

} // namespace winnow::cli
