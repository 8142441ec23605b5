// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetView.h"

#include "CommandId.h"
#include "ScriptedQtUserInteraction.h"
#include "SheetGridView.h"
#include "SheetTableModel.h"
#include "WorksheetCommands.h"
#include "WorksheetDocumentHost.h"
#include "demodata/VendorFileWriter.h"
#include "engine/RowOperationDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Puts "r<row>c<column>" into rows 1 to 3, columns 1 to 3 and shows it.
void fillThreeByThree(WorksheetView &view) {
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column)
            view.sheet().setCellText(row, column,
                                     "r" + std::to_string(row) + "c" + std::to_string(column));
    }
    view.refreshFromSheet();
}

} // namespace

class WorksheetViewTest : public QObject {
    Q_OBJECT

private slots:
    void newWorksheetStartsWithTheStandardLayout();
    void optionTogglesReachEveryViewOfTheDocument();
    void protectionToggleRenamesItsEntryAndLeavesTheMark();
    void pasteIsOfferedAfterACopy();
    void modifiedMarkFollowsEditing_data();
    void modifiedMarkFollowsEditing();
    void editingCommandsReachEveryViewOfTheDocument();
    void insertShiftsWholeColumnsOrCells();
    void clipboardCarriesTabSeparatedText();
    void columnWidthCommands();
    void columnsGrowWithALargerFont();
    void rowHeadingsAreEditedInPlace();
    void gridSelectionIsTheSheetSelection();
    void gridClicksReachTheDialogHook();
    void longSheetsOfferOnlyTheirUsedRows();
    void printingAndPdfExport();
    void dateColumnCommandsRunTheDriver();
    void sheetChangesReachTheGridWithoutATimer();
    void undoAndRedoByKeys();
    void aRunBecomesOneUndoStepWhenItsBatchEnds();
    void formulasShowValuesAndFollowTheCalculationDialog();
    void defineNameDialogAddsAndDeletesNames();
    void exportWritesTheChosenFormat();
    void reportWritesTheChosenFileAndOffersToOpenIt();
    void dateColumnsShowDatesUntilStoredDatesAreAsked();
    void controlEndGoesToTheLastUsedCell();
    void copyOffersTheShownValuesToOtherPrograms();
};

void WorksheetViewTest::newWorksheetStartsWithTheStandardLayout() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    QVERIFY(view);
    const QStringList headings{"Type", "Directory", "Byte", "Field", "Type", "Symbol", "Issue"};
    const int widths[] = {500, 470, 680, 460, 460, 2200, 2900};
    for (int column = 1; column <= 7; ++column) {
        QCOMPARE(view->model()->headerData(column - 1, Qt::Horizontal).toString(),
                 headings[column - 1]);
        // The standard widths, widened where a heading would be clipped.
        QVERIFY(view->sheet().columnWidth(column) >= widths[column - 1]);
    }
    QCOMPARE(view->sheet().columnWidth(6), widths[5]);
    // Column 8 has no heading: the grid shows its letter. Rows show their numbers.
    QCOMPARE(view->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("H"));
    QCOMPARE(view->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
    QCOMPARE(view->driver().RowCount(), 10);
    QCOMPARE(view->selection().activeCell(), (CellPosition{1, 1}));
    QCOMPARE(view->sheet().title(), std::string("winnow1"));
    QVERIFY(!view->document().isModified());
    QCOMPARE(run.context().application().mode(), ApplicationState::Mode::NewWorksheet);
    QCOMPARE(run.user().addIssuesOpened, 1);
    // Twips on screen: 2900 twips is a little over two inches.
    const double dpi = view->grid()->dotsPerInch();
    QCOMPARE(view->grid()->horizontalHeader()->sectionSize(6), qRound(2900 * dpi / 1440.0));
}

