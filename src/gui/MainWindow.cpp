#include "MainWindow.h"

#include "AgreementDialog.h"
#include "CommandId.h"
#include "GuiResources.h"
#include "HelpWindow.h"
#include "ProgramContext.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"
#include "dialogs/DialogManager.h"
#include "graphs/ChartCommands.h"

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
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace winnow::gui {

namespace {

const QString ApplicationTitle = QStringLiteral("Winnow2");

// The filters of the File Open dialog, in the order offered.
const QStringList OpenFilters{QStringLiteral("Winnow(*.wnw)"), QStringLiteral("text(*.txt)"),
                              QStringLiteral("All(*.*)")};

constexpr int RecentFileCount = 4;

// The commands that stay available without a worksheet: the frame's and the program's own.
bool worksOnItsOwn(int commandId) {
    switch (commandId) {
    case CommandId::FileNew:
    case CommandId::FileOpen:
    case CommandId::Exit:
    case CommandId::HelpIndex:
    case CommandId::About:
    case CommandId::WindowCascade:
    case CommandId::WindowTile:
    case CommandId::WindowArrange:
    case CommandId::ViewToolbar:
    case CommandId::ViewStatusBar:
    case CommandId::RecentFile:
        return true;
    default:
        return false;
    }
}

// The chart commands of the main frame: the chart windows decide their state.
bool belongsToCharts(int commandId) {
    return commandId == CommandId::VerticalCursor || commandId == CommandId::DrawLine ||
           commandId == CommandId::ResetGraph;
}

QLabel *makeIndicator(const QString &text) {
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    label->setEnabled(false);
    return label;
}

} // namespace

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
    qApp->installEventFilter(this);
    m_context.user().setParentWindow(this);
    m_context.user().statusHandler = [this](const std::string &text) {
        statusBar()->showMessage(QString::fromStdString(text));
    };
    m_context.user().worksheetCreator = [this]() -> Sheet * {
        WorksheetView *view = fileNew();
        return view ? &view->sheet() : nullptr;
    };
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
    qApp->removeEventFilter(this);
    // The worksheet windows go first, while the actions and documents they reach are still
    // there; nothing is updated on the way out.
    m_destroying = true;
    disconnect(m_mdiArea, nullptr, this, nullptr);
    delete m_mdiArea;
    m_mdiArea = nullptr;
    QtUserInteraction &user = m_context.user();
    user.statusHandler = nullptr;
    user.worksheetCreator = nullptr;
    user.addIssuesHandler = nullptr;
    user.selectIndexRowHandler = nullptr;
    user.setParentWindow(nullptr);
}

QAction *MainWindow::addCommand(int commandId, const QString &text, const QString &statusTip,
                                const QString &toolTip, const QString &icon) {
    auto *action = new QAction(text, this);
    action->setData(commandId);
    action->setObjectName(QStringLiteral("command%1").arg(commandId));
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    if (!icon.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)));
    // Only the program's key table binds keys; the shortcut text of a menu item is shown
    // after its tab whether or not a key is bound to it.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, commandId] { runCommand(commandId); });
    m_actions.append(action);
    m_actionsById[commandId].append(action);
    return action;
}

