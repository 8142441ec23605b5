// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartWindow.h"

#include "../support/FifoReader.h"
#include "../support/ScriptedUserInteraction.h"
#include "graphs/ChartUserInteraction.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/GraphWidget.h"
#include "graphs/QPainterCanvas.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace winnow;
using namespace winnow::gui;

namespace {

// Tests the chart window and its graph widget without a main window, using made-up series and a
// scripted user that records messages and beeps. The helpers build chart data, send mouse events
// and collect drawn texts or pixels for comparison. Each test creates a GraphSession first and its
// windows after it, because the windows refer to the session for the cascade count and the active
// graph. Where a test depends on layout or pixels, it shows the window and waits for its exposure
// before it sends input or reads an image.
ChartData priceVolumeChart(const std::string &issue, int points, float base) {
    ChartData chart;
    chart.graph.GraphName = "PriceVolume";
    chart.graph.IssueName = issue;
    for (int i = 0; i < points; ++i) {
        // The closes run through seven values and start again: with a base of 20 they go 20 to 26,
        // and point 7 is back at 20.
        const float close = base + static_cast<float>(i % 7);
        // The first value and the volume rise with every point, so no two points are alike. Point
        // 29 has a volume of 1000 + 290 = 1290.
        chart.graph.addPoint(PriceVolumePoint{static_cast<float>(960101 + i), close,
                                              static_cast<float>(1000 + 10 * i)});
        chart.graph.MaxA = std::max(chart.graph.MaxA, close);
        chart.graph.MinA = std::min(chart.graph.MinA, close);
    }
    // Volume only rises, so the last point has the highest: 10 points end at 1090. This needs at
    // least one point, since with none the maximum would fall below the minimum.
    chart.graph.MaxB = 1000.0f + 10.0f * static_cast<float>(points - 1);
    chart.graph.MinB = 1000.0f;
    // The count is kept apart from the series and has to agree with the number of points added
    // above.
    chart.PointCount = points;
    return chart;
}

// Only the operation name differs between the charts made here, so a difference in title can come
// from the name alone.
ChartData namedChart(const char *operation) {
    ChartData chart = priceVolumeChart("ACME", 10, 20.0f);
    chart.graph.GraphName = operation;
    return chart;
}

// Sends one mouse event straight to the widget, which has handled it by the time this returns. A
// drag is a press, a move and a release sent in turn.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint point,
               Qt::MouseButton button = Qt::LeftButton) {
    // These are the buttons held after the event. A move reports none even in the middle of a
    // drag, so the graph has to remember the press by itself.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::NoButton
                                         : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Where a time series' first point stands.
constexpr int TimeSeriesLeftForTest = 4;

// A screen canvas that also notes every text it writes, with its x.
class NotingCanvas : public QPainterCanvas {
public:
    using QPainterCanvas::QPainterCanvas;
    // Noted as "x:text", the form svgTexts() also returns, so the two lists can be compared
    // directly. The base class still draws the text, so the canvas behaves as usual.
    void drawText(int x, int y, std::string_view text, bool opaque) override {
        texts.append(QStringLiteral("%1:%2").arg(x).arg(
            QString::fromUtf8(text.data(), qsizetype(text.size()))));
        QPainterCanvas::drawText(x, y, text, opaque);
    }
    QStringList texts;
};

// The texts of an SVG document's text elements, with their x, in document order.
QStringList svgTexts(const QString &document) {
    QStringList texts;
    // Matches only a text element whose first attribute is a whole-number x and which has no
    // elements nested inside it. If the SVG writer changed that layout, texts would be missing
    // from the list and the comparison would fail.
    const QRegularExpression element(QStringLiteral("<text x=\"(-?\\d+)\"[^>]*>([^<]*)</text>"));
    for (const QRegularExpressionMatch &match : element.globalMatch(document)) {
        QString text = match.captured(2);
        // The ampersand is restored last. Done first, a literal "&amp;lt;" would become "&lt;" and
        // then wrongly "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        texts.append(match.captured(1) + QStringLiteral(":") + text);
    }
    return texts;
}

// The pixels of one image column from top to bottom.
QList<QRgb> column(const QImage &image, int x, int top, int bottom) {
    QList<QRgb> pixels;
    for (int y = top; y < bottom; ++y)
        pixels.append(image.pixel(x, y));
    return pixels;
}

} // namespace

