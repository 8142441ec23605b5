#include "screening/IndexLabel.h"

#include "worksheet/Sheet.h"

namespace winnow {

int findIndexRow(const Sheet &sheet, int lastRow, bool lowerCaseOnly) {
    for (int row = 1; row <= lastRow; ++row) {
        std::string heading = sheet.rowHeading(row).substr(0, 5);
        if (heading == "index" || (!lowerCaseOnly && heading == "Index"))
            return row;
    }
    return -1;
}

} // namespace winnow
