// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandId.h"
#include "ScriptedQtUserInteraction.h"
#include "SheetGridView.h"
#include "SheetTableModel.h"
#include "WorksheetView.h"
#include "app/Settings.h"
#include "demodata/DemoDataGenerator.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "graphs/ChartCommands.h"
#include "graphs/ChartPane.h"
#include "graphs/ChartWindow.h"
#include "graphs/GraphView.h"
#include "graphs/GraphWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Fills the active worksheet with the index and four issues of a small demo data set, the
// index labelled, and selects row 2.
WorksheetView *demoWorksheet(ProgramRun &run) {
    demodata::DemoDataOptions options;
    // Four issues and the index make five data files, which is why the loop below fills rows 1 to
    // 5.
    options.issueCount = 4;
    options.recordCount = 200;
    std::string error;
    // A failure comes back as null rather than failing here, since QVERIFY would only leave this
    // helper. Callers have to check the result before going on.
    if (!demodata::generateDemoData(run.directory().toStdString(), options, error))
        return nullptr;
    WorksheetView *view = run.window().activeWorksheetView();
    if (!view)
        return nullptr;
    Sheet &sheet = view->sheet();
    for (int row = 1; row <= 5; ++row) {
        const std::string path = run.path(QStringLiteral("MS/F%1").arg(row)).toStdString();
        // One entry per sheet column, in column order. Later tests rely on two of them: column 2
        // holds the data path, and the last one holds the issue name, "ISSUE 2" for row 2.
        const std::vector<std::string> cells = {"MetaStock",
                                                path,
                                                "28",
                                                "7",
                                                "Daily",
                                                "S" + std::to_string(row),
                                                "ISSUE " + std::to_string(row)};
        // The vector counts from 0 and the sheet's columns from 1, so cells[0] goes to column 1
        // and cells[6] to column 7.
        for (std::size_t column = 0; column < cells.size(); ++column)
            sheet.setCellText(row, static_cast<int>(column + 1), cells[column]);
    }
    // Row 1 is the index for the alpha and beta work. One test blanks this label to make such an
    // operation fail.
    sheet.setRowHeading(1, QStringLiteral("index").toStdString());
    view->selection().select(2, 1, 2, 1);
    return view;
}

} // namespace

// Runs the graph commands of a complete main window against a small generated worksheet. Each test
// has its own ProgramRun, whose scripted user records messages and dialogs instead of showing
// them, so a test can also assert that nothing was reported. Commands are triggered through their
// actions, and the outcome is read from the chart list, the pane and the session.
class ChartWindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void graphCommandsOpenChartsAsTabsBesideTheSheet();
    void aFollowingChartRedrawsForTheSelectedRow();
    void drawCommandsFollowTheOpenCharts();
    void aFailedOperationOpensNoChart();
    void graphsAfterAFilterUseTheRememberedAlphaAndBeta();
};

