// SPDX-License-Identifier: GPL-3.0-or-later
// The Signals for Ranking dialog on screen: what opening shows, the selection buttons, runs
// with their column headings and progress, and what the dialog and the rest of the program
// do while a run computes its rows off the GUI thread (Pause and Continue, Close, a second
// output button, clicks elsewhere, the program's end).

#include "DialogTestSupport.h"
#include "WorksheetDocumentHost.h"
#include "dialogs/RankDialog.h"
#include "dialogs/SignalsDialog.h"
#include "screening/IndexLabel.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <functional>
#include <iterator>
#include <memory>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Status lines are compared as a whole, so the double spaces inside this text count.
const QString ReadyText =
    QStringLiteral("Select the signals and periods;  Output current values, or the values of  N "
                   "periods ago, or the difference between the two.");
// This is the answer to an output button pressed while no signal is selected; no column is added
// then.
const QString ClickText = QStringLiteral("Click to select the signals, or select all.");

// Button names in run order.
const char *const SignalNames[] = {"signalAlpha",      "signalBeta",       "signalBuyVol",
                                   "signalSellVol",    "signalStd",        "signalRating",
                                   "signalVolatility", "signalClosePrice", "signalVolume",
                                   "signalHighPrice",  "signalLowPrice",   "signalRange"};
// The count follows the table, but some tests address places by number, such as 1 for signalBeta
// and 11 for signalRange. A name inserted before those shifts them.
constexpr int SignalCount = static_cast<int>(std::size(SignalNames));

// The colours come back in the order of SignalNames, so place i of the list belongs to the button
// at place i of the table.
QList<unsigned> indicators(SignalsDialog *dialog) {
    QList<unsigned> colours;
    for (const char *name : SignalNames)
        colours.append(indicatorOf(dialog, name));
    return colours;
}

QList<unsigned> allOf(unsigned colour) {
    return QList<unsigned>(SignalCount, colour);
}

// Waits for the run of the dialog to end.
bool waitForRunEnd(const SignalsDialog *dialog) {
    // The wait runs the event loop, which the GUI thread needs in order to take in the rows
    // computed elsewhere. It returns at once when no run is going on, and gives false after 20
    // seconds instead of hanging.
    return QTest::qWaitFor([dialog] { return !dialog->isRunning(); }, 20000);
}

// Clicks an output button and waits for the run to end.
void runTo(SignalsDialog *dialog, const char *output) {
    // A refused run is no error for this helper: the wait then ends straight away, and the test
    // judges the result by the status line or the columns.
    click(dialog, output);
    QVERIFY(waitForRunEnd(dialog));
}

// Calls act once, at the first report of rows done before the last row.
void atFirstProgress(SignalsDialog *dialog, const std::function<void()> &act) {
    // The flag lives on the heap because the connection outlasts this function and keeps its own
    // copy of the pointer. The dialog is the context object, so the connection ends with it.
    auto acted = std::make_shared<bool>(false);
    QObject::connect(dialog, &SignalsDialog::progressed, dialog,
                     [acted, act](int rowsDone, int rowsToDo) {
                         // Reports of 0 rows and of the last row are passed over, so act runs
                         // strictly inside a run. With 10 rows it could be called at 1 to 9, never
                         // at 0 or 10.
                         if (*acted || rowsDone < 1 || rowsDone >= rowsToDo)
                             return;
                         *acted = true;
                         // The flag is already set here, because act may click buttons or close
                         // windows, and a report arriving meanwhile must not start it a second
                         // time.
                         act();
                     });
}

// Leaves just the named signals selected.
void selectOnly(SignalsDialog *dialog, const QStringList &names) {
    // The signal buttons are switches and a new dialog opens with them all on. Without clearing
    // first, a click on a name would turn that signal off.
    click(dialog, "clearAll");
    for (const QString &name : names)
        click(dialog, qPrintable(name));
}

} // namespace

// Each test builds its own TestProgram. Shared between them are the demo data on disk, which is
// written once, and the paint counter, which its user sets back to 0.
class DialogSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openingShowsTheSettings_data();
    void openingShowsTheSettings();
    void selectionButtons_data();
    void selectionButtons();
    void defaultRestoresTheFields();
    void runsAddOneColumnPerSignal_data();
    void runsAddOneColumnPerSignal();
    void progressShowsDuringTheRun();
    void oneUndoTakesBackAWholeRun();
    void theIndexRowTypedForARunIsPartOfItsStep();
    void theOutputOfTheLastRunShowsAndReturnRunsIt();
    void movingTheIndexRowAsksFirst();
    void refusesAnInvalidN();
    void fieldsTakeNumbersOnlyAndNameWhatIsMissing();
    void tabGoesDownTheFieldsInOrder();
    void pauseStopsAtARowAndContinueGoesOn();
    void threadsFieldIsKeptInTheSettings();
    void closeDuringARunStopsItAndGoesAfterwards();
    void aSecondOutputButtonOnlyBeeps();
    void otherWindowsTakeNoInputDuringARun();
    void closingTheProgramDuringARunStopsIt();
    void oneCloseEndsTheProgramWithTheDialogOpen_data();
    void oneCloseEndsTheProgramWithTheDialogOpen();
    void theProgramsEndDuringARunStopsItsThread();

