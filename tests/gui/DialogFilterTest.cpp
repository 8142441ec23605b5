// SPDX-License-Identifier: GPL-3.0-or-later
// The Filtering Signals dialog on screen: what opening shows, the condition markers,
// cell-value filters run on the worksheet itself and on a copy, and signal conditions, whose
// rows are computed off the GUI thread.

#include "DialogTestSupport.h"
#include "WorksheetDocumentHost.h"
#include "dialogs/FilterDialog.h"

#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// The order matters: markers() returns its colours in this sequence, and the expected lists in the
// tests are matched by position. The three signal conditions that "default" selects come first,
// then sellVolume, then the three cell-value conditions.
const char *const ConditionNames[] = {"volatility",  "closePrice", "buyVolume", "sellVolume",
                                      "greaterThan", "lessThan",   "equalTo"};

const QString NoneText =
    QStringLiteral("None of the remaining stocks can meet the highlighted conditions/parameters.");

// Rows 1 to 3 get 12.5, 10 and 7 under the heading "Alpha" in column 8, the column the filter
// tests read back. The cells are written straight into the sheet, so the view is refreshed
// afterwards, before a test opens the dialog on it.
WorksheetView *threeValues(TestProgram &program) {
    WorksheetView *view = program.newWorksheet();
    putValueColumn(view->sheet(), "Alpha", {"12.5", "10", "7"});
    view->refreshFromSheet();
    return view;
}

// Reads one indicator per entry of ConditionNames, so index 3 of the result is the sellVolume
// marker and index 4 greaterThan. Adding or moving a name there shifts each expected list with it.
QList<unsigned> markers(FilterDialog *dialog) {
    QList<unsigned> colours;
    for (const char *name : ConditionNames)
        colours.append(indicatorOf(dialog, name));
    return colours;
}

} // namespace

// Each test builds its own TestProgram, so worksheets and dialog state don't carry over from one
// to the next; only the demo files in m_data are shared. A slot ending in _data supplies the rows
// for the slot of the same name, which Qt Test runs once per row.
class DialogFilterTest : public QObject {
    Q_OBJECT

private slots:
    void openingShowsTheDefaults();
    void markersFollowTheConditions_data();
    void markersFollowTheConditions();
    void defaultRestoresTheFields();
    void filtersTheWorksheetItself_data();
    void filtersTheWorksheetItself();
    void filtersACopyInANewWorksheet();
    void aSignalRunIsOneUndoStepWithTheDialogStill();
    void closeDuringASignalRunLetsItEnd();

private:
    // A worksheet of the demo issues, the first one the index.
    WorksheetView *demoWorksheet(TestProgram &program);
    // Opens the dialog with the Volatility and Buy Volume conditions, output to the same
    // worksheet, few rows waiting at a time, so that the margins come in many batches.
    FilterDialog *openSignalConditions(TestProgram &program);
    // Filled by the first demoWorksheet() call and reused by later ones. QTemporaryDir deletes the
    // directory when the test object is destroyed.
    QTemporaryDir m_data;
};

WorksheetView *DialogFilterTest::demoWorksheet(TestProgram &program) {
    // The MS directory serves as the sign that the data was already written, so the tests can run
    // singly or in any order and the files are generated once.
    if (!QFileInfo::exists(QDir(m_data.path()).filePath(QStringLiteral("MS"))))
        // As many issues as the demo data set has, of which some pass both conditions.
        writeDemoData(m_data.path(), demodata::DemoDataOptions().issueCount);
    WorksheetView *view = program.newWorksheet();
    addAllIssues(program, DataType::MetaStock, QDir(m_data.path()).filePath(QStringLiteral("MS")));
    view->sheet().setRowHeading(1, "index");
    view->refreshFromSheet();
    return view;
}