// Each slot has its own session and scripted user, so cascade numbers, the active graph and
// recorded messages start afresh in every test.
class ChartWindowTest : public QObject {
    Q_OBJECT

private slots:
    void titlesFollowTheOperationName_data();
    void titlesFollowTheOperationName();
    void chartsCascadeAndStartAgainWhenAllAreClosed();
    void chartsOpenAtThreeFifthsOfTheMainWindow();
    void chartsUseTheDesktopFontAndDateFormat();
    void twoWindowsKeepTheirOwnData();
    void invertingDrawsTwiceRestoreTheImage();
    void theCursorIsErasedWhereItWas();
    void dragsDrawLinesAndClicksActivate();
    void scrollBarRequestsRepaintTheGraph();
    void histogramMessageWaitsForTheEventLoopAndComesOnce();
    void picturesAreSavedAsPngAndSvg();
    void theSavedSvgShowsTheScreensDateLabelsAndOnePathASeries();
    void theWheelZoomsATimeSeriesAndShiftPansIt();
    void aDragAcrossTheTimeAxisZoomsToTheDraggedDates();
};

// QtTest pairs this with the slot of the same name without _data and runs that slot once per row.
// The row name is what shows up in a failure.
void ChartWindowTest::titlesFollowTheOperationName_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("title");
    QTest::newRow("alpha-beta") << "AlphaPlot"
                                << "Alpha-Beta Plot";
    QTest::newRow("price-volume") << "PriceVolume"
                                  << "Price-Volume Plot";
    QTest::newRow("alpha histogram") << "AlphaHistogram"
                                     << "Alpha Histogram";
    // The name is matched without regard to case.
    QTest::newRow("beta histogram, any case") << "BETAHISTOGRAM"
                                              << "Beta Histogram";
    QTest::newRow("scatter") << "ScatterGraph"
                             << "Scatter Graph";
    // An operation name that is not recognised falls back to the scatter title.
    QTest::newRow("anything else") << "Momentum"
                                   << "Scatter Graph";
}

void ChartWindowTest::titlesFollowTheOperationName() {
    QFETCH(QString, operation);
    QFETCH(QString, title);
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow window(namedChart(operation.toStdString().c_str()), session, user);
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(!window.isModal());
    QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

void ChartWindowTest::chartsCascadeAndStartAgainWhenAllAreClosed() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    const QRect place = ChartWindow::templateGeometry(nullptr);
    QVERIFY(place.width() > 100 && place.height() > 100);

    // Held by pointers so that both can be destroyed in the middle of the test, while the session
    // lives on.
    auto first = std::make_unique<ChartWindow>(namedChart("PriceVolume"), session, user);
    auto second = std::make_unique<ChartWindow>(namedChart("PriceVolume"), session, user);
    QCOMPARE(session.openChartCount(), 2);
    // Each chart opens 18 pixels further up and left than the one before. The first is already one
    // step away from the template position and the second two, which is 36 pixels.
    QCOMPARE(first->pos(), place.topLeft() - QPoint(18, 18));
    QCOMPARE(second->pos(), first->pos() - QPoint(18, 18));
    QCOMPARE(second->size(), place.size());
    QCOMPARE(session.activeGraph(), &second->view());

    // With both windows gone the session must drop its pointer to the active graph, which belonged
    // to one of them.
    first.reset();
    second.reset();
    QCOMPARE(session.openChartCount(), 0);
    QCOMPARE(session.activeGraph(), nullptr);
    // A different kind of chart on purpose: the cascade is shared by all kinds and not counted for
    // each.
    ChartWindow again(namedChart("AlphaHistogram"), session, user);
    QCOMPARE(again.pos(), place.topLeft() - QPoint(18, 18));
    QCOMPARE(again.cascadeNumber(), 1);
}