private:
    WorksheetView *demoWorksheet(TestProgram &program, bool withIndex = true);
    // The directory is deleted together with the test object, so the data files last through all
    // the tests.
    QTemporaryDir m_data;
    // Counts the paints of a widget it filters.
    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            // False lets the event go on to the widget, so counting the paints does not suppress
            // them.
            return false;
        }
    } m_paints;
};

// Qt Test calls this slot once, before the first test, and runs none of the others if it fails.
void DialogSignalsTest::initTestCase() {
    QVERIFY(writeDemoData(m_data.path()));
}

// The result is a worksheet with one row for each demo issue. With withIndex false no row carries
// the label, which is the starting point for tests of a missing index row.
WorksheetView *DialogSignalsTest::demoWorksheet(TestProgram &program, bool withIndex) {
    WorksheetView *view = program.newWorksheet();
    addAllIssues(program, DataType::MetaStock, QDir(m_data.path()).filePath(QStringLiteral("MS")));
    if (withIndex)
        view->sheet().setRowHeading(1, "index");
    // The label was set in the sheet directly, so the view is brought up to date before it is
    // handed out.
    view->refreshFromSheet();
    return view;
}

void DialogSignalsTest::openingShowsTheSettings_data() {
    QTest::addColumn<int>("worksheet"); // 0 none, 1 without an index row, 2 with one
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("indexRow");
    QTest::newRow("indexed worksheet") << 2 << ReadyText << "1";
    QTest::newRow("no index row")
        << 1
        << "Alpha and Beta requie an index file.  Enter the index row number below, or "
           "double-click on index row label and enter 'index'."
        << "";
    QTest::newRow("no worksheet") << 0 << "You have not yet opened a document."
                                  << "";
}

void DialogSignalsTest::openingShowsTheSettings() {
    QFETCH(int, worksheet);
    QFETCH(QString, status);
    QFETCH(QString, indexRow);
    TestProgram program;
    if (worksheet > 0)
        demoWorksheet(program, worksheet == 2);
    // These two values are set before the dialog opens, because the test is about what opening
    // reads from them. Rating gets a value of its own, 12, so that a field showing a fixed default
    // would be noticed.
    program.context->settings().periods[Settings::Rating] = 12;
    program.context->screening().PeriodsAgoCount = -2;
    SignalsDialog *dialog = program.dialogs().openSignals();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Signals for Ranking"));
    QCOMPARE(text(dialog, "status"), status);
    QCOMPARE(text(dialog, "indexRowField"), indexRow);
    QCOMPARE(indicators(dialog), allOf(Green));
    QCOMPARE(text(dialog, "periodRating"), QStringLiteral("12"));
    // This setting and the next were not touched by the test, so the fields show what a fresh
    // program holds.
    QCOMPARE(text(dialog, "dataPointsRating"), QStringLiteral("80"));
    QCOMPARE(text(dialog, "periodStd"), QStringLiteral("40"));
    // N is raised to 1.
    QCOMPARE(text(dialog, "periodsAgoField"), QStringLiteral("1"));
}

void DialogSignalsTest::selectionButtons_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<unsigned>>("expected");
    QList<unsigned> betaOff = allOf(Green);
    // Place 1 is signalBeta in the table of names.
    betaOff[1] = Grey;
    QTest::newRow("toggle one") << QStringList{"signalBeta"} << betaOff;
    QTest::newRow("toggle twice") << QStringList{"signalBeta", "signalBeta"} << allOf(Green);
    QTest::newRow("clear all") << QStringList{"clearAll"} << allOf(Grey);
    QList<unsigned> rangeOnly = allOf(Grey);
    // Place 11 is signalRange, the last in the table.
    rangeOnly[11] = Green;
    QTest::newRow("clear all, then one") << QStringList{"clearAll", "signalRange"} << rangeOnly;
    QTest::newRow("select all") << QStringList{"clearAll", "selectAll"} << allOf(Green);
    // "Default" changes the fields only.
    QTest::newRow("default keeps the selection") << QStringList{"signalBeta", "default"} << betaOff;
}

void DialogSignalsTest::selectionButtons() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<unsigned>, expected);
    TestProgram program;
    demoWorksheet(program);
    SignalsDialog *dialog = program.dialogs().openSignals();
    for (const QString &name : clicks)
        click(dialog, qPrintable(name));
    QCOMPARE(indicators(dialog), expected);
}

void DialogSignalsTest::defaultRestoresTheFields() {
    TestProgram program;
    demoWorksheet(program);
    SignalsDialog *dialog = program.dialogs().openSignals();
    // Each typed value differs from its default, so the checks after the click cannot pass by
    // chance: 17 must become 5, 33 must become 80 and 6 must become 1.
    type(dialog, "periodAlpha", QStringLiteral("17"));
    type(dialog, "dataPointsRating", QStringLiteral("33"));
    type(dialog, "periodsAgoField", QStringLiteral("6"));
    click(dialog, "default");
    QCOMPARE(text(dialog, "periodAlpha"), QStringLiteral("5"));
    QCOMPARE(text(dialog, "dataPointsRating"), QStringLiteral("80"));
    QCOMPARE(text(dialog, "periodsAgoField"), QStringLiteral("1"));
}

