// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's session, through the real dialogs: the program starts with the Add Issues
// dialog, all issues of the demo data directory are added, the index issue is marked in
// the grid, all twelve signals are generated, the worksheet is ranked by Alpha keeping the
// top 10 in a new worksheet, the original is filtered with the Volatility and Buy Volume
// conditions, and both worksheets are saved. Once with the MetaStock directory, once with
// the ASCII one.

#include "DesktopApplication.h"
#include "DialogTestSupport.h"
#include "WorksheetDocumentHost.h"
#include "app/SilentUserInteraction.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/RankDialog.h"
#include "dialogs/SignalsDialog.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenRunner.h"
#include "screen/StepRecording.h"
#include "worksheet/IssueRows.h"
#include "worksheet/WorksheetFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

const QStringList SignalHeadings{"Alpha",  "Beta",      "BuyVol",     "SellVol",
                                 "Std",    "Rating",    "Volatility", "ClosePrice",
                                 "Volume", "HighPrice", "LowPrice",   "Range"};

// The column whose heading is heading, or 0.
int columnHeaded(const Sheet &sheet, const std::string &heading) {
    for (int column = 1; column <= sheet.lastUsedColumn(); ++column) {
        if (sheet.columnHeading(column) == heading)
            return column;
    }
    return 0;
}

// Double-clicks a row heading and types the label, as the messages about the index row
// tell the user to.
void labelRow(WorksheetView *view, int row, const QString &label) {
    SheetGridView *grid = view->grid();
    QHeaderView *headings = grid->verticalHeader();
    const QPoint point(headings->width() / 2, headings->sectionViewportPosition(row - 1) +
                                                  headings->sectionSize(row - 1) / 2);
    QTest::mouseDClick(headings->viewport(), Qt::LeftButton, {}, point);
    QLineEdit *editor = grid->rowHeadingEditor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, label);
    QTest::keyClick(editor, Qt::Key_Return);
}

void activate(MainWindow &window, WorksheetView *view) {
    window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(view->parentWidget()));
}

// File Save As on a worksheet, the file dialog answered with path.
void saveAs(ScriptedQtUser &user, MainWindow &window, WorksheetView *view, const QString &path) {
    activate(window, view);
    user.fileToSave = path;
    window.commandAction(CommandId::FileSaveAs)->trigger();
}

} // namespace

class EndToEndScreeningTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newUserSession_data();
    void newUserSession();
};

void EndToEndScreeningTest::initTestCase() {
    // No notice at start-up in an automated run.
    qputenv("WINNOW2_NO_NOTICE", "1");
}

void EndToEndScreeningTest::newUserSession_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<std::string>("dataType");
    QTest::addColumn<QString>("indexName"); // column 7 of the index issue's row
    QTest::newRow("MetaStock") << "dataType4" << std::string("MetaStock") << "MARKET INDEX";
    QTest::newRow("ASCII") << "dataType6" << std::string("ASCII") << "INDEX.TXT";
}

