#include "screening/IndexLabel.h"

#include "worksheet/Sheet.h"

#include <string>

namespace winnow {

int findIndexLabel(const Sheet &sheet, int lastRow, bool lowerCaseOnly) {
    for (int row = 1; row <= lastRow; ++row) {
        std::string heading = sheet.rowHeading(row).substr(0, 5);
        if (heading == "index" || (!lowerCaseOnly && heading == "Index"))
            return row;
    }
    return -1;
}

void makeIndexRow(Sheet &sheet, int row, int lastRow) {
    for (int other = findIndexLabel(sheet, lastRow); other >= 1 && other != row;
         other = findIndexLabel(sheet, lastRow))
        sheet.setRowHeading(other, std::to_string(other));
    sheet.setRowHeading(row, "index");
}

} // namespace winnow