void MainWindow::createActions() {
    namespace Id = CommandId;
    // File
    addCommand(Id::FileNew, tr("&New\tCtrl+N"), tr("Create a new worksheet"), tr("New"), "new")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(Id::FileOpen, tr("&Open...\tCtrl+O"), tr("Open a worksheet file"), tr("Open"),
               "open")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addCommand(Id::FileClose, tr("&Close"), tr("Close the active worksheet"), tr("Close"));
    addCommand(Id::FileSave, tr("&Save\tCtrl+S"), tr("Save the active worksheet"), tr("Save"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(Id::FileSaveAs, tr("Save &As..."), tr("Save the active worksheet under a new name"),
               tr("Save As"), "saveas");
    addCommand(Id::FileExport, tr("&Export..."),
               tr("Write the active worksheet as an XLSX workbook or as CSV"), tr("Export"));
    addCommand(Id::FilePrint, tr("&Print...\tCtrl+P"), tr("Print the active worksheet"),
               tr("Print"), "print")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(Id::FilePrintPreview, tr("Print Pre&view"), tr("Show the printed pages"),
               tr("Print Preview"));
    addCommand(Id::PageSetup, tr("Pa&ge Setup..."), tr("Set the paper, margins and orientation"),
               tr("Page Setup"));
    addCommand(Id::PrintSetup, tr("P&rint Setup..."), tr("Choose the printer"), tr("Print Setup"));
    addCommand(Id::RecentFile, tr("Recent File"), tr("Open a recently used worksheet file"));
    addCommand(Id::Exit, tr("E&xit"), tr("Quit the program; modified worksheets are asked about"),
               tr("Exit"));

    // Edit
    addCommand(Id::Undo, tr("&Undo\tCtrl+Z"), tr("Take back the last change of the worksheet"),
               tr("Undo"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    addCommand(Id::Redo, tr("&Redo\tCtrl+Y"), tr("Do the last undone change again"), tr("Redo"))
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addCommand(Id::Cut, tr("Cu&t\tCtrl+X"), tr("Cut the selection to the clipboard"), tr("Cut"),
               "cut")
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    addCommand(Id::Copy, tr("&Copy\tCtrl+C"), tr("Copy the selection to the clipboard"), tr("Copy"),
               "copy")
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    addCommand(Id::Paste, tr("&Paste\tCtrl+V"), tr("Paste the clipboard into the selection"),
               tr("Paste"), "paste")
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    addCommand(Id::Clear, tr("Clear\tDel"));
    addCommand(Id::Insert, tr("&Insert\tCtrl+I"));
    addCommand(Id::Delete, tr("Del&ete\tCtrl+L"));
    addCommand(Id::CopyRight, tr("Copy &Right\tCtrl+R"));
    addCommand(Id::CopyDown, tr("Copy &Down\tCtrl+D"));
    addCommand(Id::Goto, tr("&Goto...\tF5"));
    addCommand(Id::Recalc, tr("R&ecalc\tF9"));
    addCommand(Id::Calculation, tr("C&alculation..."));
    addCommand(Id::DefineName, tr("Define &Name..."));
    addCommand(Id::Sort, tr("&Sort..."));

    // Format
    addCommand(Id::sheet(SheetCommand::Alignment), tr("&Alignment..."));
    addCommand(Id::sheet(SheetCommand::Font), tr("&Font..."));
    addCommand(Id::sheet(SheetCommand::Border), tr("&Border..."));
    addCommand(Id::sheet(SheetCommand::Pattern), tr("&Pattern..."));
    addCommand(Id::sheet(SheetCommand::CellProtection), tr("&Cell Protection..."));
    addCommand(Id::sheet(SheetCommand::EnableProtection), tr("Ena&ble Protection"));
    addCommand(Id::sheet(SheetCommand::General), tr("&General"));
    addCommand(Id::sheet(SheetCommand::Currency0), tr("Currency (&0)"));
    addCommand(Id::sheet(SheetCommand::Currency2), tr("Currency (&2)"));
    addCommand(Id::sheet(SheetCommand::Fixed), tr("Fi&xed"));
    addCommand(Id::sheet(SheetCommand::Percent), tr("P&ercent"));
    addCommand(Id::sheet(SheetCommand::Fraction), tr("F&raction"));
    addCommand(Id::sheet(SheetCommand::Scientific), tr("&Scientific"));
    addCommand(Id::sheet(SheetCommand::Date), tr("&M/D/YY"));
    addCommand(Id::sheet(SheetCommand::Time), tr("&H:MM AM/PM"));
    addCommand(Id::sheet(SheetCommand::CustomNumber), tr("Custom &Number..."));
    addCommand(Id::sheet(SheetCommand::ColumnWidth), tr("Column &Width..."));
    addCommand(Id::sheet(SheetCommand::RowHeight), tr("Row &Height..."));

    // Input and Output
    addCommand(Id::AddIssues, tr("&Add Issues to Document..."), tr("Add issues to document"),
               tr("Add issues to document"), "addissues");
    addCommand(Id::RestoreColumnWidth, tr("Restore column width"), tr("Restore column width"),
               tr("Restore column width"), "restorewidth");
    addCommand(Id::ExpandColumnWidth, tr("Expand column width"), tr("Expand column width"),
               tr("Expand column width"), "expandwidth");
    addCommand(Id::GenerateSignals, tr("   Generate Output Signals For Ranking..."));
    addCommand(Id::RankColumn, tr("   &Rank Selected Column..."));
    addCommand(Id::FilterRows, tr("   &Filter All Rows..."));
    addCommand(Id::AddEndingDate, tr("   Add Ending Date to Column"));
    addCommand(Id::AddStartingDate, tr("   Add Startng Date to Column"));

    // Graphs
    addCommand(Id::PriceVolumeChart, tr("   Price  Volume Chart"), tr("Plot price/volume graph"),
               tr("Plot price/volume graph"), "pricevolume");
    addCommand(Id::AlphaBetaPlot, tr("   Alpha-Beta Plot"), tr("Plot aplha/beta graph"),
               tr("Plot alpha/beta graph"), "alphabetaplot");
    addCommand(Id::ScatterGraph, tr("   Alpha-Beta Scatter Graph"), tr("Plot scatter graph"),
               tr("Plot scatter graph"), "scattergraph");
    addCommand(Id::AlphaHistogram, tr("   Alpha Histogram"), tr("Plot alpha histogram"),
               tr("Plot alpha histogram"), "alphahistogram");
    addCommand(Id::BetaHistogram, tr("   Beta Histogram"), tr("Plot beta histogram"),
               tr("Plot beta histogram"), "betahistogram");
    for (int id : {Id::VerticalCursor, Id::DrawLine, Id::ResetGraph}) {
        const bool toggles = id != Id::ResetGraph;
        QAction *action =
            id == Id::VerticalCursor
                ? addCommand(id, tr("   Vertical Cursor Line"), tr("Show/Hide vertical cursor"),
                             tr("Show/Hide vertical cursor"), "verticalcursor")
            : id == Id::DrawLine
                ? addCommand(id, tr("   Draw Line"), tr("Enable/disable line drawing"),
                             tr("Enable/disable line drawing"), "drawline")
                : addCommand(id, tr("   Reset Graph - Clear All Lines"), tr("Reset graph"),
                             tr("Reset graph"), "resetgraph");
        action->setCheckable(toggles);
        // Enabled by the chart windows while one is open.
        action->setEnabled(false);
    }

    // View
    addCommand(Id::WindowNew, tr("&New Window"), tr("Open another window onto the worksheet"),
               tr("New Window"));
    addCommand(Id::WindowCascade, tr("&Cascade"), tr("Arrange the windows overlapping"),
               tr("Cascade"));
    addCommand(Id::WindowTile, tr("&Tile"), tr("Arrange the windows side by side"), tr("Tile"));
    addCommand(Id::WindowArrange, tr("&Arrange Icons"),
               tr("Line up the minimised windows at the bottom"), tr("Arrange Icons"));
    for (SheetCommand option :
         {SheetCommand::Conformation, SheetCommand::Formulas, SheetCommand::Gridlines,
          SheetCommand::RowHeading, SheetCommand::ColumnHeading, SheetCommand::Zeros}) {
        static const QHash<int, QString> texts{
            {Id::sheet(SheetCommand::Conformation), QStringLiteral("C&onformation")},
            {Id::sheet(SheetCommand::Formulas), QStringLiteral("&Formulas")},
            {Id::sheet(SheetCommand::Gridlines), QStringLiteral("&Gridlines")},
            {Id::sheet(SheetCommand::RowHeading), QStringLiteral("&Row Heading")},
            {Id::sheet(SheetCommand::ColumnHeading), QStringLiteral("&Column Heading")},
            {Id::sheet(SheetCommand::Zeros), QStringLiteral("&Zeros")},
        };
        addCommand(Id::sheet(option), texts.value(Id::sheet(option)))->setCheckable(true);
    }
    commandAction(Id::sheet(SheetCommand::EnableProtection))->setCheckable(false);
    addCommand(Id::ViewToolbar, tr("&Toolbar"), tr("Show or hide the toolbar"), tr("Toolbar"))
        ->setCheckable(true);
    addCommand(Id::ViewStatusBar, tr("&Status Bar"), tr("Show or hide the status bar"),
               tr("Status Bar"))
        ->setCheckable(true);

    // Help
    addCommand(Id::HelpIndex, tr("Help on Winnow!"), tr("Show the user guide"), tr("Help"), "help");
    addCommand(Id::About, tr("&About Winnow!"),
               tr("Show the program's name, version and agreements"), tr("About"), "about");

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
    m_windowListGroup = new QActionGroup(this);
}

void MainWindow::createMenus() {
    namespace Id = CommandId;
    auto section = [this](QMenu *menu, const QString &title) {
        // A section title carries the shared identifier and does nothing.
        auto *action = new QAction(title, this);
        action->setData(Id::SectionTitle);
        action->setObjectName(QStringLiteral("command%1").arg(Id::SectionTitle));
        connect(action, &QAction::triggered, this, [this] { runCommand(Id::SectionTitle); });
        m_actions.append(action);
        m_actionsById[Id::SectionTitle].append(action);
        menu->addAction(action);
    };
    auto add = [this](QMenu *menu, int id) { menu->addAction(commandAction(id)); };

    QMenu *file = menuBar()->addMenu(tr("&File"));
    for (int id :
         {Id::FileNew, Id::FileOpen, Id::FileClose, Id::FileSave, Id::FileSaveAs, Id::FileExport})
        add(file, id);
    file->addSeparator();
    for (int id : {Id::FilePrint, Id::FilePrintPreview, Id::PageSetup, Id::PrintSetup})
        add(file, id);
    file->addSeparator();
    add(file, Id::RecentFile);
    for (QAction *action : m_recentFileActions)
        file->addAction(action);
    m_recentFileSeparator = file->addSeparator();
    add(file, Id::Exit);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    add(edit, Id::Undo);
    add(edit, Id::Redo);
    edit->addSeparator();
    for (int id : {Id::Cut, Id::Copy, Id::Paste})
        add(edit, id);
    edit->addSeparator();
    add(edit, Id::Clear);
    edit->addSeparator();
    add(edit, Id::Insert);
    add(edit, Id::Delete);
    edit->addSeparator();
    add(edit, Id::CopyRight);
    add(edit, Id::CopyDown);
    edit->addSeparator();
    add(edit, Id::Goto);
    edit->addSeparator();
    for (int id : {Id::Recalc, Id::Calculation, Id::DefineName})
        add(edit, id);
    edit->addSeparator();
    add(edit, Id::Sort);

    m_formatMenu = menuBar()->addMenu(tr("&Format"));
    m_formatMenu->setSeparatorsCollapsible(false);
    for (SheetCommand command :
         {SheetCommand::Alignment, SheetCommand::Font, SheetCommand::Border, SheetCommand::Pattern,
          SheetCommand::CellProtection, SheetCommand::EnableProtection})
        add(m_formatMenu, Id::sheet(command));
    m_formatMenu->addSeparator();
    for (int id = Id::sheet(SheetCommand::General); id <= Id::sheet(SheetCommand::CustomNumber);
         ++id)
        add(m_formatMenu, id);
    m_formatMenu->addSeparator();
    add(m_formatMenu, Id::sheet(SheetCommand::ColumnWidth));
    add(m_formatMenu, Id::sheet(SheetCommand::RowHeight));
    m_formatMenu->addSeparator();

    QMenu *input = menuBar()->addMenu(tr("&Input"));
    add(input, Id::AddIssues);

    QMenu *output = menuBar()->addMenu(tr("&Output"));
    section(output, tr("Ranking"));
    add(output, Id::GenerateSignals);
    add(output, Id::RankColumn);
    output->addSeparator();
    section(output, tr("Filtering"));
    add(output, Id::FilterRows);
    output->addSeparator();
    section(output, tr("Date"));
    add(output, Id::AddEndingDate);
    add(output, Id::AddStartingDate);

    QMenu *graphs = menuBar()->addMenu(tr("&Graphs"));
    section(graphs, tr("Plot Selected Row"));
    add(graphs, Id::PriceVolumeChart);
    graphs->addSeparator();
    section(graphs, tr("Plot Selected Row vs Index Row"));
    add(graphs, Id::AlphaBetaPlot);
    add(graphs, Id::ScatterGraph);
    graphs->addSeparator();
    section(graphs, tr("Plot All Rows vs Index Row"));
    add(graphs, Id::AlphaHistogram);
    add(graphs, Id::BetaHistogram);
    graphs->addSeparator();
    section(graphs, tr("Draw on Active Graph"));
    add(graphs, Id::VerticalCursor);
    add(graphs, Id::DrawLine);
    add(graphs, Id::ResetGraph);

    QMenu *view = menuBar()->addMenu(tr("View"));
    m_windowMenu = view->addMenu(tr("&Window"));
    for (int id : {Id::WindowNew, Id::WindowCascade, Id::WindowTile, Id::WindowArrange})
        add(m_windowMenu, id);
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { updateWindowMenu(); });
    QMenu *spreadsheet = view->addMenu(tr("Spreadsheet.."));
    for (SheetCommand option :
         {SheetCommand::Conformation, SheetCommand::Formulas, SheetCommand::Gridlines,
          SheetCommand::RowHeading, SheetCommand::ColumnHeading, SheetCommand::Zeros})
        add(spreadsheet, Id::sheet(option));
    add(view, Id::ViewToolbar);
    add(view, Id::ViewStatusBar);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setSeparatorsCollapsible(false);
    help->addSeparator();
    add(help, Id::HelpIndex);
    help->addSeparator();
    add(help, Id::About);

    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
}

void MainWindow::createToolBars() {
    namespace Id = CommandId;
    m_toolBar = new QToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setFloatable(true);
    m_toolBar->setMovable(true);
    const QList<QList<int>> groups{
        {Id::FileNew, Id::FileOpen, Id::FileSaveAs},
        {Id::Cut, Id::Copy, Id::Paste},
        {Id::FilePrint, Id::About, Id::HelpIndex},
        {Id::AddIssues, Id::RestoreColumnWidth, Id::ExpandColumnWidth},
        {Id::PriceVolumeChart},
        {Id::AlphaHistogram, Id::BetaHistogram, Id::AlphaBetaPlot, Id::ScatterGraph},
        {Id::VerticalCursor, Id::DrawLine, Id::ResetGraph},
    };
    for (qsizetype group = 0; group < groups.size(); ++group) {
        if (group > 0)
            m_toolBar->addSeparator();
        for (int id : groups[group])
            m_toolBar->addAction(commandAction(id));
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
        window = windows.constLast();
    }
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

void MainWindow::runCommand(int commandId) {
    namespace Id = CommandId;
    switch (commandId) {
    case Id::FileNew:
        fileNew();
        break;
    case Id::FileOpen:
        fileOpen();
        break;
    case Id::FileClose:
        if (QMdiSubWindow *window = m_mdiArea->activeSubWindow())
            window->close();
        break;
    case Id::Exit:
        close();
        break;
    case Id::HelpIndex:
        showHelp();
        break;
    case Id::About:
        showAbout();
        break;
    case Id::WindowNew:
        newWindow();
        break;
    case Id::WindowCascade:
        m_mdiArea->cascadeSubWindows();
        break;
    case Id::WindowTile:
        m_mdiArea->tileSubWindows();
        break;
    case Id::WindowArrange: {
        int x = 0;
        for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            if (!window->isMinimized())
                continue;
            const QSize size = window->size();
            window->move(x, m_mdiArea->viewport()->height() - size.height());
            x += size.width();
        }
        break;
    }
    case Id::ViewToolbar:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        break;
    case Id::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case Id::SectionTitle:
    case Id::RecentFile:
    case Id::PriceVolumeChart:
    case Id::AlphaBetaPlot:
    case Id::ScatterGraph:
    case Id::AlphaHistogram:
    case Id::BetaHistogram:
    case Id::VerticalCursor:
    case Id::DrawLine:
    case Id::ResetGraph:
        // Section titles do nothing; the graph and chart commands are carried out by the
        // chart windows, which connect to these actions.
        break;
    default:
        if (WorksheetView *view = activeWorksheetView())
            view->handleCommand(commandId);
        break;
    }
    updateCommandStates();
}

WorksheetView *MainWindow::createWorksheetWindow(WorksheetDocumentHost *document,
                                                 WorksheetOpening opening) {
    auto *view = new WorksheetView(m_context, *document, std::move(opening), this);
    QMdiSubWindow *window = m_mdiArea->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/addissues.svg")));
    connect(document, &WorksheetDocumentHost::stateChanged, this,
            [this] { updateCommandStates(); });
    connect(view, &WorksheetView::titleChanged, this, [this] { updateWindowTitle(); });
    connect(window, &QObject::destroyed, this, [this] { updateCommandStates(); });
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this] { updateWindowTitle(); });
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
    m_context.application().currentDataType = ApplicationState::NewWorksheetMode;
    m_context.user().setWaitCursor(true);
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
    state.currentDataType = ApplicationState::OpenFileMode;
    state.fileToLoad = info.fileName().toStdString();
    m_lastOpenedFile = info.absoluteFilePath().toStdString();
    m_context.user().setWaitCursor(true);
    WorksheetView *view = createWorksheetWindow(new WorksheetDocumentHost(m_context, this),
                                                WorksheetOpening::loadFile(m_lastOpenedFile));
    m_context.user().setWaitCursor(false);
    if (view && view->loadSucceeded())
        noteRecentFile(info.absoluteFilePath());
    return view;
}

WorksheetView *MainWindow::newWindow() {
    WorksheetView *active = activeWorksheetView();
    if (!active)
        return nullptr;
    // A further window starts as any new view does: it loads the file of the last File Open
    // again while the current data type still holds File Open's mode, and otherwise starts
    // an empty worksheet.
    const ApplicationState &state = m_context.application();
    const bool reload = state.currentDataType == ApplicationState::OpenFileMode &&
                        !state.fileToLoad.empty() && !m_lastOpenedFile.empty();
    return createWorksheetWindow(&active->document(),
                                 reload ? WorksheetOpening::loadFile(m_lastOpenedFile)
                                        : WorksheetOpening::newWorksheet());
}

void MainWindow::noteRecentFile(const QString &path) {
    m_context.application().addRecentFile(QFileInfo(path).absoluteFilePath().toStdString());
    updateRecentFileActions();
}

void MainWindow::updateRecentFileActions() {
    const auto &files = m_context.application().recentFiles;
    const bool any = !files.empty();
    for (int i = 0; i < RecentFileCount; ++i) {
        QAction *action = m_recentFileActions[i];
        const bool shown = i < static_cast<int>(files.size());
        action->setVisible(shown);
        if (shown) {
            const QString file = QString::fromStdString(files[static_cast<std::size_t>(i)]);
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
}

void MainWindow::updateWindowMenu() {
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
        const QString text = number < 10
                                 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                 : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction *action = m_windowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->activeSubWindow());
        m_windowListGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, window = QPointer<QMdiSubWindow>(window)] {
                    if (window)
                        m_mdiArea->setActiveSubWindow(window);
                });
        m_windowListActions.append(action);
        ++number;
    }
}

