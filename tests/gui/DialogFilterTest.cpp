// The Filtering Signals dialog on screen: what opening shows, the condition markers, and
// cell-value filters run on the worksheet itself and on a copy.

#include "DialogTestSupport.h"
#include "dialogs/FilterDialog.h"

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Drives the filter dialog through its named controls and compares field texts, indicator colours
// and sheet cells with expected values. Every test builds its own program and worksheet, so no
// test depends on what another left behind. The worksheet is filled before the dialog opens,
// because the opening test expects the dialog to show that column's number and heading. Runs start
// from the dialog's opening state, in which three conditions are already on, so the run tests
// clear all conditions first and then choose their own.
const char *const ConditionNames[] = {"volatility",  "closePrice", "buyVolume", "sellVolume",
                                      "greaterThan", "lessThan",   "equalTo"};

const QString NoneText =
    QStringLiteral("None of the remaining stocks can meet the highlighted conditions/parameters.");

// Writes to the sheet directly and then refreshes the view, which is not the path of a user's
// edit. The values land in column 8, rows 1 to 3, where the run tests read them back.
WorksheetView *threeValues(TestProgram &program) {
    WorksheetView *view = program.newWorksheet();
    putValueColumn(view->sheet(), "Alpha", {"12.5", "10", "7"});
    view->refreshFromSheet();
    return view;
}

// The colours come back in the order of ConditionNames, so the expected lists are positional: the
// fourth entry is sellVolume, the last three are the cell-value conditions. Reordering the names
// means reordering each expected list.
QList<unsigned> markers(FilterDialog *dialog) {
    QList<unsigned> colours;
    for (const char *name : ConditionNames)
        colours.append(indicatorOf(dialog, name));
    return colours;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but
// supplies the rows for the slot of the same name without the suffix.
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
};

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
    // The last two entries, "8" and "Alpha", match the column made by threeValues; the others are
    // the dialog's own defaults. Numbers are compared as text, so "5" and "5.0" would differ.
    const std::vector<std::pair<const char *, QString>> fields{
        {"volatilityPeriod", "5"}, {"volatilityPeriodsAgo", "1"}, {"closePricePeriodsAgo", "1"},
        {"buyVolumePeriod", "5"},  {"buyVolumeValue", "1"},       {"sellVolumePeriod", "5"},
        {"sellVolumeValue", "1"},  {"greaterThanValue", "0"},     {"columnField", "8"},
        {"label", "Alpha"}};
    for (const auto &[name, value] : fields)
        QCOMPARE(text(dialog, name), value);
}

// Each row starts from the opening state, green for the first three conditions and grey for the
// rest, and applies its clicks in order. A click on a lit condition turns it off, as "volatility
// off" shows. In the "default" row, sellVolume is switched on and then dropped again by "default",
// while lessThan stays magenta.
void DialogFilterTest::markersFollowTheConditions_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<unsigned>>("expected");
    QTest::newRow("sell volume on")
        << QStringList{"sellVolume"}
        << QList<unsigned>{Green, Green, Green, Green, Grey, Grey, Grey};
    QTest::newRow("volatility off")
        << QStringList{"volatility"} << QList<unsigned>{Grey, Green, Green, Grey, Grey, Grey, Grey};
    // The cell-value conditions light magenta.
    QTest::newRow("cell values on")
        << QStringList{"greaterThan", "lessThan", "equalTo"}
        << QList<unsigned>{Green, Green, Green, Grey, Magenta, Magenta, Magenta};
    QTest::newRow("clear all") << QStringList{"greaterThan", "clearAll"}
                               << QList<unsigned>{Grey, Grey, Grey, Grey, Grey, Grey, Grey};
    // "Default" selects the first three and keeps the cell-value choices.
    QTest::newRow("default") << QStringList{"clearAll", "sellVolume", "lessThan", "default"}
                             << QList<unsigned>{Green, Green, Green, Grey, Grey, Magenta, Grey};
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
    // Moves the output choice away from the new worksheet, so the last check proves that "default"
    // brings it back.
    click(dialog, "same");
    click(dialog, "default");
    QCOMPARE(text(dialog, "volatilityPeriod"), QStringLiteral("5"));
    QCOMPARE(text(dialog, "closePricePeriodsAgo"), QStringLiteral("1"));
    QCOMPARE(text(dialog, "greaterThanValue"), QStringLiteral("0"));
    // The "<" and "=" values keep their text.
    QCOMPARE(text(dialog, "lessThanValue"), QStringLiteral("9"));
    QCOMPARE(indicatorOf(dialog, "newSpreadsheet"), Green);
}

void DialogFilterTest::filtersTheWorksheetItself_data() {
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("status");
    // The colour expected on greaterThan after the run: grey if at least one row passed, light
    // grey if none did.
    QTest::addColumn<unsigned>("marker");
    // 10 gives the margin 0 and fails.
    QTest::newRow("one passes") << "10" << QStringList{"12.5"} << "Filtering Done." << Grey;
    // With the threshold 5 the margins are 7.5, 5 and 2, all above zero.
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
    // Without this, volatility, closePrice and buyVolume, lit at opening, would still be selected
    // in the run.
    click(dialog, "clearAll");
    click(dialog, "greaterThan");
    click(dialog, "same");
    type(dialog, "greaterThanValue", threshold);
    click(dialog, "filter");

    QCOMPARE(text(dialog, "status"), status);
    QCOMPARE(indicatorOf(dialog, "greaterThan"), marker);
    QCOMPARE(program.window->worksheetViews().size(), 1);
    QStringList values;
    for (int row = 1; row <= 3; ++row) {
        // A row counts as kept when its column 1 has text. All three rows are looked at, so the
        // test does not depend on where the kept rows end up.
        if (!view->sheet().cellText(row, 1).empty())
            values.append(QString::fromStdString(view->sheet().cellText(row, 8)));
    }
    // Both lists are sorted as text, "10", "12.5", "7", because the order of the kept rows is not
    // part of this check.
    values.sort();
    kept.sort();
    QCOMPARE(values, kept);
}

// No output choice is clicked: the new worksheet is the opening default. The limit 11 lets 10 and
// 7 pass and stops 12.5, so the copy holds two rows and the source keeps three.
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
    // The two passing rows must fill rows 1 and 2 with no gap, so row 3 of the copy is empty.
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

// Supplies main(). The .moc include after it is needed because a Q_OBJECT class is defined in this
// source file instead of a header.
QTEST_MAIN(DialogFilterTest)
#include "DialogFilterTest.moc"
