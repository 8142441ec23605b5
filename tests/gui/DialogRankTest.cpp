// SPDX-License-Identifier: GPL-3.0-or-later
// The Rank Selected Column dialog on screen: its indicators, the grid clicks that choose the
// column, a ranking into a new worksheet, the input errors and the single instance.

#include "DialogTestSupport.h"
#include "dialogs/DialogButton.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/RankDialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Ten issues with Alpha values in column 8; row 5 is the index.
WorksheetView *tenAlphaRows(TestProgram &program) {
    WorksheetView *view = program.newWorksheet();
    // Row 4 holds the highest value, 9.0, and row 7 the lowest, -1.0, so the rows start in neither
    // ranking order and a ranking in either direction has to move them.
    putValueColumn(view->sheet(), "Alpha",
                   {"0.5", "2.5", "1.5", "9.0", "0.1", "3.5", "-1.0", "4.5", "0.0", "6.5"});
    // Column 9 repeats the row number as text, so after a ranking a cell there tells which row it
    // came from.
    view->sheet().setColumnHeading(9, "Beta");
    for (int row = 1; row <= 10; ++row)
        view->sheet().setCellText(row, 9, std::to_string(row));
    view->sheet().setRowHeading(5, "index");
    // The cells and headings were written straight into the sheet, behind the view's back, so the
    // view has to take them over before a test looks at the grid.
    view->refreshFromSheet();
    return view;
}

// The order is a contract with the expected lists below: entry i of a list is compared with the
// button at place i here, so a new name needs a new entry in each of those lists.
const char *const IndicatorNames[] = {"descending",     "ascending",       "allRows",
                                      "topRows",        "topPercent",      "same",
                                      "newSpreadsheet", "includeRankOrder"};

} // namespace

// Each test builds a TestProgram of its own, so no choice, worksheet or beep count carries over to
// the next one. A slot whose name ends in _data fills the table for the slot of the same name,
// which then runs once per row.
class DialogRankTest : public QObject {
    Q_OBJECT

private slots:
    void indicatorsFollowTheChoices_data();
    void indicatorsFollowTheChoices();
    void gridClicksReachRankAndFilter();
    void ranksTheTopRowsIntoANewWorksheet();
    void refusesTooFewRows_data();
    void refusesTooFewRows();
    void opensOnceAtATime();
    void outlivesTheViewThatOpenedIt();
    void fieldsRefuseDigitsPastTheirRange_data();
    void fieldsRefuseDigitsPastTheirRange();
    void anOptionsNumberChoosesItAndReturnPressesTheFocusedButton();
};

// The clicks are object names pressed in the given order, and the colours are those found after
// the last click, not after each one.
void DialogRankTest::indicatorsFollowTheChoices_data() {
    QTest::addColumn<QStringList>("clicks");
    // Descending, Ascending, All Rows, Top Rows, Top Percent, Same, New, Include.
    QTest::addColumn<QList<unsigned>>("expected");
    // The eight places form groups: 0 and 1 the direction, 2 to 4 the rows kept, 5 and 6 the
    // output. One place in each group is green, while place 7 is a switch that stands alone.
    const QList<unsigned> opening{Green, Grey, Green, Grey, Grey, Green, Grey, Grey};
    QTest::newRow("opening") << QStringList{} << opening;
    QTest::newRow("ascending") << QStringList{"ascending"}
                               << QList<unsigned>{Grey, Green, Green, Grey,
                                                  Grey, Green, Grey,  Grey};
    // A Keep choice of a part of the rows switches the output to a new worksheet.
    QTest::newRow("top rows") << QStringList{"topRows"}
                              << QList<unsigned>{Green, Grey, Grey, Green, Grey, Grey, Green, Grey};
    QTest::newRow("top percent") << QStringList{"topPercent"}
                                 << QList<unsigned>{Green, Grey, Grey,  Grey,
                                                    Green, Grey, Green, Grey};
    // The change to a new worksheet happens at the click on Top Rows and is not forced afterwards,
    // so a later click on Same holds.
    QTest::newRow("top rows into the same")
        << QStringList{"topRows", "same"}
        << QList<unsigned>{Green, Grey, Grey, Green, Grey, Green, Grey, Grey};
    // Going back to All Rows also takes the output back to the same worksheet, hence the opening
    // list again.
    QTest::newRow("all rows again") << QStringList{"topPercent", "allRows"} << opening;
    QTest::newRow("include ranking order")
        << QStringList{"includeRankOrder"}
        << QList<unsigned>{Green, Grey, Green, Grey, Grey, Green, Grey, Green};
    QTest::newRow("include twice")
        << QStringList{"includeRankOrder", "includeRankOrder"} << opening;
    // "Default" leaves Include Ranking Order as it is.
    QTest::newRow("default") << QStringList{"ascending", "topRows", "includeRankOrder", "default"}
                             << QList<unsigned>{Green, Grey, Green, Grey, Grey, Green, Grey, Green};
}

