// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandId.h"
#include "ScriptedQtUserInteraction.h"
#include "SheetGridView.h"
#include "WorksheetCommands.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// A menu's entries as "text id" lines, "-" for a separator, "> title" for a submenu; a
// section header is a separator with its title and identifier.
QStringList entriesOf(const QMenu *menu) {
    // The order of the checks matters: a section header is also a separator, so it has to be
    // caught before the plain one. Only ordinary commands are skipped when hidden; separators and
    // submenus are listed either way.
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() && !action->text().isEmpty())
            entries << QStringLiteral("%1 %2").arg(action->text()).arg(action->data().toInt());
        else if (action->isSeparator())
            entries << QStringLiteral("-");
        else if (action->menu())
            entries << QStringLiteral("> ") + action->text();
        else if (action->isVisible())
            entries << QStringLiteral("%1 %2").arg(action->text()).arg(action->data().toInt());
    }
    return entries;
}

// The title is compared with its ampersand, so "&File" matches and "File" does not. The result is
// null when no menu has the title.
QMenu *topMenu(MainWindow &window, const QString &title) {
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The menu is used without a check, so a null result of topMenu must not be passed on. Ordinary
// commands with the same text are passed over, because only an action with a menu counts.
QMenu *subMenu(QMenu *menu, const QString &title) {
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The events left by the closing are handled before the states are worked out again, so that a
// test sees the commands as they are with no worksheet open.
void closeAllWorksheets(MainWindow &window) {
    window.mdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    window.updateCommandStates();
}

} // namespace

// Each test starts a ProgramRun of its own, so windows, worksheet numbers and settings of commands
// do not pass from one test to the next. Qt Test pairs the _data slot with its test by name.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menusHoldTheirItemsInOrder_data();
    void menusHoldTheirItemsInOrder();
    void commandStatesWithAndWithoutAWorksheet();
    void menusAndToolbarAreBuiltFromTheCommandTable();
    void keyTableBindsOnlyItsOwnKeys();
    void editMenuKeysWorkFromTheGrid();
    void sectionTitlesAreHeadersAndHelpClosesByKey();
    void toolbarButtonsInOrderWithGaps();
    void promptsOfTheProgramsOwnCommands();
    void statusBarPanes();
    void titlesFollowTheActiveWorksheet();
    void windowCommands();
    void viewToolbarAndStatusBarToggle();
};