void WorksheetViewTest::optionTogglesReachEveryViewOfTheDocument() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *first = window.activeWorksheetView();
    WorksheetView *second = window.newWindow();
    QVERIFY(first && second && first != second);

    struct Toggle {
        SheetCommand command;
        std::function<bool(const WorksheetView &)> shown;
    };
    const QList<Toggle> toggles{
        {SheetCommand::Gridlines, [](const WorksheetView &v) { return v.grid()->showGrid(); }},
        {SheetCommand::RowHeading,
         [](const WorksheetView &v) { return v.grid()->verticalHeader()->isVisibleTo(v.grid()); }},
        {SheetCommand::ColumnHeading,
         [](const WorksheetView &v) {
             return v.grid()->horizontalHeader()->isVisibleTo(v.grid());
         }},
        {SheetCommand::Zeros,
         [](const WorksheetView &v) { return v.sheet().showFlags().zeroValues; }},
        {SheetCommand::Formulas,
         [](const WorksheetView &v) { return !v.sheet().showFlags().formulas; }},
    };
    for (const Toggle &toggle : toggles) {
        const int id = CommandId::sheet(toggle.command);
        QVERIFY(toggle.shown(*first) && toggle.shown(*second));
        trigger(window, id);
        QVERIFY2(!toggle.shown(*first) && !toggle.shown(*second), qPrintable(QString::number(id)));
        window.updateCommandStates();
        QCOMPARE(window.commandAction(id)->isChecked(),
                 id == CommandId::sheet(SheetCommand::Formulas));
        trigger(window, id);
        QVERIFY(toggle.shown(*first) && toggle.shown(*second));
    }
    // Twice toggled leaves the grid as it was, but the document modified.
    QVERIFY(first->document().isModified());

    // Conformation changes only its check mark.
    const auto flags = first->sheet().showFlags();
    trigger(window, CommandId::sheet(SheetCommand::Conformation));
    window.updateCommandStates();
    QVERIFY(window.commandAction(CommandId::sheet(SheetCommand::Conformation))->isChecked());
    QCOMPARE(first->sheet().showFlags().gridlines, flags.gridlines);

    // A zero is shown blank while Zeros is off.
    first->sheet().setCellText(2, 2, "0");
    first->refreshFromSheet();
    trigger(window, CommandId::sheet(SheetCommand::Zeros));
    first->refreshFromSheet();
    QVERIFY(!first->model()->data(first->model()->index(1, 1)).isValid());
}

void WorksheetViewTest::protectionToggleRenamesItsEntryAndLeavesTheMark() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    const int id = CommandId::sheet(SheetCommand::EnableProtection);
    QCOMPARE(window.commandAction(id)->text(), QStringLiteral("Ena&ble Protection"));
    trigger(window, id);
    window.updateCommandStates();
    QCOMPARE(window.commandAction(id)->text(), QStringLiteral("Disa&ble Protection"));
    QVERIFY(view->sheet().protectionEnabled());
    QVERIFY(!view->document().isModified());

    // A locked cell refuses an edit while protection is on, with a beep.
    const int beeps = run.user().beeps;
    QVERIFY(!view->model()->setData(view->model()->index(0, 0), QStringLiteral("x")));
    QCOMPARE(run.user().beeps, beeps + 1);
    trigger(window, id);
    QVERIFY(view->model()->setData(view->model()->index(0, 0), QStringLiteral("x")));
    QCOMPARE(view->sheet().cellText(1, 1), std::string("x"));
}

void WorksheetViewTest::pasteIsOfferedAfterACopy() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    fillThreeByThree(*view);
    select(*view, 1, 1, 1, 1);
    QGuiApplication::clipboard()->clear();
    window.updateCommandStates();
    QVERIFY(!window.commandAction(CommandId::Paste)->isEnabled());

    trigger(window, CommandId::Copy);
    QVERIFY(window.commandAction(CommandId::Paste)->isEnabled());
    // The toolbar's button follows at once; so does every other worksheet.
    window.fileNew();
    QVERIFY(window.commandAction(CommandId::Paste)->isEnabled());
}

void WorksheetViewTest::modifiedMarkFollowsEditing_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("modified");
    // Cut changes the cells as Paste does: a cut followed by a close must ask.
    QTest::newRow("Cut") << CommandId::Cut << true;
    QTest::newRow("Paste") << CommandId::Paste << true;
    QTest::newRow("Clear") << CommandId::Clear << true;
    QTest::newRow("Insert") << CommandId::Insert << true;
    QTest::newRow("Copy Down") << CommandId::CopyDown << true;
    QTest::newRow("Gridlines") << CommandId::sheet(SheetCommand::Gridlines) << true;
    QTest::newRow("Copy") << CommandId::Copy << false;
    QTest::newRow("Enable Protection") << CommandId::sheet(SheetCommand::EnableProtection) << false;
    QTest::newRow("Recalc") << CommandId::Recalc << false;
    // Formats and widths are not kept in the worksheet file.
    QTest::newRow("Fixed") << CommandId::sheet(SheetCommand::Fixed) << false;
    QTest::newRow("Expand column width") << CommandId::ExpandColumnWidth << false;
}

void WorksheetViewTest::modifiedMarkFollowsEditing() {
    QFETCH(int, command);
    QFETCH(bool, modified);
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    run.context().commands().pasteAllowed = true;
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    fillThreeByThree(*view);
    view->document().setModified(false);
    // The cells typed above are the starting point.
    select(*view, 1, 1, 2, 2);
    view->refreshFromSheet();
    view->document().setModified(false);
    trigger(window, command);
    view->refreshFromSheet();
    QCOMPARE(view->document().isModified(), modified);
}

