// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AgreementDialog.h"
#include "BuildVersion.h"
#include "CommandId.h"
#include "GuiResources.h"
#include "HelpWindow.h"
#include "JournalWindow.h"
#include "ProgramContext.h"
#include "ScreenWindow.h"
#include "SheetGridView.h"
#include "SheetTableModel.h"
#include "SweepDialog.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"
#include "dialogs/DialogManager.h"
#include "dialogs/SignalsDialog.h"
#include "graphs/ChartCommands.h"
#include "journal/Journal.h"
#include "journal/JournalPath.h"
#include "journal/JournalRecording.h"
#include "journal/JournalSheet.h"
#include "screen/Screen.h"
#include "screen/ScreenFile.h"
#include "screen/StepRecording.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

namespace winnow::gui {

namespace {

// Runs the frame window of a multiple-document program. One command table yields the actions, from
// which the menus and the toolbar are built; a triggered action calls its own function or goes to
// the active worksheet view. New worksheets, opened files, screen results and journal runs all
// pass through createWorksheetWindow. Commands, window activation and document changes lead to
// updateCommandStates, which recomputes enabling, ticks, labels and the title. The constructor
// hands callbacks to the shared context and the destructor takes them back. Closing writes the
// settings, closes the worksheets, then the other windows.
const QString ApplicationTitle = QStringLiteral("Winnow2");

// The filters of the File Open dialog, in the order offered.
const QStringList OpenFilters{QStringLiteral("Winnow(*.wnw)"), QStringLiteral("text(*.txt)"),
                              QStringLiteral("All(*.*)")};

// The number of menu slots for recent files and, separately, for recent screens; entries of a
// longer list beyond it get no menu line.
constexpr int RecentFileCount = 4;

// Each pane is at least as wide as the text "SCRL" plus 8 pixels, so the shorter labels get the
// same minimum. A disabled label stands for a lock that is off.
QLabel *makeIndicator(const QString &text) {
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    label->setEnabled(false);
    return label;
}

} // namespace

// The order of the steps matters: menus and toolbar look up what createActions registered, and the
// updates at the end touch actions, toolbar and status bar. The context must outlive this window,
// because the destructor still uses it.
MainWindow::MainWindow(ProgramContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context) {
    initialiseGuiResources();
    setObjectName(QStringLiteral("MainWindow"));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { updateCommandStates(); });

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    m_dialogs = std::make_unique<DialogManager>(*this);
    m_chartCommands = std::make_unique<ChartCommands>(*this, m_context);

    setAcceptDrops(true);
    // Installed on the application, the filter also sees key presses that go to dialogs and other
    // windows, which the lock indicators need.
    qApp->installEventFilter(this);
    m_context.user().setParentWindow(this);
    m_context.user().statusHandler = [this](const std::string &text) {
        statusBar()->showMessage(QString::fromStdString(text));
    };
    // An empty NewWorksheet tells the caller that none was made. Otherwise the two pointers are
    // borrowed from the new view and are of use only while that worksheet is open.
    m_context.user().worksheetCreator = [this]() -> NewWorksheet {
        WorksheetView *view = fileNew();
        return view ? NewWorksheet{&view->sheet(), &view->selection()} : NewWorksheet{};
    };
    // The view is looked up at each call, so the request goes to the worksheet active at that
    // moment and does nothing when there is none.
    m_context.user().addIssuesHandler = [this] {
        if (WorksheetView *view = activeWorksheetView())
            view->openAddIssues();
    };
    m_context.user().selectIndexRowHandler = [this] {
        if (WorksheetView *view = activeWorksheetView())
            view->openSelectIndexRow();
    };
    // Paste is offered whenever the clipboard holds text, whichever program put it there.
    QClipboard *clipboard = QApplication::clipboard();
    // The signal below reports only later changes, so the present content is read once here. The
    // clipboard may have no data object at all, hence the null test.
    m_context.commands().clipboardHasText =
        clipboard->mimeData() && clipboard->mimeData()->hasText();
    connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] {
        const QMimeData *offered = clipboard->mimeData();
        m_context.commands().clipboardHasText = offered && offered->hasText();
        updateCommandStates();
    });

    updateRecentFileActions();
    updateCommandStates();
    resize(1024, 720);
}

