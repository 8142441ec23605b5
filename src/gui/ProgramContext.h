// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtUserInteraction.h"
#include "app/ApplicationState.h"
#include "app/Settings.h"
#include "import/ImportState.h"
#include "marketdata/PriceFileCache.h"
#include "screening/ScreeningState.h"
#include "worksheet/SpreadsheetCommands.h"
#include "worksheet/WorksheetTitles.h"

#include <functional>
#include <memory>

namespace winnow::gui {

class WorksheetView;

// Everything the windows of one run share: the application state, the file cache, the
// dialogs' remembered settings and the person at the screen. The program owns one instance
// and hands it to every window; nothing of it is global.
class ProgramContext {
public:
    explicit ProgramContext(std::filesystem::path programDirectory,
                            std::unique_ptr<QtUserInteraction> user = {});
    ~ProgramContext();

    ApplicationState &application() { return m_application; }
    Settings &settings() { return m_settings; }
    // What the file readers keep between operations, for every worksheet's driver.
    PriceFileCache &fileCache() { return m_fileCache; }
    ScreeningState &screening() { return m_screening; }
    ImportState &import() { return m_import; }
    SpreadsheetCommandState &commands() { return m_commands; }
    WorksheetTitles &titles() { return m_titles; }
    QtUserInteraction &user() { return *m_user; }

    // Reads the settings file of the program directory and brings its values into range;
    // a missing or unreadable file leaves every default. Also reads the recent-file list.
    // Returns whether the settings file was read.
    bool readSettings();
    // Writes the settings file and the recent-file list; returns false when the settings
    // could not be written (the program goes on either way).
    bool writeSettings();

    // Whether an operation over a worksheet is running: a signal run of the Signals dialog, a
    // filtering run or a date column. It lets waiting events through, so a close then must
    // wait.
    bool isBusy() {
        return m_screening.SignalsBusy || m_screening.filterBusy || m_runningOperations > 0;
    }
    // Marks an operation as running while the returned guard lives.
    class OperationGuard {
    public:
        explicit OperationGuard(ProgramContext &context)
            : m_context(context) {
            ++m_context.m_runningOperations;
        }
        ~OperationGuard() { --m_context.m_runningOperations; }
        OperationGuard(const OperationGuard &) = delete;
        OperationGuard &operator=(const OperationGuard &) = delete;

    private:
        ProgramContext &m_context;
    };

    // View > Show Stored Dates: the date columns show their stored numbers instead of dates.
    bool storedDatesShown = false;

    // A click on a worksheet grid, for the open Rank and Filter dialogs: they set this when
    // they open and clear it when they close.
    std::function<void(WorksheetView &view, int row, int column)> gridClicked;

private:
    ApplicationState m_application;
    Settings m_settings;
    PriceFileCache m_fileCache;
    ScreeningState m_screening;
    ImportState m_import;
    SpreadsheetCommandState m_commands;
    WorksheetTitles m_titles;
    std::unique_ptr<QtUserInteraction> m_user;
    int m_runningOperations = 0;
};

} // namespace winnow::gui