void WorksheetViewTest::editingCommandsReachEveryViewOfTheDocument() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *first = window.activeWorksheetView();
    fillThreeByThree(*first);
    first->refreshFromSheet();
    // View > Window > New Window: a second view of the same cells, not an empty grid.
    trigger(window, CommandId::WindowNew);
    WorksheetView *second = window.activeWorksheetView();
    QVERIFY(second != first);
    QCOMPARE(&second->sheet(), &first->sheet());
    QCOMPARE(second->model()->data(second->model()->index(1, 1)).toString(),
             QStringLiteral("r2c2"));
    QCOMPARE(first->parentWidget()->windowTitle(), QStringLiteral("winnow1:1"));
    QCOMPARE(second->parentWidget()->windowTitle(), QStringLiteral("winnow1:2"));

    // A command in one window shows in both, on the selection of the window it came from.
    select(*first, 3, 1, 3, 1);
    select(*second, 2, 2, 2, 2);
    QCOMPARE(window.activeWorksheetView(), second);
    trigger(window, CommandId::Clear);
    QCOMPARE(first->model()->data(first->model()->index(1, 1)).toString(), QString());
    QCOMPARE(first->sheet().cellText(1, 1), std::string("r1c1"));
    QCOMPARE(first->sheet().cellText(3, 1), std::string("r3c1")); // not the first's selection
    // Each window keeps its own selection: selecting in one leaves the other's where it was.
    QCOMPARE(first->selection().range(), (CellRange{3, 1, 3, 1}));
    QCOMPARE(first->selection().activeCell(), (CellPosition{3, 1}));

    // Typing into one window shows in the other.
    QVERIFY(first->model()->setData(first->model()->index(2, 0), QStringLiteral("typed")));
    QCOMPARE(second->model()->data(second->model()->index(2, 0)).toString(),
             QStringLiteral("typed"));

    // The clipboard gets the cut of the window the command came from.
    run.window().mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    select(*first, 3, 3, 3, 3);
    trigger(window, CommandId::Cut);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("r3c3"));
    QCOMPARE(second->model()->data(second->model()->index(2, 2)).toString(), QString());
    QCOMPARE(second->selection().range(), (CellRange{2, 2, 2, 2}));
    QCOMPARE(second->grid()->currentIndex(), second->model()->index(1, 1));
    QCOMPARE(first->selection().range(), (CellRange{3, 3, 3, 3}));
}

void WorksheetViewTest::insertShiftsWholeColumnsOrCells() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    view->sheet().clearRange(-1, -1, -1, -1);
    fillThreeByThree(*view);

    // A click on the heading of column 2 selects the whole column.
    view->grid()->selectColumn(1);
    QCOMPARE(view->selection().range(), (CellRange{1, 2, Sheet::MaxRows, 2}));
    trigger(window, CommandId::Insert);
    QCOMPARE(view->sheet().cellText(1, 2), std::string());
    QCOMPARE(view->sheet().cellText(1, 3), std::string("r1c2"));
    QCOMPARE(view->sheet().cellText(3, 4), std::string("r3c3"));
    trigger(window, CommandId::Delete);
    QCOMPARE(view->sheet().cellText(1, 2), std::string("r1c2"));

    // A block moves the cells below it down.
    select(*view, 1, 2, 2, 2);
    trigger(window, CommandId::Insert);
    QCOMPARE(view->sheet().cellText(1, 2), std::string());
    QCOMPARE(view->sheet().cellText(3, 2), std::string("r1c2"));
    QCOMPARE(view->sheet().cellText(5, 2), std::string("r3c2"));
    QCOMPARE(view->sheet().cellText(1, 3), std::string("r1c3"));
}

void WorksheetViewTest::clipboardCarriesTabSeparatedText() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    fillThreeByThree(*view);
    select(*view, 2, 2, 3, 3);
    trigger(window, CommandId::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("r2c2\tr2c3\r\nr3c2\tr3c3"));

    // A range copied from another spreadsheet program: line feeds, a closing line end.
    trigger(window, CommandId::Cut);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5\tIBM\n-2\tAAPL\n"));
    select(*view, 5, 1, 5, 1);
    trigger(window, CommandId::Paste);
    QCOMPARE(view->sheet().cellText(5, 1), std::string("1.5"));
    QCOMPARE(view->sheet().cellText(5, 2), std::string("IBM"));
    QCOMPARE(view->sheet().cellText(6, 1), std::string("-2"));
    QCOMPARE(view->sheet().cellText(6, 2), std::string("AAPL"));
    QCOMPARE(view->sheet().cellText(7, 1), std::string());
    QCOMPARE(view->model()->data(view->model()->index(5, 1)).toString(), QStringLiteral("AAPL"));
}

