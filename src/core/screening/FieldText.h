// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// A signal's name or caption in lower case, without the blanks,
// underscores and dashes between its words, so that "Buy Volume", "buy_volume" and "BuyVolume"
// name the same signal.
std::string lettersOf(std::string_view text);

// Reading the numbers that a user typed into a dialog's edit field. Only the first nine
// characters of the text are looked at; leading blanks are skipped and the number ends at
// the first character that cannot continue it. A text that starts with no number gives
// nothing, so the caller can keep the value it had.
std::optional<int> readFieldInteger(std::string_view text);
std::optional<float> readFieldFloat(std::string_view text);

// Checks a field that must hold a whole number from minimum to maximum (blanks around it
// allowed) before anything runs. Returns the status-line message that names the field when
// it is empty or holds anything else, or nothing when it is valid.
std::optional<std::string> checkIntegerField(std::string_view text, std::string_view name,
                                             int minimum, int maximum);
// The same for a field that must hold a whole number of up to nine characters, of any size
// (the caller raises or questions it).
std::optional<std::string> checkIntegerField(std::string_view text, std::string_view name);
// The same for a field that must hold a decimal number.
std::optional<std::string> checkNumberField(std::string_view text, std::string_view name);

// An "As of" field: blank for the latest data, or a date YYYY-MM-DD (blanks around it
// allowed). The message naming the field when it holds anything else.
std::optional<std::string> checkAsOfField(std::string_view text);
// The date of a valid field; nothing for a blank one.
std::optional<CalendarDate> asOfFieldDate(std::string_view text);

} // namespace winnow