// Each row names a top menu, a submenu and the expected entries in the form entriesOf gives. An
// empty submenu means the entries of the top menu itself.
void MainWindowTest::menusHoldTheirItemsInOrder_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QStringList>("entries");
    // The tab belongs to the action's text and sets off the key shown at the right of the menu.
    // The recent lists are empty in a new run, yet each still holds one entry in its place.
    QTest::newRow("File") << "&File"
                          << ""
                          << QStringList{"&New\tCtrl+N 57600",
                                         "&Open...\tCtrl+O 57601",
                                         "&Close 57602",
                                         "&Save\tCtrl+S 57603",
                                         "Save &As... 57604",
                                         "&Export... 32870",
                                         "&Report... 32871",
                                         "-",
                                         "&Print...\tCtrl+P 57607",
                                         "Print Pre&view 57609",
                                         "Pa&ge Setup... 32809",
                                         "P&rint Setup... 32810",
                                         "-",
                                         "Recent File 57616",
                                         "-",
                                         "Recent Screen 32903",
                                         "-",
                                         "E&xit 208"};
    QTest::newRow("Edit") << "&Edit"
                          << ""
                          << QStringList{"&Undo\tCtrl+Z 57643",
                                         "&Redo\tCtrl+Y 57644",
                                         "-",
                                         "Cu&t\tCtrl+X 57635",
                                         "&Copy\tCtrl+C 57634",
                                         "&Paste\tCtrl+V 57637",
                                         "-",
                                         "Clear\tDel 57632",
                                         "-",
                                         "&Insert\tCtrl+I 32796",
                                         "Del&ete\tCtrl+L 32797",
                                         "-",
                                         "Copy &Right\tCtrl+R 32798",
                                         "Copy &Down\tCtrl+D 32799",
                                         "-",
                                         "&Goto...\tF5 32800",
                                         "-",
                                         "R&ecalc\tF9 32801",
                                         "C&alculation... 32802",
                                         "Define &Name... 32803",
                                         "-",
                                         "&Sort... 32804"};
    // The closing separator is expected too. QMenu may leave a separator at the edge of a menu
    // undrawn, but actions() still returns it.
    QTest::newRow("Format") << "&Format"
                            << ""
                            << QStringList{"&Alignment... 32776",
                                           "&Font... 32777",
                                           "&Border... 32778",
                                           "&Pattern... 32779",
                                           "&Cell Protection... 32780",
                                           "Ena&ble Protection 32781",
                                           "-",
                                           "&General 32782",
                                           "Currency (&0) 32783",
                                           "Currency (&2) 32784",
                                           "Fi&xed 32785",
                                           "P&ercent 32786",
                                           "F&raction 32787",
                                           "&Scientific 32788",
                                           "&M/D/YY 32789",
                                           "&H:MM AM/PM 32790",
                                           "Custom &Number... 32791",
                                           "-",
                                           "Column &Width... 32792",
                                           "Row &Height... 32793",
                                           "-"};
    QTest::newRow("Input") << "&Input"
                           << "" << QStringList{"&Add Issues to Document... 32808"};
    // Ranking, Filtering and Date are section headers, which is why they share the number 32850.
    // The spaces that indent the commands below them are part of the text and are compared as
    // well.
    QTest::newRow("Output") << "&Output"
                            << ""
                            << QStringList{"Ranking 32850",
                                           "   Generate Output Signals For Ranking... 32851",
                                           "   &Rank Selected Column... 32847",
                                           "-",
                                           "Filtering 32850",
                                           "   &Filter All Rows... 32848",
                                           "-",
                                           "Date 32850",
                                           "   Add Ending Date to Column 32861",
                                           "   Add Startng Date to Column 32862"};
    QTest::newRow("Tools") << "&Tools"
                           << "" << QStringList{"&Audit... 32895"};
    // Four section headers share one number here, so the number alone does not tell which section
    // is meant; the text does.
    QTest::newRow("Graphs") << "&Graphs"
                            << ""
                            << QStringList{"Plot Selected Row 32850",
                                           "   Price  Volume Chart 32854",
                                           "-",
                                           "Plot Selected Row vs Index Row 32850",
                                           "   Alpha-Beta Plot 32841",
                                           "   Alpha-Beta Scatter Graph 32840",
                                           "-",
                                           "Plot All Rows vs Index Row 32850",
                                           "   Alpha Histogram 32843",
                                           "   Beta Histogram 32844",
                                           "-",
                                           "Draw on Active Graph 32850",
                                           "   Vertical Cursor Line 32855",
                                           "   Draw Line 32857",
                                           "   Reset Graph - Clear All Lines 32858"};
    // The texts end in the single ellipsis character, not in three dots as "&Open..." does, and
    // the two do not compare equal.
    QTest::newRow("Screen") << "&Screen"
                            << ""
                            << QStringList{"Save Steps as Screen\u2026 32900",
                                           "Open Screen\u2026 32901", "Run Screen 32902",
                                           "Sweep\u2026 32904"};
    // Submenus come without a number, since entriesOf gives only their title. Their contents are
    // checked by the two rows that follow.
    QTest::newRow("View") << "View"
                          << "" << QStringList{"> &Window",         "> Spreadsheet..",
                                               "&Toolbar 59392",    "Show Stored &Dates 32890",
                                               "&Status Bar 59393", "&Journal 32880"};
    QTest::newRow("View/Window") << "View"
                                 << "&Window"
                                 << QStringList{"&New Window 57648", "&Cascade 57650",
                                                "&Tile 57651", "&Arrange Icons 57649",
                                                "C&lose All Charts 32891"};
    // The submenu's title ends in two dots, and subMenu needs it exactly so; the name of the row
    // is only a label in the test's output.
    QTest::newRow("View/Spreadsheet")
        << "View"
        << "Spreadsheet.."
        << QStringList{"C&onformation 32812", "&Formulas 32768",       "&Gridlines 32769",
                       "&Row Heading 32770",  "&Column Heading 32771", "&Zeros 32772"};
    // The menu begins with a separator, which actions() returns even where QMenu does not draw it.
    QTest::newRow("Help") << "&Help"
                          << ""
                          << QStringList{"-", "Help on Winnow! 57670", "-", "&About Winnow! 57664"};
}

