// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/RegressionQualitySignals.h"

#include "screening/FieldText.h"

#include <algorithm>
#include <cctype>

namespace winnow {

// Holds the fixed table of the four fit measures and turns the group's typed fields into engine
// columns. The table is the one source of captions, operation names and defaults, and its order is
// the order in which the other functions check, report and run the measures. invalidQualityField
// is meant to pass before qualityColumns is called, because the latter replaces unreadable text
// with 1 instead of reporting it.
const std::array<QualitySignalInfo, QualitySignalCount> &qualitySignalTable() {
    // The windows of Alpha and Beta by default, so that a Beta and its error go together.
    static const std::array<QualitySignalInfo, QualitySignalCount> Table = {{
        {QualitySignal::RSquared, "R Squared", "RSquared", 5, 40,
         "Please wait - Generating R Squared for all rows."},
        {QualitySignal::BetaStdErr, "Beta Std Error", "BetaStdErr", 5, 40,
         "Please wait - Generating Beta Std Error for all rows."},
        {QualitySignal::AlphaStdErr, "Alpha Std Error", "AlphaStdErr", 5, 40,
         "Please wait - Generating Alpha Std Error for all rows."},
        {QualitySignal::Correlation, "Correlation", "Correlation", 5, 40,
         "Please wait - Generating Correlation for all rows."},
    }};
    return Table;
}

// Looks the entry up by the enumerator's value, so the table must list the measures in the order
// of the enum.
const QualitySignalInfo &qualitySignalInfo(QualitySignal signal) {
    return qualitySignalTable()[static_cast<std::size_t>(signal)];
}

std::optional<QualitySignal> findQualitySignal(std::string_view name) {
    const std::string wanted = lettersOf(name);
    // A name with nothing left to compare matches no measure.
    if (wanted.empty())
        return std::nullopt;
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        // Both sides go through lettersOf, so "beta std error" finds the caption "Beta Std Error".
        if (wanted == lettersOf(entry.caption) || wanted == lettersOf(entry.operation))
            return entry.signal;
    }
    return std::nullopt;
}

bool QualityFields::anySelected() const {
    return std::find(selected.begin(), selected.end(), true) != selected.end();
}

std::optional<std::string> invalidQualityField(const QualityFields &fields) {
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        // Text in the fields of an unselected measure does not hold up a run.
        if (!fields.isSelected(entry.signal))
            continue;
        const auto i = static_cast<std::size_t>(entry.signal);
        const std::string caption = entry.caption;
        if (auto message = checkIntegerField(fields.periodTexts[i], "Period of " + caption))
            return message;
        if (auto message = checkIntegerField(fields.dataPointsTexts[i], "DataPoints of " + caption))
            return message;
    }
    return std::nullopt;
}

std::vector<SignalColumn> qualityColumns(const QualityFields &fields,
                                         std::vector<QualitySignal> &order,
                                         const std::function<void(const std::string &)> &status) {
    std::vector<SignalColumn> columns;
    for (const QualitySignalInfo &entry : qualitySignalTable()) {
        if (!fields.isSelected(entry.signal))
            continue;
        if (status)
            status(entry.runningStatus);
        const auto i = static_cast<std::size_t>(entry.signal);
        // Unreadable text and numbers below 1 both become 1: "0" reads as 0 and is raised to 1.
        const int period = std::max(readFieldInteger(fields.periodTexts[i]).value_or(1), 1);
        const int dataPoints = std::max(readFieldInteger(fields.dataPointsTexts[i]).value_or(1), 1);
        columns.push_back(SignalColumn{entry.operation, period, dataPoints});
        // Appended in step with columns, so that a caller can match the two by position.
        order.push_back(entry.signal);
    }
    return columns;
}

} // namespace winnow