// The conditions are toggles, and a new dialog already has volatility, closePrice and buyVolume
// on. Without clearAll first, the next two clicks would switch the wanted conditions off and leave
// closePrice on. The run isn't started here: the caller clicks "filter" when it has recorded what
// it needs.
FilterDialog *DialogFilterTest::openSignalConditions(TestProgram &program) {
    FilterDialog *dialog = program.dialogs().openFilter();
    click(dialog, "clearAll");
    click(dialog, "volatility");
    click(dialog, "buyVolume");
    click(dialog, "same");
    dialog->controller().setDeliveryWindow(2);
    return dialog;
}

void DialogFilterTest::openingShowsTheDefaults() {
    TestProgram program;
    threeValues(program);
    FilterDialog *dialog = program.dialogs().openFilter();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Filtering Signals"));
    QCOMPARE(text(dialog, "status"),
             QStringLiteral("Click on spreadsheet to select the column, and whether to include "
                            "output signals."));
    QCOMPARE(markers(dialog), (QList<unsigned>{Green, Green, Green, Grey, Grey, Grey, Grey}));
    QCOMPARE(indicatorOf(dialog, "same"), Grey);
    QCOMPARE(indicatorOf(dialog, "newSpreadsheet"), Green);
    QCOMPARE(indicatorOf(dialog, "includeRankingOrder"), Green);
    // The column number and label come from the worksheet made by threeValues(); the other values
    // are the dialog's own defaults.
    const std::vector<std::pair<const char *, QString>> fields{
        {"volatilityPeriod", "5"}, {"volatilityPeriodsAgo", "1"}, {"closePricePeriodsAgo", "1"},
        {"buyVolumePeriod", "5"},  {"buyVolumeValue", "1"},       {"sellVolumePeriod", "5"},
        {"sellVolumeValue", "1"},  {"greaterThanValue", "0"},     {"columnField", "8"},
        {"label", "Alpha"}};
    for (const auto &[name, value] : fields)
        QCOMPARE(text(dialog, name), value);
}

// Each row starts from the opening state, with the first three markers green, and plays its clicks
// in order. A click on a condition flips it, so "volatility" alone turns the first marker grey,
// while "sellVolume" turns the fourth one green.
void DialogFilterTest::markersFollowTheConditions_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<unsigned>>("expected");
    QTest::newRow("sell volume on")
        << QStringList{"sellVolume"}
        << QList<unsigned>{Green, Green, Green, Green, Grey, Grey, Grey};
    QTest::newRow("volatility off")
        << QStringList{"volatility"} << QList<unsigned>{Grey, Green, Green, Grey, Grey, Grey, Grey};
    // The cell-value conditions light as the signal conditions do: one colour means chosen.
    QTest::newRow("cell values on")
        << QStringList{"greaterThan", "lessThan", "equalTo"}
        << QList<unsigned>{Green, Green, Green, Grey, Green, Green, Green};
    QTest::newRow("clear all") << QStringList{"greaterThan", "clearAll"}
                               << QList<unsigned>{Grey, Grey, Grey, Grey, Grey, Grey, Grey};
    // "Default" selects the first three and keeps the cell-value choices.
    QTest::newRow("default") << QStringList{"clearAll", "sellVolume", "lessThan", "default"}
                             << QList<unsigned>{Green, Green, Green, Grey, Grey, Green, Grey};
}

void DialogFilterTest::markersFollowTheConditions() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<unsigned>, expected);
    TestProgram program;
    threeValues(program);
    FilterDialog *dialog = program.dialogs().openFilter();
    for (const QString &name : clicks)
        click(dialog, qPrintable(name));
    QCOMPARE(markers(dialog), expected);
}

