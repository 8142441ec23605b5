// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow::ErrorText {

// The texts the market data readers leave for the engine's result cell. They are shown to
// the user as they stand, spacing included.

// Field-layout file.
inline constexpr char ParametersWrong[] = "Error-Parameters have wrong values";
inline constexpr char CannotFindDopFile[] = "Error- Cannot find dop file";

// Binary price file.
inline constexpr char CannotFindDataFile[] = "Error- Cannot find data file";
inline constexpr char CannotReadFirstRecord[] = "Error-Cannot read the first record";
// A record that does not fit the engine's 64-byte record buffer, and a field whose four bytes
// lie outside the record: refused rather than read out of bounds.
inline constexpr char RecordLengthAbove64[] = "Error-Record length above 64 bytes";
inline constexpr char FieldBeyondRecordLength[] = "Error-Field beyond the record length";

// Text price file.
inline constexpr char TextCannotFindDataFile[] = "Error - cannot find data file.";
inline constexpr char TextTooFewLines[] = "Error - Empty file or not more than 5 rows.";
inline constexpr char TextWrongSetup[] = "Error - wrong data file setup.";
// A text price file above the most one may hold, or one there is no memory to read.
inline constexpr char TextFileTooLarge[] = "Error - data file too large.";

// CSV price file: one of many lines of which none holds a date and prices that can be read
// (a printf pattern: the number of data lines, the line number of the first).
inline constexpr char CsvNoUsableLineFormat[] =
    "Error - no usable line in the data file (%lld lines from line %lld).";

// Any price file: one rewritten again while it was read a second time, and an issue there was
// not memory enough to compute.
inline constexpr char FileChangedWhileRead[] = "Error - data file changed while it was read.";
inline constexpr char OutOfMemory[] = "Error - not enough memory for this issue.";

} // namespace winnow::ErrorText