void MainWindowTest::menusHoldTheirItemsInOrder() {
    QFETCH(QString, menu);
    QFETCH(QString, submenu);
    QFETCH(QStringList, entries);
    // The test runs once for each row of data, so each menu is read from a newly started program.
    ProgramRun run;
    QMenu *found = topMenu(run.window(), menu);
    QVERIFY(found);
    // The check of the top menu above has to come first, because subMenu reads its argument
    // without a test. The check below then covers a submenu that was not found.
    if (!submenu.isEmpty())
        found = subMenu(found, submenu);
    QVERIFY(found);
    if (!submenu.isEmpty() && submenu == QLatin1String("&Window")) {
        // The open windows are listed below the commands while the menu is shown.
        QStringList commands = entriesOf(found).mid(0, entries.size());
        QCOMPARE(commands, entries);
        return;
    }
    QCOMPARE(entriesOf(found), entries);
    // The ten are File, Edit, Format, Input, Output, Tools, Graphs, Screen, View and Help, the
    // same ten that the data rows name.
    QCOMPARE(run.window().menuBar()->actions().size(), 10);
}

void MainWindowTest::commandStatesWithAndWithoutAWorksheet() {
    namespace Id = CommandId;
    using Availability = MainWindow::CommandEntry::Availability;
    ProgramRun run;
    MainWindow &window = run.window();
    QVERIFY(window.activeWorksheetView());
    window.updateCommandStates();

    // Walks the window's command table: what each entry says about its availability is what
    // its actions show.
    auto expectStates = [&](bool withWorksheet) {
        // The expectation comes from the entry's own availability, so a command added to the table
        // is checked here without a change to the test.
        for (const MainWindow::CommandEntry &entry : MainWindow::commandTable()) {
            if (entry.isSeparator())
                continue;
            bool expected = false;
            // There is no default branch: a new kind of availability needs a case of its own, or
            // it would be expected as disabled.
            switch (entry.availability) {
            case Availability::Always:
                expected = true;
                break;
            case Availability::Worksheet:
                // Paste waits for a Cut, Undo and Redo for a change.
                expected = withWorksheet && entry.id != Id::Paste && entry.id != Id::Undo &&
                           entry.id != Id::Redo;
                break;
            case Availability::Charts:      // no chart is open
            case Availability::RecentFiles: // the list is empty
                expected = false;
                break;
            }
            // A command may have more than one action, and all of them must agree with the table.
            // The message names the command by number and text.
            for (QAction *action : window.commandActions(entry.id))
                QVERIFY2(action->isEnabled() == expected,
                         qPrintable(QStringLiteral("%1 %2").arg(entry.id).arg(entry.text)));
        }
    };
    expectStates(true);
    // The same table is walked again with no worksheet. Now only the commands marked Always may be
    // enabled.
    closeAllWorksheets(window);
    QVERIFY(!window.activeWorksheetView());
    expectStates(false);

    // The frame's own commands still work: New opens a worksheet, About and Help are there.
    window.commandAction(Id::FileNew)->trigger();
    QVERIFY(window.activeWorksheetView());
    // Nothing here calls updateCommandStates after New, so opening the worksheet has to bring the
    // states up to date by itself.
    QVERIFY(window.commandAction(Id::Cut)->isEnabled());
}