void WorksheetViewTest::columnWidthCommands() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    SheetGridView *grid = view->grid();
    const double dpi = grid->dotsPerInch();
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    // No heading is clipped: each standard column is at least as wide as its heading.
    const auto checkHeadingsFit = [&] {
        for (int column = 1; column <= 7; ++column) {
            const QString heading = QString::fromStdString(view->sheet().columnHeading(column));
            QVERIFY2(grid->horizontalHeader()->sectionSize(column - 1) >=
                         metrics.horizontalAdvance(heading),
                     qPrintable(heading));
        }
    };
    checkHeadingsFit();
    // Expand fits the contents, within a cap.
    view->sheet().setCellText(1, 2, std::string(400, 'D'));
    trigger(window, CommandId::ExpandColumnWidth);
    checkHeadingsFit();
    const int cap = SheetGridView::FittedColumnCap * 3 / 2;
    QCOMPARE(grid->horizontalHeader()->sectionSize(1), cap);
    // Restore gives the standard widths back, still never narrower than a heading.
    trigger(window, CommandId::RestoreColumnWidth);
    checkHeadingsFit();
    QVERIFY(view->sheet().columnWidth(6) >= 2200);
    QVERIFY(grid->horizontalHeader()->sectionSize(1) < cap);

    // Dragging a column wider is kept in the sheet's units.
    view->grid()->horizontalHeader()->resizeSection(7, qRound(dpi));
    QCOMPARE(view->sheet().columnWidth(8), 1440);
}

void WorksheetViewTest::columnsGrowWithALargerFont() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    SheetGridView *grid = view->grid();
    view->sheet().setCellText(1, 2, "MetaStock");
    view->refreshFromSheet();
    // Fitted to the text in the grid's font first, so only a font change can clip it.
    trigger(window, CommandId::ExpandColumnWidth);
    const int fittedWidth = view->sheet().columnWidth(2);
    const int fittedHeight = view->sheet().rowHeight(1);
    // A column the user narrowed, outside the selection, keeps its width.
    view->sheet().setCellText(1, 3, "MetaStock");
    view->sheet().setColumnWidth(3, 3, 200);
    select(*view, 1, 2, 1, 2);

    // The Font dialog answers with the grid's family at 14 points.
    QFont large = grid->font();
    large.setPointSize(14);
    QTimer::singleShot(0, [large] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setCurrentFont(large);
        dialog->accept();
    });
    trigger(window, CommandId::sheet(SheetCommand::Font));
    QCOMPARE(view->sheet().cellFormat(1, 2).font.pointSize, 14);
    QVERIFY(view->sheet().rowHeight(1) > fittedHeight);

    const QFont drawn =
        view->model()->data(view->model()->index(0, 1), Qt::FontRole).value<QFont>();
    const int textWidth = QFontMetrics(drawn).horizontalAdvance(QStringLiteral("MetaStock"));
    const int headingWidth =
        QFontMetrics(grid->horizontalHeader()->font())
            .horizontalAdvance(view->model()->headerData(1, Qt::Horizontal).toString());
    const int section = grid->horizontalHeader()->sectionSize(1);
    QVERIFY2(section >= textWidth && section >= headingWidth,
             qPrintable(QStringLiteral("%1 < %2").arg(section).arg(textWidth)));
    QVERIFY(section <= SheetGridView::FittedColumnCap);
    QCOMPARE(view->sheet().columnWidth(3), 200);

    // One undo takes the font and the width back together.
    trigger(window, CommandId::Undo);
    QCOMPARE(view->sheet().columnWidth(2), fittedWidth);
    QCOMPARE(view->sheet().cellFormat(1, 2).font.pointSize, view->sheet().defaultFont().pointSize);
}

void WorksheetViewTest::rowHeadingsAreEditedInPlace() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    run.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.window()));
    QHeaderView *rows = view->grid()->verticalHeader();
    emit rows->sectionDoubleClicked(2);
    QLineEdit *editor = view->grid()->rowHeadingEditor();
    QVERIFY(editor);
    QCOMPARE(view->grid()->editedRowHeading(), 3);
    editor->setText(QStringLiteral("index"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(view->sheet().rowHeading(3), std::string("index"));
    QCOMPARE(view->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("index"));
    QVERIFY(view->document().isModified());

    // Escape leaves the heading as it was.
    view->grid()->editRowHeading(3);
    view->grid()->rowHeadingEditor()->setText(QStringLiteral("other"));
    QTest::keyClick(view->grid()->rowHeadingEditor(), Qt::Key_Escape);
    QCOMPARE(view->sheet().rowHeading(3), std::string("index"));
    QVERIFY(!view->grid()->rowHeadingEditor());
}

void WorksheetViewTest::gridSelectionIsTheSheetSelection() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    SheetGridView *grid = view->grid();
    grid->setCurrentIndex(view->model()->index(4, 2));
    QCOMPARE(view->selection().activeCell(), (CellPosition{5, 3}));
    QCOMPARE(view->document().document().activeRow(), 5);
    QCOMPARE(view->document().document().activeColumn(), 3);

    grid->selectRow(3);
    QCOMPARE(view->selection().range(), (CellRange{4, 1, 4, Sheet::MaxColumns}));
    grid->selectAll();
    const CellRange all = view->selection().range();
    QCOMPARE(all.firstRow, 1);
    QCOMPARE(all.lastRow, Sheet::MaxRows);

    // A Goto far down reaches rows the grid did not offer yet.
    SheetCommandArguments arguments;
    arguments.target = {20000, 4};
    view->document().broadcast(SheetCommand::Goto, arguments, view);
    QCOMPARE(grid->currentIndex().row(), 19999);
    QCOMPARE(grid->currentIndex().column(), 3);
    QVERIFY(view->model()->rowCount() > 20000);
}

