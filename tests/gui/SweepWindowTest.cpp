// SPDX-License-Identifier: GPL-3.0-or-later
// Screen > Sweep: the dialog's field checks, a sweep run off the GUI thread with its progress,
// and the result window's table, summary, charts and exports.

#include "SweepWindow.h"

#include "DesktopApplication.h"
#include "DialogTestSupport.h"
#include "MainWindow.h"
#include "ScreenWindow.h"
#include "SweepDialog.h"
#include "demodata/DemoDataGenerator.h"
#include "graphs/DatedValuesChart.h"
#include "graphs/DatedValuesWidget.h"
#include "marketdata/PriceFileCache.h"
#include "screen/ScreenFile.h"
#include "sweep/ScreenSweep.h"
#include "sweep/SweepController.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

// Qt Test runs initTestCase first and then the other private slots in the order they are declared.
// They share one demo folder and one screen file, which the tests only read; files they write go
// to a folder of their own. A test that needs a changed screen alters the copy loadScreen gives
// it, so no change reaches the next test. fillIn and sweepToTheEnd drive the dialog as a user
// would: type the fields, start, wait for the end.
class SweepWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void checksTheFieldsBeforeSweeping();
    void saysWhyASweepCannotStart();
    void sweepsIntoAResultWindow();
    void pauseKeepsTheDatesDone();
    void sweepsTheOpenScreenFromTheScreenMenu();

private:
    Screen loadScreen() const;
    // Types the range that takes in every demo date into the dialog.
    static void fillIn(SweepDialog &dialog, const QString &from, const QString &to,
                       const QString &every = QStringLiteral("1"),
                       const QString &hold = QStringLiteral("5"));
    static SweepWindow *sweepToTheEnd(SweepDialog &dialog);

    QTemporaryDir m_data;
    QString m_screenFile;
};

// Makes the data the tests share. When a check fails here, Qt Test skips the remaining test
// functions, so they do not run on a half-made folder.
void SweepWindowTest::initTestCase() {
    qputenv("WINNOW2_NO_NOTICE", "1");
    demodata::DemoDataOptions options;
    // Small counts keep the sweeps short, yet the 120 records leave enough dates for the result
    // test, which wants more than 20 rows from every second index record.
    options.issueCount = 12;
    options.largeIssueCount = 2;
    options.recordCount = 120;
    std::string error;
    QVERIFY2(demodata::generateDemoData(m_data.path().toStdString(), options, error),
             error.c_str());
    // The screen file lies inside the demo folder because the directories in the template are
    // relative to the file itself.
    m_screenFile = m_data.filePath(QStringLiteral("leaders.wscreen"));
    QVERIFY(ScreenFile::save(*ScreenFile::read(ScreenFile::templateText(), {}).screen,
                             m_screenFile.toStdString())
                .empty());
}

// Reads the file anew at every call. A file that does not load gives an empty Screen instead of a
// failed check here, as QVERIFY can only be used in a function returning void.
Screen SweepWindowTest::loadScreen() const {
    ScreenFileResult read = ScreenFile::load(m_screenFile.toStdString());
    return read.screen.value_or(Screen{});
}