void ChartWindowCommandsTest::graphCommandsOpenChartsAsTabsBesideTheSheet() {
    ProgramRun run;
    QVERIFY(demoWorksheet(run));
    ChartCommands *commands = &run.window().chartCommands();
    QVERIFY(commands);

    struct Case {
        int command;
        QString title;
    };
    // The order matters after the loop: it fixes the tab numbers, so index 0 is the price-volume
    // chart, 1 the alpha-beta plot and 3 the alpha histogram.
    const Case cases[] = {
        {CommandId::PriceVolumeChart, QStringLiteral("Price-Volume Plot")},
        {CommandId::AlphaBetaPlot, QStringLiteral("Alpha-Beta Plot")},
        {CommandId::ScatterGraph, QStringLiteral("Scatter Graph")},
        {CommandId::AlphaHistogram, QStringLiteral("Alpha Histogram")},
        {CommandId::BetaHistogram, QStringLiteral("Beta Histogram")},
    };
    ChartPane *pane = commands->pane();
    // The charts stay open from one pass to the next, so each pass also proves that the new chart
    // takes over from the previous one as latest, current and active.
    for (const Case &test : cases) {
        run.window().commandAction(test.command)->trigger();
        ChartWindow *chart = commands->latestChart();
        QVERIFY2(chart, qPrintable(test.title));
        QCOMPARE(chart->windowTitle(), test.title);
        QVERIFY(chart->isVisible());
        // The newest chart is the current tab of the one pane.
        QCOMPARE(pane->currentChart(), chart);
        QCOMPARE(commands->session().activeGraph(), &chart->view());
    }
    QCOMPARE(pane->tabs()->count(), 5);
    // The price-volume tab carries the name of the selected row's issue. A histogram covers the
    // whole sheet, so its tab has the title alone.
    QCOMPARE(pane->tabs()->tabText(0), QStringLiteral("Price-Volume Plot: ISSUE 2"));
    QCOMPARE(pane->tabs()->tabText(3), QStringLiteral("Alpha Histogram"));
    // Docked beside the worksheets: never over the menu bar or the toolbar.
    QCOMPARE(run.window().dockWidgetArea(pane), Qt::RightDockWidgetArea);
    QVERIFY(!pane->isFloating());
    // The pane may be nested inside the window, so its corner is mapped to window coordinates. The
    // menu bar and toolbar geometries are in those same coordinates, and the rectangles can be
    // compared.
    const QRect paneArea(pane->mapTo(&run.window(), QPoint(0, 0)), pane->size());
    QVERIFY(!paneArea.intersects(run.window().menuBar()->geometry()));
    const auto *toolBar = run.window().findChild<QToolBar *>(QStringLiteral("toolBar"));
    QVERIFY(!paneArea.intersects(toolBar->geometry()));
    // Choosing a tab makes its graph the active one.
    pane->tabs()->setCurrentIndex(1);
    // Index 1 is the second chart opened. The last one opened was active until now, so this holds
    // only if the tab change reached the session.
    QCOMPARE(commands->session().activeGraph(), &commands->charts()[1]->view());
    QCOMPARE(commands->charts().size(), 5);
    QCOMPARE(commands->session().openChartCount(), 5);
    QVERIFY(run.user().messages.empty());
    // The price-volume chart drew the selected row, the histograms counted every row.
    QCOMPARE(commands->charts()[0]->view().chart().graph.IssueName, std::string("ISSUE 2"));
    QCOMPARE(commands->charts()[0]->view().chart().PointCount, 150);
    // Five is the index row plus the four issue rows.
    QCOMPARE(commands->charts()[3]->view().chart().PointCount, 5);

    // Window > Close All Charts closes every chart, and the pane goes; counting starts again.
    run.window().commandAction(CommandId::CloseAllCharts)->trigger();
    // Lets events posted by the closing run before the counts are read.
    QCoreApplication::processEvents();
    QCOMPARE(commands->charts().size(), 0);
    QCOMPARE(commands->session().openChartCount(), 0);
    QVERIFY(pane->isHidden());
    run.window().commandAction(CommandId::PriceVolumeChart)->trigger();
    // The five earlier charts no longer count, so this one is number 1 and not 6.
    QCOMPARE(commands->latestChart()->cascadeNumber(), 1);
}