void WorksheetViewTest::gridClicksReachTheDialogHook() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    run.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.window()));
    QList<std::tuple<WorksheetView *, int, int>> clicks;
    run.context().gridClicked = [&clicks](WorksheetView &clicked, int row, int column) {
        clicks.append({&clicked, row, column});
    };
    SheetGridView *grid = view->grid();
    const QRect cell = grid->visualRect(view->model()->index(1, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(std::get<0>(clicks[0]), view);
    QCOMPARE(std::get<1>(clicks[0]), 2);
    QCOMPARE(std::get<2>(clicks[0]), 4);
    // The click has made the selection first, so the dialog reads the clicked column.
    QCOMPARE(view->selection().range().firstColumn, 4);
}

void WorksheetViewTest::longSheetsOfferOnlyTheirUsedRows() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    for (int row = 1; row <= 10000; ++row)
        view->sheet().setCellText(row, 1, "MetaStock");
    view->refreshFromSheet();
    SheetTableModel *model = view->model();
    QCOMPARE(model->rowCount(), 10000 + SheetTableModel::SpareRows);
    QVERIFY(model->canFetchMore({}));
    model->fetchMore({});
    QCOMPARE(model->rowCount(), 10000 + SheetTableModel::SpareRows + SheetTableModel::FetchRows);

    // Scrolling to the end grows the rows further, up to the sheet's last row.
    view->grid()->scrollToBottom();
    QVERIFY(model->rowCount() <= Sheet::MaxRows);
    model->ensureRows(Sheet::MaxRows + 100);
    QCOMPARE(model->rowCount(), Sheet::MaxRows);
    QVERIFY(!model->canFetchMore({}));
}

void WorksheetViewTest::printingAndPdfExport() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    for (int row = 1; row <= 300; ++row) {
        view->sheet().setCellText(row, 1, "MetaStock");
        view->sheet().setCellText(row, 7, "Issue " + std::to_string(row));
    }
    view->sheet().setRowHeading(1, "index");
    const QString pdf = run.path(QStringLiteral("sheet.pdf"));
    QVERIFY(view->exportPdf(pdf));
    const QByteArray bytes = ProgramRun::readFile(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // 300 rows of a sixth of an inch do not fit on one page ("/Type /Pages" counts once).
    QVERIFY(bytes.count("/Type /Page") > 2);
}

void WorksheetViewTest::dateColumnCommandsRunTheDriver() {
    ProgramRun run;
    MainWindow &window = run.window();
    // An empty worksheet: the driver beeps, says there is nothing and opens Add Issues.
    const int opened = run.user().addIssuesOpened;
    trigger(window, CommandId::AddEndingDate);
    QCOMPARE(run.user().messages.size(), size_t(1));
    QVERIFY(
        QString::fromStdString(run.user().messages.front()).contains(QStringLiteral("EndDate")));
    QCOMPARE(run.user().addIssuesOpened, opened + 1);
    QVERIFY(!run.user().waitCursorShown());
}

void WorksheetViewTest::sheetChangesReachTheGridWithoutATimer() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    QVERIFY(view);
    // Nothing looks for changes on a clock.
    QVERIFY(view->findChildren<QTimer *>().isEmpty());
    SheetTableModel *model = view->model();
    // The shown text is read once, so a stale copy would be kept.
    QCOMPARE(model->data(model->index(1, 7)), QVariant());
    QVERIFY(!view->document().isModified());

    QSignalSpy cells(model, &QAbstractItemModel::dataChanged);
    QSignalSpy headings(model, &QAbstractItemModel::headerDataChanged);
    // Changed from outside the view (as a dialog or a run does), with no event let through.
    view->sheet().setCellText(2, 8, "1.2345");
    QCOMPARE(cells.size(), 1);
    QCOMPARE(cells[0][0].toModelIndex().row(), 1);
    QCOMPARE(cells[0][1].toModelIndex().row(), 1);
    QCOMPARE(model->data(model->index(1, 7)).toString(), QStringLiteral("1.2345"));
    QVERIFY(view->document().isModified());

    view->sheet().setColumnHeading(8, "ClosePrice");
    view->sheet().setRowHeading(2, "index");
    // The column heading, the row heading, and the column widened to show its heading.
    QVERIFY(headings.size() >= 2);
    QCOMPARE(model->headerData(7, Qt::Horizontal).toString(), QStringLiteral("ClosePrice"));
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("index"));

    // A far row makes the model offer rows down to it at once.
    view->sheet().setCellText(400, 1, "MetaStock");
    QCOMPARE(model->rowCount(), 400 + SheetTableModel::SpareRows);

    // A width is shown at once and leaves the mark of a saved worksheet clear.
    view->document().setModified(false);
    view->sheet().setColumnWidth(2, 2, 2880);
    QCOMPARE(view->grid()->horizontalHeader()->sectionSize(1),
             qRound(2880 * view->grid()->dotsPerInch() / 1440.0));
    QVERIFY(!view->document().isModified());
}

