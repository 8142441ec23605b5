// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "app/AtomicFileWriter.h"
#include "app/Settings.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "graphs/GraphCommand.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/SvgCanvas.h"
#include "marketdata/PriceFileCache.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>

namespace winnow::cli {

namespace {

constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 500;
constexpr int SmallestSide = 60;
constexpr int LargestSide = 10000;

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "graph", problem);
}

std::optional<GraphCommandKind> graphTypeNamed(const std::string &name) {
    static const std::array<std::pair<const char *, GraphCommandKind>, 5> Types = {{
        {"price-volume", GraphCommandKind::PriceVolume},
        {"alpha-beta", GraphCommandKind::AlphaBetaPlot},
        {"scatter", GraphCommandKind::ScatterGraph},
        {"alpha-histogram", GraphCommandKind::AlphaHistogram},
        {"beta-histogram", GraphCommandKind::BetaHistogram},
    }};
    for (const auto &[typeName, kind] : Types) {
        if (name == typeName)
            return kind;
    }
    return std::nullopt;
}

} // namespace

int runGraphCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                    std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Adjusted |
                         SharedOptions::Threads);
    std::optional<GraphCommandKind> kind;
    int row = 1;
    int width = DefaultWidth;
    int height = DefaultHeight;
    std::optional<CalendarDate> asOf;

    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--type") {
            if (!reader.value(value) || !(kind = graphTypeNamed(value)))
                return usageError(err, "--type needs one of the five graph types");
        } else if (argument == "--row" || argument == "--width" || argument == "--height") {
            std::optional<int> number;
            if (reader.value(value))
                number = wholeNumber(value);
            if (argument == "--row") {
                if (!number || *number < 1 || *number > Sheet::MaxRows)
                    return usageError(err, "--row needs a row number");
                row = *number;
            } else {
                if (!number || *number < SmallestSide || *number > LargestSide)
                    return usageError(err, argument + " needs a number of pixels from 60 to 10000");
                (argument == "--width" ? width : height) = *number;
            }
        } else if (argument == "--as-of") {
            if (!reader.value(value) || !(asOf = parseIsoDate(value)))
                return usageError(err, "--as-of needs a date YYYY-MM-DD");
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    if (shared.sheetPath.empty() || !kind || shared.output.empty())
        return usageError(err, "SHEET, --type and -o are needed");

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "graph", err, &cut))
        return 2;
    // A chart of part of the worksheet would pass for one of all of it.
    if (cut.any())
        return 1;

    PipelineInteraction user(err, true, shared.quiet, "graph");
    PriceFileCache fileCache;
    RowOperationDriver driver(sheet, fileCache, user);
    driver.setThreadCount(shared.threads);
    // As a worksheet view that has looked up its index row before.
    const int indexRow = findIndexRow(sheet);
    driver.setIndexRow(indexRow >= 1 ? indexRow : -1);

    // The batch tool keeps no settings: the graphs regress with the default Alpha and Beta
    // periods and data points, as its signals command does.
    GraphParameters parameters = GraphParameters::of(Settings::defaults(std::filesystem::path()));
    parameters.useAdjustedClose = shared.adjusted;
    parameters.asOf = asOf;
    GraphCommandResult result = graphCommandResult(*kind, driver, parameters, row);
    user.followNavigation(result.navigation);
    std::optional<ChartData> chart = std::move(result.chart);
    // A graph of one issue whose data cannot be read has drawn nothing, and has said so.
    if (!chart)
        return user.exitStatus(false);

    GraphSession session;
    GraphView view(std::move(*chart), session, user);
    // The paint finds out whether there is anything to plot; the drawing written is the
    // picture of the chart, without the screen's notice.
    SvgCanvas screen(width, height);
    view.paint(screen, width, height);
    SvgCanvas canvas(width, height);
    view.render(canvas, width, height);
    const std::string document = canvas.document();

    if (shared.output == "-") {
        out << document;
        if (!flushStandardOutput(out, "graph", err))
            return 2;
    } else {
        std::string errorText;
        if (!AtomicFileWriter::write(shared.output, document, &errorText)) {
            err << "winnow2-cli graph: cannot write " << shared.output << ": " << errorText << '\n';
            return 2;
        }
    }
    // A histogram with nothing to plot has written its frame, as the help says.
    return view.reportedNothingToPlot() ? 1 : 0;
}

} // namespace winnow::cli