MainWindow::~MainWindow() {
    // From here on no event of the program passes through this window's filter while its parts are
    // taken down.
    qApp->removeEventFilter(this);
    // The worksheet windows go first, while the actions and documents they reach are still
    // there; nothing is updated on the way out.
    m_destroying = true;
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // Left to the base class destructor, the area would be deleted only after this class's own
    // members had gone.
    delete m_mdiArea;
    // With a null area, activeWorksheetView and worksheetViews answer a late call with nothing
    // instead of using the deleted object.
    m_mdiArea = nullptr;
    QtUserInteraction &user = m_context.user();
    // These callbacks captured this window, while the user object belongs to the context and lives
    // on, so they must not stay behind.
    user.statusHandler = nullptr;
    user.worksheetCreator = nullptr;
    user.addIssuesHandler = nullptr;
    user.selectIndexRowHandler = nullptr;
    user.setParentWindow(nullptr);
}

// Builds the action for a table entry and registers it in three places: the list that
// updateCommandStates walks, the lists by identifier, and the availability map. The map holds one
// value for each identifier, so entries sharing one also share the availability inserted last.
QAction *MainWindow::addCommand(const CommandEntry &entry) {
    auto *action = new QAction(tr(entry.text), this);
    action->setData(entry.id);
    action->setObjectName(QStringLiteral("command%1").arg(entry.id));
    if (entry.statusTip)
        action->setStatusTip(tr(entry.statusTip));
    if (entry.toolTip)
        action->setToolTip(tr(entry.toolTip));
    if (entry.icon)
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.icon))));
    // Only the program's key table binds keys; the shortcut text of a menu item is shown
    // after its tab whether or not a key is bound to it.
    action->setShortcuts(entry.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(entry.checkable);
    // A section title does nothing: it is drawn as the header of the entries below it, which
    // the keyboard and the mouse pass over.
    if (entry.id == CommandId::SectionTitle)
        action->setSeparator(true);
    // Enabled by the chart windows while one is open.
    if (entry.availability == CommandEntry::Availability::Charts)
        action->setEnabled(false);
    const int id = entry.id;
    // A table function takes precedence; without one the command goes to the worksheet active when
    // the action fires, and is dropped if there is none. The states are refreshed afterwards, as a
    // command may change what is possible next.
    connect(action, &QAction::triggered, this, [this, id, run = entry.run] {
        if (run)
            run(*this);
        else if (WorksheetView *view = activeWorksheetView())
            view->handleCommand(id);
        updateCommandStates();
    });
    m_actions.append(action);
    m_actionsById[id].append(action);
    m_availability.insert(id, entry.availability);
    return action;
}

void MainWindow::createActions() {
    for (const CommandEntry &entry : commandTable()) {
        if (!entry.isSeparator())
            addCommand(entry);
    }
    // The slots are made once and stay hidden until used. Each looks up its path when triggered,
    // so a changed list needs no new connections, and the bounds test covers a list shorter than
    // the slot number. The path is converted to a string of its own before the opening can reorder
    // the list.
    for (int i = 0; i < RecentFileCount; ++i) {
        auto *action = new QAction(this);
        action->setVisible(false);
        action->setData(CommandId::RecentFile);
        action->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, i] {
            const auto &files = m_context.application().recentFiles;
            if (i < static_cast<int>(files.size()))
                openWorksheetFile(QString::fromStdString(files[static_cast<std::size_t>(i)]));
        });
        m_recentFileActions.append(action);
    }
    for (int i = 0; i < RecentFileCount; ++i) {
        auto *action = new QAction(this);
        action->setVisible(false);
        action->setData(CommandId::RecentScreen);
        action->setObjectName(QStringLiteral("recentScreen%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, i] {
            const auto &screens = m_context.application().recentScreens;
            if (i < static_cast<int>(screens.size()))
                openScreenFile(QString::fromStdString(screens[static_cast<std::size_t>(i)]));
        });
        m_recentScreenActions.append(action);
    }
    // An action group is exclusive by default, so at most one window in the list is ticked.
    m_windowListGroup = new QActionGroup(this);
}

