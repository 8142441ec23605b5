// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"

#include <optional>
#include <string>
#include <vector>

namespace winnow {

class Sheet;

// One pick of a sweep's date: its place among the picks (from 1), its symbol and name, its
// forward return over the holding period in percent (nothing when its data ends first), and
// its return over the rebalancing period, which the compounded return holds it for.
struct SweepPick {
    int rank = 0;
    std::string symbol;
    std::string issue;
    std::optional<double> forwardReturn;
    std::optional<double> periodReturn;
};

// One as-of date of a sweep: the picks of the screen run as of it, and the index's forward
// returns over the holding and the rebalancing periods (nothing when its data ends first:
// the date then has no return cells).
struct SweepDate {
    CalendarDate date;
    std::vector<SweepPick> picks;
    std::optional<double> indexReturn;
    std::optional<double> indexPeriodReturn;
};

// A date's row of the table: the picks, the mean forward return of those that have one, the
// index's, their difference, and the percentage of them that beat the index. The returns are
// empty when the index's forward window runs past its data, and the picks' too when none has
// a return.
struct SweepRow {
    CalendarDate date;
    int passed = 0;
    std::optional<double> meanReturn;
    std::optional<double> indexReturn;
    std::optional<double> excess;
    std::optional<double> hitRate;
};

SweepRow sweepRowOf(const SweepDate &date);

// The summary of a sweep over the dates whose rows have an excess return: how many, the mean
// and median excess return per holding period, its sample standard deviation and t-statistic
// (the mean over the standard error; nothing below two dates or without spread), the mean hit
// rate, and the compounded returns, in percent, of holding each date's picks with equal
// weights until the next date (a date without picks holds nothing, 0%) against holding the
// index, over the dates that have their rebalancing period's returns.
struct SweepSummary {
    int dates = 0;
    std::optional<double> meanExcess;
    std::optional<double> medianExcess;
    std::optional<double> standardDeviation;
    std::optional<double> tStatistic;
    std::optional<double> meanHitRate;
    std::optional<double> picksCompounded;
    std::optional<double> indexCompounded;
};

SweepSummary summarizeSweep(const std::vector<SweepDate> &dates);

// The compounded returns in percent, date by date, that the summary's are the last of: at a
// date with its rebalancing period's returns, what holding the picks (equal weights, a date
// without picks holding nothing) and the index from the first date to the end of that date's
// period made; nothing at a date without them.
struct CompoundedReturns {
    std::vector<std::optional<double>> picks;
    std::vector<std::optional<double>> index;
};

CompoundedReturns compoundedReturns(const std::vector<SweepDate> &dates);

// The table's columns, as its CSV heads them.
inline constexpr const char *SweepTableHeadings[] = {"Date",        "Passed", "MeanReturn",
                                                     "IndexReturn", "Excess", "HitRate"};

// A number as the table's cells show it: two decimals, "0.00" for a value that rounds to
// zero, empty without one.
std::string sweepCellText(const std::optional<double> &value);

// "Date,Passed,MeanReturn,IndexReturn,Excess,HitRate" and one line per date, the numbers
// with two decimals, empty cells for the returns a date does not have.
std::string sweepTableCsv(const std::vector<SweepDate> &dates);
// The table as a worksheet (its columns headed as the CSV's), for the XLSX export: dates as
// texts, numbers as numbers with two decimals, empty cells for the returns a date lacks.
void writeSweepTable(const std::vector<SweepDate> &dates, Sheet &sheet);
// "Date,Rank,Symbol,Issue,Return" and one line per pick and date.
std::string sweepPassersCsv(const std::vector<SweepDate> &dates);
// The summary's lines, for standard output; hold is the holding period in records and every
// the rebalancing period.
std::string sweepSummaryText(const SweepSummary &summary, int hold, int every);

// What is said when every issue of a universe of more than 20 trades to the sweep's last date.
inline constexpr char SurvivorshipWarning[] =
    "Warning - every issue trades to the end of the sweep: a universe without delisted issues "
    "makes the results look better than they were.";

// Whether the warning is due: a universe of more than 20 issues whose every last date is on
// or after the sweep's last date.
bool survivorshipWarningDue(const std::vector<std::optional<CalendarDate>> &lastDates,
                            const CalendarDate &sweepEnd);

} // namespace winnow
