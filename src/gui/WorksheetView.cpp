// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetView.h"

#include "BuildVersion.h"
#include "CalculationDialog.h"
#include "CellAlignmentDialog.h"
#include "CellBorderDialog.h"
#include "CellProtectionDialog.h"
#include "CommandId.h"
#include "DefineNameDialog.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "SheetGridView.h"
#include "SheetPrinter.h"
#include "SheetTableModel.h"
#include "SortDialog.h"
#include "WorksheetDocumentHost.h"
#include "app/SilentUserInteraction.h"
#include "audit/WorksheetAudit.h"
#include "dialogs/DialogManager.h"
#include "engine/RowOperationDriver.h"
#include "report/ReportFile.h"
#include "report/WorksheetReport.h"
#include "worksheet/IssueRows.h"
#include "worksheet/WorksheetFile.h"
#include "worksheet/export/WorksheetExport.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <cmath>

namespace winnow::gui {

namespace {

// The clipboard format of copied cells as they are, for this program's own Paste.
const QString CellsMimeType = QStringLiteral("application/x-winnow-cells");

// The filters of the Save As dialog, in the order offered.
const QStringList SaveFilters{QStringLiteral("Winnow(*.wnw)"), QStringLiteral("All(*.*)")};

// Sizes asked for in points; the sheet keeps twips, 20 to the point.
constexpr int TwipsPerPoint = 20;

// Red sits in the high byte: 0xFF8000 gives red 255, green 128, blue 0. Bits above the lowest 24
// are masked away.
QColor colorOf(unsigned rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The inverse of colorOf: red 255, green 128, blue 0 give 0xFF8000. A colour's transparency is
// dropped.
unsigned rgbOf(const QColor &color) {
    return (static_cast<unsigned>(color.red()) << 16) |
           (static_cast<unsigned>(color.green()) << 8) | static_cast<unsigned>(color.blue());
}

// The keys the Edit menu shows beside its commands that the grid carries out itself (the
// clipboard, undo and file keys belong to the main window's actions).
struct GridKey {
    QKeyCombination key;
    int commandId;
};
const GridKey GridKeys[] = {
    {QKeyCombination(Qt::Key_Delete), CommandId::Clear},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_I), CommandId::Insert},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_L), CommandId::Delete},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_R), CommandId::CopyRight},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_D), CommandId::CopyDown},
    {QKeyCombination(Qt::Key_F5), CommandId::Goto},
    {QKeyCombination(Qt::Key_F9), CommandId::Recalc},
};

} // namespace

