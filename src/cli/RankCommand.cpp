#include "RankCommand.h"

#include "ArgumentReader.h"
#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "screening/FieldText.h"
#include "screening/RankService.h"
#include "worksheet/Sheet.h"

#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "rank", problem);
}

} // namespace

int runRankCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Csv |
                             SharedOptions::Adjusted,
                         "-");
    std::string column;
    bool ascending = false;
    std::string top;
    std::string topPercent;
    bool rankOrder = false;

    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        if (argument == "--column") {
            if (!reader.value(column))
                return usageError(err, "--column needs a column");
        } else if (argument == "--ascending") {
            ascending = true;
        } else if (argument == "--top") {
            if (!reader.value(top) || !wholeNumber(top))
                return usageError(err, "--top needs a number of rows");
        } else if (argument == "--top-percent") {
            if (!reader.value(topPercent) || !wholeNumber(topPercent))
                return usageError(err, "--top-percent needs a percentage");
        } else if (argument == "--rank-order") {
            rankOrder = true;
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    if (shared.sheetPath.empty() || column.empty())
        return usageError(err, "SHEET and --column are needed");
    if (!top.empty() && !topPercent.empty())
        return usageError(err, "--top and --top-percent exclude each other");

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "rank", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;
    std::optional<int> columnNumber = columnNamed(sheet, column);
    if (!columnNumber || *columnNumber < 1 || *columnNumber > Sheet::MaxColumns)
        return usageError(err, "no column '" + column + "' in " + shared.sheetPath);

    PipelineSession session(sheet, err, shared, "rank");

    // The status line as the Rank dialog's would read: its greeting until the run says more.
    std::string status = "Click to activate a spreadsheet and select a column for ranking.";
    const auto setStatus = [&](const std::string &text) {
        status = text;
        session.user.printStatus(text);
    };
    RankRequest request;
    request.column = *columnNumber;
    request.ascending = ascending;
    request.includeRankOrder = rankOrder;
    // The ranked worksheet is what goes to OUT, so the ranking works on the loaded copy.
    request.outputToSame = true;
    request.status = setStatus;
    // A count the dialog's field would refuse stops the ranking before anything changes.
    std::optional<std::string> invalid;
    if (!top.empty()) {
        request.keep = RankKeep::TopRows;
        invalid = checkIntegerField(top, "Top Rows");
        request.topRows = readFieldInteger(top).value_or(request.topRows);
    } else if (!topPercent.empty()) {
        request.keep = RankKeep::TopPercent;
        invalid = checkIntegerField(topPercent, "Top Percent");
        request.topPercent = readFieldInteger(topPercent).value_or(request.topPercent);
    }
    if (invalid && sheet.lastUsedColumn() > 0 && sheet.lastUsedRow() > 0) {
        session.user.beep();
        setStatus(*invalid);
    } else if (!invalid) {
        rankRows(request, session.active, session.user);
    }

    const bool done = status.rfind("Done.", 0) == 0;
    if (!done && status.rfind("Error", 0) != 0)
        err << "winnow2-cli rank: the worksheet has no rows to rank\n";
    // A failed run leaves OUT as it was.
    if (!done)
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "rank", err))
        return 2;
    return 0;
}

} // namespace winnow::cli