void DialogFilterTest::defaultRestoresTheFields() {
    TestProgram program;
    threeValues(program);
    FilterDialog *dialog = program.dialogs().openFilter();
    type(dialog, "volatilityPeriod", QStringLiteral("12"));
    type(dialog, "closePricePeriodsAgo", QStringLiteral("4"));
    type(dialog, "greaterThanValue", QStringLiteral("2.5"));
    type(dialog, "lessThanValue", QStringLiteral("9"));
    // Moves the output choice away from its default, so that the check on newSpreadsheet at the
    // end shows "default" bringing it back.
    click(dialog, "same");
    click(dialog, "default");
    QCOMPARE(text(dialog, "volatilityPeriod"), QStringLiteral("5"));
    QCOMPARE(text(dialog, "closePricePeriodsAgo"), QStringLiteral("1"));
    QCOMPARE(text(dialog, "greaterThanValue"), QStringLiteral("0"));
    // The "<" and "=" values keep their text.
    QCOMPARE(text(dialog, "lessThanValue"), QStringLiteral("9"));
    QCOMPARE(indicatorOf(dialog, "newSpreadsheet"), Green);
}

// The thresholds are set against the values 12.5, 10 and 7: 10 lets only 12.5 through, 5 lies
// below all three and 100 above them. The marker column is the colour of greaterThan after the
// run: grey when some row passed, light grey when none did.
void DialogFilterTest::filtersTheWorksheetItself_data() {
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("status");
    QTest::addColumn<unsigned>("marker");
    // 10 gives the margin 0 and fails.
    QTest::newRow("one passes") << "10" << QStringList{"12.5"} << "Filtering Done." << Grey;
    QTest::newRow("all pass") << "5" << QStringList{"12.5", "10", "7"} << "Filtering Done." << Grey;
    // A condition nobody passes changes no row and is highlighted.
    QTest::newRow("none passes") << "100" << QStringList{"12.5", "10", "7"} << NoneText
                                 << LightGrey;
}

void DialogFilterTest::filtersTheWorksheetItself() {
    QFETCH(QString, threshold);
    QFETCH(QStringList, kept);
    QFETCH(QString, status);
    QFETCH(unsigned, marker);
    TestProgram program;
    WorksheetView *view = threeValues(program);
    FilterDialog *dialog = program.dialogs().openFilter();
    // Drops the signal conditions that are on by default, leaving greaterThan as the only one to
    // decide which rows stay.
    click(dialog, "clearAll");
    click(dialog, "greaterThan");
    click(dialog, "same");
    type(dialog, "greaterThanValue", threshold);
    // A filter on cell values is finished when the click returns, so the results are checked
    // without waiting, unlike the signal runs further down.
    click(dialog, "filter");

    QCOMPARE(text(dialog, "status"), status);
    QCOMPARE(indicatorOf(dialog, "greaterThan"), marker);
    QCOMPARE(program.window->worksheetViews().size(), 1);
    // A row counts as kept if its first column still has text; its value is then read from column
    // 8.
    QStringList values;
    for (int row = 1; row <= 3; ++row) {
        if (!view->sheet().cellText(row, 1).empty())
            values.append(QString::fromStdString(view->sheet().cellText(row, 8)));
    }
    // Both lists are sorted as text, giving "10", "12.5", "7", so the test fixes which rows stay
    // but not their order.
    values.sort();
    kept.sort();
    QCOMPARE(values, kept);
}

// With the threshold 11, the values 10 and 7 pass and 12.5 fails. The copy therefore ends with two
// rows and an empty third, while the source keeps all three.
void DialogFilterTest::filtersACopyInANewWorksheet() {
    TestProgram program;
    WorksheetView *source = threeValues(program);
    FilterDialog *dialog = program.dialogs().openFilter();
    click(dialog, "clearAll");
    click(dialog, "lessThan");
    type(dialog, "lessThanValue", QStringLiteral("11"));
    click(dialog, "filter");

    QCOMPARE(program.window->worksheetViews().size(), 2);
    WorksheetView *copy = program.window->activeWorksheetView();
    QVERIFY(copy != source);
    QCOMPARE(source->sheet().cellText(1, 8), std::string("12.5"));
    QCOMPARE(source->sheet().lastUsedRow(), 3);
    QVERIFY(copy->sheet().cellText(3, 1).empty());
    QStringList values{QString::fromStdString(copy->sheet().cellText(1, 8)),
                       QString::fromStdString(copy->sheet().cellText(2, 8))};
    values.sort();
    QCOMPARE(values, (QStringList{"10", "7"}));
    // The margin column stays, headed with the operation.
    QCOMPARE(copy->sheet().columnHeading(9), std::string("FilterLessThan"));
    // The output choice stays on a new worksheet for the next run.
    QCOMPARE(indicatorOf(dialog, "newSpreadsheet"), Green);
    QCOMPARE(text(dialog, "status"), QStringLiteral("Filtering Done."));
}