void MainWindow::updateCommandStates() {
    if (m_destroying)
        return;
    WorksheetView *view = activeWorksheetView();
    for (QAction *action : std::as_const(m_actions)) {
        const int id = action->data().toInt();
        if (belongsToCharts(id) || id == CommandId::RecentFile)
            continue;
        if (worksOnItsOwn(id))
            action->setEnabled(true);
        else
            action->setEnabled(view && view->isCommandEnabled(id));
    }
    commandAction(CommandId::ViewToolbar)->setChecked(m_toolBar && m_toolBar->isVisible());
    commandAction(CommandId::ViewStatusBar)->setChecked(statusBar()->isVisible());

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
    QMdiSubWindow *window = view ? qobject_cast<QMdiSubWindow *>(view->parentWidget()) : nullptr;
    // A maximised worksheet window shares the frame's title bar: the frame then shows the
    // program's name and the window adds " - [title]" itself, as multiple-document frames do.
    if (!window || window->isMaximized()) {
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
    if (!m_helpWindow) {
        m_helpWindow = new HelpWindow(this);
        m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpWindow->showMaximized();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    m_context.user().setWaitCursor(false);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_context.isBusy()) {
        m_context.user().beep();
        event->ignore();
        return;
    }
    // The settings are written before any worksheet is asked about, so cancelling a save
    // question keeps the program running with the settings already written.
    m_context.writeSettings();
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    if (m_helpWindow)
        m_helpWindow->close();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    openDroppedUrls(event->mimeData()->urls());
    event->acceptProposedAction();
}

void MainWindow::openDroppedUrls(const QList<QUrl> &urls) {
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            openWorksheetFile(url.toLocalFile());
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // A key press reaches the window first and then each widget it propagates to; only the
    // first delivery counts.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            updateLockIndicators(key->key());
    }
    return QMainWindow::eventFilter(watched, event);
}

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