void DialogRankTest::indicatorsFollowTheChoices() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<unsigned>, expected);
    TestProgram program;
    tenAlphaRows(program);
    RankDialog *dialog = program.dialogs().openRank();
    for (const QString &name : clicks)
        click(dialog, qPrintable(name));
    // The colours are compared as hexadecimal text, so a mismatch prints two readable values
    // instead of decimal numbers.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(QString::number(indicatorOf(dialog, IndicatorNames[i]), 16),
                 QString::number(expected[i], 16));
}

// Both dialogs are open together here, so one click in the grid has to update the two of them.
void DialogRankTest::gridClicksReachRankAndFilter() {
    TestProgram program;
    WorksheetView *view = tenAlphaRows(program);
    RankDialog *rank = program.dialogs().openRank();
    FilterDialog *filter = program.dialogs().openFilter();
    // Opening proposes the selected column, kept within the signal columns.
    QCOMPARE(text(rank, "columnField"), QStringLiteral("8"));
    QCOMPARE(text(rank, "label"), QStringLiteral("Alpha"));

    // Row 3 plays no part in what is checked; the dialogs take the column of the click and its
    // heading.
    clickCell(view, 3, 9);
    QCOMPARE(text(rank, "columnField"), QStringLiteral("9"));
    QCOMPARE(text(rank, "label"), QStringLiteral("Beta"));
    QCOMPARE(text(filter, "columnField"), QStringLiteral("9"));
    QCOMPARE(text(filter, "label"), QStringLiteral("Beta"));
    // The controllers are asked as well as the fields, because the column they hold could differ
    // from the text on screen.
    QCOMPARE(rank->controller().compareColumn(), 9);
    QCOMPARE(filter->controller().compareColumn(), 9);

    // With the Rank dialog closed, the clicks still reach the filter dialog.
    click(rank, "close");
    // Qt holds a deferred deletion back until control returns to the event loop. Delivering it
    // here by hand makes sure the dialog is destroyed before the next click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(program.dialogs().rankDialog() == nullptr);
    clickCell(view, 2, 7);
    QCOMPARE(text(filter, "columnField"), QStringLiteral("7"));
}

void DialogRankTest::ranksTheTopRowsIntoANewWorksheet() {
    TestProgram program;
    WorksheetView *source = tenAlphaRows(program);
    // The ranking could write into the source by mistake, so the comparison needs a copy of its
    // cells taken before the button is pressed.
    Sheet original;
    original.copyAllFrom(source->sheet());

    RankDialog *dialog = program.dialogs().openRank();
    // This click also selects the new worksheet as output, which is why New is never clicked in
    // this test.
    click(dialog, "topRows");
    type(dialog, "topRowsField", QStringLiteral("5"));
    click(dialog, "rank");

    QCOMPARE(program.window->worksheetViews().size(), 2);
    // The new worksheet is expected to become the active one; that is how the test gets hold of
    // it.
    WorksheetView *ranked = program.window->activeWorksheetView();
    QVERIFY(ranked != source);
    // The source keeps its order and rows.
    for (int row = 1; row <= 10; ++row)
        QCOMPARE(source->sheet().cellText(row, 8), original.cellText(row, 8));
    QCOMPARE(source->sheet().rowHeading(5), std::string("index"));

    // Index row first with its own value, then the four highest values; the rest is cleared.
    const Sheet &sheet = ranked->sheet();
    QCOMPARE(sheet.rowHeading(1), std::string("index"));
    // The 5 typed into the field counts the index row. Row 5 comes first with 0.1, then 9.0, 6.5,
    // 4.5 and 3.5 follow, and 2.5, the next highest, is already dropped.
    const std::vector<std::string> expected{"0.1", "9.0", "6.5", "4.5", "3.5"};
    for (int row = 1; row <= 5; ++row)
        QCOMPARE(sheet.cellText(row, 8), expected[static_cast<std::size_t>(row - 1)]);
    for (int row = 6; row <= 10; ++row)
        QVERIFY(sheet.cellText(row, 1).empty());
    // The shown grid follows the sheet.
    QCOMPARE(ranked->model()->data(ranked->model()->index(1, 7)).toString(), QStringLiteral("9.0"));
    // The issue names stay in view and the ranked column's heading is selected.
    QCOMPARE(ranked->grid()->horizontalScrollBar()->value(), 0);
    // The model counts columns from 0, so 7 is sheet column 8. The check holds only when all cells
    // of the column are selected.
    QVERIFY(ranked->grid()->selectionModel()->isColumnSelected(7, QModelIndex()));

    QCOMPARE(text(dialog, "status"),
             QStringLiteral("Done. Click to activate the spreadsheet and select a column for the "
                            "next operation."));
    // The output choice has gone back to Same after the run, although Top Rows had moved it to
    // New.
    QCOMPARE(indicatorOf(dialog, "same"), Green);
    QCOMPARE(indicatorOf(dialog, "newSpreadsheet"), Grey);
}

