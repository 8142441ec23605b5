// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/IndexLabel.h"

#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <string>

namespace winnow {

void makeIndexRow(Sheet &sheet, int row, int lastRow) {
    for (int other = findIndexRow(sheet, lastRow); other >= 1 && other != row;
         other = findIndexRow(sheet, lastRow))
        sheet.setRowHeading(other, std::to_string(other));
    sheet.setRowHeading(row, "index");
}

} // namespace winnow
