// SPDX-License-Identifier: GPL-3.0-or-later
// Loads arbitrary bytes as a worksheet file, computes the value of every formula cell (its
// formulas and names are the input's, cycles through cells and names included), saves the
// sheet and loads the saved text again. A formula cell always has a value, and a saved file
// must load back to the same file: once it holds a row, saving what was loaded gives the same
// text, and in any case a second round changes nothing.
#include "worksheet/Sheet.h"
#include "worksheet/WorksheetFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void computeEveryFormula(const winnow::Sheet &sheet) {
    const int lastRow = sheet.lastUsedRow();
    for (int row = 1; row <= lastRow; ++row) {
        sheet.forEachTextInRow(row, [&](int column, std::string_view) {
            if (sheet.isFormula(row, column) && sheet.valueText(row, column).empty() &&
                sheet.cellValue(row, column).kind != winnow::FormulaValue::Kind::Text)
                std::abort();
        });
    }
}

std::string resave(std::string_view text, bool compute) {
    winnow::Sheet sheet;
    winnow::WorksheetFile::fromText(text, sheet);
    if (compute)
        computeEveryFormula(sheet);
    return winnow::WorksheetFile::toText(sheet);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::string first = resave(input, true);
    const std::string second = resave(first, false);
    // Rows are the lines after the headings and before the settings lines, which begin with
    // a zero byte.
    const std::size_t rowsEnd = std::min(first.size(), first.find('\0'));
    const bool firstHasRows = first.find("\r\n") + 2 < rowsEnd;
    if (firstHasRows && second != first)
        std::abort();
    // When the second round gave the first text back, a third is that same round again.
    if (second != first && resave(second, false) != second)
        std::abort();
    return 0;
}
