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

// The size in pixels of a drawing for which --width or --height is not given.
constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 500;
// Both limits are themselves accepted, and they are repeated as 60 and 10000 in the usage message,
// so the two places must change together.
constexpr int SmallestSide = 60;
constexpr int LargestSide = 10000;

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "graph", problem);
}

// The name must match in full and in case; any other gives nothing, which the caller reports as a
// usage error.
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

// What the command line asks of graph.
struct GraphOptions {
    SharedOptions shared{SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Adjusted |
                         SharedOptions::Threads};
    std::optional<GraphCommandKind> kind;
    int row = 1;
    int width = DefaultWidth;
    int height = DefaultHeight;
    std::optional<CalendarDate> asOf;
};

// --row, --width or --height and its number; an exit status when it is wrong.
std::optional<int> readSizeOption(const std::string &argument, ArgumentReader &reader,
                                  GraphOptions &options, std::ostream &err) {
    std::string value;
    std::optional<int> number;
    if (reader.value(value))
        number = wholeNumber(value);
    if (argument == "--row") {
        if (!number || *number < 1 || *number > Sheet::MaxRows)
            return usageError(err, "--row needs a row number");
        options.row = *number;
    } else {
        if (!number || *number < SmallestSide || *number > LargestSide)
            return usageError(err, argument + " needs a number of pixels from 60 to 10000");
        (argument == "--width" ? options.width : options.height) = *number;
    }
    return std::nullopt;
}

// Reads the arguments; an exit status when one is wrong.
std::optional<int> readGraphOptions(const std::vector<std::string> &arguments,
                                    GraphOptions &options, std::ostream &err) {
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        std::string value;
        if (argument == "--type") {
            if (!reader.value(value) || !(options.kind = graphTypeNamed(value)))
                return usageError(err, "--type needs one of the five graph types");
        } else if (argument == "--row" || argument == "--width" || argument == "--height") {
            if (const std::optional<int> status = readSizeOption(argument, reader, options, err))
                return status;
        } else if (argument == "--as-of") {
            if (!reader.value(value) || !(options.asOf = parseIsoDate(value)))
                return usageError(err, "--as-of needs a date YYYY-MM-DD");
        } else if (std::optional<std::string> problem = options.shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    return std::nullopt;
}

// The drawing to standard output for "-", else to the file; false when it could not be
// written.
bool writeDocument(const std::string &output, const std::string &document, std::ostream &out,
                   std::ostream &err) {
    if (output == "-") {
        out << document;
        return flushStandardOutput(out, "graph", err);
    }
    std::string errorText;
    if (!AtomicFileWriter::write(output, document, &errorText)) {
        err << "winnow2-cli graph: cannot write " << output << ": " << errorText << '\n';
        return false;
    }
    return true;
}

} // namespace

int runGraphCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                    std::ostream &err) {
    GraphOptions options;
    if (const std::optional<int> status = readGraphOptions(arguments, options, err))
        return *status;
    const SharedOptions &shared = options.shared;
    const std::optional<GraphCommandKind> &kind = options.kind;
    const int row = options.row;
    const int width = options.width;
    const int height = options.height;
    const std::optional<CalendarDate> &asOf = options.asOf;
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

    if (!writeDocument(shared.output, document, out, err))
        return 2;
    // A histogram with nothing to plot has written its frame, as the help says.
    return view.reportedNothingToPlot() ? 1 : 0;
}

} // namespace winnow::cli