void ChartWindowCommandsTest::aFollowingChartRedrawsForTheSelectedRow() {
    ProgramRun run;
    WorksheetView *view = demoWorksheet(run);
    QVERIFY(view);
    ChartCommands &commands = run.window().chartCommands();
    run.window().commandAction(CommandId::PriceVolumeChart)->trigger();
    run.window().commandAction(CommandId::AlphaHistogram)->trigger();
    // charts() lists them in the order they were opened, so the price-volume chart comes first.
    ChartWindow *price = commands.charts()[0];
    ChartWindow *histogram = commands.charts()[1];
    QVERIFY(price->canFollowSelection());
    QVERIFY(!histogram->canFollowSelection()); // it counts every row
    QCOMPARE(price->view().chart().graph.IssueName, std::string("ISSUE 2"));

    // Not following: another row leaves the chart as it was.
    view->selection().select(3, 1, 3, 1);
    // The selection was set from code and not by the mouse, so the grid is brought into line with
    // it here before the chart is checked.
    view->grid()->showSheetSelection();
    QCOMPARE(price->view().chart().graph.IssueName, std::string("ISSUE 2"));

    // Turned on, it draws the row selected now, then each row selected after.
    commands.pane()->showChart(price);
    QVERIFY(commands.pane()->followSelectionBox()->isEnabled());
    commands.pane()->followSelectionBox()->click();
    QVERIFY(price->followsSelection());
    // Row 3 was selected while following was off. The click alone must catch up with it, without a
    // new selection.
    QCOMPARE(price->view().chart().graph.IssueName, std::string("ISSUE 3"));
    QCOMPARE(commands.pane()->tabs()->tabText(0), QStringLiteral("Price-Volume Plot: ISSUE 3"));
    // A real click this time, sent to the viewport because that is the widget in an item view that
    // receives the mouse. Model rows count from 0, so index row 3 is sheet row 4.
    QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {},
                      view->grid()->visualRect(view->model()->index(3, 0)).center());
    QCOMPARE(view->selection().range().firstRow, 4);
    QCOMPARE(price->view().chart().graph.IssueName, std::string("ISSUE 4"));
    QCOMPARE(price->shownRow(), 4);
    // A row without an issue leaves the chart, and says nothing.
    view->selection().select(20, 1, 20, 1);
    view->grid()->showSheetSelection();
    QCOMPARE(price->view().chart().graph.IssueName, std::string("ISSUE 4"));
    QVERIFY(run.user().messages.empty());
    // The histogram's tab offers no following.
    commands.pane()->showChart(histogram);
    QVERIFY(!commands.pane()->followSelectionBox()->isEnabled());
}

