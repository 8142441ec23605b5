// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// The data types of issue rows, with the numbers the settings file and the program's
// messages give them. Column 1 of a row holds the name; everything else works with the type.
enum class DataType : int {
    Unknown = 0,
    Csi = 3,
    MetaStock = 4,
    Computrac = 5,
    Ascii = 6,
    FutureSource = 9,
    Excel = 10,
    // Headered CSV price files from any source; a number of its own, clear of the older
    // types' and of the 0 and 100 the settings file's current data type also takes.
    Csv = 11,
};

// The number a type is stored as, and the type of a stored number: nothing for a number
// that is no data type, Unknown included.
constexpr int dataTypeNumber(DataType type) {
    return static_cast<int>(type);
}
constexpr std::optional<DataType> dataTypeOfNumber(int number) {
    switch (static_cast<DataType>(number)) {
    case DataType::Csi:
    case DataType::MetaStock:
    case DataType::Computrac:
    case DataType::Ascii:
    case DataType::FutureSource:
    case DataType::Excel:
    case DataType::Csv:
        return static_cast<DataType>(number);
    case DataType::Unknown:
        break;
    }
    return std::nullopt;
}

// The types whose issues are binary price records with a field-layout file, and those whose
// issues are text price files.
constexpr bool isBinaryDataType(DataType type) {
    return type == DataType::MetaStock || type == DataType::Computrac;
}
constexpr bool isTextDataType(DataType type) {
    return type == DataType::Ascii || type == DataType::Excel;
}

// The type of a column 1 text: the first name of "MetaStock", "Computrac", "ASCII", "EXCEL",
// "CSI", "FutureSource", "CSV" that the text begins with, compared with case. Unknown
// otherwise.
DataType dataTypeOfName(std::string_view text);

// The name of a type, "Unknown" for a value outside the table.
std::string dataTypeName(DataType type);

} // namespace winnow
