// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/StepRecording.h"

#include "screen/ScreenFile.h"
#include "worksheet/Sheet.h"

#include <charconv>

namespace winnow {

namespace {

// Gives the word stored as an add step's type argument, which readAddOption looks up with
// dataTypeNamed. The words must therefore stay ones that lookup knows. A value outside the listed
// cases is written as "metastock".
const char *dataTypeKey(DataType type) {
    switch (type) {
    case DataType::MetaStock:
        return "metastock";
    case DataType::Computrac:
        return "computrac";
    case DataType::Csi:
        return "csi";
    case DataType::Ascii:
        return "ascii";
    case DataType::Excel:
        return "excel";
    case DataType::Csv:
        return "csv";
    default:
        return "metastock";
    }
}

// Columns count from 1. With the headings Name, Close, Close, column 2 gives "Close" and column 3
// gives "3", as only earlier columns are compared. A heading "2024" in column 4 gives "4", and so
// does an empty one.
std::string columnKey(const Sheet &sheet, int column) {
    const std::string heading = sheet.columnHeading(column);
    // A heading that is a number, or that an earlier column has too, would name another.
    bool unique = !heading.empty() && heading.find_first_not_of("0123456789") != std::string::npos;
    for (int other = 1; unique && other < column; ++other)
        unique = sheet.columnHeading(other) != heading;
    return unique ? heading : std::to_string(column);
}

std::string numberKey(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A flag that is off leaves no argument at all, so the step falls back on the option's default
// when it is read.
void flag(ScreenStep &step, const char *key, bool on) {
    if (on)
        step.setArgument(key, {"true"});
}

} // namespace

ScreenStep addStepOf(const AddIssuesRequest &request) {
    ScreenStep step;
    step.command = "add";
    step.setArgument("type", {dataTypeKey(request.dataType)});
    step.setArgument("directory", {request.directory});
    flag(step, "recursive", request.includeSubfolders);
    flag(step, "follow-links", request.followLinks);
    // Writes either issue or all, never both, since conflictingStepOptions refuses the pair.
    if (request.listRow)
        step.setArgument("issue", {std::to_string(*request.listRow)});
    else
        flag(step, "all", true);
    // Left out when there is no list row, because --as-index is accepted only together with
    // --issue.
    flag(step, "as-index", request.asIndex && request.listRow);
    flag(step, "start-date", request.includeStartDate);
    // The option is the negative one, so the request's value is turned round: nothing is written
    // while the end date is included.
    flag(step, "no-end-date", !request.includeEndDate);
    return step;
}

ScreenStep signalsStepOf(const SignalsRequest &request) {
    ScreenStep step;
    step.command = "signals";
    if (request.indexRow)
        step.setArgument("index-row", {std::to_string(*request.indexRow)});
    // The sign carries the mode: 3 is written as periods-ago 3, and -3 as difference 3. For 0
    // neither is written, which reads back as SignalsMode::Current, the default.
    if (request.periodsAgo > 0)
        step.setArgument("periods-ago", {std::to_string(request.periodsAgo)});
    else if (request.periodsAgo < 0)
        step.setArgument("difference", {std::to_string(-request.periodsAgo)});
    std::vector<std::string> texts;
    for (const SignalColumn &column : request.columns) {
        std::string text = column.operation;
        if (column.period)
            text += ":" + std::to_string(*column.period);
        // Builds the form readSignal takes apart. Period 10 and data points 5 give "NAME:10:5";
        // without a period the double colon keeps the place empty, "NAME::5", so that 5 is not
        // taken for the period.
        if (column.dataPoints)
            text += (column.period ? ":" : "::") + std::to_string(*column.dataPoints);
        texts.push_back(text);
    }
    step.setArgument("signal", texts);
    flag(step, "adjusted", request.useAdjustedClose);
    return step;
}

// sheet must still have the headings the request's column number refers to, since columnKey turns
// that number into a name. When keep is neither TopRows nor TopPercent, no limit is written.
ScreenStep rankStepOf(const RankRequest &request, const Sheet &sheet) {
    ScreenStep step;
    step.command = "rank";
    step.setArgument("column", {columnKey(sheet, request.column)});
    flag(step, "ascending", request.ascending);
    if (request.keep == RankKeep::TopRows)
        step.setArgument("top", {std::to_string(request.topRows)});
    else if (request.keep == RankKeep::TopPercent)
        step.setArgument("top-percent", {std::to_string(request.topPercent)});
    flag(step, "rank-order", request.includeRankOrder);
    return step;
}

ScreenStep filterStepOf(const FilterRequest &request, const Sheet &sheet) {
    ScreenStep step;
    step.command = "filter";
    bool comparesCells = false;
    for (const FilterStep &condition : request.steps) {
        const std::string period = std::to_string(condition.period);
        const std::string periodsAgo = std::to_string(condition.periodsAgo);
        switch (condition.condition) {
        case FilterCondition::Volatility:
            // The period comes first and the periods ago second, as readFilterOption splits them:
            // 20 and 5 give "20:5".
            step.setArgument("volatility", {std::string(period).append(":").append(periodsAgo)});
            break;
        case FilterCondition::ClosePrice:
            step.setArgument("close-price", {periodsAgo});
            break;
        case FilterCondition::BuyVolume:
            step.setArgument("buy-volume", {period});
            break;
        case FilterCondition::SellVolume:
            step.setArgument("sell-volume", {period});
            break;
        case FilterCondition::GreaterThan:
            step.setArgument("greater", {numberKey(condition.value)});
            comparesCells = true;
            break;
        case FilterCondition::LessThan:
            step.setArgument("less", {numberKey(condition.value)});
            comparesCells = true;
            break;
        case FilterCondition::EqualTo:
            step.setArgument("equal", {numberKey(condition.value)});
            comparesCells = true;
            break;
        }
    }
    // The column is written only if a condition compares cells. It comes after the loop because
    // the conditions share one compareColumn.
    if (comparesCells)
        step.setArgument("column", {columnKey(sheet, request.compareColumn)});
    flag(step, "keep-columns", request.keepFilterColumn);
    flag(step, "adjusted", request.parameters.useAdjustedClose);
    return step;
}

// The step is kept as text, in the form that screenOfWorksheetSteps later reads back with
// stepFromText. Steps must be recorded in the order they ran, as that becomes the order of the
// screen.
void recordWorksheetStep(Sheet &sheet, const ScreenStep &step) {
    sheet.appendWorksheetStep(ScreenFile::stepText(step));
}

Screen screenOfWorksheetSteps(const std::vector<std::string> &steps, const std::string &name) {
    Screen screen;
    screen.name = name;
    for (const std::string &text : steps) {
        // A text that does not read is passed over and the rest keep their order, so the screen
        // can have fewer steps than the worksheet kept, or none.
        if (std::optional<ScreenStep> step = ScreenFile::stepFromText(text))
            screen.steps.push_back(std::move(*step));
    }
    return screen;
}

} // namespace winnow
