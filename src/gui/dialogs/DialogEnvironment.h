// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/ActiveWorksheet.h"

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace winnow::gui {

class ProgramContext;

// What a dialog needs of the program around it: the state the windows share, the worksheet
// its actions work on (the active window's), and a way to bring the worksheet windows up to
// date after an action changed a sheet. The main window provides the real ones; a test may
// give a single sheet.
struct DialogEnvironment {
    ProgramContext *context = nullptr;
    // The active worksheet, or nothing when no worksheet window is open.
    std::function<std::optional<ActiveWorksheet>()> activeWorksheet;
    // Called after an action that may have changed a worksheet.
    std::function<void()> worksheetsChanged;
    // The same, in steps that the event loop interleaves, after a long run.
    std::function<void()> worksheetsChangedInSteps;
    // Names the undo step of the action about to change the active worksheet.
    std::function<void(const std::string &)> undoStepNamed;

    std::optional<ActiveWorksheet> findActiveWorksheet() const {
        return activeWorksheet ? activeWorksheet() : std::nullopt;
    }
    void notifyWorksheetsChanged() const {
        if (worksheetsChanged)
            worksheetsChanged();
    }
    void nameUndoStep(const std::string &label) const {
        if (undoStepNamed)
            undoStepNamed(label);
    }
    void notifyWorksheetsChangedInSteps() const {
        if (worksheetsChangedInSteps)
            worksheetsChangedInSteps();
    }
    // After a long run of a dialog: the worksheet windows are brought up to date in steps,
    // beginning on the next turn of the event loop, so that neither the run's end nor the
    // fitting of the columns to their new texts keeps events waiting long. The dialog may be
    // gone by then (its environment is copied); the steps belong to owner, or to the
    // application without one.
    void refreshAfterRun(QObject *owner) const;
};

} // namespace winnow::gui
