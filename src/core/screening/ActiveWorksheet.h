// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow {

class RowOperationDriver;
class Sheet;
class SheetSelection;

// The worksheet a dialog action works on: the active window's sheet, what that window has
// selected and the row operation driver of its view. Actions take a pointer to one, null when
// no worksheet is open.
struct ActiveWorksheet {
    Sheet &sheet;
    RowOperationDriver &driver;
    SheetSelection &selection;
};

} // namespace winnow
