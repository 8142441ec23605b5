// SPDX-License-Identifier: GPL-3.0-or-later
// The Select Row dialog on screen: the entry check, several dialogs at once, Cancel, and the
// graph command that goes on once its index row is chosen.

#include "DialogTestSupport.h"
#include "WorksheetCommands.h"
#include "dialogs/SelectRowDialog.h"
#include "graphs/ChartCommands.h"
#include "graphs/GraphView.h"

#include <QDir>
#include <QPointer>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

const QString AskText = QStringLiteral(
    "This command requires an index row. Enter the index row number below, or double click on "
    "row label and enter 'index'. Then repeat the command again.");
const QString InvalidText = QStringLiteral(
    "Enter A valid index row number below, or double click on row label and enter 'index'.");

// A worksheet of twelve issue rows.
WorksheetView *twelveRows(TestProgram &program) {
    WorksheetView *view = program.newWorksheet();
    for (int row = 1; row <= 12; ++row)
        putIssueRow(view->sheet(), row, "ISSUE" + std::to_string(row));
    view->refreshFromSheet();
    return view;
}

} // namespace

class DialogSelectRowTest : public QObject {
    Q_OBJECT

private slots:
    void opensModelessWhenAnOperationFindsNoIndex();
    void checksTheEntry_data();
    void checksTheEntry();
    void theFirstValidEntryEndsTheRequest();
    void cancelLeavesTheLabels();
    void undoGivesBackTheSelectionBeforeTheRowWasChosen();
    void theGraphThatAskedGoesOnOnceTheRowIsChosen();
};

void DialogSelectRowTest::opensModelessWhenAnOperationFindsNoIndex() {
    TestProgram program;
    WorksheetView *view = twelveRows(program);
    // An operation that needs the index row and finds no label asks for it.
    QVERIFY(view);
    program.window->commandAction(CommandId::AlphaHistogram)->trigger();
    SelectRowDialog *dialog = program.dialogs().lastSelectRowDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Row"));
    QCOMPARE(text(dialog, "status"), AskText);
    QVERIFY(program.context->screening().IndexRowRequested);
}

void DialogSelectRowTest::checksTheEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("beeps"); // one at "OK", a second one for an invalid entry
    QTest::newRow("last row") << "12" << true << 1;
    QTest::newRow("first row") << "1" << true << 1;
    QTest::newRow("past the last row") << "13" << false << 2;
    QTest::newRow("zero") << "0" << false << 2;
    QTest::newRow("far past the last row") << "999" << false << 2;
    // The field takes digits only, so letters typed leave it empty.
    QTest::newRow("no number") << "abc" << false << 2;
    QTest::newRow("empty") << "" << false << 2;
}

void DialogSelectRowTest::checksTheEntry() {
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    QFETCH(int, beeps);
    TestProgram program;
    WorksheetView *view = twelveRows(program);
    QPointer<SelectRowDialog> dialog = program.dialogs().openSelectRow();
    type(dialog, "rowField", entry);
    program.user->beeps = 0;
    click(dialog, "ok");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(program.user->beeps, beeps);
    if (accepted) {
        const int row = entry.toInt();
        QVERIFY(dialog.isNull());
        QCOMPARE(view->sheet().rowHeading(row), std::string("index"));
        QCOMPARE(view->driver().IndexRow(), row);
        QVERIFY(!program.context->screening().IndexRowRequested);
        // Row 1 is selected as a whole.
        QCOMPARE(view->selection().range().firstRow, 1);
        QCOMPARE(view->selection().range().lastRow, 1);
        QVERIFY(program.dialogs().lastSelectRowDialog() == nullptr);
    } else {
        QVERIFY(!dialog.isNull());
        QVERIFY(dialog->isVisible());
        QCOMPARE(text(dialog, "status"), InvalidText);
        for (int row = 1; row <= 12; ++row)
            QVERIFY(view->sheet().rowHeading(row) != "index");
    }
}

void DialogSelectRowTest::theFirstValidEntryEndsTheRequest() {
    TestProgram program;
    WorksheetView *view = twelveRows(program);
    QPointer<SelectRowDialog> first = program.dialogs().openSelectRow();
    QPointer<SelectRowDialog> second = program.dialogs().openSelectRow();
    QVERIFY(first != second);
    QCOMPARE(program.dialogs().lastSelectRowDialog(), second.data());

    type(second, "rowField", QStringLiteral("4"));
    click(second, "ok");
    // "OK" in the other one closes it without labelling row 7.
    type(first, "rowField", QStringLiteral("7"));
    click(first, "ok");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QCOMPARE(view->sheet().rowHeading(4), std::string("index"));
    QVERIFY(view->sheet().rowHeading(7) != "index");
    QCOMPARE(view->driver().IndexRow(), 4);
}

