/*
 * Opens the row selection dialog through the view's main window, or does nothing when that window
 * is no MainWindow.
 */
#include "DialogEntryPoints.h"
#include "MainWindow.h"
#include "WorksheetView.h"
#include "dialogs/DialogManager.h"

namespace winnow::gui {

void showSelectIndexRowDialog(QWidget *, ProgramContext &, WorksheetView &view) {
    if (MainWindow *window = qobject_cast<MainWindow *>(view.window()))
        DialogManager::of(*window).openSelectRow();
}

} // namespace winnow::gui