void ChartWindowTest::chartsOpenAtThreeFifthsOfTheMainWindow() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    QWidget owner;
    owner.setGeometry(40, 30, 1270, 860);
    const QRect place = ChartWindow::templateGeometry(&owner);
    // Three fifths of 1270 is 762, and three fifths of 860 is 516.
    QCOMPARE(place.size(), QSize(762, 516));
    const QPoint ownerCentre = owner.mapToGlobal(QPoint(635, 430));
    // The shift by 18 is the first chart's cascade step, so it is the first chart that ends up
    // centred on the owner and not the template. The missing pixel comes from QRect: its right
    // edge is left + width - 1, so the centre of a 762 wide rectangle is left + 380 and not left +
    // 381.
    QCOMPARE(place.translated(-18, -18).center(), ownerCentre - QPoint(1, 1));

    ChartWindow window(namedChart("PriceVolume"), session, user, &owner);
    QCOMPARE(window.size(), place.size());
    // It can be made smaller only down to the size whose layout the charts guarantee.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(100, 100);
    // The new size can arrive some time after resize() returns, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(window.graphWidget()->graphSize().width() >= GraphView::MinimumWidth);
    QVERIFY(window.graphWidget()->graphSize().height() >= GraphView::MinimumHeight);

    // A small main window still gets a chart of the smallest size.
    owner.resize(400, 300);
    // Three fifths of 400 by 300 would be 240 by 180, so the lower limit decides here.
    QCOMPARE(ChartWindow::templateGeometry(&owner).size(), GraphWidget::smallestSize());
}

void ChartWindowTest::chartsUseTheDesktopFontAndDateFormat() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow window(namedChart("PriceVolume"), session, user);
    QCOMPARE(window.graphWidget()->font().family(),
             QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());

    // The canvas needs an active painter to be built on. Nothing is drawn, so the size of the
    // image does not matter.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    const QPainterCanvas canvas(painter);
    QCOMPARE(QString::fromStdString(canvas.dateText({2026, 8, 17})),
             QLocale::system().toString(QDate(2026, 8, 17), QLocale::ShortFormat));
}

void ChartWindowTest::twoWindowsKeepTheirOwnData() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartData data = priceVolumeChart("ACME", 30, 20.0f);
    ChartWindow first(data, session, user);
    // The same variable is filled again and later emptied. The checks below hold only if each
    // window took a copy of the data when it was created.
    data = priceVolumeChart("BOLT", 40, 70.0f); // the next operation's data
    ChartWindow second(data, session, user);
    data.graph.resetSeries();

    QCOMPARE(first.view().chart().graph.IssueName, std::string("ACME"));
    QCOMPARE(first.view().chart().PointCount, 30);
    QCOMPARE(second.view().chart().graph.IssueName, std::string("BOLT"));
    QVERIFY(!second.view().chart().graph.seriesEmpty());

    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // The two series differ in length and price level, so equal images would mean that both
    // windows drew the same data.
    QVERIFY(first.graphWidget()->image() != second.graphWidget()->image());
}

void ChartWindowTest::invertingDrawsTwiceRestoreTheImage() {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // An image can have only one active painter. The inner block ends this one before the copy
        // is taken and the next painter starts.
        QPainter painter(&image);
        QPainterCanvas canvas(painter);
        canvas.setBrush(CanvasBrush::Blue);
        canvas.drawRectangle(10, 10, 60, 50);
        canvas.drawText(5, 55, "Issue File=ACME");
    }
    const QImage before = image.copy();
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    canvas.setInverting(true);
    canvas.drawLine(0, 5, 110, 70);
    // Lies wholly inside the blue rectangle, so blue is what gets inverted.
    canvas.drawRectangle(20, 20, 26, 26);
    painter.end();
    // Blue is (0, 0, 255), and flipping every bit gives (255, 255, 0). The diagonal passes x = 23
    // at about y = 19, so it does not invert this pixel a second time.
    QCOMPARE(image.pixel(23, 23), qRgb(255, 255, 0)); // blue inverted
    QVERIFY(image != before);

    painter.begin(&image);
    // begin() puts the painter back to its default settings, so a new canvas is made and told to
    // invert again.
    QPainterCanvas again(painter);
    again.setInverting(true);
    // Drawn in the reverse order this time. Inversion does not depend on order, so the spots where
    // the two shapes cross must come back as well.
    again.drawRectangle(20, 20, 26, 26);
    again.drawLine(0, 5, 110, 70);
    painter.end();
    QCOMPARE(image, before);
}

