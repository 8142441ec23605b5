// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/SweepStatistics.h"

#include "worksheet/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace winnow {

namespace {

// A text as a CSV field: quoted when it holds a separator, a quote or a line end.
std::string csvField(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char character : text) {
        // A quote inside the field is doubled so that it does not end the field: A"B is written as
        // "A""B".
        if (character == '"')
            quoted += '"';
        quoted += character;
    }
    return quoted + '"';
}

// An empty list gives nothing instead of dividing by zero; sweepRowOf and summarizeSweep pass that
// on as an empty value.
std::optional<double> mean(const std::vector<double> &values) {
    if (values.empty())
        return std::nullopt;
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

// Takes its list by copy because sorting reorders it. An even count averages the two middle
// values: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
std::optional<double> median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

std::string sweepCellText(const std::optional<double> &value) {
    if (!value)
        return {};
    // A value that rounds to zero is written "0.00", never "-0.00".
    const double shown = std::fabs(*value) < 0.005 ? 0.0 : *value;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", shown);
    return text;
}

// Fills the row as far as the data allow and returns at the first gap. The excess and the hit rate
// are set together or not at all, which summarizeSweep relies on.
SweepRow sweepRowOf(const SweepDate &date) {
    SweepRow row;
    row.date = date.date;
    row.passed = static_cast<int>(date.picks.size());
    // Without the index's return there is nothing to compare with, so the mean stays empty even if
    // picks have returns of their own.
    if (!date.indexReturn)
        return row;
    row.indexReturn = date.indexReturn;
    std::vector<double> returns;
    int beat = 0;
    for (const SweepPick &pick : date.picks) {
        // Such a pick still counts in passed but drops out of the mean and the hit rate.
        if (!pick.forwardReturn)
            continue;
        returns.push_back(*pick.forwardReturn);
        if (*pick.forwardReturn > *date.indexReturn)
            ++beat;
    }
    row.meanReturn = mean(returns);
    if (!row.meanReturn)
        return row;
    row.excess = *row.meanReturn - *date.indexReturn;
    // Picks of 4, 1 and -2 against an index of 1 have a mean of 1, an excess of 0 and a hit rate
    // of 100 * 1 / 3 = 33.33, as the pick that only equals the index is no hit.
    row.hitRate = 100.0 * beat / static_cast<double>(returns.size());
    return row;
}

// Carries two growth factors from date to date and multiplies each by 1 + return / 100. Returns of
// 10 and then -10 give 1.1 * 0.9 = 0.99, which is stored as -1.
CompoundedReturns compoundedReturns(const std::vector<SweepDate> &dates) {
    CompoundedReturns compounded;
    compounded.picks.reserve(dates.size());
    compounded.index.reserve(dates.size());
    double picksGrowth = 1.0;
    double indexGrowth = 1.0;
    for (const SweepDate &date : dates) {
        // The growth factors pass over such a date unchanged, and the empty entries keep both
        // lists aligned with the dates.
        if (!date.indexPeriodReturn) {
            compounded.picks.emplace_back();
            compounded.index.emplace_back();
            continue;
        }
        std::vector<double> periodReturns;
        for (const SweepPick &pick : date.picks) {
            if (pick.periodReturn)
                periodReturns.push_back(*pick.periodReturn);
        }
        // The mean is missing both for a date without picks and for one whose picks all lack a
        // period return; either counts as 0% and leaves the growth as it was. Otherwise the picks
        // that have a return share the weight.
        picksGrowth *= 1.0 + mean(periodReturns).value_or(0.0) / 100.0;
        indexGrowth *= 1.0 + *date.indexPeriodReturn / 100.0;
        compounded.picks.emplace_back((picksGrowth - 1.0) * 100.0);
        compounded.index.emplace_back((indexGrowth - 1.0) * 100.0);
    }
    return compounded;
}

SweepSummary summarizeSweep(const std::vector<SweepDate> &dates) {
    SweepSummary summary;
    std::vector<double> excess;
    std::vector<double> hitRates;
    for (const SweepDate &date : dates) {
        const SweepRow row = sweepRowOf(date);
        if (row.excess) {
            excess.push_back(*row.excess);
            hitRates.push_back(*row.hitRate);
        }
    }
    summary.dates = static_cast<int>(excess.size());
    summary.meanExcess = mean(excess);
    summary.medianExcess = median(excess);
    summary.meanHitRate = mean(hitRates);
    // A single value would make the divisor below zero. Excess returns of 1, 2 and 3 have a mean
    // of 2 and squares adding up to 2, so the deviation is sqrt(2 / 2) = 1 and the t-statistic 2 /
    // (1 / sqrt(3)) = 3.46.
    if (excess.size() >= 2) {
        double squares = 0.0;
        for (double value : excess)
            squares += (value - *summary.meanExcess) * (value - *summary.meanExcess);
        summary.standardDeviation = std::sqrt(squares / static_cast<double>(excess.size() - 1));
        if (*summary.standardDeviation > 0.0)
            summary.tStatistic = *summary.meanExcess /
                                 (*summary.standardDeviation / std::sqrt(double(excess.size())));
    }
    // The totals are the last date's that has its period's returns.
    const CompoundedReturns compounded = compoundedReturns(dates);
    // The test comes before the decrement, so the unsigned index runs from the last entry to 0
    // without wrapping. Both lists are filled at the same dates, so testing the picks covers the
    // index too.
    for (std::size_t i = compounded.picks.size(); i-- > 0;) {
        if (compounded.picks[i]) {
            summary.picksCompounded = compounded.picks[i];
            summary.indexCompounded = compounded.index[i];
            break;
        }
    }
    return summary;
}

std::string sweepTableCsv(const std::vector<SweepDate> &dates) {
    // The same headings stand in SweepTableHeadings for the worksheet; a change of columns has to
    // reach both, and the values in both writers.
    std::string text = "Date,Passed,MeanReturn,IndexReturn,Excess,HitRate\n";
    for (const SweepDate &date : dates) {
        const SweepRow row = sweepRowOf(date);
        text += isoDateText(row.date) + ',' + std::to_string(row.passed) + ',' +
                sweepCellText(row.meanReturn) + ',' + sweepCellText(row.indexReturn) + ',' +
                sweepCellText(row.excess) + ',' + sweepCellText(row.hitRate) + '\n';
    }
    return text;
}

void writeSweepTable(const std::vector<SweepDate> &dates, Sheet &sheet) {
    for (int column = 1; column <= 6; ++column)
        sheet.setColumnHeading(column, SweepTableHeadings[column - 1]);
    int row = 0;
    for (const SweepDate &date : dates) {
        const SweepRow swept = sweepRowOf(date);
        ++row;
        sheet.setCellText(row, 1, isoDateText(swept.date));
        sheet.setCellText(row, 2, std::to_string(swept.passed));
        int column = 2;
        // The column is raised before each use, so the four values land in columns 3 to 6, and
        // their order has to match the headings.
        for (const std::optional<double> &value :
             {swept.meanReturn, swept.indexReturn, swept.excess, swept.hitRate})
            sheet.setCellText(row, ++column, sweepCellText(value));
    }
}

std::string sweepPassersCsv(const std::vector<SweepDate> &dates) {
    std::string text = "Date,Rank,Symbol,Issue,Return\n";
    for (const SweepDate &date : dates) {
        for (const SweepPick &pick : date.picks) {
            // Only the symbol and the issue are free text, so only they go through csvField.
            text += isoDateText(date.date) + ',' + std::to_string(pick.rank) + ',' +
                    csvField(pick.symbol) + ',' + csvField(pick.issue) + ',' +
                    sweepCellText(pick.forwardReturn) + '\n';
        }
    }
    return text;
}

std::string sweepSummaryText(const SweepSummary &summary, int hold, int every) {
    const auto percent = [](const std::optional<double> &value) {
        return value ? sweepCellText(value) + "%" : std::string("-");
    };
    const auto number = [](const std::optional<double> &value) {
        return value ? sweepCellText(value) : std::string("-");
    };
    const std::string period = std::to_string(hold) + (hold == 1 ? " record" : " records");
    std::string text;
    text += "Dates: " + std::to_string(summary.dates) + "\n";
    text += "Mean excess return per " + period + ": " + percent(summary.meanExcess) + "\n";
    text += "Median excess return per " + period + ": " + percent(summary.medianExcess) + "\n";
    text += "Standard deviation of the excess return: " + percent(summary.standardDeviation) + "\n";
    text += "t-statistic: " + number(summary.tStatistic) + "\n";
    text += "Mean hit rate: " + percent(summary.meanHitRate) + "\n";
    text += "Compounded return, rebalanced every " + std::to_string(every) +
            (every == 1 ? " record" : " records") + ": picks " + percent(summary.picksCompounded) +
            ", index " + percent(summary.indexCompounded) + "\n";
    return text;
}

bool survivorshipWarningDue(const std::vector<std::optional<CalendarDate>> &lastDates,
                            const CalendarDate &sweepEnd) {
    // Exactly 20 issues are still too few. This also settles the empty list, for which all_of
    // would answer true.
    if (lastDates.size() <= 20)
        return false;
    // An issue without a last date makes the answer false, as does one that ends before the sweep.
    return std::all_of(
        lastDates.begin(), lastDates.end(),
        [&sweepEnd](const std::optional<CalendarDate> &last) { return last && *last >= sweepEnd; });
}

} // namespace winnow