void DialogSignalsTest::runsAddOneColumnPerSignal_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("status");
    // Volume is clicked before ClosePrice, yet the columns come in the order of the signal table
    // and not of the clicks. Prices need no index row, so the status names none.
    QTest::newRow("current prices") << "current"
                                    << "1" << QStringList{"signalVolume", "signalClosePrice"}
                                    << QStringList{"ClosePrice", "Volume"} << "Done.";
    // The heading carries the output and N: P3 for the values of 3 periods ago, and D3 in the next
    // case for the difference.
    QTest::newRow("alpha three periods ago")
        << "periodsAgo"
        << "3" << QStringList{"signalAlpha"} << QStringList{"AlphaP3"}
        << "Done. The current index row is 1";
    QTest::newRow("difference of beta and range")
        << "difference"
        << "3" << QStringList{"signalRange", "signalBeta"} << QStringList{"BetaD3", "RangeD3"}
        << "Done. The current index row is 1";
    // With no signal chosen there is no run; the empty heading list makes the test expect no new
    // column.
    QTest::newRow("nothing selected") << "current"
                                      << "1" << QStringList{} << QStringList{} << ClickText;
}

void DialogSignalsTest::runsAddOneColumnPerSignal() {
    QFETCH(QString, output);
    QFETCH(QString, n);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, headings);
    QFETCH(QString, status);
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    // New columns start right after the last one in use, so this has to be read before the run.
    const int firstColumn = view->sheet().lastUsedColumn() + 1;
    const int rows = view->sheet().lastUsedRow();
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, chosen);
    type(dialog, "periodsAgoField", n);
    // The spy is attached before the click, because reports sent earlier than that would be lost
    // to it.
    QSignalSpy progress(dialog, &SignalsDialog::progressed);
    runTo(dialog, qPrintable(output));

    QCOMPARE(text(dialog, "status"), status);
    QVERIFY(!dialog->isRunning());
    // A finished run clears the selection, so a test that runs twice has to choose its signals
    // again.
    QCOMPARE(indicators(dialog), allOf(Grey));
    for (int i = 0; i < headings.size(); ++i) {
        const int column = firstColumn + i;
        QCOMPARE(QString::fromStdString(view->sheet().columnHeading(column)), headings[i]);
        for (int row = 1; row <= rows; ++row)
            QVERIFY2(!view->sheet().cellText(row, column).empty(), qPrintable(headings[i]));
    }
    // This also covers the case without headings: the last column is then firstColumn - 1, as
    // before the click.
    QCOMPARE(view->sheet().lastUsedColumn(), firstColumn + headings.size() - 1);
    // Without a run no progress was reported, and asking an empty spy for its last entry is not
    // allowed.
    if (!headings.isEmpty()) {
        // The bar counts the rows of each signal as they are done.
        QCOMPARE(dialog->progressBar()->maximum(), rows);
        QCOMPARE(dialog->progressBar()->value(), rows);
        QCOMPARE(progress.constLast().at(0).toInt(), rows);
        QCOMPARE(progress.constLast().at(1).toInt(), rows);
    }
}

void DialogSignalsTest::oneUndoTakesBackAWholeRun() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    Sheet &sheet = view->sheet();
    const int firstColumn = sheet.lastUsedColumn() + 1;
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalAlpha", "signalStd"});
    // Few rows wait at a time, so the rows arrive in many batches.
    dialog->controller().setDeliveryWindow(2);
    // Setting up the worksheet may have recorded steps already, so the test counts from here and
    // does not expect a total.
    const int stepsBefore = view->document().history().stepCount();
    runTo(dialog, "current");
    QCoreApplication::processEvents();
    QCOMPARE(sheet.columnHeading(firstColumn), std::string("Alpha"));
    // The columns fitted to the new texts afterwards, in steps, belong to the run's step.
    QTest::qWait(300);
    // Two signals and many batches of rows still make one step. If the later fitting of the column
    // widths recorded a step of its own, the difference would be 2.
    QCOMPARE(view->document().history().stepCount(), stepsBefore + 1);
    QCOMPARE(view->document().history().undoLabel(), std::string("Signals Run"));
    // The menu entry takes its wording from the label of the step, so it is checked together with
    // the history.
    QCOMPARE(program.window->commandAction(CommandId::Undo)->text(),
             QStringLiteral("&Undo Signals Run\tCtrl+Z"));

    QVERIFY(view->document().undo(view));
    // Both columns of the run are gone after the single undo, not just the last one written.
    QCOMPARE(sheet.lastUsedColumn(), firstColumn - 1);
    for (int row = 1; row <= sheet.lastUsedRow(); ++row)
        QVERIFY2(sheet.cellText(row, firstColumn).empty(), qPrintable(QString::number(row)));
}