void ChartWindowTest::theCursorIsErasedWhereItWas() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow window(priceVolumeChart("ACME", 30, 20.0f), session, user);
    window.resize(500, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphWidget *graph = window.graphWidget();
    const int lowest = graph->view().geometry().upperLine;
    // The image as it is before any cursor has been drawn, used as the reference for both checks
    // below.
    const QImage before = graph->image().copy();

    sendMouse(graph, QEvent::MouseMove, QPoint(50, 150));
    QCOMPARE(graph->view().cursorPosition(), 50);
    // The cursor changes the pixels of its own column. Without this check the next one would also
    // pass if no cursor were ever drawn.
    QVERIFY(column(graph->image(), 50, 60, lowest) != column(before, 50, 60, lowest));
    sendMouse(graph, QEvent::MouseMove, QPoint(70, 150));
    // With the cursor moved on to 70, column 50 has to match the reference pixel for pixel.
    QCOMPARE(column(graph->image(), 50, 60, lowest), column(before, 50, 60, lowest));

    // A resize paints everything again and forgets the cursor.
    window.resize(520, 380);
    QTRY_COMPARE(graph->image().width(), graph->width());
    // A position of -1 means that no cursor is on the graph. A remembered position would make the
    // next move invert a line that the repaint has already removed.
    QCOMPARE(graph->view().cursorPosition(), -1);
}

void ChartWindowTest::dragsDrawLinesAndClicksActivate() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow first(priceVolumeChart("ACME", 30, 20.0f), session, user);
    ChartWindow second(priceVolumeChart("BOLT", 30, 20.0f), session, user);
    first.resize(500, 360);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    session.setActiveGraph(&second.view()); // as if the other chart had been activated last

    GraphWidget *graph = first.graphWidget();
    sendMouse(graph, QEvent::MouseButtonPress, QPoint(100, 80));
    // The press alone activates the chart, before any line exists.
    QCOMPARE(session.activeGraph(), &first.view());
    sendMouse(graph, QEvent::MouseMove, QPoint(160, 120));
    sendMouse(graph, QEvent::MouseButtonRelease, QPoint(160, 120));
    QCOMPARE(graph->view().lines()[0], (DrawnLine::between(100, 80, 160, 120)));
    QCOMPARE(graph->view().selectedLine(), 0);

    // The arrow keys move the selected line once per release; Delete removes it.
    QTest::keyClick(graph, Qt::Key_Right);
    QCOMPARE(graph->view().lines()[0], (DrawnLine::between(101, 80, 161, 120)));
    QCOMPARE(user.beeps, 1);
    QTest::keyClick(graph, Qt::Key_Delete);
    // Deleting frees the slot; the entry in lines() remains but is no longer in use.
    QVERIFY(!graph->view().lines()[0].inUse());

    // A right click is for the context menu, not for lines.
    sendMouse(graph, QEvent::MouseButtonPress, QPoint(200, 100), Qt::RightButton);
    QVERIFY(!graph->view().dragging());
}