// Each row names the Keep button to press, the number field that belongs to it, what is typed
// there and the status line that must follow.
void DialogRankTest::refusesTooFewRows_data() {
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("status");
    QTest::newRow("no rows") << "topRows"
                             << "topRowsField"
                             << "0"
                             << "Error - Re-enter a larger number or use other options.";
    // 10 rows x 5 / 100 gives 0 rows.
    QTest::newRow("too small a share")
        << "topPercent"
        << "topPercentField"
        << "5"
        << "Error - Re-enter a larger percentage or use other options.";
}

void DialogRankTest::refusesTooFewRows() {
    QFETCH(QString, keep);
    QFETCH(QString, field);
    QFETCH(QString, entry);
    QFETCH(QString, status);
    TestProgram program;
    WorksheetView *view = tenAlphaRows(program);
    RankDialog *dialog = program.dialogs().openRank();
    click(dialog, qPrintable(keep));
    type(dialog, qPrintable(field), entry);
    // Opening, clicking and typing come before this reset, so the count checked below belongs to
    // the Rank button alone.
    program.user->beeps = 0;
    click(dialog, "rank");
    QCOMPARE(text(dialog, "status"), status);
    QCOMPARE(program.user->beeps, 1);
    // Both Keep choices send the output to a new worksheet, so a count of 1 shows that the refusal
    // left none behind.
    QCOMPARE(program.window->worksheetViews().size(), 1);
    // A descending ranking would have put the index row with 0.1 into row 1; the 0.5 still there
    // shows that no row moved.
    QCOMPARE(view->sheet().cellText(1, 8), std::string("0.5"));
}

void DialogRankTest::opensOnceAtATime() {
    TestProgram program;
    program.user->beeps = 0;
    // Without a worksheet the dialog opens and only beeps.
    QPointer<RankDialog> first = program.dialogs().openRank();
    QCOMPARE(program.user->beeps, 1);
    tenAlphaRows(program);
    // A second request gives back the dialog already open, the same object, even though a
    // worksheet has been added since.
    QCOMPARE(program.dialogs().openRank(), first.data());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer turns null by itself when the dialog is destroyed, so this proves a deletion
    // and not just a hidden window.
    QVERIFY(first.isNull());
    // This dialog opens with a worksheet present, so it can show the heading of column 8 at once.
    RankDialog *second = program.dialogs().openRank();
    QVERIFY(second);
    QCOMPARE(text(second, "label"), QStringLiteral("Alpha"));
}

