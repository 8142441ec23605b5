// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalWindow.h"

#include "DesktopApplication.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"
#include "journal/Journal.h"
#include "screen/Screen.h"
#include "support/JournalFixture.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace winnow;
using namespace winnow::gui;

namespace {

// Two runs of "Leaders" on changed data and one of "Other":
//   run 1 Leaders: AAA 1st, BBB 2nd
//   run 2 Other:   AAA 1st
//   run 3 Leaders: CCC 1st (new), AAA 2nd (kept); BBB dropped
void writeJournal(const std::filesystem::path &path) {
    using winnow::testing::journalRow;
    using winnow::testing::journalRun;
    // The order of the three calls matters. The tests find runs by the numbers 1 to 3, and run 3
    // is compared with run 1, the last earlier run of the same screen, not with run 2.
    Journal journal = Journal::open(path, JournalAccess::Record);
    journal.record(journalRun(
        "Leaders", {journalRow("AAA", "Alpha Inc", true, 1), journalRow("BBB", "Beta Co", true, 2)},
        "2027-01-01T08:00:00Z"));
    journal.record(
        journalRun("Other", {journalRow("AAA", "Alpha Inc", true, 1)}, "2027-01-01T09:00:00Z"));
    journal.record(journalRun(
        "Leaders",
        {journalRow("CCC", "Gamma Ltd", true, 1), journalRow("AAA", "Alpha Inc", true, 2)},
        "2027-01-02T08:00:00Z"));
}

// A double click as a user gives it: a click, then the double click, on one cell.
void doubleClickCell(QTableWidget *table, int row, int column) {
    // visualItemRect answers in viewport coordinates, so the events go to the viewport and not to
    // the table.
    const QPoint centre = table->visualItemRect(table->item(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
}

// Gives one text for each column. A cell without an item counts as empty, so a row always compares
// against a list of full length.
QStringList rowTexts(const QTableWidget *table, int row) {
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

} // namespace

// Each test makes its own temporary folder, so no journal is carried from one test to the next.
class JournalWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheRunsOfEachScreenWithTheirMarks();
    void showsAnIssuesHistoryInTheSymbolBox();
    void opensARunAsAWorksheetOnADoubleClick();
    void saysSoWhenThereIsNoJournal();
    void recordsAScreensResultAndMarksItsIssues();
};

void JournalWindowTest::showsTheRunsOfEachScreenWithTheirMarks() {
    // Declared first, so that it is destroyed last, after the window that uses a file in it.
    winnow::testing::TemporaryDirectory folder;
    writeJournal(folder / "journal.sqlite");
    JournalWindow window(folder / "journal.sqlite");
    window.show();
    // Three runs make two entries, since the box lists screens and not runs.
    QCOMPARE(window.screenBox()->count(), 2);
    QCOMPARE(window.screenBox()->currentText(), QStringLiteral("Leaders"));
    // Newest first, the newest chosen.
    QCOMPARE(window.runTable()->rowCount(), 2);
    QCOMPARE(rowTexts(window.runTable(), 0),
             (QStringList{"3", "2027-01-02T08:00:00Z", "", "2", "2"}));
    // Run 3 holds two issues, but the table has three rows: BBB, which was in run 1 only, is added
    // as Dropped. AAA shows place 2 now, place 1 before and a streak of 2.
    QCOMPARE(window.issueTable()->rowCount(), 3);
    QCOMPARE(rowTexts(window.issueTable(), 0),
             (QStringList{"New", "CCC", "Gamma Ltd", "1", "", "1"}));
    QCOMPARE(rowTexts(window.issueTable(), 1),
             (QStringList{"Kept", "AAA", "Alpha Inc", "2", "1", "2"}));
    QCOMPARE(rowTexts(window.issueTable(), 2),
             (QStringList{"Dropped", "BBB", "Beta Co", "", "2", "0"}));
    // The screen's first run: everything new.
    window.runTable()->selectRow(1);
    QCOMPARE(window.issueTable()->rowCount(), 2);
    QCOMPARE(window.issueTable()->item(0, 0)->text(), QStringLiteral("New"));
    window.screenBox()->setCurrentIndex(1);
    // Other has a single run, and it keeps its number in the whole journal, 2, rather than
    // starting again at 1.
    QCOMPARE(window.runTable()->rowCount(), 1);
    QCOMPARE(window.runTable()->item(0, 0)->text(), QStringLiteral("2"));
}

void JournalWindowTest::showsAnIssuesHistoryInTheSymbolBox() {
    winnow::testing::TemporaryDirectory folder;
    writeJournal(folder / "journal.sqlite");
    JournalWindow window(folder / "journal.sqlite");
    window.show();
    QTest::keyClicks(window.symbolBox(), QStringLiteral("bbb"));
    QTest::keyClick(window.symbolBox(), Qt::Key_Return);
    // BBB gets a row for run 3 too, although that run does not hold it: "No", no place and a
    // streak of 0. The oldest run comes first here, unlike in the run table.
    QCOMPARE(window.historyTable()->rowCount(), 2);
    QCOMPARE(rowTexts(window.historyTable(), 1),
             (QStringList{"3", "2027-01-02T08:00:00Z", "Leaders", "", "No", "", "0"}));
    QCOMPARE(window.historySummary()->text(),
             QStringLiteral("Leaders: passed 1 of 2 runs; longest streak 1, current streak 0"));
    // A double click on an issue of the run shows its history.
    doubleClickCell(window.issueTable(), 1, 1);
    QCOMPARE(window.symbolBox()->text(), QStringLiteral("AAA"));
    // AAA is in all three runs, so its history spans both screens, while the Leaders summary
    // counts that screen's two runs only.
    QCOMPARE(window.historyTable()->rowCount(), 3);
    QVERIFY(window.historySummary()->text().contains(
        QStringLiteral("Leaders: passed 2 of 2 runs; longest streak 2, current streak 2")));
}

void JournalWindowTest::opensARunAsAWorksheetOnADoubleClick() {
    winnow::testing::TemporaryDirectory folder;
    writeJournal(folder / "journal.sqlite");
    DesktopApplication application(folder.path());
    // The path has to be set before showJournal, so that the window opens on the journal written
    // above.
    application.context().settings().journalPath = (folder / "journal.sqlite").string();
    MainWindow &main = application.mainWindow();
    main.showJournal();
    JournalWindow *window = main.journalWindow();
    QVERIFY(window);
    QSignalSpy opened(window, &JournalWindow::runOpenRequested);
    QTableWidget *runs = window->runTable();
    doubleClickCell(runs, 0, 1);
    // The plain click that doubleClickCell sends first must not ask for a run; only the double
    // click does, with the number of the run in row 0.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toLongLong(), 3);
    WorksheetView *view = main.activeWorksheetView();
    QVERIFY(view);
    QCOMPARE(view->document().title(), std::string("Leaders (run 3)"));
    // The sheet has the layout of writeIssueRow: the symbol in column 6 and the name in column 7.
    // The values a run carries start at column 8.
    QCOMPARE(view->sheet().cellText(1, 6), std::string("CCC"));
    QCOMPARE(view->sheet().cellText(2, 7), std::string("Alpha Inc"));
    QCOMPARE(view->sheet().columnHeading(8), std::string("Alpha"));
}

void JournalWindowTest::saysSoWhenThereIsNoJournal() {
    winnow::testing::TemporaryDirectory folder;
    JournalWindow window(folder / "none.sqlite");
    QCOMPARE(window.screenBox()->count(), 0);
    QVERIFY(window.statusLine()->text().contains(QStringLiteral("There is no journal at")));
}

void JournalWindowTest::recordsAScreensResultAndMarksItsIssues() {
    winnow::testing::TemporaryDirectory folder;
    const std::filesystem::path journalPath = folder / "journal.sqlite";
    DesktopApplication application(folder.path());
    application.context().settings().journalPath = journalPath.string();
    MainWindow &main = application.mainWindow();
    Screen screen;
    screen.name = "Leaders";
    // Builds a worksheet as a screen would leave it, one issue to a row from row 1. Seven columns
    // are filled, which leaves column 8 free for the journal's marks.
    const auto resultWith = [&](const std::vector<std::string> &symbols) {
        WorksheetView *view = main.fileNew();
        putStandardHeadings(view->sheet());
        int row = 0;
        for (const std::string &symbol : symbols)
            writeIssueRow(view->sheet(), ++row,
                          {"MetaStock", "MS/" + symbol, "28", "7", "Daily", symbol, symbol});
        return view;
    };
    WorksheetView *first = resultWith({"AAA", "BBB"});
    // The folder holds no journal yet, so recording creates it and gives number 1. With no earlier
    // run to compare, the issues are New.
    QCOMPARE(main.recordScreenRun(*first, screen, ""), std::optional<std::int64_t>(1));
    QCOMPARE(first->sheet().columnHeading(8), std::string("Journal"));
    QCOMPARE(first->sheet().cellText(1, 8), std::string("New"));
    WorksheetView *second = resultWith({"BBB", "CCC"});
    QCOMPARE(main.recordScreenRun(*second, screen, "2027-01-04"), std::optional<std::int64_t>(2));
    // BBB was in run 1 and is Kept, CCC was not and is New. AAA has dropped out but has no row in
    // this sheet to be marked.
    QCOMPARE(second->sheet().cellText(1, 8), std::string("Kept"));
    QCOMPARE(second->sheet().cellText(2, 8), std::string("New"));
    Journal journal = Journal::open(journalPath, JournalAccess::Read);
    QCOMPARE(journal.listRuns().front().asOf, std::string("2027-01-04"));
}

QTEST_MAIN(JournalWindowTest)
#include "JournalWindowTest.moc"
