// SPDX-License-Identifier: GPL-3.0-or-later
// The screen window: a screen's steps listed, each step's options in a form, the steps
// reordered and removed, problems shown at their step, Save, and Run opening the result as a
// new worksheet from the Screen menu.

#include "ScreenWindow.h"

#include "DesktopApplication.h"
#include "DialogTestSupport.h"
#include "WorksheetDocumentHost.h"
#include "app/SilentUserInteraction.h"
#include "demodata/DemoDataGenerator.h"
#include "journal/Journal.h"
#include "journal/JournalRecording.h"
#include "screen/ScreenFile.h"
#include "worksheet/IssueRows.h"
#include "worksheet/WorksheetFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

class ScreenWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editsTheStepsInTheirForms();
    void runsFromTheScreenMenuIntoANewWorksheet();

private:
    QTemporaryDir m_data;
    QString m_screenFile;
};

namespace {

QPushButton *button(QWidget *window, const QString &text) {
    for (QPushButton *candidate : window->findChildren<QPushButton *>()) {
        if (candidate->text().remove(u'&') == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

void ScreenWindowTest::initTestCase() {
    qputenv("WINNOW2_NO_NOTICE", "1");
    demodata::DemoDataOptions options;
    options.issueCount = 12;
    options.largeIssueCount = 2;
    options.recordCount = 120;
    std::string error;
    QVERIFY2(demodata::generateDemoData(m_data.path().toStdString(), options, error),
             error.c_str());
    // The template's directories are relative to the screen file, here in the demo folder.
    m_screenFile = m_data.filePath(QStringLiteral("leaders.wscreen"));
    QVERIFY(ScreenFile::save(*ScreenFile::read(ScreenFile::templateText(), {}).screen,
                             m_screenFile.toStdString())
                .empty());
}

void ScreenWindowTest::editsTheStepsInTheirForms() {
    ScreenFileResult read = ScreenFile::load(m_screenFile.toStdString());
    QVERIFY(read.screen);
    ScreenWindow window(ScreenEditor(*read.screen, m_screenFile.toStdString()));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Screen - Leaders with rising volume"));
    QCOMPARE(window.stepText(3), QStringLiteral("4. rank --column Alpha --top 15 --rank-order"));
    QCOMPARE(window.problemText(), QString());

    // The rank step's form: typing in a field changes the step at once.
    window.selectStep(3);
    auto *top = window.findChild<QLineEdit *>(QStringLiteral("field-top"));
    QVERIFY(top);
    QCOMPARE(top->text(), QStringLiteral("15"));
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("7"));
    QCOMPARE(window.stepText(3), QStringLiteral("4. rank --column Alpha --top 7 --rank-order"));
    auto *ascending = window.findChild<QCheckBox *>(QStringLiteral("field-ascending"));
    QVERIFY(ascending);
    ascending->click();
    // An option the step did not give goes at its end.
    QCOMPARE(window.stepText(3),
             QStringLiteral("4. rank --column Alpha --top 7 --rank-order --ascending"));

    // A value the command refuses is shown at its step.
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("seven"));
    QCOMPARE(window.problemText(), QStringLiteral("rank: --top needs a number of rows"));
    auto *steps = window.findChild<QListWidget *>(QStringLiteral("screenSteps"));
    QCOMPARE(steps->item(3)->toolTip(), QStringLiteral("rank: --top needs a number of rows"));
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("7"));
    QCOMPARE(window.problemText(), QString());

    // Moved before the adds, the rank has no rows to work on; moved back, all is well.
    button(&window, QStringLiteral("Up"))->click();
    button(&window, QStringLiteral("Up"))->click();
    button(&window, QStringLiteral("Up"))->click();
    QCOMPARE(window.currentStep(), 0);
    QCOMPARE(window.problemText(),
             QStringLiteral("rank needs rows: add issues or open a worksheet in a step before it"));
    for (int i = 0; i < 3; ++i)
        button(&window, QStringLiteral("Down"))->click();
    QCOMPARE(window.currentStep(), 3);
    QCOMPARE(window.problemText(), QString());

    // Remove the filter step and save: the file holds what the window shows.
    window.selectStep(4);
    button(&window, QStringLiteral("Remove"))->click();
    QCOMPARE(steps->count(), 4);
    QVERIFY(window.editor().modified());
    QSignalSpy saved(&window, &ScreenWindow::saved);
    const QString edited = m_data.filePath(QStringLiteral("edited.wscreen"));
    QVERIFY(QFile::copy(m_screenFile, edited));
    ScreenWindow copy(ScreenEditor(window.editor().screen(), edited.toStdString()));
    copy.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(copy.save());
    QCOMPARE(saved.count(), 0);
    const ScreenFileResult again = ScreenFile::load(edited.toStdString());
    QVERIFY(again.screen);
    QCOMPARE(again.screen->steps.size(), std::size_t(4));
    QCOMPARE(again.screen->steps[3].argument("top")->texts.front(), std::string("7"));
}

void ScreenWindowTest::runsFromTheScreenMenuIntoANewWorksheet() {
    auto scripted = std::make_unique<ScriptedQtUser>();
    ScriptedQtUser &user = *scripted;
    DesktopApplication application(m_data.path().toStdString(), std::move(scripted));
    StartOptions start = StartOptions::fromArguments({});
    start.openAddIssues = false;
    start.showMaximised = false;
    application.start(start);
    // The run is recorded in a journal of the test's own.
    const std::string journalPath = m_data.filePath(QStringLiteral("journal.sqlite")).toStdString();
    application.context().settings().journalPath = journalPath;
    MainWindow &window = application.mainWindow();
    const int viewsBefore = static_cast<int>(window.worksheetViews().size());

    // Run Screen asks for the file, opens it in a screen window and runs it.
    user.fileToOpen = m_screenFile;
    window.commandAction(CommandId::RunScreen)->trigger();
    QCOMPARE(window.screenWindows().size(), 1);
    ScreenWindow *screen = window.screenWindows().front();
    QVERIFY(screen->running());
    QVERIFY(QTest::qWaitFor([&] { return !screen->running(); }, 30000));
    QCOMPARE(static_cast<int>(window.worksheetViews().size()), viewsBefore + 1);
    WorksheetView *result = window.activeWorksheetView();
    QVERIFY(result);
    QCOMPARE(result->document().title(), std::string("Leaders with rising volume"));

    // The same rows as the core's run of the file, which winnow2-cli screen run makes.
    ScreenRunRequest request;
    request.screen = *ScreenFile::load(m_screenFile.toStdString()).screen;
    SilentUserInteraction silent;
    const ScreenRunResult expected =
        runScreen(request, [&silent](const StepOptions &) -> UserInteraction & { return silent; });
    QVERIFY(expected.succeeded);
    // The run was recorded, and its issues, new in the screen's first run, are marked so.
    Journal journal = Journal::open(journalPath, JournalAccess::Read);
    QCOMPARE(journal.listRuns().size(), std::size_t(1));
    Sheet marked;
    marked.copyAllFrom(expected.sheet);
    putJournalMarks(marked, journal.diff(std::nullopt, journal.listRuns().front().id));
    QCOMPARE(WorksheetFile::toText(result->sheet()), WorksheetFile::toText(marked));
    QVERIFY(countIssueRows(result->sheet()) > 0);

    // The screen is among the recent ones of the File menu.
    QCOMPARE(application.mainWindow().context().application().recentScreens.front(),
             QFileInfo(m_screenFile).absoluteFilePath().toStdString());
    QAction *recent = window.findChild<QAction *>(QStringLiteral("recentScreen1"));
    QVERIFY(recent && recent->isVisible());
    screen->close();
}

QTEST_MAIN(ScreenWindowTest)
#include "ScreenWindowTest.moc"