void WorksheetViewTest::aRunBecomesOneUndoStepWhenItsBatchEnds() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    QVERIFY(view);
    WorksheetDocumentHost &document = view->document();
    Sheet &sheet = view->sheet();
    const int stepsBefore = document.history().stepCount();
    {
        // A run over the rows: it shows each row and lets waiting events through.
        const Sheet::ChangeBatch batch(sheet);
        sheet.setColumnHeading(8, "ClosePrice");
        sheet.setCellText(1, 8, "1.0000");
        sheet.deliverChanges();
        QCoreApplication::processEvents();
        sheet.setCellText(2, 8, "2.0000");
        sheet.deliverChanges();
        QCoreApplication::processEvents();
        QCOMPARE(document.history().stepCount(), stepsBefore);
    }
    // The step is taken on the first turn of the event loop after the run, with no clock
    // waited for.
    QCoreApplication::processEvents();
    QCOMPARE(document.history().stepCount(), stepsBefore + 1);
    QVERIFY(document.undo(view));
    QCOMPARE(sheet.cellText(1, 8), std::string());
    QCOMPARE(sheet.cellText(2, 8), std::string());
    QCOMPARE(sheet.columnHeading(8), std::string());

    // The command that ran the batch (a date column, say) names the step as it returns.
    {
        const Sheet::ChangeBatch batch(sheet);
        sheet.setCellText(1, 8, "1240105");
        sheet.deliverChanges();
        QCoreApplication::processEvents();
    }
    document.recordChanges("Ending Date");
    QCOMPARE(document.history().undoLabel(), std::string("Ending Date"));
}

void WorksheetViewTest::undoAndRedoByKeys() {
    ProgramRun run;
    MainWindow &window = run.window();
    QVERIFY(showActive(window));
    WorksheetView *view = window.activeWorksheetView();
    SheetGridView *grid = view->grid();
    window.updateCommandStates();
    QVERIFY(!window.commandAction(CommandId::Undo)->isEnabled());

    // Type into B2 as a user does: select it, type, Enter.
    select(*view, 2, 2, 2, 2);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_4);
    QVERIFY(QApplication::focusWidget() != grid);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor hands its text over once the event loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(view->sheet().cellText(2, 2)), QStringLiteral("42"));
    QVERIFY(view->document().isModified());
    window.updateCommandStates();
    QCOMPARE(window.commandAction(CommandId::Undo)->text(), QStringLiteral("&Undo Typing\tCtrl+Z"));

    // A number format and a clear are an undo step each: undoing the clear brings the text
    // back in the format it kept, and undoing the format gives the cell its general one.
    view->sheet().setCellText(1, 2, "7");
    view->refreshFromSheet();
    select(*view, 1, 2, 1, 2);
    trigger(window, CommandId::sheet(SheetCommand::Percent));
    select(*view, 1, 1, 2, 2);
    trigger(window, CommandId::Clear);
    QCOMPARE(view->sheet().cellText(1, 2), std::string());

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->sheet().cellText(1, 2), std::string("7"));
    QCOMPARE(view->model()->data(view->model()->index(0, 1)).toString(), QStringLiteral("700%"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->sheet().cellFormat(1, 2).number, NumberFormat::General);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->sheet().cellText(2, 2), std::string());
    // Back at the state of the new worksheet: not modified, nothing more to undo.
    QVERIFY(!view->document().isModified());
    window.updateCommandStates();
    QVERIFY(!window.commandAction(CommandId::Undo)->isEnabled());

    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(view->sheet().cellText(2, 2), std::string("42"));
    QVERIFY(view->document().isModified());
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->sheet().cellText(1, 2), std::string("7"));

    // Saving makes this state the clean one.
    run.user().fileToSave = run.path(QStringLiteral("undo.wnw"));
    QVERIFY(view->saveAs());
    QVERIFY(!view->document().isModified());
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(view->document().isModified());
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!view->document().isModified());
}