void DialogSignalsTest::theIndexRowTypedForARunIsPartOfItsStep() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program, false);
    Sheet &sheet = view->sheet();
    QCoreApplication::processEvents();
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalAlpha"});
    // The worksheet has no index row and Alpha needs one. The number typed here lets the run set
    // the label itself.
    type(dialog, "indexRowField", QStringLiteral("1"));
    const int stepsBefore = view->document().history().stepCount();
    runTo(dialog, "current");
    QCoreApplication::processEvents();
    QCOMPARE(sheet.rowHeading(1), std::string("index"));
    QCOMPARE(view->document().history().stepCount(), stepsBefore + 1);
    QCOMPARE(view->document().history().undoLabel(), std::string("Signals Run"));
    // One Undo takes back the column and the index label the run set.
    QVERIFY(view->document().undo(view));
    // The label goes back to empty, its state before the run, and does not become the row number.
    QCOMPARE(sheet.rowHeading(1), std::string());
    QCOMPARE(sheet.columnHeading(8), std::string("EndDate"));
    // The demo worksheet has 8 columns and EndDate is the last, so the run's column 9 must be
    // gone.
    QCOMPARE(sheet.lastUsedColumn(), 8);
}

void DialogSignalsTest::theOutputOfTheLastRunShowsAndReturnRunsIt() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalClosePrice"});
    // The mark of the last output is the checked state of the button, read here without looking at
    // colours.
    const auto pressed = [dialog](const char *name) {
        return child<QPushButton>(dialog, name)->isChecked();
    };
    // Current until another output runs.
    QVERIFY(pressed("current") && !pressed("periodsAgo") && !pressed("difference"));
    // Return in the N field on "Periods Ago" runs that output, which then looks pressed.
    auto *field = child<QLineEdit>(dialog, "periodsAgoField");
    type(dialog, "periodsAgoField", QStringLiteral("2"));
    const int columns = view->sheet().lastUsedColumn();
    // The key goes to the field and not to a button, so it is the dialog that has to find the
    // output belonging to the field.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(waitForRunEnd(dialog));
    QCOMPARE(view->sheet().lastUsedColumn(), columns + 1);
    QVERIFY(!pressed("current") && pressed("periodsAgo") && !pressed("difference"));
    // The mark is also given in words, so a screen reader can tell which output ran last.
    QCOMPARE(child<QPushButton>(dialog, "periodsAgo")->accessibleDescription(),
             QStringLiteral("the output of the last run"));
    // Return on the focused "Difference" button runs it.
    auto *difference = child<QPushButton>(dialog, "difference");
    // A finished run clears the selection, so no signal is chosen for this key press; the check
    // below is about the mark moving to Difference and not about a new column.
    difference->setFocus();
    QTest::keyClick(difference, Qt::Key_Return);
    QVERIFY(waitForRunEnd(dialog));
    QVERIFY(!pressed("current") && !pressed("periodsAgo") && pressed("difference"));
}

void DialogSignalsTest::movingTheIndexRowAsksFirst() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    Sheet &sheet = view->sheet();
    const int columns = sheet.lastUsedColumn();
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalAlpha"});
    type(dialog, "indexRowField", QStringLiteral("2"));
    // No: nothing moves and nothing runs, and the status line says so.
    program.user->answerYes = false;
    // Questions asked while the worksheet was set up or the dialog opened must not be counted, so
    // the list starts empty.
    program.user->questions.clear();
    click(dialog, "current");
    // The answer No starts no run, so this wait returns at once.
    QVERIFY(waitForRunEnd(dialog));
    QCOMPARE(program.user->questions.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(program.user->questions.front())
                .startsWith(QStringLiteral("Row 1 is the index row now. Make row 2")));
    QCOMPARE(text(dialog, "status"), QString::fromLatin1(IndexRowKeptText));
    QCOMPARE(sheet.rowHeading(1), std::string("index"));
    QCOMPARE(sheet.lastUsedColumn(), columns);
    // Yes: the mark moves, and the run computes against row 2.
    program.user->answerYes = true;
    // The signal is not chosen again and the 2 is not typed again: the refused attempt has left
    // both as they were, and the new column shows it.
    runTo(dialog, "current");
    QCOMPARE(sheet.rowHeading(2), std::string("index"));
    // Row 1 loses the label and gets its row number as heading, so two rows never carry the index
    // mark at the same time.
    QCOMPARE(sheet.rowHeading(1), std::string("1"));
    QCOMPARE(sheet.lastUsedColumn(), columns + 1);
}