void MainWindowTest::menusAndToolbarAreBuiltFromTheCommandTable() {
    ProgramRun run;
    MainWindow &window = run.window();
    // What the table says each menu holds, in order, and the toolbar's buttons by place.
    QHash<QString, QStringList> expectedMenus;
    // Each pair holds the place first and the command second, so that sorting the pairs puts the
    // buttons in toolbar order.
    QList<std::pair<int, int>> places;
    for (const MainWindow::CommandEntry &entry : MainWindow::commandTable()) {
        // A place of 0 means that the command has no button. This comes before the menu check, so
        // that a command found only on the toolbar is counted as well.
        if (entry.toolBarPlace > 0)
            places.append({entry.toolBarPlace, entry.id});
        if (!entry.menu)
            continue;
        // The key is the menu's path, and the first entry of a menu creates its list. The order of
        // the table is thereby the expected order of the menu.
        QStringList &items = expectedMenus[QString::fromLatin1(entry.menu)];
        // The table's texts are UTF-8, as tr() reads them ("Save Steps as Screen…").
        items << (entry.isSeparator() ? QStringLiteral("-") : QString::fromUtf8(entry.text));
        if (entry.isSeparator())
            continue;
        // Each command's action carries the entry's prompts, keys and check box.
        QAction *action = window.commandAction(entry.id);
        QVERIFY(action);
        // An entry without a status text must leave the action's text empty, so null is compared
        // as an empty string.
        QCOMPARE(action->statusTip(), QString::fromLatin1(entry.statusTip ? entry.statusTip : ""));
        // Checked only when the entry names a tooltip, because QAction answers with a text made
        // from its own caption when none was set.
        if (entry.toolTip)
            QCOMPARE(action->toolTip(), QString::fromLatin1(entry.toolTip));
        QCOMPARE(action->shortcuts(), entry.keys);
        QCOMPARE(action->isCheckable(), entry.checkable);
    }

    // The menus as built, with submenus under their parent's title.
    QHash<QString, QStringList> builtMenus;
    // A std::function, since the lambda calls itself by name. Each level adds a slash and the
    // submenu's title: "View" and "&Window" give "View/&Window", the form in which the table
    // writes its menu paths.
    std::function<void(QMenu *, const QString &)> collect = [&](QMenu *menu, const QString &path) {
        for (QAction *action : menu->actions()) {
            // The submenu's own action is not listed under its parent. Only its contents are,
            // under the longer path, as in the table.
            if (action->menu()) {
                collect(action->menu(), path + QLatin1Char('/') + action->menu()->title());
                continue;
            }
            // The recent-file and recent-screen entries come from the lists, not the table.
            if (action->objectName().startsWith(QStringLiteral("recentFile")) ||
                action->objectName().startsWith(QStringLiteral("recentScreen")))
                continue;
            // A section title is a separator with its title, drawn as a header.
            const bool plainSeparator = action->isSeparator() && action->text().isEmpty();
            builtMenus[path] << (plainSeparator ? QStringLiteral("-") : action->text());
        }
    };
    for (QAction *top : window.menuBar()->actions())
        collect(top->menu(), top->menu()->title());
    // The number of menus is compared first, because the loop below walks only the expected ones
    // and would not notice a menu that the table does not have.
    QCOMPARE(builtMenus.keys().size(), expectedMenus.keys().size());
    for (auto it = expectedMenus.cbegin(); it != expectedMenus.cend(); ++it)
        QCOMPARE(builtMenus.value(it.key()), it.value());

    std::sort(places.begin(), places.end());
    QStringList expectedButtons;
    for (qsizetype i = 0; i < places.size(); ++i) {
        // The tens of a place are its group, and a new group puts a gap before the button. Places
        // 12 and 13 stand together, since both give 1; between 13 and 21 the value goes from 1 to
        // 2 and "|" is added.
        if (i > 0 && places[i].first / 10 != places[i - 1].first / 10)
            expectedButtons << QStringLiteral("|");
        expectedButtons << QString::number(places[i].second);
    }
    QStringList buttons;
    for (QAction *action : window.findChild<QToolBar *>(QStringLiteral("toolBar"))->actions())
        buttons << (action->isSeparator() ? QStringLiteral("|")
                                          : QString::number(action->data().toInt()));
    QCOMPARE(buttons, expectedButtons);
}

