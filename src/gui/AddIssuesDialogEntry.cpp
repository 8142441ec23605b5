/*
 * Opens the add-issues dialog through the DialogManager of the view's main window, and does
 * nothing under another window.
 */
#include "DialogEntryPoints.h"
#include "MainWindow.h"
#include "WorksheetView.h"
#include "dialogs/DialogManager.h"

namespace winnow::gui {

void showAddIssuesDialog(QWidget *, ProgramContext &, WorksheetView &view) {
    if (MainWindow *window = qobject_cast<MainWindow *>(view.window()))
        DialogManager::of(*window).runAddIssues();
}

} // namespace winnow::gui
