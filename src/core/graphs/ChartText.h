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

// A series date token as the chart shows it: the canvas's date text when the token is a date,
// otherwise the token without its padding blanks.
std::string chartDateText(const Canvas &canvas, std::string_view token);

// A file name as a chart writes it, without the blanks that pad names in the vendors'
// directories.
std::string_view nameText(std::string_view name);

// A series number token without its padding blanks.
std::string_view trimmedToken(std::string_view token);

} // namespace winnow
