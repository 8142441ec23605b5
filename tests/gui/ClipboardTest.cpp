// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandId.h"
#include "ScriptedQtUserInteraction.h"
#include "SheetGridView.h"
#include "WorksheetCommands.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <cstring>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// This program doubles as the other program of the round trip: "--offer TEXT" puts TEXT on
// the clipboard and keeps it there until its input closes; "--print" writes what the
// clipboard holds.
int runClipboardHelper(int argc, char **argv) {
    QApplication application(argc, argv);
    if (std::strcmp(argv[1], "--print") == 0) {
        const QByteArray text = QApplication::clipboard()->text().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return 0;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(argv[2]));
    std::puts("offered");
    std::fflush(stdout);
    // An X11 clipboard lives as long as its owner: serve it until the input closes.
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &application,
                     [&application] { application.quit(); });
    return application.exec();
}

bool sharesTheDesktopClipboard() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void pasteIsOfferedWhileTheClipboardHoldsText();
    void copyOffersTextAndAnHtmlTable();
    void paddedSymbolsAreCopiedWithoutTheirBlanks();
    void roundTripWithAnotherProgram();
};

void ClipboardTest::pasteIsOfferedWhileTheClipboardHoldsText() {
    ProgramRun run;
    MainWindow &window = run.window();
    QVERIFY(showActive(window));
    WorksheetView *view = window.activeWorksheetView();
    QApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    QAction *paste = window.commandAction(CommandId::Paste);
    QVERIFY(!paste->isEnabled());

    // A spreadsheet program's rows: tab-separated, ended by bare line feeds.
    auto *data = new QMimeData;
    data->setText(QStringLiteral("Symbol\tClose\nIBM\t101.5\nXOM\t88\n"));
    QApplication::clipboard()->setMimeData(data);
    QCoreApplication::processEvents();
    QVERIFY(paste->isEnabled());

    select(*view, 2, 6, 2, 6);
    view->grid()->setFocus();
    QTest::keyClick(view->grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(view->sheet().cellText(2, 6), std::string("Symbol"));
    QCOMPARE(view->sheet().cellText(4, 7), std::string("88"));
    QCOMPARE(view->sheet().cellText(5, 6), std::string());
    QVERIFY(view->document().isModified());

    // Copy then Paste, with no Cut at all.
    select(*view, 3, 6, 3, 7);
    QTest::keyClick(view->grid(), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    select(*view, 10, 1, 10, 1);
    QVERIFY(paste->isEnabled());
    QTest::keyClick(view->grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(view->sheet().cellText(10, 2), std::string("101.5"));
}

void ClipboardTest::copyOffersTextAndAnHtmlTable() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    view->sheet().setCellText(1, 1, "A&B");
    view->sheet().setCellText(1, 2, "<1>");
    view->sheet().setCellText(2, 1, "x");
    select(*view, 1, 1, 2, 2);
    trigger(window, CommandId::Copy);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("A&B\t<1>\r\nx\t"));
    QVERIFY(data->hasHtml());
    QVERIFY2(data->html().contains(QStringLiteral(
                 "<tr><td>A&amp;B</td><td>&lt;1&gt;</td></tr><tr><td>x</td><td></td></tr>")),
             qPrintable(data->html()));
}

void ClipboardTest::paddedSymbolsAreCopiedWithoutTheirBlanks() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    // Symbols as the vendors' files pad them.
    view->sheet().setCellText(1, 6, "IBM          ");
    view->sheet().setCellText(2, 6, "AA           ");
    select(*view, 1, 6, 2, 6);
    trigger(window, CommandId::Copy);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("IBM\r\nAA"));
    QVERIFY2(data->html().contains(QStringLiteral("<td>IBM</td>")), qPrintable(data->html()));
    QCOMPARE(view->sheet().cellText(1, 6), std::string("IBM          "));

    // This program's own Paste and a move by Cut keep the cells as they were.
    select(*view, 5, 6, 5, 6);
    trigger(window, CommandId::Paste);
    QCOMPARE(view->sheet().cellText(5, 6), std::string("IBM          "));
    select(*view, 1, 6, 2, 6);
    trigger(window, CommandId::Cut);
    select(*view, 8, 6, 8, 6);
    trigger(window, CommandId::Paste);
    QCOMPARE(view->sheet().cellText(9, 6), std::string("AA           "));

    // Text from another program pastes as it is, blanks included.
    QApplication::clipboard()->setText(QStringLiteral("XY  "));
    select(*view, 12, 6, 12, 6);
    trigger(window, CommandId::Paste);
    QCOMPARE(view->sheet().cellText(12, 6), std::string("XY  "));
}

void ClipboardTest::roundTripWithAnotherProgram() {
    if (!sharesTheDesktopClipboard())
        QSKIP("Only a desktop display's clipboard is shared between programs; this test runs "
              "again under Xvfb");
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    const QString program = QCoreApplication::applicationFilePath();

    // Another program offers two rows; this one pastes them.
    QProcess other;
    other.start(program, {QStringLiteral("--offer"), QStringLiteral("ABC\t1.5\nDEF\t2.5")});
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("offered"));
    QTRY_VERIFY_WITH_TIMEOUT(window.commandAction(CommandId::Paste)->isEnabled(), 5000);
    select(*view, 1, 1, 1, 1);
    trigger(window, CommandId::Paste);
    QCOMPARE(view->sheet().cellText(1, 1), std::string("ABC"));
    QCOMPARE(view->sheet().cellText(2, 2), std::string("2.5"));
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(10000));

    // This one copies; another program reads the same text.
    select(*view, 1, 1, 2, 2);
    trigger(window, CommandId::Copy);
    QProcess reader;
    reader.start(program, {QStringLiteral("--print")});
    // The reader asks this program for the text, so this one must keep answering.
    QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 10000);
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()),
             QStringLiteral("ABC\t1.5\r\nDEF\t2.5"));
}

int main(int argc, char **argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--print") == 0 ||
                      (argc >= 3 && std::strcmp(argv[1], "--offer") == 0)))
        return runClipboardHelper(argc, argv);
    QApplication application(argc, argv);
    ClipboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ClipboardTest.moc"