void WorksheetViewTest::formulasShowValuesAndFollowTheCalculationDialog() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    QVERIFY(view);
    view->sheet().setCellText(2, 9, "0.5");
    view->sheet().setCellText(2, 10, "2");
    const QModelIndex ratio = view->model()->index(1, 10);
    QVERIFY(view->model()->setData(ratio, QStringLiteral("=I2/J2")));
    QCOMPARE(view->model()->data(ratio).toString(), QStringLiteral("0.25"));
    QCOMPARE(view->model()->data(ratio, Qt::EditRole).toString(), QStringLiteral("=I2/J2"));

    // Manual calculation, chosen in the dialog as a user would.
    QTimer::singleShot(0, view, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *manual = dialog->findChild<QAbstractButton *>(QStringLiteral("manualCalculation"));
        QVERIFY(manual);
        manual->click();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    trigger(window, CommandId::Calculation);
    QCOMPARE(view->sheet().calculationMode(), CalculationMode::Manual);
    QVERIFY(view->document().isModified());
    view->sheet().setCellText(2, 9, "1");
    QCOMPARE(view->model()->data(ratio).toString(), QStringLiteral("0.25"));
    trigger(window, CommandId::Recalc);
    QCOMPARE(view->model()->data(ratio).toString(), QStringLiteral("0.5"));

    // View / Spreadsheet / Formulas shows the formula's text.
    trigger(window, CommandId::sheet(SheetCommand::Formulas));
    QCOMPARE(view->model()->data(ratio).toString(), QStringLiteral("=I2/J2"));
}

void WorksheetViewTest::defineNameDialogAddsAndDeletesNames() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    select(*view, 2, 9, 4, 9);
    QString proposed;
    QTimer::singleShot(0, view, [&proposed] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("nameField"));
        auto *reference = dialog->findChild<QLineEdit *>(QStringLiteral("referenceField"));
        auto *define = dialog->findChild<QAbstractButton *>(QStringLiteral("defineButton"));
        QVERIFY(name && reference && define);
        proposed = reference->text();
        name->setText(QStringLiteral("2bad"));
        define->click();
        name->setText(QStringLiteral("Alphas"));
        define->click();
        name->setText(QStringLiteral("Spare"));
        define->click();
        name->setText(QStringLiteral("Spare"));
        dialog->findChild<QAbstractButton *>(QStringLiteral("deleteButton"))->click();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    trigger(window, CommandId::DefineName);
    QCOMPARE(proposed, QStringLiteral("$I$2:$I$4"));
    const std::vector<DefinedName> expected = {{"Alphas", "$I$2:$I$4"}};
    QVERIFY(view->sheet().definedNames() == expected);
}

void WorksheetViewTest::exportWritesTheChosenFormat() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    view->sheet().setCellText(1, 1, "3");
    view->sheet().setCellText(1, 2, "=A1*2");
    run.user().fileToExport = run.path(QStringLiteral("out.csv"));
    trigger(window, CommandId::FileExport);
    QCOMPARE(run.user().exportProposal, QStringLiteral("winnow1.xlsx"));
    QVERIFY(ProgramRun::readFile(run.path(QStringLiteral("out.csv"))).contains("3,6\r\n"));
    run.user().fileToExport = run.path(QStringLiteral("missing/out.xlsx"));
    trigger(window, CommandId::FileExport);
    QCOMPARE(run.user().messages.size(), size_t(1));
}

void WorksheetViewTest::reportWritesTheChosenFileAndOffersToOpenIt() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    Sheet &sheet = view->sheet();
    // An index and one issue of 200 daily text records.
    for (int row = 1; row <= 2; ++row) {
        std::vector<PriceRecord> records;
        for (int i = 0; i < 200; ++i) {
            PriceRecord record;
            record.Date = static_cast<float>(1250101 + (i / 28) * 100 + i % 28);
            record.Close = 40.0f + static_cast<float>(row * (i % 17));
            record.High = record.Close + 1.0f;
            record.Low = record.Close - 1.0f;
            record.Vol = 1000.0f + static_cast<float>(i);
            records.push_back(record);
        }
        const QString file = run.path(QStringLiteral("F%1.TXT").arg(row));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(demodata::encodeTextPriceFile(records)));
        out.close();
        sheet.setCellText(row, 1, "ASCII");
        sheet.setCellText(row, 2, file.toStdString());
        sheet.setCellText(row, 6, row == 1 ? "INDX" : "ACME");
    }
    sheet.setRowHeading(1, "index");

    run.user().fileToSave = run.path(QStringLiteral("picks.html"));
    trigger(window, CommandId::FileReport);
    QCOMPARE(run.user().saveProposal, QStringLiteral("winnow1-report.html"));
    const QByteArray page = ProgramRun::readFile(run.path(QStringLiteral("picks.html")));
    QVERIFY(page.startsWith("<!DOCTYPE html>"));
    QVERIFY(page.contains("ACME"));
    QCOMPARE(run.user().questions.size(), size_t(1));
    QVERIFY(QString::fromStdString(run.user().questions.back()).endsWith("Open it now?"));
    QCOMPARE(run.user().openedWithDesktop, QStringList{run.path(QStringLiteral("picks.html"))});

    run.user().answerYes = false;
    run.user().fileToSave = run.path(QStringLiteral("picks.pdf"));
    trigger(window, CommandId::FileReport);
    QVERIFY(ProgramRun::readFile(run.path(QStringLiteral("picks.pdf"))).startsWith("%PDF-"));
    QCOMPARE(run.user().openedWithDesktop.size(), 1);

    // Neither a page nor a PDF: nothing is written, and the user is told why.
    run.user().fileToSave = run.path(QStringLiteral("picks.txt"));
    trigger(window, CommandId::FileReport);
    QVERIFY(!QFile::exists(run.path(QStringLiteral("picks.txt"))));
    QCOMPARE(run.user().messages.size(), size_t(1));
}

