// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataType.h"

#include <array>

namespace winnow {

namespace {

// Maps data type names to types and back through one table, so a type without an entry reads back
// as Unknown.
struct DataTypeEntry {
    std::string_view name;
    DataType type;
};

// In the order names are tried.
constexpr std::array<DataTypeEntry, 7> DataTypes{{
    {"MetaStock", DataType::MetaStock},
    {"Computrac", DataType::Computrac},
    {"ASCII", DataType::Ascii},
    {"EXCEL", DataType::Excel},
    {"CSI", DataType::Csi},
    {"FutureSource", DataType::FutureSource},
    {"CSV", DataType::Csv},
}};

} // namespace

DataType dataTypeOfName(std::string_view text) {
    for (const DataTypeEntry &entry : DataTypes) {
        // Only the beginning has to match, so text may follow the name. A name that begins another
        // would have to stand after it in the table.
        if (text.starts_with(entry.name))
            return entry.type;
    }
    return DataType::Unknown;
}

std::string dataTypeName(DataType type) {
    for (const DataTypeEntry &entry : DataTypes) {
        if (entry.type == type)
            return std::string(entry.name);
    }
    return "Unknown";
}

} // namespace winnow