void DialogSignalsTest::progressShowsDuringTheRun() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    const int rows = view->sheet().lastUsedRow();
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalStd"});
    // Few rows wait at a time, so the bar is seen before the end.
    dialog->controller().setDeliveryWindow(2);
    // -1 cannot be a count of rows, so the check below fails if no report came from the middle of
    // the run.
    int shownMidway = -1;
    QString statusMidway;
    QString captionMidway;
    bool repainted = false;
    // The function writes to local variables through references. That works because the test waits
    // for the end of the run before they go out of scope.
    atFirstProgress(dialog, [&] {
        shownMidway = dialog->progressBar()->value();
        statusMidway = text(dialog, "status");
        if (dialog->progressBar()->isTextVisible())
            captionMidway = dialog->progressBar()->text();
    });
    // The count shows once a run has begun.
    QVERIFY(!dialog->progressBar()->isTextVisible());
    click(dialog, "current");
    // The output button returns with the run going on; the bar repaints as rows come.
    QVERIFY(dialog->isRunning());
    // The filter is installed after the click, and the counter is set to 0 next, so paints from
    // the opening of the dialog do not count.
    dialog->progressBar()->installEventFilter(&m_paints);
    m_paints.count = 0;
    QVERIFY(waitForRunEnd(dialog));
    repainted = m_paints.count > 0;
    dialog->progressBar()->removeEventFilter(&m_paints);
    // The value must lie inside the run: with 10 rows anything from 1 to 9 passes, while 0 and 10
    // would mean that the bar had not been seen moving.
    QVERIFY2(shownMidway >= 1 && shownMidway < rows, qPrintable(QString::number(shownMidway)));
    QCOMPARE(statusMidway,
             QStringLiteral("Please wait - Generating Standard Deviation for all rows."));
    QCOMPARE(dialog->progressBar()->value(), rows);
    QCOMPARE(captionMidway, QStringLiteral("%1 of %2 rows").arg(shownMidway).arg(rows));
    QVERIFY(dialog->progressBar()->isTextVisible());
    QCOMPARE(dialog->progressBar()->text(), QStringLiteral("%1 of %1 rows").arg(rows));
    // A window that is not shown gets no paint events, so the repaint is required only when the
    // dialog is visible.
    QVERIFY(repainted || !dialog->isVisible());
}

void DialogSignalsTest::refusesAnInvalidN() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    const int columns = view->sheet().lastUsedColumn();
    SignalsDialog *dialog = program.dialogs().openSignals();
    // These are the two outputs that use N. The status is checked right after the click, without a
    // wait, because the refusal comes before a run starts.
    for (const char *output : {"periodsAgo", "difference"}) {
        type(dialog, "periodsAgoField", QStringLiteral("0"));
        click(dialog, output);
        QCOMPARE(text(dialog, "status"), QStringLiteral("Wrong entry for N Periods Ago."));
    }
    QCOMPARE(view->sheet().lastUsedColumn(), columns);
}

void DialogSignalsTest::fieldsTakeNumbersOnlyAndNameWhatIsMissing() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    const int columns = view->sheet().lastUsedColumn();
    SignalsDialog *dialog = program.dialogs().openSignals();
    click(dialog, "clearAll");
    click(dialog, "signalVolatility");

    // Letters do not go into a number field.
    type(dialog, "periodVolatility", QStringLiteral("abc"));
    QCOMPARE(text(dialog, "periodVolatility"), QString());
    // The field is empty at this point. The run is refused with a message naming both the kind of
    // field and the signal, and no column is added.
    click(dialog, "current");
    QCOMPARE(text(dialog, "status"),
             QStringLiteral("Period of Volatility is empty: enter a whole number."));
    QCOMPARE(view->sheet().lastUsedColumn(), columns);

    // A period over the engine's limit is refused at the key that makes it, and the field
    // says what it takes; nothing is asked during the run.
    type(dialog, "periodVolatility", QStringLiteral("2805"));
    // 2, 28 and 280 are accepted one after the other; the 5 would make 2805, over the limit of
    // 280, and is dropped.
    QCOMPARE(text(dialog, "periodVolatility"), QStringLiteral("280"));
    QVERIFY(child<QLineEdit>(dialog, "periodVolatility")->property("refusedInput").toBool());
    QCOMPARE(child<QLineEdit>(dialog, "periodVolatility")->toolTip(),
             QStringLiteral("A whole number from 0 to 280"));
    type(dialog, "dataPointsVolatility", QStringLiteral("99999999"));
    // Two digits are accepted and the third, which would make 999, is refused, as are those typed
    // after it.
    QCOMPARE(text(dialog, "dataPointsVolatility"), QStringLiteral("99"));
    type(dialog, "dataPointsVolatility", QStringLiteral("40"));
    // The list is emptied here so that the check after the run sees only questions asked during
    // it.
    program.user->questions.clear();
    runTo(dialog, "current");
    QVERIFY(program.user->questions.empty());
    QCOMPARE(view->sheet().lastUsedColumn(), columns + 1);

    // Run again as it is: the values are replaced, no twin column. With another period the
    // new column says so in its heading.
    click(dialog, "signalVolatility");
    runTo(dialog, "current");
    QCOMPARE(view->sheet().lastUsedColumn(), columns + 1);
    QCOMPARE(view->sheet().columnHeading(columns + 1), std::string("Volatility"));
    // The run before this one cleared the selection, so the click turns the signal on again and
    // not off.
    click(dialog, "signalVolatility");
    type(dialog, "periodVolatility", QStringLiteral("7"));
    runTo(dialog, "current");
    QCOMPARE(view->sheet().lastUsedColumn(), columns + 2);
    // The heading joins the period and the number of data points. With 7 and the 40 typed above it
    // reads "Volatility 7/40".
    QCOMPARE(view->sheet().columnHeading(columns + 2),
             "Volatility 7/" + text(dialog, "dataPointsVolatility").toStdString());

    // An index row the worksheet does not have says so.
    click(dialog, "signalAlpha");
    type(dialog, "indexRowField", QStringLiteral("999"));
    click(dialog, "current");
    QVERIFY2(text(dialog, "status").startsWith(QStringLiteral("Index row 999 is outside")),
             qPrintable(text(dialog, "status")));
    // The refused index row has added nothing: the count is still that of the two Volatility
    // columns.
    QCOMPARE(view->sheet().lastUsedColumn(), columns + 2);
}

