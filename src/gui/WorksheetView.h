// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"
#include "worksheet/SpreadsheetCommands.h"
#include "worksheet/WorksheetOpening.h"

#include <QList>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QPrinter;

namespace winnow {
class RowOperationDriver;
}

namespace winnow::gui {

class MainWindow;
class ProgramContext;
class SheetGridView;
class SheetTableModel;
class WorksheetDocumentHost;

// The window of one worksheet: a spreadsheet grid over the worksheet's sheet. It prepares a
// new worksheet (standard headings and widths, or a worksheet file), names it, and carries
// out the editing, format, printing, file and date-column commands. Editing and format
// commands go through the document to every view of the worksheet.
class WorksheetView : public QWidget {
    Q_OBJECT

public:
    WorksheetView(ProgramContext &context, WorksheetDocumentHost &document,
                  WorksheetOpening opening, QWidget *parent = nullptr);
    ~WorksheetView() override;

    // The worksheet's sheet, shared by every view of it.
    Sheet &sheet() { return *m_sheet; }
    const Sheet &sheet() const { return *m_sheet; }
    // What this window has selected: its own, though the sheet is shared with the worksheet's
    // other windows.
    SheetSelection &selection() { return m_selection; }
    const SheetSelection &selection() const { return m_selection; }
    RowOperationDriver &driver() { return *m_driver; }
    WorksheetDocumentHost &document() const { return m_document; }
    ProgramContext &context() const { return m_context; }
    SheetGridView *grid() const { return m_grid; }
    SheetTableModel *model() const { return m_model; }

    // How the view starts: empty, or with the contents of a worksheet file.
    const WorksheetOpening &opening() const { return m_opening; }
    // Whether the initial update loaded its file.
    bool loadSucceeded() const { return m_loadSucceeded; }

    // Prepares the grid, loads the file or puts the standard headings, and names the
    // worksheet. Runs once, when the window is first shown.
    void initialUpdate();

    // A menu or toolbar command given while this view is active.
    void handleCommand(int commandId);
    bool isCommandEnabled(int commandId) const;

    // The main window's action of a command (the graph commands, say), or nullptr.
    QAction *commandAction(int commandId) const;
    QList<QAction *> graphActions() const;

    // Called by the document after it applied a command this view issued.
    void commandApplied(SheetCommand command, const SheetCommandArguments &arguments);
    // Called by the document for every view of it after an undo or redo; the view that gave
    // the command also puts its own selection, as the undo or redo restored it, on the screen.
    void showSheetChanges(bool showSelection);
    void applyViewOptions();
    void updateWindowTitle();

    // Save writes the file named by the title into the program directory; Save As asks for a
    // name first. Both return whether the file was written.
    bool save();
    bool saveAs();
    // Writes the worksheet as an XLSX workbook or as CSV, to a file the user chooses.
    bool exportWorksheet();
    // File Report: writes a report of the worksheet as an HTML page or a PDF where the user
    // chooses, then offers to open it.
    bool reportWorksheet();

    // Prints the sheet's used cells as a table; the PDF form writes a file.
    void printSheet(QPrinter &printer);
    bool exportPdf(const QString &path);

    // The dialogs opened from this view.
    void openAddIssues();
    void openSelectIndexRow();

    // Shows the whole sheet again (cells, headings, widths), and records what changed in it
    // since the last undo step as a step named label. Changes of the sheet reach the screen
    // by themselves; this is for what the sheet does not count as a change, and for the
    // commands that know the name of their change.
    void refreshFromSheet(const std::string &label = "Change");

signals:
    void titleChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The Edit menu's keys pressed in the grid.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow *mainWindow() const;
    // The File menu's commands of a worksheet; false for any other command.
    bool handleFileCommand(int commandId);
    void issueSheetCommand(SheetCommand command);
    // The selected cells' texts as the grid shows them, tab separated, rows on lines.
    std::string shownSelectionText() const;
    // Asks for what a command needs (a dialog, the clipboard); false when the user cancels.
    bool gatherArguments(SheetCommand command, SheetCommandArguments &arguments);
    bool askFont(const CellFormat &format, SheetCommandArguments &arguments);
    bool askPattern(const CellFormat &format, SheetCommandArguments &arguments);
    bool askCustomNumber(const CellFormat &format, SheetCommandArguments &arguments);
    // A column width or row height, given and returned in twips, asked for in points.
    bool askSizeInPoints(const QString &title, const QString &label, int twips,
                         double maximumPoints, SheetCommandArguments &arguments);
    bool askGotoTarget(CellPosition active, SheetCommandArguments &arguments);
    bool writeWorksheetFile(const std::filesystem::path &path);
    void runDateColumn(Operation operation);
    // Tools > Audit...: the data audit of the worksheet's issue rows.
    void auditData();
    void printWithDialog();
    void printPreview();
    void pageSetup();
    void sheetChanged(unsigned parts);
    // Widens the selection's columns to the texts in their fonts after a font change.
    void fitColumnsToFont();
    QPrinter &printer();

    ProgramContext &m_context;
    WorksheetDocumentHost &m_document;
    std::shared_ptr<Sheet> m_sheet;
    SheetSelection m_selection;
    SheetTableModel *m_model = nullptr;
    SheetGridView *m_grid = nullptr;
    std::unique_ptr<RowOperationDriver> m_driver;
    std::unique_ptr<QPrinter> m_printer;
    WorksheetOpening m_opening;
    bool m_initialised = false;
    bool m_loadSucceeded = false;
    bool m_detached = false;
    bool m_fitting = false;
};

} // namespace winnow::gui