void MainWindow::createMenus() {
    // The menus in the order the table first names them; "View/&Window" is a submenu.
    QHash<QString, QMenu *> menus;
    // Returns the menu for a path, making it on first use. For "View/&Window" the last slash is at
    // index 4, so the parent is looked up as "View" and the submenu is titled "&Window". The
    // parent must already be in the map, because the lookup's result is used without a test.
    auto menuOf = [this, &menus](const QString &path) {
        if (QMenu *menu = menus.value(path))
            return menu;
        const qsizetype slash = path.lastIndexOf(u'/');
        QMenu *menu =
            slash < 0 ? menuBar()->addMenu(tr(qPrintable(path)))
                      : menus.value(path.left(slash))->addMenu(tr(qPrintable(path.mid(slash + 1))));
        // Leading and trailing separators stay, as the Format and Help menus show them.
        menu->setSeparatorsCollapsible(false);
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
        menus.insert(path, menu);
        return menu;
    };
    QHash<int, qsizetype> usedActions;
    for (const CommandEntry &entry : commandTable()) {
        if (!entry.menu)
            continue;
        const QString path = QString::fromLatin1(entry.menu);
        // Makes the ancestors from the outermost inwards, which is what menuOf relies on for a
        // nested path.
        for (qsizetype slash = path.indexOf(u'/'); slash >= 0;
             slash = path.indexOf(u'/', slash + 1))
            menuOf(path.left(slash));
        QMenu *menu = menuOf(path);
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        // An identifier that several entries share (the section titles) has an action each.
        const qsizetype use = usedActions[entry.id]++;
        // The first use of an identifier takes its action at index 0, the second the one at index
        // 1. This works because createActions walked the same table in the same order.
        menu->addAction(m_actionsById.value(entry.id).at(use));
        // The slots follow their placeholder directly; updateRecentFileActions shows either the
        // placeholder or the filled slots.
        if (entry.id == CommandId::RecentFile)
            menu->addActions(m_recentFileActions);
        if (entry.id == CommandId::RecentScreen)
            menu->addActions(m_recentScreenActions);
    }
    // The table has to name exactly this path, since the connection and updateWindowMenu use the
    // menu without testing it.
    m_windowMenu = menus.value(QStringLiteral("View/&Window"));
    // The window list is rebuilt just before the menu opens, so it needs no upkeep when windows
    // are opened, closed or renamed.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { updateWindowMenu(); });
}

void MainWindow::createToolBars() {
    m_toolBar = new QToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setFloatable(true);
    m_toolBar->setMovable(true);
    std::vector<const CommandEntry *> buttons;
    for (const CommandEntry &entry : commandTable()) {
        if (entry.toolBarPlace > 0)
            buttons.push_back(&entry);
    }
    // The table's order is that of the menus; the buttons follow their own place numbers, and an
    // entry whose place is 0 has no button.
    std::sort(buttons.begin(), buttons.end(), [](const CommandEntry *a, const CommandEntry *b) {
        return a->toolBarPlace < b->toolBarPlace;
    });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The tens of a place number form a group: places 11, 12 and 21 divide to 1, 1 and 2, so a
        // separator stands before the third button.
        if (i > 0 && buttons[i]->toolBarPlace / 10 != buttons[i - 1]->toolBarPlace / 10)
            m_toolBar->addSeparator();
        // The button shares the action used in the menu, so enabling, ticks and text changes reach
        // both at once.
        m_toolBar->addAction(commandAction(buttons[i]->id));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void MainWindow::createStatusBar() {
    m_capsIndicator = makeIndicator(tr("CAP"));
    m_numIndicator = makeIndicator(tr("NUM"));
    m_scrollIndicator = makeIndicator(tr("SCRL"));
    m_capsIndicator->setObjectName(QStringLiteral("capsIndicator"));
    m_numIndicator->setObjectName(QStringLiteral("numIndicator"));
    m_scrollIndicator->setObjectName(QStringLiteral("scrollIndicator"));
    statusBar()->addPermanentWidget(m_capsIndicator);
    statusBar()->addPermanentWidget(m_numIndicator);
    statusBar()->addPermanentWidget(m_scrollIndicator);
    statusBar()->showMessage(tr("Ready"));
}

// Gives the first action when several share the identifier, and null for an unknown one. Callers
// such as updateCommandStates use some results untested, so the commands they name must stay in
// the table.
QAction *MainWindow::commandAction(int commandId) const {
    const auto actions = m_actionsById.value(commandId);
    return actions.isEmpty() ? nullptr : actions.constFirst();
}

QList<QAction *> MainWindow::commandActions(int commandId) const {
    return m_actionsById.value(commandId);
}

QList<QAction *> MainWindow::graphActions() const {
    namespace Id = CommandId;
    QList<QAction *> actions;
    for (int id : {Id::PriceVolumeChart, Id::AlphaBetaPlot, Id::ScatterGraph, Id::AlphaHistogram,
                   Id::BetaHistogram, Id::VerticalCursor, Id::DrawLine, Id::ResetGraph})
        actions.append(commandAction(id));
    return actions;
}

WorksheetView *MainWindow::activeWorksheetView() const {
    if (!m_mdiArea)
        return nullptr;
    QMdiSubWindow *window = m_mdiArea->activeSubWindow();
    if (!window) {
        // Without focus (a test, a dialog in front) the top window is still the active one.
        const auto windows = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
        if (windows.isEmpty())
            return nullptr;
        // Stacking order runs from the bottom to the top, so the last window is the one in front.
        window = windows.constLast();
    }
    // The result is null when the window in front holds something other than a worksheet view.
    return qobject_cast<WorksheetView *>(window->widget());
}

QList<WorksheetView *> MainWindow::worksheetViews() const {
    QList<WorksheetView *> views;
    if (!m_mdiArea)
        return views;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *view = qobject_cast<WorksheetView *>(window->widget()))
            views.append(view);
    }
    return views;
}

