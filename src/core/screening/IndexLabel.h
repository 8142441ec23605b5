#pragma once

namespace winnow {

class Sheet;

// The first of rows 1 to lastRow whose row heading begins with "index" or "Index"; -1 when
// there is none. With lowerCaseOnly, only "index" counts (the signals dialog's own search).
int findIndexRow(const Sheet &sheet, int lastRow, bool lowerCaseOnly = false);

} // namespace winnow