void DialogRankTest::outlivesTheViewThatOpenedIt() {
    TestProgram program;
    WorksheetView *first = tenAlphaRows(program);
    // The dialog is opened by the first view's own command and not through the dialogs object,
    // because the view that asked for it is the one to be closed.
    first->handleCommand(CommandId::RankColumn);
    QPointer<RankDialog> dialog = program.dialogs().rankDialog();
    QVERIFY(dialog);
    WorksheetView *second = tenAlphaRows(program);
    // Both worksheets come from the same helper and have the heading Beta in column 9. The new
    // name tells whether the dialog reads the second one.
    second->sheet().setColumnHeading(9, "Gamma");
    // The view sits inside an MDI sub-window, its parent widget, and closing that one is what
    // takes the view away.
    qobject_cast<QMdiSubWindow *>(first->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(program.window->worksheetViews().size(), 1);

    QVERIFY(!dialog.isNull());
    clickCell(second, 1, 9);
    QCOMPARE(text(dialog, "label"), QStringLiteral("Gamma"));
    click(dialog, "ascending");
    click(dialog, "rank");
    // Column 9 holds 1 to 10 and row 5 is the index. Ascending puts the index row first and then
    // the row with the lowest value, so row 2 reads 1. The output is Same, so this happens in the
    // second worksheet itself.
    QCOMPARE(second->sheet().rowHeading(1), std::string("index"));
    QCOMPARE(second->sheet().cellText(2, 9), std::string("1"));
}

void DialogRankTest::fieldsRefuseDigitsPastTheirRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // 9 and 91 are within the limit of 100 and 912 is not, so the last digit is dropped. The value
    // is not pulled down to 100.
    QTest::newRow("percent over 100") << "topPercentField"
                                      << "912"
                                      << "91";
    QTest::newRow("percent of 100") << "topPercentField"
                                    << "100"
                                    << "100";
    QTest::newRow("percent past 100") << "topPercentField"
                                      << "1000"
                                      << "100";
    // Columns end at 256: 30 is accepted on the way, and the digit that would make 300 is refused.
    QTest::newRow("no column 300") << "columnField"
                                   << "300"
                                   << "30";
    QTest::newRow("last column") << "columnField"
                                 << "256"
                                 << "256";
}

void DialogRankTest::fieldsRefuseDigitsPastTheirRange() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestProgram program;
    tenAlphaRows(program);
    RankDialog *dialog = program.dialogs().openRank();
    // The temporary byte array lives until the end of the full statement, so the pointer into it
    // stays valid during the call.
    type(dialog, field.toLatin1().constData(), typed);
    QCOMPARE(text(dialog, field.toLatin1().constData()), shown);
}

void DialogRankTest::anOptionsNumberChoosesItAndReturnPressesTheFocusedButton() {
    TestProgram program;
    tenAlphaRows(program);
    RankDialog *dialog = program.dialogs().openRank();
    click(dialog, "allRows");
    // The state is read from the button itself, so these checks do not depend on the indicator
    // colours.
    const auto chosen = [dialog](const char *name) {
        return child<DialogButton>(dialog, name)->isChosen();
    };
    QVERIFY(chosen("allRows"));
    // Typing into "Top [ ] Rows" chooses Top Rows; a click into the percent field, Top
    // Percent. The choice shows as a check mark and to a screen reader, not by colour alone.
    type(dialog, "topRowsField", QStringLiteral("3"));
    // The macro keeps running the event loop until the condition holds or its time runs out, so
    // the choice need not have arrived when typing returns.
    QTRY_VERIFY(chosen("topRows"));
    QVERIFY(!chosen("allRows"));
    QCOMPARE(child<DialogButton>(dialog, "topRows")->accessibleDescription(),
             QStringLiteral("chosen"));
    QCOMPARE(child<DialogButton>(dialog, "allRows")->accessibleDescription(),
             QStringLiteral("not chosen"));
    QCOMPARE(text(dialog, "topRowsField"), QStringLiteral("3"));
    auto *percentField = child<QLineEdit>(dialog, "topPercentField");
    // Nothing is typed this time; the click into the field is enough to move the choice.
    QTest::mouseClick(percentField, Qt::LeftButton);
    QTRY_VERIFY(chosen("topPercent"));

    // Return presses the button that has the focus.
    auto *ascending = child<DialogButton>(dialog, "ascending");
    ascending->setFocus();
    QTest::keyClick(ascending, Qt::Key_Return);
    QVERIFY(chosen("ascending"));
    auto *descending = child<DialogButton>(dialog, "descending");
    descending->setFocus();
    // Qt has separate codes for the main Return key and the Enter key of the number pad, so each
    // is tried on one button.
    QTest::keyClick(descending, Qt::Key_Enter);
    QVERIFY(chosen("descending"));
}

// The macro supplies main with an application object. The moc output is included after it because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(DialogRankTest)
#include "DialogRankTest.moc"
