/*
 * Maps between data-type names and codes through one constant table, so both directions use the
 * same pairs. dataTypeCode() matches a name at the start of the text, dataTypeName() an equal
 * code; both return the first hit.
 */
#include "worksheet/DataType.h"

#include <array>

namespace winnow {

namespace {

struct DataTypeEntry {
    std::string_view name;
    int code;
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

int dataTypeCode(std::string_view text) {
    for (const DataTypeEntry &entry : DataTypes) {
        // "ASCII prices" gives Ascii, while "ascii" and an empty text match no entry.
        if (text.starts_with(entry.name))
            return entry.code;
    }
    return DataType::Unknown;
}

std::string dataTypeName(int code) {
    for (const DataTypeEntry &entry : DataTypes) {
        if (entry.code == code)
            return std::string(entry.name);
    }
    return "Unknown";
}

} // namespace winnow