// Selecting all and pressing Backspace empties a field before typing. Typing alone would not do
// for the "no From" case: its text is empty, so no key would be sent and the dialog's own default
// would stay.
void SweepWindowTest::fillIn(SweepDialog &dialog, const QString &from, const QString &to,
                             const QString &every, const QString &hold) {
    const std::pair<SweepField, QString> fields[] = {{SweepField::From, from},
                                                     {SweepField::To, to},
                                                     {SweepField::Every, every},
                                                     {SweepField::Hold, hold}};
    for (const auto &[field, text] : fields) {
        QLineEdit *edit = dialog.field(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
}

// Gives the result window, or null when sweep() refuses the fields, when the run ends without
// opening a window, or when it is not done within 30 seconds. The caller therefore tells success
// from failure by the pointer alone.
SweepWindow *SweepWindowTest::sweepToTheEnd(SweepDialog &dialog) {
    SweepWindow *opened = nullptr;
    // The lambda writes to the local variable opened, so the connection must be cut before this
    // function returns; a later signal would otherwise write to a variable that is gone.
    const QMetaObject::Connection connection = QObject::connect(
        &dialog, &SweepDialog::resultOpened, [&opened](SweepWindow *window) { opened = window; });
    if (dialog.sweep())
        static_cast<void>(QTest::qWaitFor([&] { return !dialog.running(); }, 30000));
    QObject::disconnect(connection);
    return opened;
}

void SweepWindowTest::checksTheFieldsBeforeSweeping() {
    struct Case {
        const char *where;
        const char *from, *to, *every, *hold;
        const char *problem;
        SweepField focused;
    };
    // Each case has a single thing wrong, so the problem text and the focused field can only come
    // from that entry. "From after To" has two valid dates in the wrong order, and the focus is
    // expected in From.
    const Case cases[] = {
        {"no From", "", "2024-06-28", "1", "5", "Enter a date for From as YYYY-MM-DD.",
         SweepField::From},
        {"a To that is no date", "2024-01-02", "June", "1", "5",
         "Wrong entry for To: give a date as YYYY-MM-DD.", SweepField::To},
        {"From after To", "2024-06-28", "2024-01-02", "1", "5",
         "From is after To: give the earlier date in From.", SweepField::From},
        {"Every none", "2024-01-02", "2024-06-28", "0", "5",
         "Wrong entry for Every: give a number of index records from 1 to 10000.",
         SweepField::Every},
        {"Hold not a number", "2024-01-02", "2024-06-28", "1", "x",
         "Wrong entry for Hold: give a number of records from 1 to 10000.", SweepField::Hold},
    };
    for (const Case &c : cases) {
        SweepDialog dialog(loadScreen());
        dialog.show();
        // hasFocus() is true only in the active window, so the focus check below depends on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        fillIn(dialog, QString::fromLatin1(c.from), QString::fromLatin1(c.to),
               QString::fromLatin1(c.every), QString::fromLatin1(c.hold));
        QVERIFY2(!dialog.sweep(), c.where);
        QVERIFY2(!dialog.running(), c.where);
        QCOMPARE(dialog.problemText(), QString::fromLatin1(c.problem));
        QVERIFY2(dialog.field(c.focused)->hasFocus(), c.where);
        // Typing again clears the problem.
        QTest::keyClicks(dialog.field(c.focused), QStringLiteral("1"));
        QCOMPARE(dialog.problemText(), QString());
    }
    // The dialog opens with the batch tool's counts and a year of dates up to today.
    SweepDialog fresh(loadScreen());
    QCOMPARE(fresh.field(SweepField::Every)->text(), QStringLiteral("1"));
    QCOMPARE(fresh.field(SweepField::Hold)->text(), QStringLiteral("5"));
    QCOMPARE(fresh.field(SweepField::To)->text(), QDate::currentDate().toString(Qt::ISODate));
    // A dialog that has not swept yet has no problems to show.
    QVERIFY(fresh.controller().problems().empty());
}

// Here the fields themselves are valid; the sweep fails on the screen or on the data. In both
// cases no result window opens and the dialog carries the reason.
void SweepWindowTest::saysWhyASweepCannotStart() {
    // Without its index step the screen has no index to take the dates from.
    Screen screen = loadScreen();
    // The index step is the first one in the template.
    screen.steps.erase(screen.steps.begin());
    SweepDialog dialog(screen);
    fillIn(dialog, QStringLiteral("2024-01-01"), QStringLiteral("2030-12-31"));
    QVERIFY(!sweepToTheEnd(dialog));
    QCOMPARE(
        dialog.problemText(),
        QStringLiteral("The screen has no index row: a sweep takes its dates from the index."));
    QCOMPARE(dialog.statusText(), QStringLiteral("The sweep could not start."));

    // A range outside the data says which dates the index has.
    SweepDialog outside(loadScreen());
    fillIn(outside, QStringLiteral("2020-01-01"), QStringLiteral("2020-12-31"));
    QVERIFY(!sweepToTheEnd(outside));
    // Only the start of the text is compared: the last index date comes from the generated data
    // and is not fixed here.
    QVERIFY2(outside.problemText().startsWith(
                 QStringLiteral("The index has no record from 2020-01-01 to 2020-12-31. The "
                                "index has records from 2024-01-02 to ")),
             qPrintable(outside.problemText()));
}

// Follows one sweep through to its end: the window's table and summary against runSweep called
// directly, then the charts, the exports and the closing. Every is 2 and Hold is 3, both different
// from the dialog's defaults of 1 and 5, so a field that was not passed on would show up as a
// different table.
void SweepWindowTest::sweepsIntoAResultWindow() {
    QWidget owner;
    // On the heap with a parent, so owner deletes it at the end of the test if nothing has done so
    // before.
    auto *dialog = new SweepDialog(loadScreen(), &owner);
    fillIn(*dialog, QStringLiteral("2024-01-01"), QStringLiteral("2030-12-31"), QStringLiteral("2"),
           QStringLiteral("3"));
    // A QPointer becomes null when the window is deleted, which the last check of this test waits
    // for.
    QPointer<SweepWindow> window = sweepToTheEnd(*dialog);
    QVERIFY(window);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(window->parentWidget(), &owner);
    QCOMPARE(window->windowTitle(), QStringLiteral("Sweep - Leaders with rising volume"));

    // The table is the batch tool's, cell for cell.
    SweepRequest request;
    // The same range and counts as typed into the dialog above; the two must be changed together.
    request.screen = loadScreen();
    request.from = {2024, 1, 1};
    request.to = {2030, 12, 31};
    request.every = 2;
    request.hold = 3;
    PriceFileCache cache;
    const SweepResult expected = runSweep(request, cache);
    QVERIFY(expected.ran);
    // Trimming drops the newline at the end, which would otherwise split off an empty last line.
    // The first line is the header, so there is one line more than rows, and row 0 of the table is
    // compared with lines[1].
    const QStringList lines =
        QString::fromStdString(sweepTableCsv(expected.dates)).trimmed().split(u'\n');
    QAbstractItemModel *model = window->table()->model();
    QCOMPARE(model->rowCount(), lines.size() - 1);
    // Keeps the comparison below from passing on a table with next to no rows.
    QVERIFY(model->rowCount() > 20);
    for (int column = 0; column < 6; ++column)
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(),
                 lines.front().split(u',')[column]);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << model->index(row, column).data().toString();
        QCOMPARE(cells.join(u','), lines[row + 1]);
    }
    // Only the beginning is compared, as the window may add text of its own after the summary.
    QVERIFY(window->summaryText().startsWith(
        QString::fromStdString(sweepSummaryText(expected.summary, 3, 2)).trimmed()));

    // Both charts are drawn over the sweep's dates; a row of the table moves their cursors.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (DatedValuesWidget *chart : {window->picksChart(), window->compoundedChart()}) {
        QCOMPARE(chart->chart().dates.size(), expected.dates.size());
        const QImage picture = chart->picture();
        QVERIFY(!picture.isNull());
        // Looks at every second pixel both ways, a quarter of the picture. Saturation runs from 0
        // to 255 and is 0 for white, black and grey, so background and grey lines do not count; a
        // 400 by 200 picture would give 20000 samples, of which more than 50 must be coloured.
        int coloured = 0;
        for (int y = 0; y < picture.height(); y += 2) {
            for (int x = 0; x < picture.width(); x += 2) {
                const QColor pixel = picture.pixelColor(x, y);
                coloured += pixel.saturation() > 60 ? 1 : 0;
            }
        }
        QVERIFY2(coloured > 50, "the bars or lines are drawn");
    }
    // Table rows and chart points are numbered alike: row 1, the second date, puts the cursor on
    // point 1.
    window->table()->setCurrentIndex(model->index(1, 0));
    QCOMPARE(window->picksChart()->cursorPoint(), 1);
    QVERIFY(window->compoundedChart()->readOut().contains(QStringLiteral("Picks ")));
    QVERIFY(window->compoundedChart()->readOut().contains(QStringLiteral("Index ")));

    // The exports write their files.
    QTemporaryDir out;
    QString error;
    const QString png = out.filePath(QStringLiteral("picks.png"));
    const QString svg = out.filePath(QStringLiteral("compounded.svg"));
    QVERIFY2(window->picksChart()->savePng(png, error), qPrintable(error));
    QVERIFY2(window->compoundedChart()->saveSvg(svg, error), qPrintable(error));
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    // A PNG file starts with the byte 0x89 and the letters PNG. The escape ends at the P, which is
    // no hexadecimal digit.
    QCOMPARE(pngFile.read(4), QByteArray("\x89PNG"));
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray drawing = svgFile.readAll();
    QVERIFY(drawing.contains("<svg"));
    // Finds the title as plain text, so it must be written to the SVG as characters and not as
    // outlines.
    QVERIFY(drawing.contains("Compounded return"));
    // The picture dialog's choice, with its proposal named after the chart.
    QString proposed;
    // Stands in for the file dialog, which would block the test, and keeps the name it was
    // offered.
    window->picksChart()->chooseSaveFile = [&](const QString &proposal, const QString &) {
        proposed = proposal;
        return out.filePath(QStringLiteral("chosen.png"));
    };
    QVERIFY(window->picksChart()->savePicture(false));
    QCOMPARE(proposed, QStringLiteral("Picks-per-date-Leaders-with-rising-volume.png"));
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("chosen.png"))));

    // The name is chosen without an ending; the export is expected to add .xlsx, so the file is
    // looked for as table.xlsx.
    window->chooseSaveFile = [&](const QString &, const QString &) {
        return out.filePath(QStringLiteral("table"));
    };
    QVERIFY(window->exportXlsx());
    QFile workbook(out.filePath(QStringLiteral("table.xlsx")));
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    // An xlsx workbook is a ZIP archive, and those begin with the letters PK.
    QCOMPARE(workbook.read(2), QByteArray("PK"));
    // A folder that does not exist is said, not written.
    QVERIFY(!window->exportXlsx(out.filePath(QStringLiteral("missing/table.xlsx"))).isEmpty());
    window->close();
    // The window is deleted from the event loop after closing, not inside close(), hence the wait.
    QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