// Builds the view around a share of the document's sheet. No file is read and no heading is put
// here; that waits for initialUpdate.
WorksheetView::WorksheetView(ProgramContext &context, WorksheetDocumentHost &document,
                             WorksheetOpening opening, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_document(document)
    , m_sheet(document.sharedSheet())
    , m_opening(std::move(opening)) {
    // The model comes before the grid, which keeps working on the model and on m_selection by
    // reference. Both are children of the view, yet the destructor deletes them by hand.
    m_model = new SheetTableModel(*m_sheet, this);
    m_model->setStoredDatesShown(context.storedDatesShown);
    m_grid = new SheetGridView(*m_model, m_selection, this);
    m_grid->setObjectName(QStringLiteral("sheetGrid"));
    // The driver works on the same sheet as the model, so what a run writes shows up in the grid
    // without copying.
    m_driver = std::make_unique<RowOperationDriver>(*m_sheet, context.fileCache(), context.user());
    m_driver->relativePathBase = context.application().programDirectory;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    // The handler is looked up at each click, so it may be set or cleared while the view is open.
    connect(m_grid, &SheetGridView::cellClicked, this, [this](int row, int column) {
        if (m_context.gridClicked)
            m_context.gridClicked(*this, row, column);
    });
    // The grid was given m_selection itself, so the new active cell is read from there. The
    // document gets the cell first and then the selection for its undo history.
    connect(m_grid, &SheetGridView::sheetSelectionChanged, this, [this] {
        const CellPosition active = m_selection.activeCell();
        m_document.setActiveCell(active.row, active.column);
        m_document.noteSelection(this);
    });
    connect(m_model, &SheetTableModel::editRefused, this, [this] { m_context.user().beep(); });
    // Whoever changes the sheet (an edit, a dialog adding issues, a run writing a signal
    // column), the model tells the grid at once and the view follows here.
    connect(m_model, &SheetTableModel::changed, this,
            [this](unsigned parts) { sheetChanged(parts); });
    // A finished edit asks for its undo step at once, under its own name.
    connect(m_model, &SheetTableModel::edited, this, [this] { refreshFromSheet("Typing"); });

    // The filter sees the grid's key presses before the grid does, which is what lets GridKeys win
    // over the grid's own handling of the same keys.
    m_grid->installEventFilter(this);
    // Last, when the model, the grid and the driver exist, since from here on the document may
    // call into the view.
    m_document.addView(this);
}

// Turns the keys of GridKeys into commands. Returning true ends the key's way here; other keys and
// other events go on to the grid as usual.
bool WorksheetView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The test of the event type above is what allows this cast.
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's modifier does not make another key.
    const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
    for (const GridKey &each : GridKeys) {
        if (each.key != pressed)
            continue;
        // Through the menu's action, so the key does what the menu entry does, when it does.
        if (QAction *action = commandAction(each.commandId)) {
            // A disabled action is not triggered, but the key still counts as handled below, so
            // the grid does not act on it in its own way.
            if (action->isEnabled())
                action->trigger();
        } else {
            // With no main window above the view, or no action for the command there, the view
            // carries it out directly.
            handleCommand(each.commandId);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// After closeEvent the view has already left the document, which deletes itself after its last
// view. m_detached keeps the destructor from removing the view twice and from touching a document
// that may be gone.
WorksheetView::~WorksheetView() {
    if (!m_detached)
        m_document.removeView(this);
    // The model watches m_sheet, which is gone before QWidget deletes the children: the grid
    // and its model go first.
    delete m_grid;
    // Deleting a child takes it off its parent's list, so QWidget does not delete it again. The
    // grid goes before the model because it refers to it.
    m_grid = nullptr;
    delete m_model;
    m_model = nullptr;
}

// Walks up the parents at each call, so the answer stays right when the view is put under another
// parent. Null when no main window is above it; callers must test for that.
MainWindow *WorksheetView::mainWindow() const {
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

// Null both without a main window and when the window has no action for the command; eventFilter
// treats the two alike.
QAction *WorksheetView::commandAction(int commandId) const {
    MainWindow *window = mainWindow();
    return window ? window->commandAction(commandId) : nullptr;
}

QList<QAction *> WorksheetView::graphActions() const {
    MainWindow *window = mainWindow();
    return window ? window->graphActions() : QList<QAction *>();
}

// Prepares the sheet if no view has done so yet, then shows it. m_initialised is set near the end,
// so the changes made while loading and fitting are not handed on by sheetChanged as the user's
// changes. A second call does nothing.
void WorksheetView::initialUpdate() {
    if (m_initialised)
        return;
    // The grid shows the desktop's font, like the menus and dialogs around it.
    m_driver->setRowCount(10);

    // A further window onto a worksheet shows the sheet as it is; only the first one prepares
    // it and names the worksheet.
    if (!m_document.isPrepared()) {
        Sheet &sheet = *m_sheet;
        // The default font and the widths are in place before the file is loaded, so the load
        // works on a sheet that already has them.
        sheet.setDefaultFont(CellFont{});
        setIssueColumnWidths(sheet, RestoredColumnWidths);
        if (m_opening.loadsFile()) {
            WorksheetFile::Cut cut;
            // An empty error means success. After a failure the message is shown and the view goes
            // on: the sheet still gets its title, widths and a start of its history, and
            // m_loadSucceeded keeps the outcome. What was cut is told just for a load that
            // succeeded.
            const std::string error = WorksheetFile::load(m_opening.file, sheet, &cut);
            m_loadSucceeded = error.empty();
            if (!m_loadSucceeded)
                m_context.user().showMessage(error);
            else if (cut.any())
                m_context.user().showMessage(cut.text());
        } else {
            putStandardHeadings(sheet);
        }
        const std::string title = m_context.titles().nextTitle(m_opening.title);
        sheet.setTitle(title);
        // The title is given to the sheet, to the core document and to the host, so the three
        // agree from the start.
        m_document.document().setTitleCopy(title);
        m_document.setTitle(title);
        m_document.document().applyViewOptions(sheet);
        // Row 1, column 1: cells count from 1 here, unlike the model's indexes.
        m_selection.select(1, 1, 1, 1);
        // Columns as wide as their headings and what they hold, within a cap.
        m_grid->fitColumns(true, true);
        // After the title, the options and the fitted widths, so that none of these can be undone
        // and a new worksheet does not start out as modified.
        m_document.notePrepared();
    } else {
        // The file is not read again for a further window, so there is nothing that could fail.
        m_loadSucceeded = true;
    }

    // The model takes in the sheet first; the layout and the selection are then put on rows and
    // columns that are up to date.
    m_model->refresh();
    m_grid->applySheetLayout();
    m_grid->showSheetSelection();
    m_initialised = true;
    emit titleChanged();
}

// Each view lays out its own grid, but just the document's first view goes on to fit headings and
// report the change. Otherwise a worksheet with three windows would report one change three times.
// With no views left, value(0) is null and nothing is reported.
void WorksheetView::sheetChanged(unsigned parts) {
    const SheetChange change{parts};
    if (change.has(SheetChange::Rows | SheetChange::Layout))
        m_grid->applySheetLayout();
    // Every view of the worksheet hears of the change; the document takes it once.
    if (!m_initialised || m_document.views().value(0) != this)
        return;
    // A new column's heading is not clipped (a signal column, a filter's margin).
    if (change.has(SheetChange::ColumnHeadings) && !m_fitting && !m_document.isRestoring()) {
        // Fitting may change widths and so lead back here; the flag stops a second fitting inside
        // the first. During an undo or redo nothing is fitted, or the widths being put back would
        // be changed again.
        m_fitting = true;
        m_grid->fitColumns(false, true);
        m_fitting = false;
    }
    // Handed on after the fitting, so the widened columns can belong to the same undo step as the
    // new heading.
    m_document.noteSheetChange(change);
}

// For changes this view has just made: shows them and asks the document for an undo step named
// label. Before initialUpdate is through, it shows them without a step.
void WorksheetView::refreshFromSheet(const std::string &label) {
    m_model->refresh();
    m_grid->applySheetLayout();
    m_grid->viewport()->update();
    if (m_initialised)
        m_document.recordChanges(label);
}

// The same refresh as refreshFromSheet but without an undo step, for changes that are recorded
// elsewhere or need no step. Without showSelection the grid is not told to show the selection
// again.
void WorksheetView::showSheetChanges(bool showSelection) {
    m_model->refresh();
    m_grid->applySheetLayout();
    m_grid->viewport()->update();
    if (showSelection)
        m_grid->showSheetSelection();
}

// A view inside an MDI window also sets that window's title, as the frame around the view is a
// widget of its own. Elsewhere the cast gives null and the view's own title is enough.
void WorksheetView::updateWindowTitle() {
    const QString title = m_document.windowTitle(this);
    setWindowTitle(title);
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
        window->setWindowTitle(title);
    emit titleChanged();
}

// Undo is offered as well when the sheet has changes that have not become a step yet; looking at
// the recorded steps alone would leave the entry grey just after a change.
bool WorksheetView::isCommandEnabled(int commandId) const {
    if (commandId == CommandId::Undo)
        return m_document.history().canUndo() || m_document.history().hasPendingChanges(*m_sheet);
    if (commandId == CommandId::Redo)
        return m_document.history().canRedo();
    if (commandId == CommandId::Paste)
        return SpreadsheetCommands::isEnabled(SheetCommand::Paste, m_context.commands());
    // Everything else a worksheet view offers is always there while it is active.
    return true;
}

// Sorts a command in three stages: those the view carries out itself, then the view options, then
// the sheet commands that go through issueSheetCommand. An id that fits none of them is ignored.
void WorksheetView::handleCommand(int commandId) {
    namespace Id = CommandId;
    switch (commandId) {
    case Id::FileSave:
        save();
        return;
    case Id::FileSaveAs:
        saveAs();
        return;
    case Id::FileExport:
        exportWorksheet();
        return;
    case Id::FileReport:
        reportWorksheet();
        return;
    case Id::FilePrint:
        printWithDialog();
        return;
    case Id::FilePrintPreview:
        printPreview();
        return;
    case Id::PageSetup:
        pageSetup();
        return;
    // The dialog's result is not looked at because nothing is printed here; accepted settings stay
    // in the shared printer for the next print.
    case Id::PrintSetup: {
        QPrintDialog dialog(&printer(), this);
        dialog.setWindowTitle(tr("Print Setup"));
        dialog.exec();
        return;
    }
    case Id::Undo:
        // The document says whether there was a step; the beep tells the user that there was none.
        if (!m_document.undo(this))
            m_context.user().beep();
        return;
    case Id::Redo:
        if (!m_document.redo(this))
            m_context.user().beep();
        return;
    case Id::AddIssues:
        openAddIssues();
        return;
    case Id::GenerateSignals:
        if (MainWindow *window = mainWindow())
            window->dialogs().openSignals();
        return;
    case Id::RankColumn:
        if (MainWindow *window = mainWindow())
            window->dialogs().openRank();
        return;
    case Id::FilterRows:
        if (MainWindow *window = mainWindow())
            window->dialogs().openFilter();
        return;
    case Id::AddEndingDate:
        runDateColumn(Operation::EndDate);
        return;
    case Id::AddStartingDate:
        runDateColumn(Operation::StartDate);
        return;
    case Id::AuditData:
        auditData();
        return;
    // The widths are set and then fitted before the single refresh, so one undo takes both back.
    case Id::RestoreColumnWidth:
        setIssueColumnWidths(*m_sheet, RestoredColumnWidths);
        // The standard widths, but never narrower than a heading.
        m_grid->fitColumns(false, true);
        refreshFromSheet("Column Width");
        return;
    // The cap here is half as much again as the usual one: a cap of 200 would become 300. The
    // product is taken before the division, since 3 / 2 in whole numbers is 1.
    case Id::ExpandColumnWidth:
        // As wide as the headings and contents need, within a cap.
        m_grid->fitColumns(true, false, SheetGridView::FittedColumnCap * 3 / 2);
        refreshFromSheet("Column Width");
        return;
    default:
        break;
    }
    const auto command = sheetCommandFromId(commandId);
    if (!command)
        return;
    // Options also have a SheetCommand, so they must be picked out before issueSheetCommand, which
    // would treat them as editing commands.
    if (WorksheetDocument::optionFromCommandId(commandId)) {
        m_document.toggleOption(*command);
        return;
    }
    issueSheetCommand(*command);
}

// Runs a sheet command from the check to the clipboard: is it allowed, what are its arguments,
// apply it through the document, then offer copied cells. A cancelled dialog returns before
// broadcast, so the sheet stays untouched.
void WorksheetView::issueSheetCommand(SheetCommand command) {
    if (!SpreadsheetCommands::isEnabled(command, m_context.commands()))
        return;
    SheetCommandArguments arguments;
    if (!gatherArguments(command, arguments))
        return;
    const bool copies = command == SheetCommand::Cut || command == SheetCommand::Copy;
    // Taken before a Cut clears the cells.
    const std::string shown = copies ? shownSelectionText() : std::string();
    // The document applies the command once to the shared sheet, with this view's selection. The
    // text returned holds the cells themselves, while shown holds what the grid displays.
    const std::string clipboardText = m_document.broadcast(command, arguments, this);
    if (!copies)
        return;
    // Plain text for editors, an HTML table for spreadsheet and word processing programs,
    // both the values as the grid shows them (a formula's value, a date as a date) without the
    // fields' padding, and the cells exactly as they are for this program's own Paste.
    const std::string trimmed = SpreadsheetCommands::trimmedFields(shown);
    // No parent and no delete: the clipboard takes ownership in setMimeData.
    auto *offered = new QMimeData;
    offered->setText(QString::fromStdString(trimmed));
    offered->setHtml(QString::fromStdString(SpreadsheetCommands::htmlTable(trimmed)));
    // Left untrimmed, unlike the two formats above, because gatherArguments prefers this format
    // when pasting.
    offered->setData(CellsMimeType, QByteArray::fromStdString(clipboardText));
    QApplication::clipboard()->setMimeData(offered);
}

// Builds the text from the model rather than the sheet, so it holds values as displayed: tabs
// between columns, a line end between rows and none after the last.
std::string WorksheetView::shownSelectionText() const {
    CellRange range = normalizedRange(m_selection.range());
    // Whole rows or columns reach only as far as the cells in use.
    range.lastRow = std::max(range.firstRow, std::min(range.lastRow, m_sheet->lastUsedRow()));
    // Columns 2 to 500 with 7 as the last used column become 2 to 7. Columns 10 to 12, beyond the
    // used ones, become column 10 alone, as the outer max keeps the range from turning round.
    range.lastColumn =
        std::max(range.firstColumn, std::min(range.lastColumn, m_sheet->lastUsedColumn()));
    // The model may hold fewer rows than the sheet uses; a row it lacks would have no valid index
    // and would come out empty.
    m_model->ensureRows(range.lastRow);
    std::string text;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        if (row > range.firstRow)
            text += "\r\n";
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            if (column > range.firstColumn)
                text += '\t';
            // The sheet counts from 1 and the model from 0, so cell B3 is read at index (2, 1).
            text += m_model->data(m_model->index(row - 1, column - 1)).toString().toStdString();
        }
    }
    return text;
}

// Fills in the arguments the command needs, asking the user where necessary. False means the user
// cancelled and the command must not run. Dialogs about formats and sizes start from the active
// cell, even when the selection covers cells that differ from it.
bool WorksheetView::gatherArguments(SheetCommand command, SheetCommandArguments &arguments) {
    const CellPosition active = m_selection.activeCell();
    const CellFormat format = m_sheet->cellFormat(active.row, active.column);
    switch (command) {
    case SheetCommand::Paste: {
        // Cells copied by this program are taken exactly as they were; anything else comes in as
        // plain text. The pointer is tested before use because a clipboard may offer no data.
        const QMimeData *offered = QApplication::clipboard()->mimeData();
        arguments.clipboardText = offered && offered->hasFormat(CellsMimeType)
                                      ? offered->data(CellsMimeType).toStdString()
                                      : QApplication::clipboard()->text().toStdString();
        return true;
    }
    case SheetCommand::Calculation: {
        CalculationDialog dialog(m_sheet->calculationMode(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        arguments.calculationMode = dialog.mode();
        return true;
    }
    case SheetCommand::DefineName: {
        // The dialog starts from the sheet's names and offers the current selection, as an
        // absolute reference, for a new one.
        DefineNameDialog dialog(
            m_sheet->definedNames(),
            QString::fromStdString(SpreadsheetCommands::absoluteReference(m_selection.range())),
            this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        arguments.names = dialog.names();
        return true;
    }
    case SheetCommand::Alignment: {
        CellAlignmentDialog dialog(format.alignment, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        arguments.alignment = dialog.alignment();
        return true;
    }
    case SheetCommand::Font: {
        // The font the cell is shown in: the grid's (the desktop's) unless one was chosen.
        QFont initial = m_grid->font();
        if (format.font != m_sheet->defaultFont()) {
            initial = QFont(QString::fromStdString(format.font.family));
            // Qt refuses a point size of zero or less, so a font without one is opened at 8
            // points.
            initial.setPointSize(format.font.pointSize > 0 ? format.font.pointSize : 8);
            initial.setBold(format.font.bold);
            initial.setItalic(format.font.italic);
            initial.setUnderline(format.font.underline);
            initial.setStrikeOut(format.font.strikeOut);
        }
        bool accepted = false;
        const QFont font = QFontDialog::getFont(&accepted, initial, this, tr("Font"));
        if (!accepted)
            return false;
        arguments.font.family = font.family().toStdString();
        // A QFont sized in pixels reports a point size of -1; 8 is taken then.
        arguments.font.pointSize = font.pointSize() > 0 ? font.pointSize() : 8;
        arguments.font.bold = font.bold();
        arguments.font.italic = font.italic();
        arguments.font.underline = font.underline();
        arguments.font.strikeOut = font.strikeOut();
        // The font dialog's answer carries no colour, so the active cell's colour is kept.
        arguments.font.color = format.font.color;
        return true;
    }
    case SheetCommand::Border: {
        CellBorderDialog dialog(format.border, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        arguments.border = dialog.border();
        return true;
    }
    case SheetCommand::Pattern: {
        // A cell without a solid fill starts the dialog at white. Cancelling gives an invalid
        // colour, which is how it is told from a choice.
        const QColor color = QColorDialog::getColor(
            colorOf(format.pattern.solid ? format.pattern.foreground : 0xFFFFFF), this,
            tr("Pattern"));
        if (!color.isValid())
            return false;
        // White stands for no fill: choosing it removes the pattern instead of painting the cell
        // white.
        arguments.pattern.solid = color != Qt::white;
        arguments.pattern.foreground = rgbOf(color);
        arguments.pattern.background = rgbOf(color);
        return true;
    }
    case SheetCommand::CellProtection: {
        CellProtectionDialog dialog(format.locked, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        arguments.locked = dialog.locked();
        return true;
    }
    case SheetCommand::CustomNumber: {
        bool accepted = false;
        // An accepted empty text is passed on like any other; Cancel alone stops the command.
        const QString pattern = QInputDialog::getText(
            this, tr("Custom Number"), tr("Number format (0, #, \".\", \",\", \"%\" and text):"),
            QLineEdit::Normal, QString::fromStdString(format.customPattern), &accepted);
        if (!accepted)
            return false;
        arguments.customPattern = pattern.toStdString();
        return true;
    }
    case SheetCommand::ColumnWidth: {
        bool accepted = false;
        // Dividing by a double keeps the fraction: 970 twips are offered as 48.5 points, not 48.
        // The limits of 0.5 and 1000 points are 10 and 20000 twips.
        const double points = QInputDialog::getDouble(
            this, tr("Column Width"), tr("Column width in points (72 to the inch):"),
            m_sheet->columnWidth(active.column) / double(TwipsPerPoint), 0.5, 1000.0, 1, &accepted);
        if (!accepted)
            return false;
        // 12.5 points become 250 twips. Rounded rather than cut, because a decimal such as 0.1 is
        // not exact in binary and a product just under a whole number would lose a twip.
        arguments.size = static_cast<int>(std::lround(points * TwipsPerPoint));
        return true;
    }
    case SheetCommand::RowHeight: {
        bool accepted = false;
        // The same conversion as for the column width, with a lower limit at the top: 500 points
        // are 10000 twips.
        const double points = QInputDialog::getDouble(
            this, tr("Row Height"), tr("Row height in points (72 to the inch):"),
            m_sheet->rowHeight(active.row) / double(TwipsPerPoint), 0.5, 500.0, 1, &accepted);
        if (!accepted)
            return false;
        arguments.size = static_cast<int>(std::lround(points * TwipsPerPoint));
        return true;
    }
    case SheetCommand::Goto: {
        bool accepted = false;
        // The active cell is offered first: row 12, column 2 reads B12.
        QString reference =
            SheetTableModel::columnLetters(active.column) + QString::number(active.row);
        // Asks until the text names a cell or the user cancels. The refused text stays in
        // reference, so the user can correct it instead of typing it anew.
        for (;;) {
            reference =
                QInputDialog::getText(this, tr("Goto"), tr("Cell reference (B12, R12C2 or 12,2):"),
                                      QLineEdit::Normal, reference, &accepted);
            if (!accepted)
                return false;
            if (const auto target =
                    SpreadsheetCommands::parseCellReference(reference.toStdString())) {
                arguments.target = *target;
                // The grid can show just the rows its model has, so the model grows past the
                // target before the selection moves there. For row 5000 it needs 5000 rows and the
                // spare ones.
                m_model->ensureRows(target->row + SheetTableModel::SpareRows);
                return true;
            }
            m_context.user().showMessage(
                "\"" + reference.trimmed().toStdString() +
                "\" is not a cell of the worksheet. Enter a reference such as B12, R12C2 or "
                "12,2, within " +
                std::to_string(Sheet::MaxRows) + " rows and " + std::to_string(Sheet::MaxColumns) +
                " columns.");
        }
    }
    case SheetCommand::Sort: {
        SortDialog dialog(*m_sheet, m_selection.range(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        arguments.sortKeys = dialog.keys();
        return true;
    }
    // The remaining commands need nothing beyond the selection, which broadcast gets from the
    // view.
    default:
        return true;
    }
}

// Completes a command in the view after the sheet has changed. The rows of a Goto and the widths
// for a new font come before the selection is shown, so that it is shown in its final place.
void WorksheetView::commandApplied(SheetCommand command, const SheetCommandArguments &arguments) {
    if (command == SheetCommand::Goto)
        m_model->ensureRows(arguments.target.row + SheetTableModel::SpareRows);
    if (command == SheetCommand::Font)
        fitColumnsToFont();
    m_grid->showSheetSelection();
}

void WorksheetView::fitColumnsToFont() {
    // The rows grew with the font; the columns of the cells in it grow as a dialog's filling
    // sizes them, within the same cap, and a wider column stays as it is.
    CellRange range = m_selection.range();
    // A selection dragged to the left may run from column 5 to column 2; it is turned into 2 to 5.
    // The rows are not used here and stay as they are.
    if (range.firstColumn > range.lastColumn)
        std::swap(range.firstColumn, range.lastColumn);
    // A first column below 1 stands for whole rows, so every column is fitted. The swap above has
    // put the smaller number first, which makes this one test enough.
    if (range.firstColumn < 1) {
        range.firstColumn = 1;
        range.lastColumn = Sheet::MaxColumns;
    }
    m_grid->fitColumnRange(range.firstColumn, range.lastColumn, true, true);
}

// Puts the document's options onto the shared sheet and refreshes this view. No undo step is asked
// for here.
void WorksheetView::applyViewOptions() {
    m_document.document().applyViewOptions(*m_sheet);
    // The zeros option changes texts shown without changing the sheet's cells.
    showSheetChanges(false);
}

// Refreshes once the dialog call has returned, so the issues it added are asked for as one step
// with this name.
void WorksheetView::openAddIssues() {
    if (MainWindow *window = mainWindow())
        window->dialogs().runAddIssues();
    refreshFromSheet("Add Issues");
}

void WorksheetView::openSelectIndexRow() {
    if (MainWindow *window = mainWindow())
        window->dialogs().openSelectRow();
}

// Runs the engine over the sheet to fill a date column. The inner block ends the guard before the
// refresh, so the step is recorded when the operation is over.
void WorksheetView::runDateColumn(Operation operation) {
    {
        const ProgramContext::OperationGuard running(m_context);
        m_context.user().setWaitCursor(true);
        EngineParameters parameters;
        parameters.useAdjustedClose = m_context.settings().useAdjustedClose;
        const OperationResult result = m_driver->run(OperationRequest::of(operation, parameters));
        // Cleared before the issues dialog may open, so the user does not face it with a wait
        // cursor.
        m_context.user().setWaitCursor(false);
        // A worksheet without issues sends the user to add some.
        if (result.navigation == Navigation::NoIssues)
            m_context.user().openAddIssues();
    }
    // The whole column is one undo step.
    refreshFromSheet(operation == Operation::EndDate ? "Ending Date" : "Starting Date");
}

// The audit gets the settings it needs in a request and reports through the context's user
// interaction. As in runDateColumn, the guard ends before the step is recorded.
void WorksheetView::auditData() {
    {
        const ProgramContext::OperationGuard running(m_context);
        WorksheetAuditRequest request;
        // The same base as the driver's, so a relative path in the sheet means the same file to
        // the audit and to a run.
        request.base = m_driver->relativePathBase;
        request.adjustedClose = m_context.settings().useAdjustedClose;
        request.threads = m_context.settings().workerThreads;
        auditWorksheet(*m_sheet, request, m_context.user());
    }
    refreshFromSheet("Audit");
}

// The common end of save and saveAs. An error is shown here, so callers need just the result.
bool WorksheetView::writeWorksheetFile(const std::filesystem::path &path) {
    m_driver->setRowCount(m_sheet->lastUsedRow());
    m_context.user().setWaitCursor(true);
    const std::string error = WorksheetFile::save(*m_sheet, path);
    m_context.user().setWaitCursor(false);
    if (!error.empty()) {
        m_context.user().showMessage(error);
        return false;
    }
    // Reached after a successful write alone: a failed one leaves the modified mark set, and
    // closing the last window will still ask.
    m_document.noteSaved();
    if (MainWindow *window = mainWindow())
        window->noteRecentFile(QString::fromStdString(path.string()));
    return true;
}

bool WorksheetView::save() {
    const ApplicationState &application = m_context.application();
    return writeWorksheetFile(application.programDirectory / m_document.title());
}

bool WorksheetView::saveAs() {
    const ApplicationState &application = m_context.application();
    const QString proposal =
        QString::fromStdString(WorksheetFile::proposeSaveAsName(m_document.title()));
    const QString chosen = m_context.user().chooseFileToSave(
        QString::fromStdString(application.programDirectory.string()), proposal, SaveFilters);
    // An empty name means the dialog was cancelled; nothing has been changed up to here.
    if (chosen.isEmpty())
        return false;
    // The file's name becomes the worksheet's title; the file is written where it was chosen.
    const QFileInfo info(chosen);
    m_document.setTitle(info.fileName().toStdString());
    // Set before the write, so the sheet passed to WorksheetFile::save already carries the new
    // title.
    m_sheet->setTitle(info.fileName().toStdString());
    return writeWorksheetFile(info.absoluteFilePath().toStdString());
}

// Writes a copy in another format. It does not call noteSaved, so an exported worksheet with
// unsaved changes still counts as modified.
bool WorksheetView::exportWorksheet() {
    std::string proposal = m_document.title();
    // Cuts at the first dot: "Prices.wnw" gives "Prices", and "a.b.wnw" gives "a". Without a dot,
    // find returns npos and the whole title stays; a title starting with a dot leaves nothing, and
    // "Winnow" steps in below.
    proposal = proposal.substr(0, proposal.find('.'));
    const QString chosen = m_context.user().chooseFileToExport(
        QString::fromStdString(m_context.application().programDirectory.string()),
        QString::fromStdString((proposal.empty() ? std::string("Winnow") : proposal) + ".xlsx"));
    if (chosen.isEmpty())
        return false;
    const std::filesystem::path path = chosen.toStdString();
    // A name whose ending tells no format is written as Xlsx under the name as chosen.
    const ExportFormat format = WorksheetExport::formatOfPath(path).value_or(ExportFormat::Xlsx);
    m_context.user().setWaitCursor(true);
    std::string notice;
    const std::string error = WorksheetExport::write(*m_sheet, format, path, &notice);
    m_context.user().setWaitCursor(false);
    if (!error.empty()) {
        m_context.user().showMessage(error);
        return false;
    }
    // A notice comes with a successful export, so it is shown without ending the method as an
    // error does.
    if (!notice.empty())
        m_context.user().showMessage(notice);
    m_context.user().showStatus("Exported to " + path.string());
    return true;
}

// Asks for a file, runs the worksheet's report into it and offers to open it. It returns true once
// the file is written, whether or not it is then opened.
bool WorksheetView::reportWorksheet() {
    std::string proposal = m_document.title();
    proposal = proposal.substr(0, proposal.find('.'));
    if (proposal.empty())
        proposal = "Winnow";
    const QString html = QStringLiteral("HTML page (*.html)");
    const QString pdf = QStringLiteral("PDF document (*.pdf)");
    const QString chosen = m_context.user().chooseFileToSave(
        QString::fromStdString(m_context.application().programDirectory.string()),
        QString::fromStdString(proposal + "-report.html"), {html, pdf}, QStringLiteral("Report"));
    if (chosen.isEmpty())
        return false;
    const std::string path = chosen.toStdString();
    // Tested before the report is built, so a wrong ending costs the user no wait.
    if (!reportFormatOf(path)) {
        m_context.user().showMessage(
            "A report is written as an HTML page (.html) or a PDF (.pdf).");
        return false;
    }

    WorksheetReportRequest request;
    // An untitled worksheet is named by the proposal, while source stays as empty as the title is.
    request.name = m_document.title().empty() ? proposal : m_document.title();
    request.source = m_document.title();
    request.programVersion = "winnow2 " WINNOW_VERSION;
    request.ranAt = reportTimeText(std::time(nullptr));
    request.graphs = GraphParameters::of(m_context.settings());
    // The charts' runs ask nothing and show nothing: what they could not draw is in the
    // report's notes. They write no cell, so the view's sheet is read as it stands.
    SilentUserInteraction silent;
    // A driver of its own, because m_driver was built with the context's user interaction and
    // would talk to the user.
    RowOperationDriver driver(*m_sheet, m_context.fileCache(), silent);
    // Letter when the view's printer is set to it, A4 for every other page size.
    const PaperSize paper = printer().pageLayout().pageSize().id() == QPageSize::Letter
                                ? PaperSize::Letter
                                : PaperSize::A4;
    m_context.user().setWaitCursor(true);
    const Report report = buildWorksheetReport(request, driver);
    const std::string error = writeReportFile(report, path, paper);
    m_context.user().setWaitCursor(false);
    if (!error.empty()) {
        m_context.user().showMessage(error);
        return false;
    }
    m_context.user().showStatus("Report written to " + path);
    // The file is opened just after a Yes, since && stops at a No. The message below therefore
    // means that opening was wanted and failed.
    if (m_context.user().askYesNo("The report is written to " + path + ".\nOpen it now?",
                                  UserInteraction::Icon::Information) &&
        !m_context.user().openWithDesktop(chosen))
        m_context.user().showMessage("No program could be started to open " + path + ".");
    return true;
}

// Created at first use and then kept, so what the user sets in Page Setup or Print Setup holds for
// later prints, the preview, PDF files and the report's paper size.
QPrinter &WorksheetView::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void WorksheetView::printSheet(QPrinter &target) {
    SheetPrinter(*m_sheet).print(target);
}

// Uses a printer of its own, so the view's printer is not switched to PDF output. Just the page
// layout is carried over, and the result tells whether printing worked.
bool WorksheetView::exportPdf(const QString &path) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageLayout(printer().pageLayout());
    return SheetPrinter(*m_sheet).print(pdf);
}

void WorksheetView::printWithDialog() {
    QPrintDialog dialog(&printer(), this);
    dialog.setWindowTitle(tr("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_context.user().setWaitCursor(true);
    printSheet(printer());
    m_context.user().setWaitCursor(false);
}

void WorksheetView::printPreview() {
    QPrintPreviewDialog dialog(&printer(), this);
    dialog.setWindowTitle(tr("Print Preview"));
    // Connected before exec, as the preview asks for its pages while it is being shown. It may ask
    // again when the settings change, so the sheet is drawn anew on the printer it passes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { printSheet(*target); });
    dialog.exec();
}

void WorksheetView::pageSetup() {
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

// Decides whether the window may close: not while the program is busy, and for the last view of a
// modified worksheet not before the user has answered. Ignoring the event keeps the window open.
void WorksheetView::closeEvent(QCloseEvent *event) {
    // The worksheet's sheet must outlive an operation that is going over it.
    if (m_context.isBusy()) {
        m_context.user().beep();
        event->ignore();
        return;
    }
    // Closing one of several windows loses nothing, as the others still show the same sheet, so
    // only the last one asks.
    const bool lastView = m_document.views().size() <= 1;
    if (lastView && m_document.isModified()) {
        switch (m_context.user().askSaveChanges(m_document.title())) {
        case UserInteraction::Answer::Yes:
            // A cancelled dialog and a failed write both return false, and the window then stays
            // open with its changes.
            if (!saveAs()) {
                event->ignore();
                return;
            }
            break;
        case UserInteraction::Answer::No:
            break;
        // Any answer but Yes and No, such as Cancel, keeps the window.
        default:
            event->ignore();
            return;
        }
    }
    // The window goes away later; the document stops counting it now, so the titles of its
    // other windows are right at once.
    m_detached = true;
    // The document may delete itself after its last view, so nothing after this call may use
    // m_document, the destructor included.
    m_document.removeView(this);
    event->accept();
}

} // namespace winnow::gui