void ChartWindowTest::scrollBarRequestsRepaintTheGraph() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    // With 300 points the series is wider than the 500 pixel window, so there is something to
    // scroll.
    ChartWindow window(priceVolumeChart("ACME", 300, 20.0f), session, user);
    window.resize(500, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphWidget *graph = window.graphWidget();
    QScrollBar *bar = graph->scrollBar();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    // The bar starts at its far end.
    QCOMPARE(bar->value(), 100);
    const int offset = graph->view().scrollOffset();
    QVERIFY(offset > 0);

    // triggerAction() takes the same path as a user's click on the bar. A page is 8 and a single
    // step 4, so the position goes from 100 to 92 and then to 96.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(graph->view().scrollPosition(), 92);
    QCOMPARE(bar->value(), 92);
    QVERIFY(graph->view().scrollOffset() < offset);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(graph->view().scrollPosition(), 96);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(graph->view().scrollPosition(), 0);
    QCOMPARE(graph->view().scrollOffset(), 0);
    // Already at the minimum, so a further step back has to leave the bar at 0.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(bar->value(), 0);
}

void ChartWindowTest::histogramMessageWaitsForTheEventLoopAndComesOnce() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    // Stands between the chart and the recording user and holds messages back. The test reads
    // user.messages, so it sees a message only once it has been passed on.
    ChartUserInteraction chartUser(user);
    ChartData chart;
    chart.graph.GraphName = "BetaHistogram";
    // The series gets an error entry in place of a bar, which makes the drawing code report a
    // problem.
    chart.graph.addHistogramError("Error-Index file may contain error");
    chart.PointCount = 1;
    ChartWindow window(chart, session, chartUser);
    window.show();
    window.graphWidget()->repaintGraph();
    // The graph has been painted by now, but the event loop has not yet had its turn to pass the
    // message on. A message box opened from within painting would start a nested event loop there.
    QVERIFY(user.messages.empty());
    // Runs the event loop until the message arrives.
    QTRY_COMPARE(user.messages.size(), std::size_t(1));
    window.resize(window.width() + 30, window.height());
    window.graphWidget()->repaintGraph();
    // Gives a second message the time to show up. Comparing the whole list then proves that the
    // further repaints added nothing.
    QTest::qWait(20);
    QCOMPARE(user.messages, std::vector<std::string>{"Error-Plotting Histogram."});
}