void ChartWindowCommandsTest::drawCommandsFollowTheOpenCharts() {
    ProgramRun run;
    QVERIFY(demoWorksheet(run));
    ChartCommands *commands = &run.window().chartCommands();
    QAction *cursor = run.window().commandAction(CommandId::VerticalCursor);
    QAction *line = run.window().commandAction(CommandId::DrawLine);
    QAction *reset = run.window().commandAction(CommandId::ResetGraph);
    // With no chart open there is nothing for the three commands to act on.
    QVERIFY(!cursor->isEnabled() && !line->isEnabled() && !reset->isEnabled());

    run.window().commandAction(CommandId::PriceVolumeChart)->trigger();
    ChartWindow *chart = commands->latestChart();
    QVERIFY(chart);
    QVERIFY(cursor->isEnabled() && line->isEnabled() && reset->isEnabled());
    // Both modes are on from the start, so the first trigger of each below turns it off.
    QVERIFY(cursor->isChecked() && line->isChecked());

    cursor->trigger();
    QVERIFY(!commands->session().verticalCursorMode());
    QVERIFY(!cursor->isChecked());
    line->trigger();
    QVERIFY(!commands->session().lineDrawingMode());
    // Line drawing is switched back on because the drag further down has to draw a line.
    line->trigger();
    QVERIFY(line->isChecked());

    // A line on the chart, then the reset clears it.
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    GraphWidget *graph = chart->graphWidget();
    // Builds the event as Qt would: the first button argument is the one that changed, the second
    // the ones still held. A move therefore names no changed button and a release leaves none
    // held. sendEvent() delivers at once, so the effect can be checked on the next line.
    auto mouse = [graph](QEvent::Type type, QPoint point) {
        QMouseEvent event(type, QPointF(point), graph->mapToGlobal(QPointF(point)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(graph, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(40, 60));
    mouse(QEvent::MouseMove, QPoint(90, 100));
    mouse(QEvent::MouseButtonRelease, QPoint(90, 100));
    // The first line drawn takes slot 0.
    QVERIFY(chart->view().lines()[0].inUse());
    reset->trigger();
    QVERIFY(!chart->view().lines()[0].inUse());

    // Deleted directly, with no event loop afterwards, so the actions must be updated during the
    // destruction itself. Neither chart nor graph may be used from here on.
    delete chart;
    QVERIFY(!cursor->isEnabled() && !line->isEnabled() && !reset->isEnabled());
    // Disabled buttons do not look pressed.
    QVERIFY(!cursor->isChecked() && !line->isChecked());
    QCOMPARE(commands->session().activeGraph(), nullptr);
}

void ChartWindowCommandsTest::aFailedOperationOpensNoChart() {
    ProgramRun run;
    WorksheetView *view = demoWorksheet(run);
    QVERIFY(view);
    // Without its label the index row is unknown, so the histogram has to ask the user for it.
    view->sheet().setRowHeading(1, "");
    ChartCommands *commands = &run.window().chartCommands();
    // The count is taken before the command and compared as a difference, so only the dialog this
    // command opens matters.
    const int selectRowDialogs = run.user().selectIndexRowOpened;
    run.window().commandAction(CommandId::AlphaHistogram)->trigger();
    QCOMPARE(commands->charts().size(), 0);
    QCOMPARE(run.user().selectIndexRowOpened, selectRowDialogs + 1);
    // A failed operation must also take down the wait cursor it may have put up.
    QVERIFY(!run.user().waitCursorShown());

    // A chart of a row whose data cannot be read: the message names the row, and no chart
    // opens.
    view->sheet().setRowHeading(1, "index");
    // Column 2 is the data path. The index label is restored first, so the missing file is the
    // only thing left to fail.
    view->sheet().setCellText(2, 2, run.path(QStringLiteral("MS/GONE")).toStdString());
    // Drops what the first half reported, so that messages[0] below belongs to this command.
    run.user().messages.clear();
    run.window().commandAction(CommandId::PriceVolumeChart)->trigger();
    QCOMPARE(commands->charts().size(), 0);
    QCOMPARE(run.user().messages.size(), std::size_t(1));
    QCOMPARE(run.user().messages[0], std::string("row 2: Error- Cannot find data file"));
    QVERIFY(!run.user().waitCursorShown());
}

void ChartWindowCommandsTest::graphsAfterAFilterUseTheRememberedAlphaAndBeta() {
    ProgramRun run;
    WorksheetView *view = demoWorksheet(run);
    QVERIFY(view);
    ChartCommands *commands = &run.window().chartCommands();
    // A volatility filter as the Filter dialog runs it, and the Signals dialog's Alpha values.
    OperationRequest filter = OperationRequest::of(Operation::FilterVolatility);
    // These small values stay in the driver's state after the run. A graph that took them over
    // would have 1 data point less a period of 1, which leaves no pairs at all.
    filter.parameters.Period = 1;
    filter.parameters.DataPoints = 1;
    filter.parameters.PeriodsAgo = 1;
    view->driver().run(filter);
    QCOMPARE(view->driver().state().PeriodsAgo, 1);
    // The values the graphs are meant to use. They have to be set before the command is triggered.
    run.context().settings().periods[Settings::Alpha] = 5;
    run.context().settings().dataPoints[Settings::Alpha] = 30;

    run.window().commandAction(CommandId::ScatterGraph)->trigger();
    ChartWindow *scatter = commands->latestChart();
    QVERIFY(scatter);
    // 30 records make 25 return pairs of 5 records; the alpha and beta are defined.
    QCOMPARE(scatter->view().chart().PointCount, 25);
    QVERIFY(scatter->view().chart().graph.BetaValue != 0.0f);
    run.window().commandAction(CommandId::AlphaHistogram)->trigger();
    // If the histogram had failed to open, the latest chart would still be the scatter graph and
    // the next check would look at the wrong one.
    QVERIFY(commands->latestChart() != scatter);
    QVERIFY(!commands->latestChart()->view().chart().graph.seriesEmpty());
    QVERIFY(run.user().messages.empty());
}

QTEST_MAIN(ChartWindowCommandsTest)
#include "ChartWindowCommandsTest.moc"