void MainWindowTest::keyTableBindsOnlyItsOwnKeys() {
    namespace Id = CommandId;
    ProgramRun run;
    MainWindow &window = run.window();
    // Only these nine commands have shortcuts on their actions. Keys that the Edit menu merely
    // shows in its text, such as F5 for Goto or Ctrl+D for Copy Down, must not be bound here;
    // editMenuKeysWorkFromTheGrid covers them.
    const QList<std::pair<int, QList<QKeySequence>>> bindings{
        {Id::FileNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {Id::FileOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {Id::FileSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {Id::FilePrint, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {Id::Cut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {Id::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {Id::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {Id::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {Id::Redo,
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
    };
    int boundActions = 0;
    for (QAction *action : window.findChildren<QAction *>()) {
        // The search goes through all children of the window, so actions that other widgets made
        // are left out by their object name.
        if (action->shortcuts().isEmpty() ||
            !action->objectName().startsWith(QLatin1String("command")))
            continue;
        ++boundActions;
        const int id = action->data().toInt();
        const auto found = std::find_if(bindings.begin(), bindings.end(),
                                        [id](const auto &binding) { return binding.first == id; });
        QVERIFY2(found != bindings.end(), qPrintable(action->text()));
        QCOMPARE(action->shortcuts(), found->second);
    }
    // The loop shows that no other command is bound; the count shows that none of the nine is
    // missing.
    QCOMPARE(boundActions, static_cast<int>(bindings.size()));

    // Ctrl+N from the grid makes a new worksheet.
    const int before = window.worksheetViews().size();
    // Shortcuts work only in an active window, so the window has to be shown and active before a
    // key is sent.
    QVERIFY(showActive(window));
    QTest::keyClick(window.activeWorksheetView()->grid(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window.worksheetViews().size(), before + 1);

    // Ctrl+C in the grid copies the whole selection, not only the current cell.
    WorksheetView *view = window.activeWorksheetView();
    view->sheet().setCellText(1, 1, "a");
    view->sheet().setCellText(1, 2, "b");
    // The selection belongs to the view, and showSheetSelection carries it over to the grid. Row
    // 1, columns 1 to 2, gives two cells, which the clipboard text separates with a tab.
    view->selection().select(1, 1, 1, 2);
    view->grid()->showSheetSelection();
    view->grid()->setFocus();
    QTest::keyClick(view->grid(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb"));
}

void MainWindowTest::sectionTitlesAreHeadersAndHelpClosesByKey() {
    ProgramRun run;
    MainWindow &window = run.window();
    // All section titles share one identifier, so this asks for the whole list of actions rather
    // than for a single one.
    for (QAction *action : window.commandActions(CommandId::SectionTitle))
        QVERIFY2(action->isSeparator(), qPrintable(action->text()));

    window.showHelp();
    // A QPointer turns null when its window is deleted. The checks after each key can thus accept
    // a window that was closed and one that is already gone.
    QPointer<QWidget> help = window.findChild<QMainWindow *>(QStringLiteral("HelpWindow"));
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // A key press reaches the window's shortcuts only while it is active, so the test waits for
    // that before it sends Escape.
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help || !help->isVisible());
    // Carries out a deletion that is still waiting, so that the search after the next showHelp
    // does not come upon the window just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.showHelp();
    help = window.findChild<QMainWindow *>(QStringLiteral("HelpWindow"));
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    // The second way to close: Ctrl+W has to work on a newly opened help window as Escape did on
    // the first.
    QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!help || !help->isVisible());
}

void MainWindowTest::editMenuKeysWorkFromTheGrid() {
    namespace Id = CommandId;
    ProgramRun run;
    MainWindow &window = run.window();
    QVERIFY(showActive(window));
    WorksheetView *view = window.activeWorksheetView();
    QVERIFY(view);
    Sheet &sheet = view->sheet();
    // Gives each cell a value that tells where it came from: row 2, column 3 holds "23". After a
    // copy or a shift the text shows the source cell.
    const auto fill = [&] {
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 3; ++column)
                sheet.setCellText(row, column, std::to_string(row * 10 + column));
        }
    };
    // The view's selection is set first, then shown in the grid, which also takes the focus for
    // the key. The states come last, since whether a command is enabled can depend on the
    // selection.
    const auto select = [&](int firstRow, int firstColumn, int lastRow, int lastColumn) {
        view->selection().select(firstRow, firstColumn, lastRow, lastColumn);
        view->grid()->showSheetSelection();
        view->grid()->setFocus();
        window.updateCommandStates();
    };
    // Counts how often each command is triggered, whatever set it off. A missing entry starts at
    // 0, and the number is captured by value because it changes with each turn of the loop.
    QMap<int, int> triggered;
    for (QAction *action : window.findChildren<QAction *>()) {
        const int id = action->data().toInt();
        connect(action, &QAction::triggered, &window, [&triggered, id] { ++triggered[id]; });
    }
    fill();

    // Every key the Edit menu shows does its command from the grid.
    select(1, 1, 1, 1);
    QTest::keyClick(view->grid(), Qt::Key_Delete);
    QCOMPARE(sheet.cellText(1, 1), std::string());
    select(1, 1, 3, 3);
    QTest::keyClick(view->grid(), Qt::Key_D, Qt::ControlModifier);
    // Copy Down fills from the top row of the selection. Cell (1, 1) was cleared by the Delete
    // above, so column 1 becomes empty down to row 3, while column 2 gets "12".
    QCOMPARE(sheet.cellText(3, 1), std::string());
    QCOMPARE(sheet.cellText(3, 2), std::string("12"));
    fill();
    select(1, 1, 3, 3);
    QTest::keyClick(view->grid(), Qt::Key_R, Qt::ControlModifier);
    // Copy Right fills from the left column, so "21" replaces the "23" of row 2.
    QCOMPARE(sheet.cellText(2, 3), std::string("21"));
    fill();
    // With -1 for the column the selection takes in the whole of row 2. Insert puts an empty row
    // there and moves the old one, with "21", down to row 3.
    select(2, -1, 2, -1);
    QTest::keyClick(view->grid(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(sheet.cellText(2, 1), std::string());
    QCOMPARE(sheet.cellText(3, 1), std::string("21"));
    // Selected afresh, so that Delete takes out the empty row 2 and "21" moves back up from row 3.
    select(2, -1, 2, -1);
    QTest::keyClick(view->grid(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(sheet.cellText(2, 1), std::string("21"));
    QTest::keyClick(view->grid(), Qt::Key_F9);
    QCOMPARE(triggered.value(Id::Recalc), 1);

    // F5 asks for a cell and goes there.
    QTimer::singleShot(0, &window, [] {
        // The dialog runs an event loop of its own and holds up the key press below until it
        // closes. The answer is therefore queued beforehand and runs once the dialog is open.
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setTextValue(QStringLiteral("C12"));
        dialog->accept();
    });
    QTest::keyClick(view->grid(), Qt::Key_F5);
    // C12 is column C, the third, and row 12; a CellPosition gives the row first.
    QCOMPARE(view->selection().activeCell(), (CellPosition{12, 3}));

    // A reference that names no cell says so and asks again.
    QTimer::singleShot(0, &window, [&window] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setTextValue(QStringLiteral("B9999999"));
        dialog->accept();
        // Queued from inside the first answer, so that it runs in the loop of the second dialog,
        // which opens after the message. Rejecting that dialog ends the command.
        QTimer::singleShot(0, &window, [] {
            auto *again = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(again);
            again->reject();
        });
    });
    // Emptied first, so that the count below covers only what this one key press reports.
    run.user().messages.clear();
    QTest::keyClick(view->grid(), Qt::Key_F5);
    QCOMPARE(run.user().messages.size(), size_t(1));
    QVERIFY(QString::fromStdString(run.user().messages.front())
                .startsWith(QStringLiteral("\"B9999999\" is not a cell of the worksheet.")));
    // The refused reference and the cancelled dialog leave the active cell where the first F5 put
    // it.
    QCOMPARE(view->selection().activeCell(), (CellPosition{12, 3}));

    // Each went through its menu action; a key the menu does not show does nothing.
    for (int id : {Id::Clear, Id::CopyDown, Id::CopyRight, Id::Insert, Id::Delete})
        QCOMPARE(triggered.value(id), 1);
    // Two, not three: the second F5 opened the dialog twice but triggered the command once.
    QCOMPARE(triggered.value(Id::Goto), 2);
    // The revision tells whether the sheet was changed, so an equal number after F6 shows that the
    // key did not alter it.
    const auto revision = sheet.revision();
    QTest::keyClick(view->grid(), Qt::Key_F6);
    QCOMPARE(sheet.revision(), revision);
}

void MainWindowTest::toolbarButtonsInOrderWithGaps() {
    ProgramRun run;
    auto *toolBar = run.window().findChild<QToolBar *>(QStringLiteral("toolBar"));
    QVERIFY(toolBar);
    QStringList buttons;
    for (QAction *action : toolBar->actions())
        buttons << (action->isSeparator() ? QStringLiteral("|")
                                          : QString::number(action->data().toInt()));
    // Written out by hand, so that a wrong place in the command table shows up here; the test
    // built from the table would follow such a change. The third button is Save As (57604), and
    // 32859 and 32860 stand in no menu.
    QCOMPARE(buttons.join(QLatin1Char(' ')),
             QStringLiteral("57600 57601 57604 | 57635 57634 57637 | 57607 57664 57670 | 32808 "
                            "32859 32860 | 32854 | 32843 32844 32841 32840 | 32855 32857 32858"));
    QCOMPARE(toolBar->iconSize(), QSize(16, 15));
    QCOMPARE(run.window().toolBarArea(toolBar), Qt::TopToolBarArea);
    QVERIFY(toolBar->isMovable());
    QVERIFY(toolBar->isFloatable());
    // Gaps are separators and carry no picture, so only the buttons are asked for an icon.
    for (QAction *action : toolBar->actions()) {
        if (!action->isSeparator())
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
    }
}

void MainWindowTest::promptsOfTheProgramsOwnCommands() {
    ProgramRun run;
    // Status-bar prompt and tooltip, as the program's string table has them (the misspelt
    // status text of the Alpha-Beta Plot included).
    namespace Id = CommandId;
    // Each entry holds the command, its status text and its tooltip. The two texts are kept apart
    // because they are not the same for every command.
    const QList<std::tuple<int, QString, QString>> prompts{
        {Id::AddIssues, "Add issues to document", "Add issues to document"},
        {Id::ScatterGraph, "Plot scatter graph", "Plot scatter graph"},
        {Id::AlphaBetaPlot, "Plot aplha/beta graph", "Plot alpha/beta graph"},
        {Id::AlphaHistogram, "Plot alpha histogram", "Plot alpha histogram"},
        {Id::BetaHistogram, "Plot beta histogram", "Plot beta histogram"},
        {Id::PriceVolumeChart, "Plot price/volume graph", "Plot price/volume graph"},
        {Id::VerticalCursor, "Show/Hide vertical cursor", "Show/Hide vertical cursor"},
        {Id::DrawLine, "Enable/disable line drawing", "Enable/disable line drawing"},
        {Id::ResetGraph, "Reset graph", "Reset graph"},
        {Id::RestoreColumnWidth, "Restore column width", "Restore column width"},
        {Id::ExpandColumnWidth, "Expand column width", "Expand column width"},
    };
    for (const auto &[id, status, tip] : prompts) {
        QAction *action = run.window().commandAction(id);
        QVERIFY(action);
        QCOMPARE(action->statusTip(), status);
        QCOMPARE(action->toolTip(), tip);
    }
    // Resting on a button shows its prompt in the message pane.
    QAction *addIssues = run.window().commandAction(Id::AddIssues);
    // showStatusText sends the window the same status-tip event as a pointer resting on the
    // button, so no mouse movement is needed. QMainWindow passes the text on to its status bar.
    addIssues->showStatusText(&run.window());
    QCOMPARE(run.window().statusBar()->currentMessage(), QStringLiteral("Add issues to document"));
}

void MainWindowTest::statusBarPanes() {
    ProgramRun run;
    QStringList panes;
    // The labels are found by object name, and their order here is the order of the expected
    // texts.
    for (const char *name : {"capsIndicator", "numIndicator", "scrollIndicator"}) {
        auto *label = run.window().statusBar()->findChild<QLabel *>(QLatin1String(name));
        QVERIFY(label);
        panes << label->text();
    }
    QCOMPARE(panes, (QStringList{"CAP", "NUM", "SCRL"}));
    QVERIFY(run.window().statusBar()->x() <=
            run.window().statusBar()->findChild<QLabel *>(QStringLiteral("capsIndicator"))->x());
}

void MainWindowTest::titlesFollowTheActiveWorksheet() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *first = window.activeWorksheetView();
    QCOMPARE(first->document().title(), std::string("winnow1"));
    // The first window starts maximised and shares the frame's title bar.
    QVERIFY(first->parentWidget()->isMaximized());
    QCOMPARE(window.windowTitle(), QStringLiteral("Winnow2 - [winnow1]"));
    // The view's parent is its subwindow. Once that is no longer maximised it has a title bar of
    // its own, and the frame's title loses the brackets.
    first->parentWidget()->showNormal();
    QCOMPARE(window.windowTitle(), QStringLiteral("Winnow2 - winnow1"));

    WorksheetView *second = window.fileNew();
    QCOMPARE(second->document().title(), std::string("winnow2"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Winnow2 - winnow2"));

    // A second window onto a worksheet keeps its name; both windows carry their numbers.
    WorksheetView *third = window.newWindow();
    // The addresses are compared: both views must show one and the same document, not two with
    // equal contents.
    QCOMPARE(&third->document(), &second->document());
    QCOMPARE(second->document().title(), std::string("winnow2"));
    // The second window gives the first one a number as well, so a title that was already shown
    // has to change.
    QCOMPARE(second->parentWidget()->windowTitle(), QStringLiteral("winnow2:1"));
    QCOMPARE(third->parentWidget()->windowTitle(), QStringLiteral("winnow2:2"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Winnow2 - winnow2:2"));
    // The next new worksheet still takes the next number.
    QCOMPARE(window.fileNew()->document().title(), std::string("winnow3"));

    // Closing one leaves the other with the plain title.
    third->parentWidget()->close();
    // The closing has to be finished before the title is read, because the remaining window loses
    // its ":1" only when it is the last one onto its worksheet.
    QCoreApplication::processEvents();
    QCOMPARE(second->parentWidget()->windowTitle(), QStringLiteral("winnow2"));

    closeAllWorksheets(window);
    // With no worksheet open the frame shows the program's name alone, without a dash.
    QCOMPARE(window.windowTitle(), QStringLiteral("Winnow2"));
}

void MainWindowTest::windowCommands() {
    namespace Id = CommandId;
    ProgramRun run;
    MainWindow &window = run.window();
    window.fileNew();
    window.fileNew();
    // The worksheet that the program starts with and the two new ones.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 3);
    window.commandAction(Id::WindowTile)->trigger();
    window.commandAction(Id::WindowCascade)->trigger();
    // The first window starts maximised, so this shows that arranging the windows has brought it
    // back to normal size.
    for (QMdiSubWindow *sub : window.mdiArea()->subWindowList())
        QVERIFY(!sub->isMaximized());
    window.commandAction(Id::WindowNew)->trigger();
    QCOMPARE(window.mdiArea()->subWindowList().size(), 4);

    // The Window menu lists the open windows, the active one checked.
    QMenu *windowMenu = subMenu(topMenu(window, QStringLiteral("View")), QStringLiteral("&Window"));
    // The list of windows is made when the menu is about to be shown. The signal is sent by hand,
    // since the menu itself is not opened here.
    emit windowMenu->aboutToShow();
    const QStringList entries = entriesOf(windowMenu);
    // Five commands, one separator and four windows make ten entries.
    QCOMPARE(entries.size(), 5 + 1 + 4);
    QVERIFY(entries.last().startsWith(QStringLiteral("&4 ")));

    window.commandAction(Id::FileClose)->trigger();
    QCoreApplication::processEvents();
    // Close takes away only the active window, and the other window onto the same worksheet stays:
    // 4 - 1 = 3.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 3);
}

void MainWindowTest::viewToolbarAndStatusBarToggle() {
    namespace Id = CommandId;
    ProgramRun run;
    MainWindow &window = run.window();
    auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
    window.updateCommandStates();
    QVERIFY(window.commandAction(Id::ViewToolbar)->isChecked());
    window.commandAction(Id::ViewToolbar)->trigger();
    // isHidden tells whether the bar itself was hidden; isVisible would also depend on whether the
    // main window is on the screen.
    QVERIFY(toolBar->isHidden());
    // Read without another updateCommandStates, so the check mark has to follow the toggle by
    // itself.
    QVERIFY(!window.commandAction(Id::ViewToolbar)->isChecked());
    window.commandAction(Id::ViewStatusBar)->trigger();
    QVERIFY(window.statusBar()->isHidden());
    QVERIFY(!window.commandAction(Id::ViewStatusBar)->isChecked());
}

// Creates the application object that the widgets need and runs the private slots in turn. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