void ChartWindowTest::picturesAreSavedAsPngAndSvg() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    // The name contains characters that XML reserves, for the escaping check on the SVG below.
    ChartWindow window(priceVolumeChart("ACME & <Sons>", 30, 20.0f), session, user);
    window.resize(500, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphWidget *graph = window.graphWidget();
    // A selected line: the picture has the line, not its handles.
    sendMouse(graph, QEvent::MouseButtonPress, QPoint(100, 80));
    sendMouse(graph, QEvent::MouseMove, QPoint(160, 120));
    sendMouse(graph, QEvent::MouseButtonRelease, QPoint(160, 120));
    QCOMPARE(graph->view().selectedLine(), 0);
    sendMouse(graph, QEvent::MouseMove, QPoint(50, 150)); // the cursor is not in the picture
    const QImage picture = graph->picture();
    // The screen shows the cursor at x = 50 as inverted pixels and the picture does not. Flipping
    // the colour bits of the screen pixel, with alpha left alone, must therefore give the
    // picture's pixel.
    QCOMPARE(picture.pixel(50, 150), graph->image().pixel(50, 150) ^ 0x00ffffff);
    // The selected line starts at (100, 80), and its handle would cover this point three pixels up
    // and to the left.
    QCOMPARE(picture.pixel(100 - 3, 80 - 3), qRgb(255, 255, 255)); // a handle's corner
    // (130, 100) is the midpoint between (100, 80) and (160, 120).
    QVERIFY(picture.pixel(130, 100) != qRgb(255, 255, 255));       // on the line

    QTemporaryDir directory;
    QString error;
    const QString png = directory.filePath(QStringLiteral("chart.png"));
    QVERIFY2(graph->savePng(png, error), qPrintable(error));
    QImage saved(png);
    QCOMPARE(saved.size(), graph->graphSize());
    // A PNG may be loaded in another pixel format, so it is converted before the images are
    // compared.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), graph->picture());

    const QString svg = directory.filePath(QStringLiteral("chart.svg"));
    QVERIFY2(graph->saveSvg(svg, error), qPrintable(error));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    QVERIFY(document.startsWith("<?xml"));
    QVERIFY(document.contains("Issue File=ACME &amp; &lt;Sons&gt;"));
    QVERIFY(!document.contains(GraphView::noticeText()));
    QVERIFY(!document.contains("mix-blend-mode")); // nothing drawn for the screen only

    // A directory that does not exist: the failure is reported, nothing is left behind.
    QVERIFY(!graph->saveSvg(directory.filePath(QStringLiteral("missing/chart.svg")), error));
    QVERIFY(!error.isEmpty());

    // A FIFO another program reads stays one: the picture is streamed into it.
    const QString fifo = directory.filePath(QStringLiteral("chart.fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each format gets a reader of its own, since a reader is done once the writer closes the
    // FIFO. It has to be in place before the save, because opening a FIFO for writing normally
    // blocks until someone reads.
    for (const bool asSvg : {false, true}) {
        winnow::testing::FifoReader reader(QFile::encodeName(fifo).toStdString());
        QVERIFY(reader.valid());
        QVERIFY2(asSvg ? graph->saveSvg(fifo, error) : graph->savePng(fifo, error),
                 qPrintable(error));
        const std::string streamed = reader.finish();
        // Both formats are recognised by their first bytes. In the PNG literal the hex escape ends
        // after 89, because P is not a hex digit.
        QVERIFY(asSvg ? streamed.starts_with("<?xml") : streamed.starts_with("\x89PNG"));
        struct stat status {};
        // Looks at the path itself after saving. Writing to a temporary file and renaming it over
        // the path would leave a regular file here.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
}

void ChartWindowTest::theSavedSvgShowsTheScreensDateLabelsAndOnePathASeries() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow window(priceVolumeChart("ACME", 90, 20.0f), session, user);
    window.resize(700, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphWidget *graph = window.graphWidget();
    const QSize size = graph->graphSize();

    // The picture as the screen draws it: its texts and where they stand.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The widths of the labels depend on the font, and with them where the labels stand, so the
    // canvas uses the widget's own.
    painter.setFont(graph->font());
    NotingCanvas screen(painter);
    graph->view().render(screen, size.width(), size.height());
    painter.end();
    const QStringList shown = screen.texts;
    // The time axis is labelled with dates in the desktop's short date format.
    const auto isShortDate = [](const QString &text) {
        return QLocale::system()
            .toDate(text.section(QLatin1Char(':'), 1), QLocale::ShortFormat)
            .isValid();
    };
    // Two labels are enough to show an axis of dates; how many fit depends on the font and the
    // locale.
    QVERIFY2(std::count_if(shown.begin(), shown.end(), isShortDate) >= 2,
             qPrintable(shown.join(QStringLiteral(" | "))));

    const QString document = QString::fromStdString(graph->svgDocument());
    // The same texts, at the same x and in the same order, so the screen and the file cannot drift
    // apart unnoticed.
    QCOMPARE(svgTexts(document), shown);

    // Each series is one path of the drawing, not a line per pair of points.
    QVERIFY(!document.contains(QStringLiteral("<line")));
    // A path through n points has one starting move and n - 1 line commands, so the longest path
    // tells whether a whole series was written in one piece.
    int longest = 0;
    const QRegularExpression path(QStringLiteral("<path d=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &match : path.globalMatch(document))
        longest = std::max(longest, int(match.captured(1).count(QLatin1Char('L'))));
    // The 90 points have 89 segments between them, and the check allows for one fewer.
    QVERIFY2(longest >= 89 - 1, qPrintable(QString::number(longest)));
}

void ChartWindowTest::theWheelZoomsATimeSeriesAndShiftPansIt() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow window(priceVolumeChart("ACME", 90, 20.0f), session, user);
    window.resize(700, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphWidget *graph = window.graphWidget();
    // Qt reports one notch of a usual wheel as an angle of 120, so steps counts notches: positive
    // is away from the user, negative towards them.
    const auto wheel = [graph](int steps, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 150);
        QWheelEvent event(at, graph->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph, &event);
    };
    const double allPoints = graph->view().timeAxis().pointStep;
    wheel(2, Qt::NoModifier);
    // Each notch multiplies the zoom by 1.25, so two give 1.5625. The spacing of the points has to
    // grow with it, which the next check tests with a little slack.
    QCOMPARE(graph->view().zoom(), 1.25 * 1.25);
    QVERIFY(graph->view().timeAxis().pointStep > allPoints * 1.5);
    // Zoomed in, the newest points show; Shift and the wheel pan back to older ones.
    const int newest = graph->view().timeAxis().pointAt(TimeSeriesLeftForTest);
    wheel(3, Qt::ShiftModifier);
    QVERIFY(graph->view().scrollPosition() < GraphView::InitialScrollPosition);
    QVERIFY(graph->view().timeAxis().pointAt(TimeSeriesLeftForTest) < newest);
    // Out no further than every point; 0 resets.
    wheel(-10, Qt::NoModifier);
    QCOMPARE(graph->view().zoom(), 1.0);
    // Zooms in again first, so that the 0 key has something to undo.
    wheel(1, Qt::NoModifier);
    QTest::keyClick(graph, Qt::Key_0);
    QCOMPARE(graph->view().zoom(), 1.0);
    QCOMPARE(graph->view().scrollPosition(), GraphView::InitialScrollPosition);
    QCOMPARE(graph->view().timeAxis().pointStep, allPoints);
}

void ChartWindowTest::aDragAcrossTheTimeAxisZoomsToTheDraggedDates() {
    GraphSession session;
    winnow::testing::ScriptedUserInteraction user;
    ChartWindow window(priceVolumeChart("ACME", 90, 20.0f), session, user);
    window.resize(700, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GraphWidget *graph = window.graphWidget();
    // Kept by value, so it still describes the unzoomed axis after the drag and can be used to
    // compare.
    const TimeAxis before = graph->view().timeAxis();
    // Six pixels below the lowest line of the plot, where the dates are. A press up in the plot
    // would start drawing a line instead.
    const int axisY = graph->view().geometry().lowestLine() + 6;
    const QPoint from(before.xOf(30), axisY);
    const QPoint to(before.xOf(60), axisY);
    sendMouse(graph, QEvent::MouseButtonPress, from);
    // Checked between press and move: the place of the press alone decides what kind of drag it
    // is.
    QVERIFY(graph->view().zoomDragging());
    sendMouse(graph, QEvent::MouseMove, to);
    sendMouse(graph, QEvent::MouseButtonRelease, to);
    QVERIFY(!graph->view().zoomDragging());

    const TimeAxis after = graph->view().timeAxis();
    // Points 30 to 60 are 31 of the 90, so filling the width with them takes a zoom of nearly 3.
    QVERIFY(graph->view().zoom() > 2.0);
    QCOMPARE(after.pointAt(after.left), 30);
    QVERIFY(after.xOf(60) < after.rightEdge);
    // Point 60 is the last one that fits. Its neighbour has to stand at the right edge or beyond,
    // with one pixel allowed for rounding.
    QVERIFY(after.xOf(61) >= after.rightEdge - 1);
    // The zoom also moves the view, and the scroll bar has to follow even though nobody touched
    // it.
    QCOMPARE(graph->scrollBar()->value(), graph->view().scrollPosition());
    // No line was drawn, and 0 shows every point again.
    for (const DrawnLine &line : graph->view().lines())
        QVERIFY(!line.inUse());
    QTest::keyClick(graph, Qt::Key_0);
    QCOMPARE(graph->view().timeAxis().pointStep, before.pointStep);
}

QTEST_MAIN(ChartWindowTest)
#include "ChartWindowTest.moc"