void DialogSignalsTest::tabGoesDownTheFieldsInOrder() {
    TestProgram program;
    demoWorksheet(program);
    SignalsDialog *dialog = program.dialogs().openSignals();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Tab goes down the output column as it is shown: Default, Index Row, Pause, Close.
    const auto nextTabStop = [](QWidget *widget) {
        QWidget *next = widget->nextInFocusChain();
        // The focus chain links widgets of all kinds in a ring, including some that Tab passes
        // over. Those without the tab bit are skipped, and the walk ends if it comes back to its
        // start.
        while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    QWidget *widget = child<QPushButton>(dialog, "default");
    QStringList names;
    for (int step = 0; step < 3; ++step) {
        widget = nextTabStop(widget);
        names << widget->objectName();
    }
    QCOMPARE(names, (QStringList{"indexRowField", "pause", "close"}));
}

void DialogSignalsTest::pauseStopsAtARowAndContinueGoesOn() {
    TestProgram program;
    // The same run without a pause, on a worksheet of its own.
    WorksheetView *whole = demoWorksheet(program);
    SignalsDialog *dialog = program.dialogs().openSignals();
    // A new dialog has all signals selected, so this run writes twelve columns to the first
    // worksheet, the standard for the comparison at the end.
    runTo(dialog, "current");
    // The first run has cleared the selection, and the second must compute the same signals.
    click(dialog, "selectAll");

    // The second worksheet is created while the dialog is open; the checks below look for the next
    // run's columns in it and not in the first.
    WorksheetView *view = demoWorksheet(program);
    const int column = view->sheet().lastUsedColumn() + 1;
    const int rows = view->sheet().lastUsedRow();
    // With a window of 1 hardly any rows are ready in advance, so there are still rows to come
    // when Pause is clicked.
    dialog->controller().setDeliveryWindow(1);
    atFirstProgress(dialog, [dialog] { click(dialog, "pause"); });
    click(dialog, "current");
    QVERIFY(QTest::qWaitFor([dialog] { return dialog->isPaused(); }, 20000));

    auto *pause = child<QPushButton>(dialog, "pause");
    QCOMPARE(pause->text(), QStringLiteral("Continue"));
    QCOMPARE(text(dialog, "status"), QStringLiteral("Pause."));
    // A paused run still counts as running and keeps the program marked as busy, so other commands
    // stay locked out.
    QVERIFY(dialog->isRunning());
    QVERIFY(program.context->screening().SignalsBusy);
    // Stopped at a row boundary: the rows done have every column, the rows after none.
    int rowsDone = 0;
    // The rows done are counted from the cells of the first new column, independently of the
    // progress bar, and the bar is then compared with this count.
    while (rowsDone < rows && !view->sheet().cellText(rowsDone + 1, column).empty())
        ++rowsDone;
    QVERIFY2(rowsDone >= 1 && rowsDone < rows, qPrintable(QString::number(rowsDone)));
    for (int row = 1; row <= rows; ++row) {
        // One comparison covers both halves. With 3 rows done, a cell in row 3 must be filled,
        // since 3 > 3 is false, and a cell in row 4 must be empty.
        for (int k = 0; k < SignalCount; ++k)
            QCOMPARE(view->sheet().cellText(row, column + k).empty(), row > rowsDone);
    }
    QCOMPARE(dialog->progressBar()->value(), rowsDone);
    // The worksheet under the paused run stays read-only.
    const int selected = view->selection().range().firstRow;
    clickCell(view, 4, 3);
    QCOMPARE(view->selection().range().firstRow, selected);

    // The same button object serves both purposes; it keeps its object name while its caption
    // changes.
    click(dialog, "pause"); // Continue
    QCOMPARE(pause->text(), QStringLiteral("Pause"));
    QVERIFY(waitForRunEnd(dialog));
    QCOMPARE(text(dialog, "status"), QStringLiteral("Done. The current index row is 1"));
    QCOMPARE(indicators(dialog), allOf(Grey));
    QVERIFY(!program.context->screening().SignalsBusy);
    QCOMPARE(dialog->progressBar()->value(), rows);
    // The run's columns are the last twelve of the first worksheet. With 8 columns of data the
    // last is 20, and 20 - 12 + 1 gives 9, the first signal.
    const int wholeColumn = whole->sheet().lastUsedColumn() - SignalCount + 1;
    for (int k = 0; k < SignalCount; ++k) {
        QCOMPARE(view->sheet().columnHeading(column + k),
                 whole->sheet().columnHeading(wholeColumn + k));
        // The values must agree as text, cell by cell, so a row lost, repeated or computed
        // differently because of the pause would show.
        for (int row = 1; row <= rows; ++row)
            QCOMPARE(view->sheet().cellText(row, column + k),
                     whole->sheet().cellText(row, wholeColumn + k));
    }
}

void DialogSignalsTest::threadsFieldIsKeptInTheSettings() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    const int column = view->sheet().lastUsedColumn() + 1;
    SignalsDialog *dialog = program.dialogs().openSignals();
    auto *threads = dialog->findChild<QSpinBox *>(QStringLiteral("threadsField"));
    QVERIFY(threads);
    QCOMPARE(threads->value(), 0);
    // The field shows words in place of its value 0, so the number and the text are checked
    // separately.
    QCOMPARE(threads->text(), QStringLiteral("All cores"));
    threads->setValue(3);
    // The value reaches the settings as soon as it changes, before any run and without closing the
    // dialog.
    QCOMPARE(program.context->settings().workerThreads, 3);
    selectOnly(dialog, {"signalClosePrice"});
    runTo(dialog, "current");
    QVERIFY(!view->sheet().cellText(1, column).empty());
    dialog->reject();
    // The first dialog is really destroyed before the next is requested; otherwise the check could
    // read the old field again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A new dialog shows the kept value.
    SignalsDialog *again = program.dialogs().openSignals();
    QCOMPARE(again->findChild<QSpinBox *>(QStringLiteral("threadsField"))->value(), 3);
}

