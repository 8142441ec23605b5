// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// Fixed-point text of a number with the given decimals, as printf's "%.Nf" writes it in the
// C locale, whatever locale the process runs in, except that a number that shows as zero
// has no minus sign (-0 and -0.00001 at four decimals give "0.0000"). A width pads with
// blanks, on the left ("%6.0f") or, when leftAligned, on the right ("%-6.0f").
std::string formatFixed(double value, int decimals, int width = 0, bool leftAligned = true);

// Whether a computed number is a value a result can hold: finite and within the range of a
// single, the precision every value the engine reads and compares has.
bool isSingleRangeValue(double value);

// The text a computed number gives a result: formatFixed's for a value within the single
// range. Any other number, left by arithmetic that went beyond that range ("inf", "nan" or
// a double above 3.4e38), gives the error text EngineText::ValueOutOfRange instead, so that
// no such number becomes a cell's value.
std::string resultText(double value, int decimals, int width = 0, bool leftAligned = true);

// The number that formatFixed's text of value reads back as in single precision, as
// leadingFloat reads it; a value that is not finite, whose text holds no number, comes back
// as it is.
float fixedTextValue(double value, int decimals);

// The decimal number at the start of a text, as atof reads it: leading white space skipped,
// one optional sign ("+-5" is no number), digits with an optional decimal point, an optional
// exponent. Nothing when the text does not start with a number. Independent of the process
// locale.
std::optional<double> leadingNumber(std::string_view text);

// The same, rounded once to single precision (not via double).
std::optional<float> leadingFloat(std::string_view text);

// The integer at the start of a text, as atoi reads it: leading white space skipped, an
// optional sign, decimal digits. 0 when the text does not start with digits; values beyond
// the int range are clamped to it.
int leadingInteger(std::string_view text);

} // namespace winnow