// Puts a view on the document into a window of the area and makes it the active one. The document
// is either new or, from newWindow, already shown by another view, so nothing here may assume that
// the view is its only one.
WorksheetView *MainWindow::createWorksheetWindow(WorksheetDocumentHost *document,
                                                 WorksheetOpening opening) {
    auto *view = new WorksheetView(m_context, *document, std::move(opening), this);
    QMdiSubWindow *window = m_mdiArea->addSubWindow(view);
    // A closed window is deleted and leaves the area's list, which is how closeEvent tells whether
    // a close was refused.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/addissues.svg")));
    connect(document, &WorksheetDocumentHost::stateChanged, this,
            [this] { updateCommandStates(); });
    connect(view, &WorksheetView::titleChanged, this, [this] { updateWindowTitle(); });
    connect(window, &QObject::destroyed, this, [this] { updateCommandStates(); });
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this] { updateWindowTitle(); });
    // The new window is already in the list, so a size of 1 means that it is the only one.
    // Otherwise it follows the active window: opened beside a maximised one, it is maximised too.
    const bool maximised =
        m_mdiArea->subWindowList().size() == 1 ||
        (m_mdiArea->activeSubWindow() && m_mdiArea->activeSubWindow()->isMaximized());
    if (maximised)
        window->showMaximized();
    else
        window->show();
    view->initialUpdate();
    m_mdiArea->setActiveSubWindow(window);
    updateCommandStates();
    return view;
}

WorksheetView *MainWindow::fileNew() {
    m_context.application().startNewWorksheet();
    m_context.user().setWaitCursor(true);
    // The document host is given this main window as its parent, not the view, so several views
    // can share it.
    WorksheetView *view = createWorksheetWindow(new WorksheetDocumentHost(m_context, this),
                                                WorksheetOpening::newWorksheet());
    m_context.user().setWaitCursor(false);
    return view;
}

WorksheetView *MainWindow::fileOpen() {
    const QString path = m_context.user().chooseFileToOpen(
        QString::fromStdString(m_context.application().programDirectory.string()), OpenFilters);
    if (path.isEmpty())
        return nullptr;
    return openWorksheetFile(path);
}

WorksheetView *MainWindow::openWorksheetFile(const QString &path) {
    ApplicationState &state = m_context.application();
    const QFileInfo info(path);
    state.startOpenFile();
    // The shared state gets the bare name while the loader gets the full path: for /data/a.wnw
    // these are "a.wnw" and "/data/a.wnw".
    state.fileToLoad = info.fileName().toStdString();
    m_context.user().setWaitCursor(true);
    WorksheetView *view =
        createWorksheetWindow(new WorksheetDocumentHost(m_context, this),
                              WorksheetOpening::loadFile(info.absoluteFilePath().toStdString()));
    m_context.user().setWaitCursor(false);
    // Only a file that loaded enters the recent list. The view is returned in either case, so a
    // caller that cares must ask loadSucceeded itself.
    if (view && view->loadSucceeded())
        noteRecentFile(info.absoluteFilePath());
    return view;
}

// The flag lives in the shared context and is pushed to each open view. The columns are fitted
// again because the other form of the dates can need another width.
void MainWindow::toggleStoredDates() {
    m_context.storedDatesShown = !m_context.storedDatesShown;
    for (WorksheetView *view : worksheetViews()) {
        view->model()->setStoredDatesShown(m_context.storedDatesShown);
        view->grid()->fitColumns(true, true);
    }
    updateCommandStates();
}

WorksheetView *MainWindow::newWindow() {
    WorksheetView *active = activeWorksheetView();
    if (!active)
        return nullptr;
    // A further window shows the worksheet's sheet as it is.
    return createWorksheetWindow(&active->document(), WorksheetOpening::newWorksheet());
}

void MainWindow::noteRecentFile(const QString &path) {
    m_context.application().addRecentFile(QFileInfo(path).absoluteFilePath().toStdString());
    updateRecentFileActions();
}