void WorksheetViewTest::dateColumnsShowDatesUntilStoredDatesAreAsked() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    view->model()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    Sheet &sheet = view->sheet();
    sheet.setColumnHeading(8, "EndDate");
    sheet.setColumnHeading(9, "StartDate");
    sheet.setColumnHeading(10, "Close");
    sheet.setCellText(1, 8, "1111227");  // years counted from 1900
    sheet.setCellText(1, 9, "19970923"); // the full year
    sheet.setCellText(1, 10, "1111227"); // no date column: a number
    sheet.setCellText(2, 8, "N/A");      // no date: as it stands
    const auto shown = [view](int row, int column) {
        return view->model()->data(view->model()->index(row - 1, column - 1)).toString();
    };
    QCOMPARE(shown(1, 8), QStringLiteral("12/27/11"));
    QCOMPARE(shown(1, 9), QStringLiteral("9/23/97"));
    QCOMPARE(shown(1, 10), QStringLiteral("1111227"));
    QCOMPARE(shown(2, 8), QStringLiteral("N/A"));
    // The cell keeps the stored form: what the files, the engine and an edit see.
    QCOMPARE(sheet.cellText(1, 8), std::string("1111227"));
    QCOMPARE(view->model()->data(view->model()->index(0, 7), Qt::EditRole).toString(),
             QStringLiteral("1111227"));

    trigger(window, CommandId::ViewStoredDates);
    QVERIFY(window.commandAction(CommandId::ViewStoredDates)->isChecked());
    QCOMPARE(shown(1, 8), QStringLiteral("1111227"));
    // A window opened now shows them stored as well; toggling again shows dates everywhere.
    WorksheetView *second = window.newWindow();
    QCOMPARE(second->model()->storedDatesShown(), true);
    trigger(window, CommandId::ViewStoredDates);
    QCOMPARE(second->model()->storedDatesShown(), false);
    QCOMPARE(shown(1, 8), QStringLiteral("12/27/11"));
}

void WorksheetViewTest::controlEndGoesToTheLastUsedCell() {
    ProgramRun run;
    WorksheetView *view = run.window().activeWorksheetView();
    Sheet &sheet = view->sheet();
    sheet.setCellText(40, 3, "last row");
    sheet.setCellText(2, 9, "last column");
    view->refreshFromSheet();
    view->grid()->setFocus();
    QTest::keyClick(view->grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view->selection().activeCell(), (CellPosition{40, 9}));
    QTest::keyClick(view->grid(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view->selection().activeCell(), (CellPosition{1, 1}));
}

void WorksheetViewTest::copyOffersTheShownValuesToOtherPrograms() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    view->model()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    Sheet &sheet = view->sheet();
    sheet.setColumnHeading(8, "EndDate");
    sheet.setCellText(1, 8, "1111227");
    sheet.setCellText(1, 9, "=2+3");
    sheet.setCellText(1, 10, "IBM   ");
    view->refreshFromSheet();
    select(*view, 1, 8, 1, 10);
    trigger(window, CommandId::Copy);
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(offered->text(), QStringLiteral("12/27/11\t5\tIBM"));
    QVERIFY(offered->html().contains(QStringLiteral("<td>12/27/11</td><td>5</td><td>IBM</td>")));
    // This program's own Paste gets the cells as they are: the stored date and the formula.
    select(*view, 3, 8, 3, 8);
    trigger(window, CommandId::Paste);
    QCOMPARE(sheet.cellText(3, 8), std::string("1111227"));
    QCOMPARE(sheet.cellText(3, 9), std::string("=2+3"));
}

QTEST_MAIN(WorksheetViewTest)
#include "WorksheetViewTest.moc"
