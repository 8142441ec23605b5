// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"

#include <optional>
#include <string_view>

namespace winnow {

class Sheet;

// A whole decimal integer, such as a row or a count.
std::optional<int> wholeNumber(std::string_view text);

// The column a command names: a number, or the heading of a used column (the first column
// from the left with that heading).
std::optional<int> columnNamed(const Sheet &sheet, std::string_view name);

// The data-type code of a --type name, ignoring case.
std::optional<DataType> dataTypeNamed(std::string_view name);

} // namespace winnow
