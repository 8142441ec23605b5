/*
 * Describes the window's commands as data: one row per command, separator or section title, from
 * which the menus, the toolbar and the command states are derived. A row's place in the list fixes
 * its place in the menu, while its toolbar position comes from a number of its own. A row with a
 * run function is carried out through the window passed to it, and a row without one falls to the
 * active worksheet view. Graph rows carry an empty function, because the chart windows connect to
 * those actions themselves. The table is built once and then shared read-only, so what changes at
 * run time, such as check marks, is kept outside it.
 */
#include "CommandId.h"
#include "MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

namespace winnow::gui {

namespace {

using Entry = MainWindow::CommandEntry;
using Availability = Entry::Availability;

// Each combination becomes a key sequence of its own, so several in one call are alternatives and
// not strokes to be typed one after another: Redo gets Ctrl+Y and Ctrl+Shift+Z, and either is
// enough. The shortcut shown in the menu is separate text after the tab in a row's text. Neither
// is derived from the other, so a changed key has to be changed in both places. Goto, for example,
// shows F5 in its text but lists no keys here.
QList<QKeySequence> keys(std::initializer_list<QKeyCombination> combinations) {
    QList<QKeySequence> sequences;
    // The order given is kept, so the combination that the menu text shows, such as Ctrl+X for
    // Cut, stands ahead of its alternative, Shift+Delete.
    for (QKeyCombination combination : combinations)
        sequences.append(QKeySequence(combination));
    return sequences;
}

// The menu has to be named even though a separator has no text, since it tells which menu the
// dividing line belongs to. The string is spelled exactly as in the neighbouring rows, ampersand
// included, and the line falls where the row stands among that menu's rows.
Entry separator(const char *menu) {
    // Naming the menu alone leaves id at its default of 0, which is what isSeparator() tests.
    // Giving such a row an id would turn it into a command without text.
    return Entry{.menu = menu};
}

// A heading inside a menu, whose commands follow it with three leading spaces in their text to
// look indented. All headings share one identifier, so looking that identifier up yields several
// actions: commandAction() gives the first of them, commandActions() the whole list.
Entry section(const char *menu, const char *text) {
    // The empty function differs from leaving run out: a null run would hand the heading to the
    // active worksheet view as if it were a worksheet command. The lambda captures nothing, which
    // is what lets it convert to the plain function pointer that the entry holds.
    return Entry{
        .id = CommandId::SectionTitle, .menu = menu, .text = text, .run = [](MainWindow &) {}};
}

// Lines up the minimised windows along the bottom of the frame.
void arrangeIcons(QMdiArea &area) {
    // The left edge of the next free place, counted from the left side of the viewport. With
    // minimised windows 160, 160 and 200 wide, they go to 0, 160 and 320, and x ends at 520.
    int x = 0;
    // Creation order keeps the row steady: the oldest window stands leftmost, whichever window was
    // activated or raised last. Stacking or activation order would reshuffle the windows between
    // two uses of the command.
    for (QMdiSubWindow *window : area.subWindowList(QMdiArea::CreationOrder)) {
        // Windows that are open or maximised keep their position and take up no room in the row,
        // so the minimised ones stand side by side without gaps.
        if (!window->isMinimized())
            continue;
        // Read from each window in turn, so windows of different widths or heights still line up
        // without overlapping.
        const QSize size = window->size();
        // Child windows are positioned relative to the viewport, hence its height and not that of
        // the main window. Subtracting the window's own height puts its bottom edge on the
        // viewport's: in a viewport 600 high, a window 30 high gets its top at 570.
        window->move(x, area.viewport()->height() - size.height());
        x += size.width();
    }
}

// A command that the chart windows carry out: they connect to its action themselves.
void carriedOutByTheCharts(MainWindow &) {}

} // namespace

// Fields left out of a row keep the defaults of CommandEntry, so a row with just an identifier,
// menu and text needs an active worksheet, is not checkable, is absent from the toolbar and is
// carried out by the worksheet view. Having a run function does not alter the availability: New
// Window has one and still needs a worksheet, so a command that must work with no worksheet open
// has to say Always. Toolbar places are independent of row order: Help comes before About in the
// menu, but their places 33 and 32 put About first on the toolbar.
const std::vector<MainWindow::CommandEntry> &MainWindow::commandTable() {
    namespace Id = CommandId;
    using S = SheetCommand;
    // Short names for the two values that several rows spell out. Worksheet needs none, being the
    // default, and RecentFiles is written in full in its single row.
    constexpr Availability Always = Availability::Always;
    // Used for the cursor, line and reset commands, which act on a graph that is already open. The
    // five commands that plot a graph keep the worksheet default, because they start from
    // worksheet rows.
    constexpr Availability Charts = Availability::Charts;
    // The toolbar's places: the tens give the group, a gap stands between groups.
    static const std::vector<CommandEntry> Table{
        // File
        {.id = Id::FileNew,
         .menu = "&File",
         .text = "&New\tCtrl+N",
         .statusTip = "Create a new worksheet",
         .toolTip = "New",
         .icon = "new",
         .keys = keys({Qt::CTRL | Qt::Key_N}),
         .toolBarPlace = 11,
         .availability = Always,
         .run = [](MainWindow &window) { window.fileNew(); }},
        {.id = Id::FileOpen,
         .menu = "&File",
         .text = "&Open...\tCtrl+O",
         .statusTip = "Open a worksheet file",
         .toolTip = "Open",
         .icon = "open",
         .keys = keys({Qt::CTRL | Qt::Key_O}),
         .toolBarPlace = 12,
         .availability = Always,
         .run = [](MainWindow &window) { window.fileOpen(); }},
        {.id = Id::FileClose,
         .menu = "&File",
         .text = "&Close",
         .statusTip = "Close the active worksheet",
         .toolTip = "Close",
         .run =
             [](MainWindow &window) {
                 // There may be no active child window, in which case nothing happens. Closing
                 // through close() sends the window a close event, which its handler can refuse,
                 // so the window may still be open afterwards; deleting it would skip that step.
                 if (QMdiSubWindow *active = window.mdiArea()->activeSubWindow())
                     active->close();
             }},
        {.id = Id::FileSave,
         .menu = "&File",
         .text = "&Save\tCtrl+S",
         .statusTip = "Save the active worksheet",
         .toolTip = "Save",
         .keys = keys({Qt::CTRL | Qt::Key_S})},
        {.id = Id::FileSaveAs,
         .menu = "&File",
         .text = "Save &As...",
         .statusTip = "Save the active worksheet under a new name",
         .toolTip = "Save As",
         .icon = "saveas",
         .toolBarPlace = 13},
        {.id = Id::FileExport,
         .menu = "&File",
         .text = "&Export...",
         .statusTip = "Write the active worksheet as an XLSX workbook or as CSV",
         .toolTip = "Export"},
        separator("&File"),
        {.id = Id::FilePrint,
         .menu = "&File",
         .text = "&Print...\tCtrl+P",
         .statusTip = "Print the active worksheet",
         .toolTip = "Print",
         .icon = "print",
         .keys = keys({Qt::CTRL | Qt::Key_P}),
         .toolBarPlace = 31},
        {.id = Id::FilePrintPreview,
         .menu = "&File",
         .text = "Print Pre&view",
         .statusTip = "Show the printed pages",
         .toolTip = "Print Preview"},
        {.id = Id::PageSetup,
         .menu = "&File",
         .text = "Pa&ge Setup...",
         .statusTip = "Set the paper, margins and orientation",
         .toolTip = "Page Setup"},
        {.id = Id::PrintSetup,
         .menu = "&File",
         .text = "P&rint Setup...",
         .statusTip = "Choose the printer",
         .toolTip = "Print Setup"},
        separator("&File"),
        // The recent-file entries follow this placeholder, which shows while there are none.
        {.id = Id::RecentFile,
         .menu = "&File",
         .text = "Recent File",
         .statusTip = "Open a recently used worksheet file",
         .availability = Availability::RecentFiles,
         .run = [](MainWindow &) {}},
        separator("&File"),
        {.id = Id::Exit,
         .menu = "&File",
         .text = "E&xit",
         .statusTip = "Quit the program; modified worksheets are asked about",
         .toolTip = "Exit",
         .availability = Always,
         .run = [](MainWindow &window) { window.close(); }},

        // Edit
        {.id = Id::Undo,
         .menu = "&Edit",
         .text = "&Undo\tCtrl+Z",
         .statusTip = "Take back the last change of the worksheet",
         .toolTip = "Undo",
         .keys = keys({Qt::CTRL | Qt::Key_Z})},
        {.id = Id::Redo,
         .menu = "&Edit",
         .text = "&Redo\tCtrl+Y",
         .statusTip = "Do the last undone change again",
         .toolTip = "Redo",
         .keys = keys({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z})},
        separator("&Edit"),
        {.id = Id::Cut,
         .menu = "&Edit",
         .text = "Cu&t\tCtrl+X",
         .statusTip = "Cut the selection to the clipboard",
         .toolTip = "Cut",
         .icon = "cut",
         .keys = keys({Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}),
         .toolBarPlace = 21},
        {.id = Id::Copy,
         .menu = "&Edit",
         .text = "&Copy\tCtrl+C",
         .statusTip = "Copy the selection to the clipboard",
         .toolTip = "Copy",
         .icon = "copy",
         .keys = keys({Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}),
         .toolBarPlace = 22},
        {.id = Id::Paste,
         .menu = "&Edit",
         .text = "&Paste\tCtrl+V",
         .statusTip = "Paste the clipboard into the selection",
         .toolTip = "Paste",
         .icon = "paste",
         .keys = keys({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}),
         .toolBarPlace = 23},
        separator("&Edit"),
        {.id = Id::Clear, .menu = "&Edit", .text = "Clear\tDel"},
        separator("&Edit"),
        {.id = Id::Insert, .menu = "&Edit", .text = "&Insert\tCtrl+I"},
        {.id = Id::Delete, .menu = "&Edit", .text = "Del&ete\tCtrl+L"},
        separator("&Edit"),
        {.id = Id::CopyRight, .menu = "&Edit", .text = "Copy &Right\tCtrl+R"},
        {.id = Id::CopyDown, .menu = "&Edit", .text = "Copy &Down\tCtrl+D"},
        separator("&Edit"),
        {.id = Id::Goto, .menu = "&Edit", .text = "&Goto...\tF5"},
        separator("&Edit"),
        {.id = Id::Recalc, .menu = "&Edit", .text = "R&ecalc\tF9"},
        {.id = Id::Calculation, .menu = "&Edit", .text = "C&alculation..."},
        {.id = Id::DefineName, .menu = "&Edit", .text = "Define &Name..."},
        separator("&Edit"),
        {.id = Id::Sort, .menu = "&Edit", .text = "&Sort..."},

        // Format
        {.id = Id::sheet(S::Alignment), .menu = "&Format", .text = "&Alignment..."},
        {.id = Id::sheet(S::Font), .menu = "&Format", .text = "&Font..."},
        {.id = Id::sheet(S::Border), .menu = "&Format", .text = "&Border..."},
        {.id = Id::sheet(S::Pattern), .menu = "&Format", .text = "&Pattern..."},
        {.id = Id::sheet(S::CellProtection), .menu = "&Format", .text = "&Cell Protection..."},
        {.id = Id::sheet(S::EnableProtection), .menu = "&Format", .text = "Ena&ble Protection"},
        separator("&Format"),
        {.id = Id::sheet(S::General), .menu = "&Format", .text = "&General"},
        {.id = Id::sheet(S::Currency0), .menu = "&Format", .text = "Currency (&0)"},
        {.id = Id::sheet(S::Currency2), .menu = "&Format", .text = "Currency (&2)"},
        {.id = Id::sheet(S::Fixed), .menu = "&Format", .text = "Fi&xed"},
        {.id = Id::sheet(S::Percent), .menu = "&Format", .text = "P&ercent"},
        {.id = Id::sheet(S::Fraction), .menu = "&Format", .text = "F&raction"},
        {.id = Id::sheet(S::Scientific), .menu = "&Format", .text = "&Scientific"},
        {.id = Id::sheet(S::Date), .menu = "&Format", .text = "&M/D/YY"},
        {.id = Id::sheet(S::Time), .menu = "&Format", .text = "&H:MM AM/PM"},
        {.id = Id::sheet(S::CustomNumber), .menu = "&Format", .text = "Custom &Number..."},
        separator("&Format"),
        {.id = Id::sheet(S::ColumnWidth), .menu = "&Format", .text = "Column &Width..."},
        {.id = Id::sheet(S::RowHeight), .menu = "&Format", .text = "Row &Height..."},
        separator("&Format"),

        // Input
        {.id = Id::AddIssues,
         .menu = "&Input",
         .text = "&Add Issues to Document...",
         .statusTip = "Add issues to document",
         .toolTip = "Add issues to document",
         .icon = "addissues",
         .toolBarPlace = 41},
        // Commands of the toolbar alone.
        {.id = Id::RestoreColumnWidth,
         .text = "Restore column width",
         .statusTip = "Restore column width",
         .toolTip = "Restore column width",
         .icon = "restorewidth",
         .toolBarPlace = 42},
        {.id = Id::ExpandColumnWidth,
         .text = "Expand column width",
         .statusTip = "Expand column width",
         .toolTip = "Expand column width",
         .icon = "expandwidth",
         .toolBarPlace = 43},

        // Output
        section("&Output", "Ranking"),
        {.id = Id::GenerateSignals,
         .menu = "&Output",
         .text = "   Generate Output Signals For Ranking..."},
        {.id = Id::RankColumn, .menu = "&Output", .text = "   &Rank Selected Column..."},
        separator("&Output"),
        section("&Output", "Filtering"),
        {.id = Id::FilterRows, .menu = "&Output", .text = "   &Filter All Rows..."},
        separator("&Output"),
        section("&Output", "Date"),
        {.id = Id::AddEndingDate, .menu = "&Output", .text = "   Add Ending Date to Column"},
        {.id = Id::AddStartingDate, .menu = "&Output", .text = "   Add Startng Date to Column"},

        // Tools
        {.id = Id::AuditData,
         .menu = "&Tools",
         .text = "&Audit...",
         .statusTip = "Check the price data of the worksheet's issues"},

        // Graphs
        section("&Graphs", "Plot Selected Row"),
        {.id = Id::PriceVolumeChart,
         .menu = "&Graphs",
         .text = "   Price  Volume Chart",
         .statusTip = "Plot price/volume graph",
         .toolTip = "Plot price/volume graph",
         .icon = "pricevolume",
         .toolBarPlace = 51,
         .run = carriedOutByTheCharts},
        separator("&Graphs"),
        section("&Graphs", "Plot Selected Row vs Index Row"),
        {.id = Id::AlphaBetaPlot,
         .menu = "&Graphs",
         .text = "   Alpha-Beta Plot",
         .statusTip = "Plot aplha/beta graph",
         .toolTip = "Plot alpha/beta graph",
         .icon = "alphabetaplot",
         .toolBarPlace = 63,
         .run = carriedOutByTheCharts},
        {.id = Id::ScatterGraph,
         .menu = "&Graphs",
         .text = "   Alpha-Beta Scatter Graph",
         .statusTip = "Plot scatter graph",
         .toolTip = "Plot scatter graph",
         .icon = "scattergraph",
         .toolBarPlace = 64,
         .run = carriedOutByTheCharts},
        separator("&Graphs"),
        section("&Graphs", "Plot All Rows vs Index Row"),
        {.id = Id::AlphaHistogram,
         .menu = "&Graphs",
         .text = "   Alpha Histogram",
         .statusTip = "Plot alpha histogram",
         .toolTip = "Plot alpha histogram",
         .icon = "alphahistogram",
         .toolBarPlace = 61,
         .run = carriedOutByTheCharts},
        {.id = Id::BetaHistogram,
         .menu = "&Graphs",
         .text = "   Beta Histogram",
         .statusTip = "Plot beta histogram",
         .toolTip = "Plot beta histogram",
         .icon = "betahistogram",
         .toolBarPlace = 62,
         .run = carriedOutByTheCharts},
        separator("&Graphs"),
        section("&Graphs", "Draw on Active Graph"),
        {.id = Id::VerticalCursor,
         .menu = "&Graphs",
         .text = "   Vertical Cursor Line",
         .statusTip = "Show/Hide vertical cursor",
         .toolTip = "Show/Hide vertical cursor",
         .icon = "verticalcursor",
         .toolBarPlace = 71,
         .availability = Charts,
         .checkable = true,
         .run = carriedOutByTheCharts},
        {.id = Id::DrawLine,
         .menu = "&Graphs",
         .text = "   Draw Line",
         .statusTip = "Enable/disable line drawing",
         .toolTip = "Enable/disable line drawing",
         .icon = "drawline",
         .toolBarPlace = 72,
         .availability = Charts,
         .checkable = true,
         .run = carriedOutByTheCharts},
        {.id = Id::ResetGraph,
         .menu = "&Graphs",
         .text = "   Reset Graph - Clear All Lines",
         .statusTip = "Reset graph",
         .toolTip = "Reset graph",
         .icon = "resetgraph",
         .toolBarPlace = 73,
         .availability = Charts,
         .run = carriedOutByTheCharts},

        // View
        {.id = Id::WindowNew,
         .menu = "View/&Window",
         .text = "&New Window",
         .statusTip = "Open another window onto the worksheet",
         .toolTip = "New Window",
         .run = [](MainWindow &window) { window.newWindow(); }},
        {.id = Id::WindowCascade,
         .menu = "View/&Window",
         .text = "&Cascade",
         .statusTip = "Arrange the windows overlapping",
         .toolTip = "Cascade",
         .availability = Always,
         .run = [](MainWindow &window) { window.mdiArea()->cascadeSubWindows(); }},
        {.id = Id::WindowTile,
         .menu = "View/&Window",
         .text = "&Tile",
         .statusTip = "Arrange the windows side by side",
         .toolTip = "Tile",
         .availability = Always,
         .run = [](MainWindow &window) { window.mdiArea()->tileSubWindows(); }},
        {.id = Id::WindowArrange,
         .menu = "View/&Window",
         .text = "&Arrange Icons",
         .statusTip = "Line up the minimised windows at the bottom",
         .toolTip = "Arrange Icons",
         .availability = Always,
         .run = [](MainWindow &window) { arrangeIcons(*window.mdiArea()); }},
        {.id = Id::sheet(S::Conformation),
         .menu = "View/Spreadsheet..",
         .text = "C&onformation",
         .checkable = true},
        {.id = Id::sheet(S::Formulas),
         .menu = "View/Spreadsheet..",
         .text = "&Formulas",
         .checkable = true},
        {.id = Id::sheet(S::Gridlines),
         .menu = "View/Spreadsheet..",
         .text = "&Gridlines",
         .checkable = true},
        {.id = Id::sheet(S::RowHeading),
         .menu = "View/Spreadsheet..",
         .text = "&Row Heading",
         .checkable = true},
        {.id = Id::sheet(S::ColumnHeading),
         .menu = "View/Spreadsheet..",
         .text = "&Column Heading",
         .checkable = true},
        {.id = Id::sheet(S::Zeros),
         .menu = "View/Spreadsheet..",
         .text = "&Zeros",
         .checkable = true},
        {.id = Id::ViewToolbar,
         .menu = "View",
         .text = "&Toolbar",
         .statusTip = "Show or hide the toolbar",
         .toolTip = "Toolbar",
         .availability = Always,
         .checkable = true,
         .run =
             [](MainWindow &window) {
                 // The new state is the opposite of what is on screen and does not depend on the
                 // action's check mark. isVisible() is also false while the main window itself is
                 // hidden, and the command then asks for the toolbar to be shown. m_toolBar starts
                 // as null and is used here without a test, so the toolbar must exist before this
                 // command can run. The lambda may reach the private member because it is written
                 // inside a member function of MainWindow.
                 window.m_toolBar->setVisible(!window.m_toolBar->isVisible());
             }},
        {.id = Id::ViewStatusBar,
         .menu = "View",
         .text = "&Status Bar",
         .statusTip = "Show or hide the status bar",
         .toolTip = "Status Bar",
         .availability = Always,
         .checkable = true,
         .run =
             [](MainWindow &window) {
                 // Works like the toolbar command, but needs no bar made beforehand:
                 // QMainWindow::statusBar() creates one when there is none, so the pointer is not
                 // null.
                 window.statusBar()->setVisible(!window.statusBar()->isVisible());
             }},

        // Help
        separator("&Help"),
        {.id = Id::HelpIndex,
         .menu = "&Help",
         .text = "Help on Winnow!",
         .statusTip = "Show the user guide",
         .toolTip = "Help",
         .icon = "help",
         .toolBarPlace = 33,
         .availability = Always,
         .run = [](MainWindow &window) { window.showHelp(); }},
        separator("&Help"),
        {.id = Id::About,
         .menu = "&Help",
         .text = "&About Winnow!",
         .statusTip = "Show the program's name, version and agreements",
         .toolTip = "About",
         .icon = "about",
         .toolBarPlace = 32,
         .availability = Always,
         .run = [](MainWindow &window) { window.showAbout(); }},
    };
    // The table is a function-local static, built on the first call and the same object on every
    // later one. It is const and never grows, so references and pointers to its entries stay valid
    // until the program's static objects are destroyed.
    return Table;
}

} // namespace winnow::gui