void EndToEndScreeningTest::newUserSession() {
    QFETCH(QString, button);
    QFETCH(std::string, dataType);
    QFETCH(QString, indexName);

    // The program directory holds the demo data where the default data directories point.
    QTemporaryDir programDirectory;
    demodata::DemoDataOptions options; // as the command line's demo command writes them
    std::string error;
    QVERIFY2(demodata::generateDemoData(programDirectory.path().toStdString(), options, error),
             error.c_str());
    const int issueRows = options.issueCount + 1;

    auto scripted = std::make_unique<ScriptedQtUser>();
    ScriptedQtUser &user = *scripted;
    DesktopApplication application(programDirectory.path().toStdString(), std::move(scripted));
    MainWindow &window = application.mainWindow();

    // 1. Start-up opens the Add Issues dialog; the data-type button leads to the issue list,
    //    whose "Add All" adds every issue.
    QString listedCount;
    auto fileDialogRan = std::make_shared<bool>(false);
    auto addIssuesRan = onModal(QStringLiteral("AddIssuesDialog"), [&](QDialog *dialog) {
        fileDialogRan = onModal(QStringLiteral("AddIssuesFileDialog"), [&](QDialog *files) {
            listedCount = text(files, "count");
            click(files, "addAll");
        });
        click(dialog, qPrintable(button));
    });
    StartOptions start = StartOptions::fromArguments({});
    QVERIFY(!start.showNotice);
    start.showMaximised = false;
    application.start(start);
    QVERIFY(*addIssuesRan);
    QVERIFY(*fileDialogRan);
    QCOMPARE(listedCount, QString::number(issueRows));
    WorksheetView *original = window.activeWorksheetView();
    QVERIFY(original);
    QCOMPARE(original->sheet().lastUsedRow(), issueRows);
    QCOMPARE(original->sheet().cellText(issueRows, 1), dataType);

    // 2. The index issue's row is marked in the grid.
    int indexRow = 0;
    for (int row = 1; row <= issueRows && indexRow == 0; ++row) {
        if (QString::fromStdString(original->sheet().cellText(row, 7)).trimmed() == indexName)
            indexRow = row;
    }
    QVERIFY(indexRow > 0);
    labelRow(original, indexRow, QStringLiteral("index"));
    QCOMPARE(original->sheet().rowHeading(indexRow), std::string("index"));
    const QString indexRowText = QString::number(indexRow);

    // 3. All twelve signals, current values.
    window.commandAction(CommandId::GenerateSignals)->trigger();
    SignalsDialog *signalsDialog = window.dialogs().signalsDialog();
    QVERIFY(signalsDialog && signalsDialog->isVisible());
    QCOMPARE(text(signalsDialog, "indexRowField"), indexRowText);
    const int firstSignalColumn = original->sheet().lastUsedColumn() + 1;
    click(signalsDialog, "current");
    // The rows are computed off the GUI thread; the window keeps answering meanwhile.
    QVERIFY(QTest::qWaitFor([signalsDialog] { return !signalsDialog->isRunning(); }, 30000));
    QCOMPARE(text(signalsDialog, "status"),
             QStringLiteral("Done. The current index row is ") + indexRowText);
    for (int i = 0; i < SignalHeadings.size(); ++i) {
        const int column = firstSignalColumn + i;
        QCOMPARE(QString::fromStdString(original->sheet().columnHeading(column)),
                 SignalHeadings[i]);
        for (int row = 1; row <= issueRows; ++row)
            QVERIFY(!original->sheet().cellText(row, column).empty());
    }
    const int alphaColumn = firstSignalColumn;
    // Alpha of the issues are numbers.
    for (int row = 1; row <= issueRows; ++row) {
        char *end = nullptr;
        const std::string value = original->sheet().cellText(row, alphaColumn);
        std::strtod(value.c_str(), &end);
        QVERIFY2(end && *end == '\0', value.c_str());
    }
    click(signalsDialog, "close");

    // 4. Rank by Alpha, keeping the top 10 in a new worksheet.
    Sheet before;
    before.copyAllFrom(original->sheet());
    window.commandAction(CommandId::RankColumn)->trigger();
    RankDialog *rank = window.dialogs().rankDialog();
    QVERIFY(rank);
    clickCell(original, 3, alphaColumn);
    QCOMPARE(text(rank, "label"), QStringLiteral("Alpha"));
    click(rank, "topRows");
    type(rank, "topRowsField", QStringLiteral("10"));
    click(rank, "rank");
    WorksheetView *ranked = window.activeWorksheetView();
    QVERIFY(ranked != original);
    const Sheet &top = ranked->sheet();
    QCOMPARE(top.lastUsedRow(), 10);
    QCOMPARE(top.rowHeading(1), std::string("index"));
    QCOMPARE(top.cellText(1, alphaColumn), before.cellText(indexRow, alphaColumn));
    for (int row = 3; row <= 10; ++row)
        QVERIFY(std::stod(top.cellText(row - 1, alphaColumn)) >=
                std::stod(top.cellText(row, alphaColumn)));
    // Nothing left out is better than the last one kept.
    const double lastKept = std::stod(top.cellText(10, alphaColumn));
    int better = 0;
    for (int row = 1; row <= issueRows; ++row) {
        if (row != indexRow)
            better += std::stod(before.cellText(row, alphaColumn)) > lastKept ? 1 : 0;
    }
    QCOMPARE(better, 8);
    QCOMPARE(original->sheet().cellText(5, alphaColumn), before.cellText(5, alphaColumn));
    // The new worksheet keeps the ranking after the steps of the one it came from.
    QCOMPARE(top.worksheetSteps().size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(top.worksheetSteps()[2]),
             QStringLiteral("{ command = \"rank\", column = \"Alpha\", top = 10 }"));
    QCOMPARE(original->sheet().worksheetSteps().size(), std::size_t(2));
    click(rank, "close");

    // 5. Filter the original itself with the Volatility and Buy Volume conditions.
    activate(window, original);
    window.commandAction(CommandId::FilterRows)->trigger();
    FilterDialog *filter = window.dialogs().filterDialog();
    QVERIFY(filter);
    // Opening selects Volatility, Close Price and Buy Volume, output to a new worksheet.
    click(filter, "closePrice");
    click(filter, "same");
    QCOMPARE(indicatorOf(filter, "volatility"), Green);
    QCOMPARE(indicatorOf(filter, "closePrice"), Grey);
    QCOMPARE(indicatorOf(filter, "buyVolume"), Green);
    const int columnsBefore = original->sheet().lastUsedColumn();
    click(filter, "filter");
    // The run computes its rows on a thread of its own; the worksheet fills as they come.
    QVERIFY(filter->isRunning());
    QVERIFY(QTest::qWaitFor([filter] { return !filter->isRunning(); }, 20000));
    const QString status = text(filter, "status");
    const Sheet &filtered = original->sheet();
    QCOMPARE(window.worksheetViews().size(), 2);
    // Both conditions ran and were deselected.
    QCOMPARE(indicatorOf(filter, "volatility") == Green, false);
    QCOMPARE(indicatorOf(filter, "buyVolume") == Green, false);
    // The demo data always leave some issues that pass both conditions.
    QCOMPARE(status, QStringLiteral("Filtering Done."));
    // The index row moved to the top; the margin columns of both conditions stay; the rows
    // below the kept issues are empty.
    QCOMPARE(filtered.rowHeading(1), std::string("index"));
    QCOMPARE(filtered.cellText(1, alphaColumn), before.cellText(indexRow, alphaColumn));
    const int volatility = columnHeaded(filtered, "FilterVolatility");
    const int buyVolume = columnHeaded(filtered, "FilterBuyVolume");
    QCOMPARE(volatility, columnsBefore + 1);
    QCOMPARE(buyVolume, columnsBefore + 2);
    const int kept = countIssueRows(filtered);
    QVERIFY(kept >= 2);
    QVERIFY(kept < issueRows);
    for (int row = kept + 1; row <= issueRows; ++row)
        QVERIFY(filtered.cellText(row, 1).empty());
    click(filter, "close");

    // 6. Save both worksheets; each file reads back as it was.
    const QString rankedFile = programDirectory.filePath(QStringLiteral("top10.wnw"));
    const QString filteredFile = programDirectory.filePath(QStringLiteral("filtered.wnw"));
    saveAs(user, window, ranked, rankedFile);
    saveAs(user, window, original, filteredFile);
    for (const auto &[file, view] :
         {std::pair{rankedFile, ranked}, std::pair{filteredFile, original}}) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        Sheet reread;
        QCOMPARE(WorksheetFile::load(file.toStdString(), reread), std::string());
        QCOMPARE(reread.lastUsedRow(), view->sheet().lastUsedRow());
        QCOMPARE(reread.cellText(2, alphaColumn), view->sheet().cellText(2, alphaColumn));
        QCOMPARE(reread.columnHeading(alphaColumn), std::string("Alpha"));
        QVERIFY(!view->document().isModified());
    }
    QVERIFY(user.messages.empty());

    // 7. The worksheet kept the steps the dialogs took; saved as a screen and run the way
    //    winnow2-cli screen run runs it, they give the same worksheet.
    const std::string savedScreen = programDirectory.filePath("kept.wscreen").toStdString();
    QCOMPARE(ScreenFile::save(screenOfWorksheetSteps(original->sheet().worksheetSteps(), "kept"),
                              savedScreen),
             std::string());
    const ScreenFileResult keptScreen = ScreenFile::load(savedScreen);
    QVERIFY(keptScreen.screen);
    QCOMPARE(keptScreen.screen->steps.size(), std::size_t(3));
    QCOMPARE(keptScreen.screen->steps[0].command, std::string("add"));
    QCOMPARE(keptScreen.screen->steps[1].command, std::string("signals"));
    QCOMPARE(keptScreen.screen->steps[2].command, std::string("filter"));
    ScreenRunRequest request;
    request.screen = *keptScreen.screen;
    SilentUserInteraction silent;
    const ScreenRunResult rerun =
        runScreen(request, [&silent](const StepOptions &) -> UserInteraction & { return silent; });
    QVERIFY(rerun.succeeded);
    Sheet dialogs;
    dialogs.copyAllFrom(original->sheet());
    dialogs.setWorksheetSteps({});
    QCOMPARE(WorksheetFile::toText(rerun.sheet), WorksheetFile::toText(dialogs));
}

QTEST_MAIN(EndToEndScreeningTest)
#include "EndToEndScreeningTest.moc"
