// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow::EngineText {

// The result texts of the engine's computations, shown in result cells as they stand,
// spacing included.

inline constexpr char NotImplemented[] = "Error-Function not yet implemented.";
// The cell of a row whose data type the engine does not know.
inline constexpr char UnknownDataTypeCell[] = "Error - Unknown data type";
// What the user is told of a graph's row whose data type the engine does not know.
inline constexpr char UnknownDataTypeMessage[] =
    "Error - Unknown data type.  Please check file entry.";
// A computation whose single-precision arithmetic went beyond the range of a single (prices
// near 3.4e38): its result is no number.
inline constexpr char ValueOutOfRange[] = "Error - value out of range.";
// Every cell of an issue that has no record in the ten days up to a run's as-of date: it was
// not trading then.
inline constexpr char NoDataAtAsOf[] = "Error - no data at the as-of date.";

// Single records and record pairs.
inline constexpr char CannotReadRecord[] = "Error-Cannot read the requested record";
inline constexpr char CannotReadEarlierRecord[] = "Error1-Cannot read the requested record";
inline constexpr char CannotReadLaterRecord[] = "Error5-Cannot read the requested record";
inline constexpr char CannotReadFirstRequested[] = "Error-Cannot read the first requested record";
inline constexpr char CannotReadSecondRequested[] = "Error-Cannot read the second requested record";

// Deviations and ratings.
inline constexpr char FewerThanTwoItems[] = "Error-Number of data items less than 2";
inline constexpr char NotEnoughItems[] = "Error - Not enough data items.";
inline constexpr char RatingInsufficientData[] = "Error - Insufficient data ";
inline constexpr char RatingDivideByZero[] = "Error - Divide by zero ";

// Regressions and graphs.
inline constexpr char InsufficientData[] = "Error-Insufficient data";
inline constexpr char IndexMayContainError[] = "Error-Index file may contain error";

// The value that marks an undefined regression, and the bound above which histogram values
// are left out of the histogram's bounds.
inline constexpr float UndefinedRegression = 1e8f;
inline constexpr float HistogramBoundLimit = 99999990.0f;

} // namespace winnow::EngineText
