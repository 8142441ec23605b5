#include "RankCommand.h"

#include "ArgumentReader.h"
#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "screening/RankController.h"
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

    RankController dialog(session.engine, session.screening, session.user);
    dialog.open(&session.active);
    dialog.setStatusListener(
        [&session](const std::string &text) { session.user.printStatus(text); });
    dialog.setColumnText(std::to_string(*columnNumber));
    if (ascending)
        dialog.ascending();
    if (!top.empty()) {
        dialog.topRows();
        dialog.setTopRowsText(top);
    } else if (!topPercent.empty()) {
        dialog.topPercent();
        dialog.setTopPercentText(topPercent);
    }
    if (rankOrder)
        dialog.toggleIncludeRankOrder();
    // The ranked worksheet is what goes to OUT, so the ranking works on the loaded copy.
    dialog.same();
    dialog.rank(&session.active);

    const bool done = dialog.status().rfind("Done.", 0) == 0;
    if (!done && dialog.status().rfind("Error", 0) != 0)
        err << "winnow2-cli rank: the worksheet has no rows to rank\n";
    // A failed run leaves OUT as it was.
    if (!done)
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "rank", err))
        return 2;
    return 0;
}

} // namespace winnow::cli