void DialogFilterTest::aSignalRunIsOneUndoStepWithTheDialogStill() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    Sheet &sheet = view->sheet();
    // A full copy taken before the run, against which the sheet is compared cell by cell after the
    // undo.
    Sheet before;
    before.copyAllFrom(sheet);
    FilterDialog *dialog = openSignalConditions(program);
    const int stepsBefore = view->document().history().stepCount();
    click(dialog, "filter");
    // The button returns with the run going on: the fields and buttons but Close keep still.
    QVERIFY(dialog->isRunning());
    QVERIFY(program.context->isBusy());
    QVERIFY(!child<QWidget>(dialog, "volatility")->isEnabled());
    QVERIFY(!child<QWidget>(dialog, "filter")->isEnabled());
    QVERIFY(child<QWidget>(dialog, "close")->isEnabled());
    QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isRunning(); }, 20000));
    QVERIFY(child<QWidget>(dialog, "volatility")->isEnabled());
    QCOMPARE(text(dialog, "status"), QStringLiteral("Filtering Done."));
    QVERIFY(dialog->progressBar()->isTextVisible());
    QCOMPARE(dialog->progressBar()->value(), dialog->progressBar()->maximum());
    QVERIFY(sheet.lastUsedRow() < before.lastUsedRow());
    // Polled instead of read once, so the undo step may be recorded a little after the dialog
    // stops running. The count must grow by exactly one, although the run both adds margins and
    // removes rows.
    QVERIFY(QTest::qWaitFor(
        [&] { return view->document().history().stepCount() == stepsBefore + 1; }, 5000));

    QVERIFY(view->document().undo(view));
    QCOMPARE(sheet.lastUsedRow(), before.lastUsedRow());
    QCOMPARE(sheet.lastUsedColumn(), before.lastUsedColumn());
    for (int row = 1; row <= before.lastUsedRow(); ++row) {
        QCOMPARE(sheet.rowHeading(row), before.rowHeading(row));
        // Goes two columns past the old last one, where the margins of the two conditions would
        // stand, to check that undo clears them too.
        for (int column = 1; column <= before.lastUsedColumn() + 2; ++column)
            QCOMPARE(sheet.cellText(row, column), before.cellText(row, column));
    }
}

void DialogFilterTest::closeDuringASignalRunLetsItEnd() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    // QPointer turns null when the dialog is destroyed, which lets the test wait for the deletion
    // without holding a dangling pointer.
    QPointer<FilterDialog> dialog = openSignalConditions(program);
    click(dialog, "filter");
    QVERIFY(dialog->isRunning());
    click(dialog, "close");
    // Out of sight, the run goes on to its end, and the dialog goes with it.
    QVERIFY(!dialog->isVisible());
    // The program gives up the closed dialog at once, while the object itself lives on until its
    // run is over.
    QCOMPARE(program.dialogs().filterDialog(), nullptr);
    QVERIFY(QTest::qWaitFor([dialog] { return dialog.isNull(); }, 20000));
    QVERIFY(!program.context->isBusy());
    // The margin heading of Buy Volume, the later of the two conditions, in the last column shows
    // that the run got through both after the close.
    QCOMPARE(view->sheet().columnHeading(view->sheet().lastUsedColumn()),
             std::string("FilterBuyVolume"));
}

QTEST_MAIN(DialogFilterTest)
#include "DialogFilterTest.moc"