// Refreshes the recent files and the recent screens alike; both noteRecentFile and
// noteRecentScreen end here. It has to run after each change to either list, as the slots' texts
// are not computed when the menu opens.
void MainWindow::updateRecentFileActions() {
    const auto &files = m_context.application().recentFiles;
    const bool any = !files.empty();
    for (int i = 0; i < RecentFileCount; ++i) {
        QAction *action = m_recentFileActions[i];
        const bool shown = i < static_cast<int>(files.size());
        action->setVisible(shown);
        if (shown) {
            const QString file = QString::fromStdString(files[static_cast<std::size_t>(i)]);
            // Files are numbered from 1 with the digit as the access key, so slot 0 reads "&1" and
            // then the path.
            action->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(file)));
            action->setStatusTip(tr("Open this worksheet file"));
        }
    }
    // The placeholder stands in the menu, greyed, until the list has an entry.
    if (QAction *placeholder = commandAction(CommandId::RecentFile)) {
        placeholder->setVisible(!any);
        placeholder->setEnabled(false);
    }
    const auto &screens = m_context.application().recentScreens;
    for (int i = 0; i < RecentFileCount; ++i) {
        QAction *action = m_recentScreenActions[i];
        const bool shown = i < static_cast<int>(screens.size());
        action->setVisible(shown);
        if (shown) {
            const QString file = QString::fromStdString(screens[static_cast<std::size_t>(i)]);
            // Screens carry letters to tell them from the numbered files: slot 0 gives A and slot
            // 2 gives C.
            action->setText(
                QStringLiteral("%1 %2").arg(QChar(u'A' + i)).arg(QDir::toNativeSeparators(file)));
            action->setStatusTip(tr("Open this screen file"));
        }
    }
    if (QAction *placeholder = commandAction(CommandId::RecentScreen)) {
        placeholder->setVisible(screens.empty());
        placeholder->setEnabled(false);
    }
}

void MainWindow::noteRecentScreen(const QString &path) {
    m_context.application().addRecentScreen(QFileInfo(path).absoluteFilePath().toStdString());
    updateRecentFileActions();
}

