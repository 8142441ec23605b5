/*
 * Opens the signals, rank and filter dialogs for a worksheet view, going through the DialogManager
 * of the main window that holds the view.
 */
#include "DialogEntryPoints.h"
#include "MainWindow.h"
#include "WorksheetView.h"
#include "dialogs/DialogManager.h"

namespace winnow::gui {

namespace {

DialogManager *managerOf(WorksheetView &view) {
    // The cast gives null when the view's top-level window is no MainWindow, and the entries below
    // then do nothing.
    auto *window = qobject_cast<MainWindow *>(view.window());
    return window ? &DialogManager::of(*window) : nullptr;
}

} // namespace

void showSignalsDialog(ProgramContext &, WorksheetView &view) {
    if (DialogManager *manager = managerOf(view))
        manager->openSignals();
}

void showRankDialog(ProgramContext &, WorksheetView &view) {
    if (DialogManager *manager = managerOf(view))
        manager->openRank();
}

void showFilterDialog(ProgramContext &, WorksheetView &view) {
    if (DialogManager *manager = managerOf(view))
        manager->openFilter();
}

} // namespace winnow::gui