void DialogSelectRowTest::undoGivesBackTheSelectionBeforeTheRowWasChosen() {
    TestProgram program;
    WorksheetView *view = twelveRows(program);
    clickCell(view, 5, 3);
    QPointer<SelectRowDialog> dialog = program.dialogs().openSelectRow();
    type(dialog, "rowField", QStringLiteral("4"));
    click(dialog, "ok");
    QCOMPARE(view->sheet().rowHeading(4), std::string("index"));
    QCOMPARE(view->selection().activeCell(), (CellPosition{1, 1}));

    trigger(*program.window, CommandId::Undo);
    QVERIFY(view->sheet().rowHeading(4) != "index");
    QCOMPARE(view->selection().range(), (CellRange{5, 3, 5, 3}));
    QCOMPARE(view->selection().activeCell(), (CellPosition{5, 3}));
    QCOMPARE(view->grid()->currentIndex(), view->model()->index(4, 2));
}

void DialogSelectRowTest::cancelLeavesTheLabels() {
    TestProgram program;
    WorksheetView *view = twelveRows(program);
    QPointer<SelectRowDialog> byButton = program.dialogs().openSelectRow();
    type(byButton, "rowField", QStringLiteral("3"));
    click(byButton, "cancel");
    QPointer<SelectRowDialog> byCloseBox = program.dialogs().openSelectRow();
    type(byCloseBox, "rowField", QStringLiteral("5"));
    byCloseBox->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(byButton.isNull());
    QVERIFY(byCloseBox.isNull());
    for (int row = 1; row <= 12; ++row)
        QVERIFY(view->sheet().rowHeading(row) != "index");
    // The request still waits; the next operation asks again.
    QVERIFY(program.context->screening().IndexRowRequested);
}

void DialogSelectRowTest::theGraphThatAskedGoesOnOnceTheRowIsChosen() {
    TestProgram program;
    QTemporaryDir data;
    QVERIFY(writeDemoData(data.path(), 4));
    WorksheetView *view = program.newWorksheet();
    addAllIssues(program, DataType::MetaStock, QDir(data.path()).filePath("MS"));
    for (int row = 1; row <= view->sheet().lastUsedRow(); ++row)
        view->sheet().setRowHeading(row, "");
    ChartCommands &charts = program.window->chartCommands();
    clickCell(view, 3, 1);

    // The plot of row 3 against the index finds no index row: no chart yet, the dialog asks.
    program.window->commandAction(CommandId::AlphaBetaPlot)->trigger();
    QCOMPARE(charts.charts().size(), 0);
    QPointer<SelectRowDialog> dialog = program.dialogs().lastSelectRowDialog();
    QVERIFY(dialog);
    // What is typed next goes into its field, not into the worksheet behind it.
    QTRY_VERIFY(dialog->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), dialog->rowField());
    // A wrong row keeps the command waiting; the right one, typed and confirmed with Enter,
    // lets it go on without being given again.
    QTest::keyClicks(dialog->rowField(), QStringLiteral("9"));
    QTest::keyClick(dialog->rowField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(charts.charts().size(), 0);
    dialog->rowField()->clear();
    QTest::keyClicks(dialog->rowField(), QStringLiteral("1"));
    QTest::keyClick(dialog->rowField(), Qt::Key_Return);
    QTRY_COMPARE(charts.charts().size(), 1);
    QVERIFY(dialog.isNull() || !dialog->isVisible());
    QCOMPARE(view->sheet().rowHeading(1), std::string("index"));
    // The row the command was given for, not the row 1 the dialog selected.
    QCOMPARE(charts.latestChart()->view().chart().graph.IssueName, view->sheet().cellText(3, 7));
    QCOMPARE(view->selection().range().firstRow, 3);

    // A cancelled request leaves the command undone.
    view->sheet().setRowHeading(1, "");
    program.window->commandAction(CommandId::BetaHistogram)->trigger();
    dialog = program.dialogs().lastSelectRowDialog();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->rowField(), QStringLiteral("1"));
    QTest::keyClick(dialog->rowField(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(charts.charts().size(), 1);
}

QTEST_MAIN(DialogSelectRowTest)
#include "DialogSelectRowTest.moc"
