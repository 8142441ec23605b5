// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandId.h"
#include "ScriptedQtUserInteraction.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"
#include "app/Settings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Makes a directory the working directory while it lives, and restores the old one after.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString &path)
        : m_previous(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

void fillIssue(WorksheetView &view) {
    view.sheet().setCellText(1, 1, "MetaStock");
    view.sheet().setCellText(1, 2, "/data/ms/F1");
    view.sheet().setCellText(1, 6, "IBM");
    view.refreshFromSheet();
}

QStringList entriesOf(const QString &directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The program started from one folder keeps every file of its own in its program directory,
// and the files the user chose where they were chosen; the working directory is neither
// used nor changed.
class WorkingDirectoryTest : public QObject {
    Q_OBJECT

private slots:
    void everyFileLandsWhereItBelongs();
};

void WorkingDirectoryTest::everyFileLandsWhereItBelongs() {
    QTemporaryDir launch;
    QTemporaryDir chosen;
    const WorkingDirectory startedFrom(launch.path());
    const QString launchPath = QDir::currentPath();

    ProgramRun run(false);
    // A settings file naming a data directory relatively means one in the program directory.
    Settings stored = Settings::defaults(run.directory().toStdString());
    stored.directories[Settings::MetaStock] = "MS";
    QVERIFY(stored.write(run.directory().toStdString()));
    StartOptions options;
    options.showNotice = false;
    options.showMaximised = false;
    run.application().start(options);
    QCOMPARE(QString::fromStdString(run.context().settings().directories[Settings::MetaStock]),
             QDir(run.directory()).filePath(QStringLiteral("MS")));

    MainWindow &window = run.window();
    WorksheetView *first = window.activeWorksheetView();
    QVERIFY(first);
    fillIssue(*first);

    // Save writes the title into the program directory.
    window.commandAction(CommandId::FileSave)->trigger();
    QVERIFY(QFileInfo::exists(run.path(QStringLiteral("winnow1"))));

    // Save As writes where the user chose, and the next Save goes to the program directory
    // under the new title, as before.
    run.user().fileToSave = QDir(chosen.path()).filePath(QStringLiteral("LIST.WNW"));
    window.commandAction(CommandId::FileSaveAs)->trigger();
    QVERIFY(QFileInfo::exists(run.user().fileToSave));
    QCOMPARE(run.user().saveDirectory, run.directory());
    window.commandAction(CommandId::FileSave)->trigger();
    QVERIFY(QFileInfo::exists(run.path(QStringLiteral("LIST.WNW"))));

    // Open loads the chosen file by its whole path; a further window shows the same sheet.
    run.user().fileToOpen = run.user().fileToSave;
    window.commandAction(CommandId::FileOpen)->trigger();
    QCOMPARE(run.user().openDirectory, run.directory());
    WorksheetView *opened = window.activeWorksheetView();
    QVERIFY(opened && opened != first);
    QVERIFY(opened->loadSucceeded());
    QCOMPARE(opened->sheet().cellText(1, 6), std::string("IBM"));
    WorksheetView *second = window.newWindow();
    QVERIFY(second && second->loadSucceeded());
    QCOMPARE(second->sheet().cellText(1, 6), std::string("IBM"));

    // The dialogs and help open without touching the working directory.
    window.commandAction(CommandId::GenerateSignals)->trigger();
    window.commandAction(CommandId::RankColumn)->trigger();
    window.commandAction(CommandId::FilterRows)->trigger();
    window.commandAction(CommandId::HelpIndex)->trigger();

    // Shutdown writes the settings and the recent-file list into the program directory.
    window.close();
    QVERIFY(QFileInfo::exists(run.path(QStringLiteral("winnow.set"))));
    QVERIFY(QFileInfo::exists(run.path(QStringLiteral("winnow.mru"))));

    QCOMPARE(QDir::currentPath(), launchPath);
    QCOMPARE(entriesOf(launch.path()), QStringList());
    QCOMPARE(entriesOf(chosen.path()), QStringList{QStringLiteral("LIST.WNW")});
}

QTEST_MAIN(WorkingDirectoryTest)
#include "WorkingDirectoryTest.moc"