void DialogSignalsTest::closeDuringARunStopsItAndGoesAfterwards() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    const int column = view->sheet().lastUsedColumn() + 1;
    // The QPointer lets the test see when the dialog is destroyed, which here happens later than
    // its closing.
    QPointer<SignalsDialog> dialog = program.dialogs().openSignals();
    dialog->controller().setDeliveryWindow(1);
    bool hiddenAtOnce = false;
    bool stoppedAtOnce = false;
    bool stillThere = false;
    atFirstProgress(dialog, [&] {
        // The click comes from inside a signal of the dialog itself. The dialog may hide and stop
        // at once but must not be deleted yet, because its own code is still on the call stack.
        click(dialog, "close");
        hiddenAtOnce = !dialog->isVisible();
        stoppedAtOnce = !program.context->screening().SignalsBusy;
        // The menu command may open a new dialog at once.
        stillThere = program.dialogs().signalsDialog() == nullptr && !dialog.isNull();
    });
    click(dialog, "current");
    QVERIFY(QTest::qWaitFor([&] { return hiddenAtOnce; }, 20000));
    QVERIFY(stoppedAtOnce);
    QVERIFY(stillThere);
    // The deletion is delivered by hand here, outside the dialog's own code.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
    // The run's columns were placed together with the rows done, and not finished.
    QCOMPARE(view->sheet().lastUsedColumn(), column + 11);
    QVERIFY(!view->sheet().cellText(1, column + 11).empty());
    // The last row is empty in the first signal's column, so the run was cut short and did not
    // finish behind the hidden dialog.
    QVERIFY(view->sheet().cellText(view->sheet().lastUsedRow(), column).empty());
    // Nothing the run had queued arrives afterwards.
    QTest::qWait(50);
    QVERIFY(view->sheet().cellText(view->sheet().lastUsedRow(), column).empty());

    SignalsDialog *again = program.dialogs().openSignals();
    QVERIFY(again);
    // The new dialog starts with all signals selected and takes over nothing from the closed one.
    QCOMPARE(indicators(again), allOf(Green));
}

void DialogSignalsTest::aSecondOutputButtonOnlyBeeps() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    const int columns = view->sheet().lastUsedColumn();
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalHighPrice"});
    int beepsBefore = 0;
    int beepsAfter = 0;
    dialog->controller().setDeliveryWindow(1);
    atFirstProgress(dialog, [&] {
        // The count is taken right before and right after the click, so beeps from other moments
        // of the run do not disturb the comparison.
        beepsBefore = program.user->beeps;
        click(dialog, "difference");
        beepsAfter = program.user->beeps;
    });
    runTo(dialog, "current");
    QCOMPARE(beepsAfter, beepsBefore + 1);
    QCOMPARE(view->sheet().lastUsedColumn(), columns + 1);
    // The heading has no D and no N, so the column belongs to the first output and the second
    // button has changed nothing.
    QCOMPARE(view->sheet().columnHeading(columns + 1), std::string("HighPrice"));
}

