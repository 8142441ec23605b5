// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationRequest.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The measures of how well the line of Alpha and Beta fits its returns, a group of signals of
// their own beside the twelve of the Signals for Ranking dialog. Each is computed over the
// windows Alpha and Beta are (a period and a number of data points, now, N periods ago or the
// difference), against the index row, and runs after the twelve in the same pass.
enum class QualitySignal { RSquared, BetaStdErr, AlphaStdErr, Correlation };
inline constexpr int QualitySignalCount = 4;

inline constexpr char QualityGroupTitle[] = "Regression quality";

struct QualitySignalInfo {
    QualitySignal signal;
    const char *caption;   // of the signal's button
    const char *operation; // passed to the driver; the base of the column heading
    int defaultPeriod;
    int defaultDataPoints;
    const char *runningStatus;
};

const std::array<QualitySignalInfo, QualitySignalCount> &qualitySignalTable();
const QualitySignalInfo &qualitySignalInfo(QualitySignal signal);
// The measure whose caption or operation name is the given text, ignoring case and blanks.
std::optional<QualitySignal> findQualitySignal(std::string_view name);

// The group's fields as typed.
struct QualityFields {
    std::array<bool, QualitySignalCount> selected{};
    std::array<std::string, QualitySignalCount> periodTexts;
    std::array<std::string, QualitySignalCount> dataPointsTexts;

    bool isSelected(QualitySignal signal) const {
        return selected[static_cast<std::size_t>(signal)];
    }
    bool anySelected() const;
};

// The first field of a selected measure that holds no valid number, as the status-line
// message naming it.
std::optional<std::string> invalidQualityField(const QualityFields &fields);

// The columns of the selected measures in their order, each period and number of data points
// raised to 1 at least, with the running status of each told in turn. The measures are
// appended to order.
std::vector<SignalColumn> qualityColumns(const QualityFields &fields,
                                         std::vector<QualitySignal> &order,
                                         const std::function<void(const std::string &)> &status);

} // namespace winnow
