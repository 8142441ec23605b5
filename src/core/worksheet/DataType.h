#pragma once

#include <string>
#include <string_view>

namespace winnow {

// Data-type codes of issue rows. Column 1 of a row holds the name; everything else works
// with the code. The current data type of the program also takes the values 0 (after File
// New) and 100 (after File Open), which are not data types.
namespace DataType {
constexpr int Unknown = 0;
constexpr int Csi = 3;
constexpr int MetaStock = 4;
constexpr int Computrac = 5;
constexpr int Ascii = 6;
constexpr int FutureSource = 9;
constexpr int Excel = 10;
// Headered CSV price files from any source; a code of its own, clear of the table's and of
// the 0 and 100 the current data type also takes.
constexpr int Csv = 11;
} // namespace DataType

// The types whose issues are binary price records with a field-layout file, and those whose
// issues are text price files.
constexpr bool isBinaryDataType(int code) {
    return code == DataType::MetaStock || code == DataType::Computrac;
}
constexpr bool isTextDataType(int code) {
    return code == DataType::Ascii || code == DataType::Excel;
}

// The code of a column 1 text: the first name of "MetaStock", "Computrac", "ASCII", "EXCEL",
// "CSI", "FutureSource", "CSV" that the text begins with, compared with case. Unknown
// otherwise.
int dataTypeCode(std::string_view text);

// The name of a code, "Unknown" for a code outside the table.
std::string dataTypeName(int code);

} // namespace winnow