// How far the sweep gets before the pause takes effect depends on the machine, so both outcomes
// are accepted: no date done and no window, or a window with the dates done so far. What must hold
// either way is that the run ends.
void SweepWindowTest::pauseKeepsTheDatesDone() {
    QWidget owner;
    SweepDialog dialog(loadScreen(), &owner);
    fillIn(dialog, QStringLiteral("2024-01-01"), QStringLiteral("2030-12-31"));
    SweepWindow *window = nullptr;
    connect(&dialog, &SweepDialog::resultOpened, this,
            [&window](SweepWindow *opened) { window = opened; });
    QVERIFY(dialog.sweep());
    // Called straight after the start, before the event loop has turned again.
    dialog.pause();
    QVERIFY(QTest::qWaitFor([&] { return !dialog.running(); }, 30000));
    // Paused before a date was done the dialog stays and says so; after, the window has the
    // dates done and says it was paused.
    if (!window) {
        QCOMPARE(dialog.statusText(), QStringLiteral("Paused before the first date was done."));
        QCOMPARE(dialog.problemText(), QString());
        return;
    }
    QVERIFY(window->result().stopped);
    QVERIFY(window->summaryText().contains(QStringLiteral("Paused: the sweep was stopped")));
    window->close();
}

void SweepWindowTest::sweepsTheOpenScreenFromTheScreenMenu() {
    auto scripted = std::make_unique<ScriptedQtUser>();
    // The reference is taken before the move and stays usable while the application keeps the
    // user.
    ScriptedQtUser &user = *scripted;
    DesktopApplication application(m_data.path().toStdString(), std::move(scripted));
    StartOptions start = StartOptions::fromArguments({});
    start.openAddIssues = false;
    start.showMaximised = false;
    application.start(start);
    MainWindow &window = application.mainWindow();

    // Without a screen window the command asks for a screen file; cancelled, nothing opens.
    user.fileToOpen.clear();
    window.commandAction(CommandId::SweepScreen)->trigger();
    QVERIFY(window.findChildren<SweepDialog *>().isEmpty());
    user.fileToOpen = m_screenFile;
    QPointer<SweepDialog> dialog = window.sweepScreen();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->close();
    // Waits until the closed dialog is really gone, so that it cannot be mistaken for the next
    // one.
    QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 5000));

    // With the one screen window open, its screen (as edited) is swept.
    user.fileToOpen.clear();
    // fileToOpen is empty again, so a file dialog would count as cancelled. A dialog from
    // sweepScreen() can then only have its screen from the open window.
    QVERIFY(window.openScreenFile(m_screenFile));
    dialog = window.sweepScreen();
    QVERIFY(dialog);
    fillIn(*dialog, QStringLiteral("2024-01-01"), QStringLiteral("2030-12-31"));
    SweepWindow *result = sweepToTheEnd(*dialog);
    QVERIFY(result);
    QCOMPARE(result->parentWidget(), &window);
    QVERIFY(result->table()->model()->rowCount() > 0);
    result->close();

    // The screen window's own Sweep button opens the dialog for its screen.
    ScreenWindow *screen = window.screenWindows().front();
    // Counted before and after, because dialogs from the steps above may still be children of the
    // main window. The click must add exactly one.
    const int dialogsBefore = static_cast<int>(window.findChildren<SweepDialog *>().size());
    for (QPushButton *button : screen->findChildren<QPushButton *>()) {
        // The ampersand marks the shortcut letter in the caption. text() returns a copy, so
        // removing it leaves the button as it is.
        if (button->text().remove(u'&') == QStringLiteral("Sweep..."))
            button->click();
    }
    QCOMPARE(static_cast<int>(window.findChildren<SweepDialog *>().size()), dialogsBefore + 1);
    screen->close();
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SweepWindowTest)
#include "SweepWindowTest.moc"
