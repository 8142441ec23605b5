// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The text as it fits in the width: whole, or cut at a character and ended with "...".
std::string fittedText(const Canvas &canvas, std::string_view text, int width);

// The width of the widest of the texts.
int widestText(const Canvas &canvas, const std::vector<std::string> &texts);

// A point's date as the chart shows it: the canvas's date text when the number is a date,
// otherwise the number as the series writes it, without padding.
std::string chartDateText(const Canvas &canvas, float date);

// A file name as a chart writes it, without the blanks that pad names in the vendors'
// directories.
std::string_view nameText(std::string_view name);

} // namespace winnow
