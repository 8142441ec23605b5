// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "app/AtomicFileWriter.h"
#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>

namespace winnow::cli {

namespace {

// Also reached through needsValue, whose callers return 2 themselves, so the two ways must keep
// the same exit status.
int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "op", problem);
}

// "--period needs a whole number, not 'x'".
std::string invalidValue(const std::string &option, const char *expected,
                         const std::string &value) {
    return option + " needs " + expected + ", not '" + value + "'";
}

// Nine significant digits are enough to read back the same float: 0.1 is written as 0.100000001.
std::string formatFloat(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

void writeGraphData(const EngineResults &state, std::ostream &out) {
    const GraphData &graph = state.graph;
    const std::pair<const char *, std::string> fields[] = {
        {"GraphName", graph.GraphName},
        {"IssueName", graph.IssueName},
        {"IndexName", graph.IndexName},
        {"GraphSeries", graph.GraphSeries()},
        {"AlphaValue", formatFloat(graph.AlphaValue)},
        {"BetaValue", formatFloat(graph.BetaValue)},
        {"MaxA", formatFloat(graph.MaxA)},
        {"MinA", formatFloat(graph.MinA)},
        {"MaxB", formatFloat(graph.MaxB)},
        {"MinB", formatFloat(graph.MinB)},
        {"MaxAlpha", formatFloat(graph.MaxAlpha)},
        {"MinAlpha", formatFloat(graph.MinAlpha)},
        {"MaxBeta", formatFloat(graph.MaxBeta)},
        {"MinBeta", formatFloat(graph.MinBeta)},
        {"MaxHistogram", formatFloat(graph.MaxHistogram)},
        {"MinHistogram", formatFloat(graph.MinHistogram)},
        {"PointCount", std::to_string(state.PointCount)},
        {"ResultText", state.ResultText},
    };
    for (const auto &[name, value] : fields)
        out << name << '\t' << value << '\n';
}

// Writes the graph data to standard output for "-", else to the file (through a temporary
// file and a rename, so a failure keeps the old file).
bool writeGraphOutput(const EngineResults &state, const std::string &path, std::ostream &out,
                      std::ostream &err) {
    std::ostringstream text;
    writeGraphData(state, text);
    if (path == "-") {
        out << text.str();
        return flushStandardOutput(out, "op", err);
    }
    std::string errorText;
    if (!AtomicFileWriter::write(path, text.str(), &errorText)) {
        err << "winnow2-cli op: cannot write " << path << ": " << errorText << '\n';
        return false;
    }
    return true;
}

// Reads a whole number with an optional minus sign. The sign is taken off, the rest goes through
// wholeNumber, and the sign is put back: -5 becomes 5 and then -5. Empty text is refused first,
// since the sign test looks at the first character.
std::optional<int> integerOption(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    const bool negative = text[0] == '-';
    const std::optional<int> magnitude = wholeNumber(negative ? text.substr(1) : text);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

// A decimal number that makes up the whole argument.
std::optional<float> floatOption(const std::string &text) {
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // from_chars does not accept a leading plus, so it is skipped here.
    if (first != last && *first == '+')
        ++first;
    float value = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every system.
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Stopping before the end means trailing text, so 1.5x is refused instead of being read as
    // 1.5. A number outside the range of a float sets the error code and is refused too.
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

// What the command line asks of op.
struct OpOptions {
    SharedOptions shared{SharedOptions::Sheet | SharedOptions::Output | SharedOptions::No |
                             SharedOptions::Adjusted | SharedOptions::Threads,
                         "-"};
    std::string operation;
    std::string compareColumn;
    OperationRequest request;
    std::optional<int> row;
};

// --period, --datapoints, --periods-ago, --graph-points or --row with its whole number.
void setWholeNumberOption(const std::string &argument, int number, OpOptions &options) {
    EngineParameters &state = options.request.parameters;
    if (argument == "--period")
        state.Period = number;
    else if (argument == "--datapoints")
        state.DataPoints = number;
    else if (argument == "--periods-ago")
        state.PeriodsAgo = number;
    else if (argument == "--graph-points")
        state.GraphPoints = number;
    else
        options.row = number;
}

// --greater, --less or --equal with its number.
void setComparisonOption(const std::string &argument, float number, OpOptions &options) {
    EngineParameters &state = options.request.parameters;
    if (argument == "--greater")
        state.GreaterThanValue = number;
    else if (argument == "--less")
        state.LessThanValue = number;
    else
        state.EqualToValue = number;
}

// Reads one argument and the value it takes; an exit status when it is wrong.
std::optional<int> readOpOption(const std::string &argument, ArgumentReader &reader,
                                OpOptions &options, std::ostream &err) {
    std::string value;
    const auto needsValue = [&](const char *what) {
        if (reader.value(value))
            return true;
        usageError(err, argument + " needs " + what);
        return false;
    };
    if (argument == "--op") {
        if (!needsValue("a NAME"))
            return 2;
        options.operation = value;
    } else if (argument == "--period" || argument == "--datapoints" ||
               argument == "--periods-ago" || argument == "--graph-points" || argument == "--row") {
        if (!needsValue("a number"))
            return 2;
        const std::optional<int> number = integerOption(value);
        if (!number)
            return usageError(err, invalidValue(argument, "a whole number", value));
        setWholeNumberOption(argument, *number, options);
    } else if (argument == "--greater" || argument == "--less" || argument == "--equal") {
        if (!needsValue("a number"))
            return 2;
        const std::optional<float> number = floatOption(value);
        if (!number)
            return usageError(err, invalidValue(argument, "a number", value));
        setComparisonOption(argument, *number, options);
    } else if (argument == "--compare-column") {
        if (!needsValue("a column"))
            return 2;
        options.compareColumn = value;
    } else if (argument == "--ascending") {
        options.request.filter.sortAscending = true;
    } else if (argument == "--delete-failing") {
        options.request.filter.deleteFailingRows = true;
    } else if (argument == "--keep-filter-column") {
        options.request.filter.keepFilterColumn = true;
    } else if (std::optional<std::string> problem = options.shared.read(argument, reader)) {
        return usageError(err, *problem);
    }
    return std::nullopt;
}

} // namespace

int runOpCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                 std::ostream &err) {
    OpOptions options;
    OperationRequest &request = options.request;
    EngineParameters &state = request.parameters;
    state.Period = 5;
    // A filter sorts descending and keeps every row and no margin column unless told.
    request.filter.deleteFailingRows = false;
    request.filter.keepFilterColumn = false;

    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        if (const std::optional<int> status = readOpOption(reader.next(), reader, options, err))
            return *status;
    }
    const SharedOptions &shared = options.shared;
    const std::string &operation = options.operation;
    const std::string &compareColumn = options.compareColumn;
    const std::optional<int> &row = options.row;
    if (shared.sheetPath.empty() || operation.empty())
        return usageError(err, "SHEET and --op NAME are needed");
    state.useAdjustedClose = shared.adjusted;

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "op", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;
    if (!compareColumn.empty()) {
        const std::optional<int> column = columnNamed(sheet, compareColumn);
        if (!column)
            return usageError(err, "no column '" + compareColumn + "'");
        request.filter.compareColumn = *column;
    }

    PipelineInteraction user(err, shared.answerYes, shared.quiet, "op");
    PriceFileCache fileCache;
    RowOperationDriver driver(sheet, fileCache, user);
    request.threads = shared.threads;
    // A single issue's graph is of the row asked for, as of the row a click selected.
    request.graphRow = row ? *row : 1;
    // As the dialogs do, start from the worksheet's index label.
    const int indexRow = findIndexRow(sheet);
    driver.setIndexRow(indexRow >= 1 ? indexRow : -1);
    // Graph operations leave graph data rather than a changed worksheet.
    const OperationDescriptor &descriptor = descriptorOf(operationOf(operation));
    const bool graph = descriptor.isGraph();
    request.name = operation;

    OperationResult result = driver.run(request);
    // The batch tool has no Select Row dialog: it says what the dialog would ask.
    user.followNavigation(result.navigation);
    if (graph)
        result.graph.GraphName = operation;

    // A failed operation still writes what it left, as its help says: the rows as they
    // stand, or the graph data with the reason in ResultText.
    if (graph) {
        if (!writeGraphOutput(result, shared.output, out, err))
            return 2;
        // No points and a result text: the row's data could not be read.
        if (result.PointCount == 0 && !result.ResultText.empty() &&
            descriptor.family != OperationFamily::Histogram) {
            err << "winnow2-cli op: " << result.ResultText << '\n';
            return 1;
        }
    } else if (!writeWorksheet(sheet, shared.output, false, out, "op", err)) {
        return 2;
    }
    return user.exitStatus(result.succeeded());
}

} // namespace winnow::cli
