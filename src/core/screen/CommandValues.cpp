// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/CommandValues.h"

#include "app/AsciiCase.h"
#include "worksheet/Sheet.h"

#include <charconv>
#include <string>
#include <utility>

namespace winnow {

std::optional<int> wholeNumber(std::string_view text) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end test refuses trailing characters, as in "12a", and the error test refuses numbers
    // too large for an int. A minus sign is accepted, so callers check the range themselves.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

std::optional<int> columnNamed(const Sheet &sheet, std::string_view name) {
    // Numbers come first, so a heading that is itself a whole number, such as "2020", cannot be
    // reached by name: it is taken as column 2020.
    if (std::optional<int> number = wholeNumber(name))
        return number;
    const int lastColumn = sheet.lastUsedColumn();
    for (int column = 1; column <= lastColumn; ++column) {
        // Without the test for an empty name, a column with no heading would match it.
        if (!name.empty() && sheet.columnHeading(column) == name)
            return column;
    }
    return std::nullopt;
}

std::optional<DataType> dataTypeNamed(std::string_view name) {
    constexpr std::pair<const char *, DataType> Types[] = {
        {"metastock", DataType::MetaStock},
        {"computrac", DataType::Computrac},
        {"csi", DataType::Csi},
        {"ascii", DataType::Ascii},
        {"excel", DataType::Excel},
        {"csv", DataType::Csv},
    };
    for (const auto &[typeName, type] : Types) {
        // "CSV" and "csv" give the same type.
        if (equalsIgnoringAsciiCase(name, typeName))
            return type;
    }
    return std::nullopt;
}

} // namespace winnow
