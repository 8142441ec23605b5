// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "JournalWindow.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QUrl;

namespace winnow {
struct Screen;
struct WorksheetOpening;
} // namespace winnow

namespace winnow::gui {

class ChartCommands;
class ScreenWindow;
class SweepDialog;
class DialogManager;
class HelpWindow;
class ProgramContext;
class WorksheetDocumentHost;
class WorksheetView;

// The program's top-level window: a multiple-document frame with the menus, the toolbar and
// the status bar, holding one child window per worksheet view. It carries out the program's
// own commands (File New and Open, the window commands, help and About) and hands every
// worksheet command to the active worksheet view.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // One command of the window: the menus, the toolbar and the status bar are built from
    // the table of these, and the command states follow its availability.
    struct CommandEntry {
        // When the command can be given: always, while a worksheet is active (the view
        // decides), while a chart window is (the chart commands decide), or while the
        // recent-file list is empty (its placeholder, always greyed).
        enum class Availability { Always, Worksheet, Charts, RecentFiles };

        int id = 0;                 // the command identifier; 0 for a separator
        const char *menu = nullptr; // "&File", or "View/&Window" for a submenu; none: the
                                    // toolbar alone
        const char *text = nullptr; // with the shortcut text after a tab
        const char *statusTip = nullptr;
        const char *toolTip = nullptr;
        const char *icon = nullptr; // the name of the toolbar image
        QList<QKeySequence> keys{}; // the keys the program's own key table binds
        int toolBarPlace = 0;       // 0: not on the toolbar; otherwise its place, whose tens
                                    // name the group (a gap stands between groups)
        Availability availability = Availability::Worksheet;
        bool checkable = false;
        // What the window does; none: the active worksheet view carries it out.
        void (*run)(MainWindow &window) = nullptr;

        bool isSeparator() const { return id == 0; }
    };
    // Every command in menu order; the toolbar's order is its places.
    static const std::vector<CommandEntry> &commandTable();

    explicit MainWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    ProgramContext &context() const { return m_context; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The screening and import dialogs opened from this window, and its graph commands with
    // their chart windows.
    DialogManager &dialogs() const { return *m_dialogs; }
    ChartCommands &chartCommands() const { return *m_chartCommands; }

    // The action of a command identifier (the first one, for the section titles that share
    // an identifier), or nullptr.
    QAction *commandAction(int commandId) const;
    // Every action of a command identifier, in menu order.
    QList<QAction *> commandActions(int commandId) const;
    // The graph commands of the Graphs menu and toolbar, for the chart windows to connect:
    // the five graphs, then the cursor, line and reset commands.
    QList<QAction *> graphActions() const;

    // The worksheet view of the active child window, or nullptr.
    WorksheetView *activeWorksheetView() const;
    QList<WorksheetView *> worksheetViews() const;

    // File New: an empty worksheet in a new window; returns its view.
    WorksheetView *fileNew();
    // File Open with the file dialog; returns the new view, or nullptr when cancelled.
    WorksheetView *fileOpen();
    // File Open of a chosen path (from the dialog, the command line, a drop or the
    // recent-file list).
    WorksheetView *openWorksheetFile(const QString &path);
    // A further window onto the active worksheet.
    WorksheetView *newWindow();
    // View > Show Stored Dates: every worksheet window shows its date columns as the stored
    // numbers, or again as dates.
    void toggleStoredDates();

    // Files dropped on the window open as File Open opens them; other drops are ignored.
    void openDroppedUrls(const QList<QUrl> &urls);

    // A worksheet file was written or read: it goes to the top of the recent-file list.
    void noteRecentFile(const QString &path);

    // The Screen menu. Save Steps as Screen opens the active worksheet's steps in a screen
    // window and asks where to save them; Open Screen asks for a screen file (or opens the
    // one given) in a screen window; Run Screen runs the active screen window's screen, or
    // asks for a file and runs it. A run's result opens as a new worksheet titled with the
    // screen's name and its as-of date.
    ScreenWindow *saveStepsAsScreen();
    ScreenWindow *openScreen();
    ScreenWindow *openScreenFile(const QString &path);
    ScreenWindow *runScreen();
    // Screen > Sweep: the sweep dialog for the active screen window's screen (or the one
    // screen window open), or for a screen file it asks for.
    SweepDialog *sweepScreen();
    // The screen windows open now.
    QList<ScreenWindow *> screenWindows() const;
    void noteRecentScreen(const QString &path);

    // The notice dialog, as the About command shows it.
    void showAbout();
    // The bundled user guide.
    void showHelp();
    // The Journal window, onto the journal the settings name (or the default one).
    void showJournal();
    JournalWindow *journalWindow() const { return m_journalWindow; }
    // Opens a recorded run as a new worksheet titled after its screen and run.
    WorksheetView *openJournalRun(std::int64_t run);
    // Records a screen's result, shown in view, in the journal and marks its issues "New" or
    // "Kept" in a column of their own; a journal that cannot take the run is said in a
    // message, the worksheet kept. Returns the run's id.
    std::optional<std::int64_t> recordScreenRun(WorksheetView &view, const Screen &screen,
                                                const std::string &asOf);

    // Brings the menu and toolbar states, check marks and titles up to date.
    void updateCommandStates();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();

    QAction *addCommand(const CommandEntry &entry);
    WorksheetView *createWorksheetWindow(WorksheetDocumentHost *document, WorksheetOpening opening);
    void updateWindowTitle();
    void updateRecentFileActions();
    ScreenWindow *showScreenWindow(ScreenWindow *window);
    SweepDialog *openSweepDialog(Screen screen);
    void updateWindowMenu();
    void updateLockIndicators(int key);
    void closeOwnedWindows();

    ProgramContext &m_context;
    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_recentFileActions;
    QList<QAction *> m_recentScreenActions;
    QList<QPointer<ScreenWindow>> m_screenWindows;
    QList<QAction *> m_windowListActions;
    QActionGroup *m_windowListGroup = nullptr;
    QList<QAction *> m_actions;
    QHash<int, QList<QAction *>> m_actionsById;
    QHash<int, CommandEntry::Availability> m_availability;
    QLabel *m_capsIndicator = nullptr;
    QLabel *m_numIndicator = nullptr;
    QLabel *m_scrollIndicator = nullptr;
    bool m_capsLock = false;
    bool m_numLock = false;
    bool m_scrollLock = false;
    QPointer<HelpWindow> m_helpWindow;
    QPointer<JournalWindow> m_journalWindow;
    // Made once the actions exist; the chart windows they own go before the actions.
    std::unique_ptr<DialogManager> m_dialogs;
    std::unique_ptr<ChartCommands> m_chartCommands;
    bool m_destroying = false;
};

} // namespace winnow::gui