void DialogSignalsTest::otherWindowsTakeNoInputDuringARun() {
    TestProgram program;
    WorksheetView *view = demoWorksheet(program);
    auto *window = qobject_cast<QMdiSubWindow *>(view->parentWidget());
    QVERIFY(window);
    // A ranking that would reorder the rows being filled.
    RankDialog *rank = program.dialogs().openRank();
    clickCell(view, 2, 7); // by name, highest first: the reverse of the rows' order
    // The click on column 7 served to give the Rank dialog its column. The selection is then put
    // back to row 1, so that a click taken during the run would be noticed.
    view->selection().select(1, 1, 1, 1);
    view->grid()->showSheetSelection();
    Sheet before;
    before.copyAllFrom(view->sheet());
    SignalsDialog *dialog = program.dialogs().openSignals();
    selectOnly(dialog, {"signalClosePrice"});
    // It starts as true, so the test passes only if the attempt to close was really made and
    // refused.
    bool closed = true;
    dialog->controller().setDeliveryWindow(1);
    atFirstProgress(dialog, [&] {
        // Three attempts are made in the middle of the run: a ranking, a click into the grid and
        // closing the worksheet. None may have an effect.
        click(rank, "rank");
        clickCell(view, 4, 3);
        closed = window->close();
    });
    runTo(dialog, "current");
    QVERIFY(!closed);
    // Column 7 holds the names. The ranking set up above would have reversed them, so equal names
    // row by row show that it did not take place.
    for (int row = 1; row <= before.lastUsedRow(); ++row)
        QCOMPARE(view->sheet().cellText(row, 7), before.cellText(row, 7));
    QCOMPARE(program.window->worksheetViews().size(), 1);
    QCOMPARE(view->selection().range().firstRow, 1);
    // After the run the worksheet takes clicks again.
    clickCell(view, 4, 3);
    // The same click as during the run now moves the selection to row 4, so the lock ends with the
    // run.
    QCOMPARE(view->selection().range().firstRow, 4);
}

void DialogSignalsTest::closingTheProgramDuringARunStopsIt() {
    TestProgram program;
    demoWorksheet(program);
    QPointer<SignalsDialog> dialog = program.dialogs().openSignals();
    dialog->controller().setDeliveryWindow(1);
    // It starts as true, so the wait below ends only when the close has been tried and the busy
    // mark is gone right after it.
    bool busyAfterClose = true;
    atFirstProgress(dialog, [&] {
        // The save question is answered No; the program keeps running only for the test.
        program.window->close();
        busyAfterClose = program.context->screening().SignalsBusy;
    });
    click(dialog, "current");
    QVERIFY(QTest::qWaitFor([&] { return !busyAfterClose; }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dialog goes together with the main window, although the program object still exists.
    QVERIFY(dialog.isNull());
    QVERIFY(!program.window->isVisible());
}

void DialogSignalsTest::oneCloseEndsTheProgramWithTheDialogOpen_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close box") << false;
    QTest::newRow("File > Exit") << true;
}

void DialogSignalsTest::oneCloseEndsTheProgramWithTheDialogOpen() {
    QFETCH(bool, byExit);
    TestProgram program;
    demoWorksheet(program);
    QPointer<SignalsDialog> dialog = program.dialogs().openSignals();
    // The dialog has to be on screen first, since the test is about a second open window keeping
    // the program alive.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (byExit) {
        program.window->commandAction(CommandId::Exit)->trigger();
    } else {
        QCloseEvent event;
        // The event goes to the native window, the way the window system reports a click on the
        // close box, instead of calling close() on the widget.
        QCoreApplication::sendEvent(program.window->windowHandle(), &event);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!program.window->isVisible());
    QVERIFY(program.window->worksheetViews().isEmpty());
    QVERIFY(dialog.isNull() || !dialog->isVisible());
    // No window is left showing, so the application quits.
    QStringList shown;
    // The list of top-level widgets also holds hidden ones, so they are filtered by visibility.
    // Object and class names are collected so that a failure says which window was left.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown.append(widget->objectName() + "/" + widget->metaObject()->className());
    }
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(", ")));
}

void DialogSignalsTest::theProgramsEndDuringARunStopsItsThread() {
    // The program is held by a pointer so that the test can destroy it at a chosen moment, in the
    // middle of a run.
    auto program = std::make_unique<TestProgram>();
    demoWorksheet(*program);
    SignalsDialog *dialog = program->dialogs().openSignals();
    dialog->controller().setDeliveryWindow(1);
    bool ended = false;
    // The windows go while the run's thread computes and rows wait to be written.
    atFirstProgress(dialog, [&] {
        // The timer puts the destruction off until the progress signal has returned. Resetting the
        // program directly would delete the dialog while its own signal is still being sent.
        QTimer::singleShot(0, [&] {
            program.reset();
            ended = true;
        });
    });
    click(dialog, "current");
    // The local flag and the pointer are captured by reference, so the test must not return before
    // the timer has fired.
    QVERIFY(QTest::qWaitFor([&] { return ended; }, 20000));
    // The event loop runs a little longer, so a late call meant for the destroyed windows would
    // strike while the test is still running.
    QTest::qWait(50);
}

// The generated main creates the application object, and the moc output that follows is needed
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(DialogSignalsTest)
#include "DialogSignalsTest.moc"