QList<ScreenWindow *> MainWindow::screenWindows() const {
    QList<ScreenWindow *> windows;
    // Screen windows can be deleted without this list being told; their guarded pointers then read
    // null and are passed over.
    for (const QPointer<ScreenWindow> &window : m_screenWindows) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

ScreenWindow *MainWindow::showScreenWindow(ScreenWindow *window) {
    // Makes this window the owner while the screen window stays a top-level one. Changing the
    // parent hides a widget, so the show call below is needed even for a window already visible.
    window->setParent(this, Qt::Window);
    // Entries of windows deleted since the last call are dropped here, which keeps the list from
    // growing over a long session.
    m_screenWindows.removeAll(nullptr);
    m_screenWindows.append(window);
    connect(window, &ScreenWindow::saved, this,
            [this](const QString &path) { noteRecentScreen(path); });
    connect(window, &ScreenWindow::sweepRequested, this,
            [this, window] { openSweepDialog(window->editor().screen()); });
    // Each finished run gets a worksheet of its own. The screen window is held by a guarded
    // pointer: if it has gone, the result is still shown but not recorded, because the recording
    // needs the screen from its editor.
    connect(window, &ScreenWindow::runFinished, this,
            [this, window = QPointer<ScreenWindow>(window)](
                const std::shared_ptr<const ScreenRunResult> &result, const QString &title) {
                WorksheetView *view = fileNew();
                if (!view)
                    return;
                // The result is shared and constant, so its sheet is copied into the worksheet.
                // The copy must come before the recording, which reads the view's sheet.
                view->sheet().copyAllFrom(result->sheet);
                view->document().setTitle(title.toStdString());
                // Every run from the Screen menu is recorded, as the batch tool's are.
                if (window) {
                    const std::optional<CalendarDate> &asOf = window->runAsOf();
                    // A run without an as-of date is recorded with an empty text in its place.
                    recordScreenRun(*view, window->editor().screen(),
                                    asOf ? isoDateText(*asOf) : std::string());
                }
                updateWindowTitle();
                updateCommandStates();
            });
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

ScreenWindow *MainWindow::saveStepsAsScreen() {
    WorksheetView *view = activeWorksheetView();
    if (!view)
        return nullptr;
    // The screen is made from the steps the worksheet has kept, with the document's title passed
    // along. A worksheet without steps is refused before any window is made.
    const Screen screen =
        screenOfWorksheetSteps(view->sheet().worksheetSteps(), view->document().title());
    if (screen.steps.empty()) {
        QMessageBox::information(this, tr("Save Steps as Screen"),
                                 tr("This worksheet keeps no steps: add issues, run signals, "
                                    "rank or filter it first."));
        return nullptr;
    }
    ScreenWindow *window = showScreenWindow(new ScreenWindow(ScreenEditor(screen)));
    // The editor window is shown before the file name is asked for, and it is returned whatever
    // comes of the saving.
    window->saveAs();
    return window;
}

ScreenWindow *MainWindow::openScreen() {
    const QString path = m_context.user().chooseFileToOpen(
        QString::fromStdString(m_context.application().programDirectory.string()),
        {QStringLiteral("Screen Files (*.wscreen)")});
    if (path.isEmpty())
        return nullptr;
    return openScreenFile(path);
}

ScreenWindow *MainWindow::openScreenFile(const QString &path) {
    const QFileInfo info(path);
    const ScreenFileResult read = ScreenFile::load(info.absoluteFilePath().toStdString());
    // Without a screen the result carries the problem, whose text is given the bare file name. The
    // function returns before the file is noted, so an unreadable one does not enter the recent
    // list.
    if (!read.screen) {
        QMessageBox::warning(
            this, tr("Open Screen"),
            QString::fromStdString(read.problem.text(info.fileName().toStdString())));
        return nullptr;
    }
    noteRecentScreen(info.absoluteFilePath());
    return showScreenWindow(
        new ScreenWindow(ScreenEditor(*read.screen, info.absoluteFilePath().toStdString())));
}

// Runs the screen whose window is active, or else one chosen from a file. A cancelled choice or an
// unreadable file leaves no window, and then nothing runs. A screen window that is open but not
// active is not picked here, unlike in sweepScreen.
ScreenWindow *MainWindow::runScreen() {
    ScreenWindow *window = nullptr;
    for (ScreenWindow *open : screenWindows()) {
        if (open->isActiveWindow())
            window = open;
    }
    if (!window)
        window = openScreen();
    if (window)
        window->run();
    return window;
}

SweepDialog *MainWindow::sweepScreen() {
    const QList<ScreenWindow *> open = screenWindows();
    // A single open screen is taken even when its window is not active, and among several the
    // active one is taken. With two open and neither active the choice is unclear, so a file is
    // asked for.
    ScreenWindow *window = open.size() == 1 ? open.front() : nullptr;
    for (ScreenWindow *candidate : open) {
        if (candidate->isActiveWindow())
            window = candidate;
    }
    std::optional<Screen> screen;
    if (window) {
        // The editor's screen is copied, so editing it afterwards does not change the sweep.
        screen = window->editor().screen();
    } else {
        const QString path = m_context.user().chooseFileToOpen(
            QString::fromStdString(m_context.application().programDirectory.string()),
            {QStringLiteral("Screen Files (*.wscreen)")});
        if (path.isEmpty())
            return nullptr;
        const QFileInfo info(path);
        const ScreenFileResult read = ScreenFile::load(info.absoluteFilePath().toStdString());
        if (!read.screen) {
            QMessageBox::warning(
                this, tr("Sweep"),
                QString::fromStdString(read.problem.text(info.fileName().toStdString())));
            return nullptr;
        }
        noteRecentScreen(info.absoluteFilePath());
        screen = *read.screen;
    }
    // The screen is certainly set here: each path that could not provide one has already returned.
    return openSweepDialog(std::move(*screen));
}

// The dialog is modeless and deletes itself when closed, so the returned pointer must not be kept
// beyond that.
SweepDialog *MainWindow::openSweepDialog(Screen screen) {
    auto *dialog = new SweepDialog(std::move(screen), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void MainWindow::updateWindowMenu() {
    // The list includes the separator added with the windows, so each rebuild starts from the
    // menu's fixed commands alone.
    for (QAction *action : m_windowListActions) {
        m_windowMenu->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const auto windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int number = 1;
    for (QMdiSubWindow *window : windows) {
        // Only the numbers 1 to 9 get an access key; "&10" would claim the key 1 a second time.
        const QString text = number < 10
                                 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                 : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction *action = m_windowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->activeSubWindow());
        m_windowListGroup->addAction(action);
        // A window can close while its menu entry still exists, so the entry holds a guarded
        // pointer and then does nothing.
        connect(action, &QAction::triggered, this,
                [this, window = QPointer<QMdiSubWindow>(window)] {
                    if (window)
                        m_mdiArea->setActiveSubWindow(window);
                });
        m_windowListActions.append(action);
        ++number;
    }
}

// Recomputes the states from the current view instead of tracking changes, so it can be called at
// any time and as often as wanted. Several signals may lead here for one user action.
void MainWindow::updateCommandStates() {
    // Deleting the worksheet windows still emits signals connected to this function; by then the
    // objects it reads may be going away.
    if (m_destroying)
        return;
    WorksheetView *view = activeWorksheetView();
    using Availability = CommandEntry::Availability;
    for (QAction *action : std::as_const(m_actions)) {
        const int id = action->data().toInt();
        switch (m_availability.value(id, Availability::Worksheet)) {
        case Availability::Always:
            action->setEnabled(true);
            break;
        case Availability::Worksheet:
            action->setEnabled(view && view->isCommandEnabled(id));
            break;
        // These two are left alone because others set them: the chart windows enable the graph
        // commands, and updateRecentFileActions handles the placeholders.
        case Availability::Charts:
        case Availability::RecentFiles:
            break;
        }
    }
    commandAction(CommandId::ViewToolbar)->setChecked(m_toolBar && m_toolBar->isVisible());
    commandAction(CommandId::ViewStatusBar)->setChecked(statusBar()->isVisible());
    commandAction(CommandId::ViewStoredDates)->setChecked(m_context.storedDatesShown);

    // Adds what would be undone or redone to the command and puts the keys after a tab. With the
    // label "Sort" this gives "&Undo Sort", a tab and "Ctrl+Z"; with an empty label the name
    // stands alone before the tab.
    const auto labelled = [](const QString &command, const std::string &label,
                             const QString &keys) {
        return label.empty() ? command + QStringLiteral("\t") + keys
                             : command + QStringLiteral(" ") + QString::fromStdString(label) +
                                   QStringLiteral("\t") + keys;
    };
    commandAction(CommandId::Undo)
        ->setText(labelled(tr("&Undo"), view ? view->document().history().undoLabel() : "",
                           tr("Ctrl+Z")));
    commandAction(CommandId::Redo)
        ->setText(labelled(tr("&Redo"), view ? view->document().history().redoLabel() : "",
                           tr("Ctrl+Y")));

    // The text names what the command would do next, so enabled protection is offered as
    // "Disable". Without a worksheet it reads "Enable".
    const bool protection = view && view->document().protectionEnabled();
    commandAction(CommandId::sheet(SheetCommand::EnableProtection))
        ->setText(protection ? tr("Disa&ble Protection") : tr("Ena&ble Protection"));
    for (SheetCommand option :
         {SheetCommand::Conformation, SheetCommand::Formulas, SheetCommand::Gridlines,
          SheetCommand::RowHeading, SheetCommand::ColumnHeading, SheetCommand::Zeros}) {
        commandAction(CommandId::sheet(option))
            ->setChecked(view && view->document().optionFlag(option));
    }
    updateWindowTitle();
}

void MainWindow::updateWindowTitle() {
    if (m_destroying)
        return;
    WorksheetView *view = activeWorksheetView();
    // The view's parent is the area's window around it, whose state and title decide what the
    // frame shows.
    QMdiSubWindow *window = view ? qobject_cast<QMdiSubWindow *>(view->parentWidget()) : nullptr;
    // A maximised worksheet window shares the frame's title bar: the frame then shows the
    // program's name and the window adds " - [title]" itself, as multiple-document frames do.
    if (!window || window->isMaximized()) {
        // A title that already begins with "Winnow2 - [" holds the part added for the maximised
        // window, and setting the plain name again would wipe it out. With no window the plain
        // name is always set.
        if (!window || !windowTitle().startsWith(ApplicationTitle + QStringLiteral(" - [")))
            setWindowTitle(ApplicationTitle);
        return;
    }
    setWindowTitle(ApplicationTitle + QStringLiteral(" - ") + window->windowTitle());
}

void MainWindow::showAbout() {
    AgreementDialog dialog(this);
    dialog.exec();
}

void MainWindow::showHelp() {
    m_context.user().setWaitCursor(true);
    // The window deletes itself when closed, so this test relies on the member reading null
    // afterwards; while it is open the same window is brought forward again.
    if (!m_helpWindow) {
        m_helpWindow = new HelpWindow(this);
        m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpWindow->showMaximized();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    m_context.user().setWaitCursor(false);
}

void MainWindow::showJournal() {
    // A new journal window loads its content in its constructor, so only one that is already open
    // needs the refresh. It keeps the path it was made with, even if the setting changes while it
    // is open.
    if (!m_journalWindow) {
        m_journalWindow =
            new JournalWindow(chooseJournalPath({}, m_context.settings().journalPath), this);
        m_journalWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_journalWindow, &JournalWindow::runOpenRequested, this,
                [this](qint64 run) { openJournalRun(run); });
    } else {
        m_journalWindow->refresh();
    }
    m_journalWindow->show();
    m_journalWindow->raise();
    m_journalWindow->activateWindow();
}

WorksheetView *MainWindow::openJournalRun(std::int64_t run) {
    const std::filesystem::path path = chooseJournalPath({}, m_context.settings().journalPath);
    // The run is read completely before a worksheet is made, so a journal that cannot be read or a
    // run it does not hold leaves no empty worksheet behind. The first case shows a message; the
    // second just returns null.
    std::optional<RecordedRun> recorded;
    try {
        Journal journal = Journal::open(path, JournalAccess::Read);
        recorded = journal.run(run);
    } catch (const JournalError &error) {
        m_context.user().showMessage(error.what());
        return nullptr;
    }
    if (!recorded)
        return nullptr;
    Sheet sheet;
    putJournalRun(*recorded, sheet);
    WorksheetView *view = fileNew();
    if (!view)
        return nullptr;
    view->sheet().copyAllFrom(sheet);
    view->document().setTitle(sheet.title());
    return view;
}

// Records the sheet as it stands in the view, so the result must already be there. Returns the
// number of the new run, or nothing after showing the problem; the worksheet stays open either
// way.
std::optional<std::int64_t> MainWindow::recordScreenRun(WorksheetView &view, const Screen &screen,
                                                        const std::string &asOf) {
    const std::filesystem::path path = chooseJournalPath({}, m_context.settings().journalPath);
    const JournalRunFacts facts{screen.name,      screenStepsHash(screen), asOf,
                                journalTimeNow(), WINNOW_VERSION,          screen.folder.string()};
    const JournalRecordingResult recording = recordScreenResult(path, view.sheet(), facts);
    if (recording.problem) {
        m_context.user().showMessage(recording.problem->what());
        return std::nullopt;
    }
    // The marks come from the comparison that the recording returns, so they can be put on the
    // sheet only after it has succeeded.
    putJournalMarks(view.sheet(), recording.diff);
    statusBar()->showMessage(
        tr("Recorded as run %1 in the journal.").arg(static_cast<qint64>(*recording.run)));
    // An open journal window reads the journal only when asked, so it is told about the new run
    // here.
    if (m_journalWindow)
        m_journalWindow->refresh();
    return recording.run;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A Signals run stops at its next row, with the rows done kept, before the program asks
    // about the worksheets.
    if (SignalsDialog *running = m_dialogs->signalsDialog(); running && running->isRunning())
        running->reject();
    // While the program is busy the close is refused with a beep, before the settings or any
    // worksheet are touched. The user has to close again later.
    if (m_context.isBusy()) {
        m_context.user().beep();
        event->ignore();
        return;
    }
    // The settings are written before any worksheet is asked about, so cancelling a save
    // question keeps the program running with the settings already written.
    m_context.writeSettings();
    m_mdiArea->closeAllSubWindows();
    // A window still in the list means that its closing was refused, so the program stays.
    // Worksheets that closed before it remain closed.
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    closeOwnedWindows();
    event->accept();
}

void MainWindow::closeOwnedWindows() {
    // The dialogs and the help window are windows of their own: one left showing would keep
    // the program running after this window has gone. Menus and a floating toolbar are not.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The comparison is with the exact window type, so popups and tool windows do not match.
        // The screen windows are found among the direct children because showScreenWindow gave
        // them this parent.
        const Qt::WindowType type = child->windowType();
        if ((type == Qt::Dialog || type == Qt::Window) && child->isVisible())
            child->close();
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    // Any drag with URLs is accepted here; openDroppedUrls sorts out which of them can be opened.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    openDroppedUrls(event->mimeData()->urls());
    event->acceptProposedAction();
}

void MainWindow::openDroppedUrls(const QList<QUrl> &urls) {
    for (const QUrl &url : urls) {
        // Web addresses, folders and paths that do not exist are passed over, and the rest of the
        // drop is still handled.
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            continue;
        // The extension alone decides, in any letter case: "A.WSCREEN" opens as a screen, and a
        // file with any other ending is tried as a worksheet.
        if (url.toLocalFile().endsWith(QStringLiteral(".wscreen"), Qt::CaseInsensitive))
            openScreenFile(url.toLocalFile());
        else
            openWorksheetFile(url.toLocalFile());
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // A key press reaches the window first and then each widget it propagates to; only the
    // first delivery counts.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held down sends repeated presses, each of which would flip the indicator again.
        // The filter only watches: the event goes on to its receiver in every case.
        if (!key->isAutoRepeat())
            updateLockIndicators(key->key());
    }
    return QMainWindow::eventFilter(watched, event);
}

// Each press flips its flag, so two presses of the same key give the earlier state again. A key
// other than these three returns before the labels are touched.
void MainWindow::updateLockIndicators(int key) {
    // Qt offers no portable query of the lock keys, so the panes follow their presses.
    if (key == Qt::Key_CapsLock)
        m_capsLock = !m_capsLock;
    else if (key == Qt::Key_NumLock)
        m_numLock = !m_numLock;
    else if (key == Qt::Key_ScrollLock)
        m_scrollLock = !m_scrollLock;
    else
        return;
    m_capsIndicator->setEnabled(m_capsLock);
    m_numIndicator->setEnabled(m_numLock);
    m_scrollIndicator->setEnabled(m_scrollLock);
}

} // namespace winnow::gui
