// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindow.h"
#include "SheetGridView.h"
#include "WorksheetView.h"

#include <QAction>
#include <QString>
#include <QTest>

namespace winnow::gui::testing {

// Shows the main window and makes it the active one, as the desktop does for a program that
// starts; false when it did not become active.
inline bool showActive(MainWindow &window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Triggers a command of the main window as its menu would: the command states are brought up
// to date first, and a command that is missing or disabled fails the test.
inline void trigger(MainWindow &window, int id) {
    window.updateCommandStates();
    QAction *action = window.commandAction(id);
    QVERIFY2(action && action->isEnabled(), qPrintable(QString::number(id)));
    action->trigger();
}

// Selects a range of the view's worksheet, its first cell the active one, and shows the
// selection in the grid.
inline void select(WorksheetView &view, int firstRow, int firstColumn, int lastRow,
                   int lastColumn) {
    view.selection().select(firstRow, firstColumn, lastRow, lastColumn);
    view.selection().setActiveCell(firstRow, firstColumn);
    view.grid()->showSheetSelection();
}

} // namespace winnow::gui::testing
