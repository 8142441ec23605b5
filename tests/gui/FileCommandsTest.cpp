// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildVersion.h"
#include "CommandId.h"
#include "ScriptedQtUserInteraction.h"
#include "SheetTableModel.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"
#include "engine/RowOperationDriver.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Three issues under the standard headings, the first the index.
void fillIssues(WorksheetView &view) {
    // The cells go straight into the Sheet, so refreshFromSheet has to follow once all of them are
    // in. Tests that call this rely on the document being marked modified afterwards, and
    // saveWritesTheTitleIntoTheProgramDirectory checks it.
    Sheet &sheet = view.sheet();
    const char *symbols[] = {"SPX", "IBM", "AAPL"};
    for (int row = 1; row <= 3; ++row) {
        sheet.setCellText(row, 1, "MetaStock");
        // Rows count from 1, the symbols array from 0: row 2 gets directory /data/ms/F2, symbol
        // IBM and issue "IBM Corp".
        sheet.setCellText(row, 2, "/data/ms/F" + std::to_string(row));
        sheet.setCellText(row, 3, "28");
        sheet.setCellText(row, 4, "7");
        sheet.setCellText(row, 5, "Daily");
        sheet.setCellText(row, 6, symbols[row - 1]);
        sheet.setCellText(row, 7, std::string(symbols[row - 1]) + " Corp");
    }
    // Rows 2 and 3 keep an empty heading on purpose; saving writes their row number in its place,
    // as IssuesFile expects.
    sheet.setRowHeading(1, "index");
    view.refreshFromSheet();
}

// The exact bytes a save of fillIssues must give, and also the input for the tests that open
// files. Each field, the last one included, is followed by a tab, and lines end in CR LF. A change
// to the cells in fillIssues needs the same change here.
const QByteArray IssuesFile = "LABEL\tType\tDirectory\tByte\tField\tType\tSymbol\tIssue\t\r\n"
                              "index\tMetaStock\t/data/ms/F1\t28\t7\tDaily\tSPX\tSPX Corp\t\r\n"
                              "2\tMetaStock\t/data/ms/F2\t28\t7\tDaily\tIBM\tIBM Corp\t\r\n"
                              "3\tMetaStock\t/data/ms/F3\t28\t7\tDaily\tAAPL\tAAPL Corp\t\r\n";

// The view must sit directly in its sub-window. For another parent the cast gives null, and the
// callers use the result without a check.
QMdiSubWindow *windowOf(WorksheetView *view) {
    return qobject_cast<QMdiSubWindow *>(view->parentWidget());
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. Tests that need a window build their own ProgramRun, set the answers to the
// dialogs on run.user() before triggering a command, and read back from the same object what the
// program asked or reported.
class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void saveWritesTheTitleIntoTheProgramDirectory();
    void saveAsProposesANameAndRenamesTheWorksheet_data();
    void saveAsProposesANameAndRenamesTheWorksheet();
    void openLoadsAFileFromAnyDirectory();
    void openAndSaveRoundTrip();
    void cancelledOpenCreatesNoWorksheet();
    void unreadableFileLeavesAnEmptyWorksheet();
    void saveThatCannotWriteSaysSoAndKeepsTheMark();
    void closingAModifiedWorksheetAsks_data();
    void closingAModifiedWorksheetAsks();
    void onlyTheLastWindowOfAWorksheetAsks();
    void nothingClosesWhileAnOperationRuns();
    void recentFilesListAndReopen();
    void droppedFilesOpenAsFileOpenOpensThem();
    void startUpWithoutSettingsAndShutDownWritesThem();
    void settingsAreWrittenBeforeTheSaveQuestion();
    void commandLineFilesOpenInsteadOfAnEmptyWorksheet();
    void commandLineHelpVersionAndMistakes_data();
    void commandLineHelpVersionAndMistakes();
};

// File Save asks for no file name: it takes the document's title as the name. The title winnow1
// has no extension and gets none, so the file read back is plain winnow1.
void FileCommandsTest::saveWritesTheTitleIntoTheProgramDirectory() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    fillIssues(*view);
    QVERIFY(view->document().isModified());
    // The working directory is elsewhere; Save goes back to the program directory.
    QDir::setCurrent(QDir::tempPath());
    window.commandAction(CommandId::FileSave)->trigger();
    QCOMPARE(ProgramRun::readFile(run.path(QStringLiteral("winnow1"))), IssuesFile);
    QVERIFY(!view->document().isModified());
    QCOMPARE(view->driver().RowCount(), 3);
    QVERIFY(run.user().messages.empty());
}

// The proposal is built from the title: "averylongname" has 13 characters and is cut to the first
// eight, "averylon"; "my list" loses its blank and becomes "mylist"; "winnow1" fits and just gains
// the extension.
void FileCommandsTest::saveAsProposesANameAndRenamesTheWorksheet_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("generated title") << "winnow1"
                                     << "winnow1.wnw";
    QTest::newRow("blanks left out") << "my list.wnw"
                                     << "mylist.wnw";
    QTest::newRow("eight characters at most") << "averylongname.wnw"
                                              << "averylon.wnw";
}

void FileCommandsTest::saveAsProposesANameAndRenamesTheWorksheet() {
    QFETCH(QString, title);
    QFETCH(QString, proposal);
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    fillIssues(*view);
    // Set before the command runs, because the proposed name is derived from the title at that
    // moment.
    view->document().setTitle(title.toStdString());

    QTemporaryDir elsewhere;
    // The mixed case shows that the title keeps the spelling of the chosen name, and the directory
    // differs from the program directory so that the proposed directory and the chosen one cannot
    // be confused.
    const QString chosen = QDir(elsewhere.path()).filePath(QStringLiteral("Chosen.WNW"));
    run.user().fileToSave = chosen;
    window.commandAction(CommandId::FileSaveAs)->trigger();
    QCOMPARE(run.user().saveProposal, proposal);
    QCOMPARE(run.user().saveDirectory, run.directory());
    QCOMPARE(run.user().saveFilters, (QStringList{"Winnow(*.wnw)", "All(*.*)"}));
    QCOMPARE(ProgramRun::readFile(chosen), IssuesFile);
    // The chosen name, as typed, is the worksheet's title from now on.
    QCOMPARE(view->document().title(), std::string("Chosen.WNW"));
    QCOMPARE(windowOf(view)->windowTitle(), QStringLiteral("Chosen.WNW"));
    QVERIFY(!view->document().isModified());

    // Cancelling the dialog writes nothing and keeps the title.
    run.user().fileToSave.clear();
    // The save above cleared the modified mark, so a new change is needed before the mark can show
    // anything. The extra row would also add a line to the file, so unchanged bytes mean that
    // nothing was written.
    view->sheet().setCellText(9, 1, "more");
    view->refreshFromSheet();
    window.commandAction(CommandId::FileSaveAs)->trigger();
    QCOMPARE(ProgramRun::readFile(chosen), IssuesFile);
    QVERIFY(view->document().isModified());
}

void FileCommandsTest::openLoadsAFileFromAnyDirectory() {
    ProgramRun run;
    MainWindow &window = run.window();
    // Recorded rather than assumed: the working directory belongs to the whole process, and
    // saveWritesTheTitleIntoTheProgramDirectory moves it.
    const QString workingDirectory = QDir::current().absolutePath();
    QTemporaryDir elsewhere;
    const QString path = QDir(elsewhere.path()).filePath(QStringLiteral("TECH.WNW"));
    ProgramRun::writeFile(path, IssuesFile);
    run.user().fileToOpen = path;

    window.commandAction(CommandId::FileOpen)->trigger();
    // The dialog starts in the program directory even though the file picked lies elsewhere.
    QCOMPARE(run.user().openDirectory, run.directory());
    QCOMPARE(run.user().openFilters, (QStringList{"Winnow(*.wnw)", "text(*.txt)", "All(*.*)"}));
    WorksheetView *view = window.activeWorksheetView();
    QVERIFY(view);
    // The worksheet from start-up stays open beside the loaded one.
    QCOMPARE(window.worksheetViews().size(), 2);
    // The title is the file name in lower case, while fileToLoad below keeps the case on disk.
    // Save As differs here: it takes the name over as typed.
    QCOMPARE(view->document().title(), std::string("tech.wnw"));
    QCOMPARE(run.context().application().mode(), ApplicationState::Mode::OpenFile);
    QCOMPARE(run.context().application().fileToLoad, std::string("TECH.WNW"));
    QCOMPARE(view->sheet().rowHeading(1), std::string("index"));
    QCOMPARE(view->sheet().cellText(3, 6), std::string("AAPL"));
    // Qt counts header sections from 0, so section 6 is sheet column 7.
    QCOMPARE(view->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Issue"));
    QVERIFY(!view->document().isModified());
    // The file was loaded by its whole path; the working directory stays where it was.
    QCOMPARE(QDir::current().absolutePath(), workingDirectory);

    // The next new worksheet is winnow2: loading used no number.
    QCOMPARE(window.fileNew()->document().title(), std::string("winnow2"));
}

void FileCommandsTest::openAndSaveRoundTrip() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *source = window.activeWorksheetView();
    fillIssues(*source);
    // Column 8 lies beyond the seven standard ones and is filled in row 2 alone, which leaves gaps
    // in rows 1 and 3 for the save to deal with.
    source->sheet().setColumnHeading(8, "EndDate");
    source->sheet().setCellText(2, 8, "20240105");
    // A row with an empty heading is saved with its number; an empty row is left out.
    source->sheet().setCellText(5, 7, "Lone Issue");
    source->refreshFromSheet();
    const QString path = run.path(QStringLiteral("round.wnw"));
    run.user().fileToSave = path;
    window.commandAction(CommandId::FileSaveAs)->trigger();

    run.user().fileToOpen = path;
    window.commandAction(CommandId::FileOpen)->trigger();
    WorksheetView *loaded = window.activeWorksheetView();
    // Opening a file that is already shown under the same name still makes a new view, so the
    // comparison below is between two separate sheets.
    QVERIFY(loaded != source);
    // An empty cell comes back as "?". In column 8, row 2 returns 20240105, while rows 1 and 3,
    // empty in the source, return "?".
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 8; ++column) {
            const std::string written = source->sheet().cellText(row, column);
            QCOMPARE(loaded->sheet().cellText(row, column), written.empty() ? "?" : written);
        }
    }
    QCOMPARE(loaded->sheet().rowHeading(1), std::string("index"));
    // Row 2 had no heading in the source; the number written in its place is read back as a real
    // heading.
    QCOMPARE(loaded->sheet().rowHeading(2), std::string("2"));
    QCOMPARE(loaded->sheet().columnHeading(8), std::string("EndDate"));
    // The row that stood at 5 comes back as row 4, with its old number as heading.
    QCOMPARE(loaded->sheet().rowHeading(4), std::string("5"));
    QCOMPARE(loaded->sheet().cellText(4, 7), std::string("Lone Issue"));
    QCOMPARE(loaded->sheet().cellText(4, 1), std::string("?"));
}

void FileCommandsTest::cancelledOpenCreatesNoWorksheet() {
    ProgramRun run;
    MainWindow &window = run.window();
    // An empty path is how the scripted user cancels the dialog. The count of dialogs below shows
    // that the dialog did appear, so the missing worksheet is due to the cancel.
    run.user().fileToOpen.clear();
    QVERIFY(!window.fileOpen());
    QCOMPARE(run.user().openDialogs, 1);
    QCOMPARE(window.worksheetViews().size(), 1);
    QCOMPARE(run.context().application().mode(), ApplicationState::Mode::NewWorksheet);
}

void FileCommandsTest::unreadableFileLeavesAnEmptyWorksheet() {
    ProgramRun run;
    MainWindow &window = run.window();
    // A failed load still returns a view, titled after the file, so a caller has to ask
    // loadSucceeded() to learn the outcome. The file is also kept out of the recent files.
    WorksheetView *view = window.openWorksheetFile(run.path(QStringLiteral("missing.wnw")));
    QVERIFY(view);
    QCOMPARE(run.user().messages,
             (std::vector<std::string>{"Error - Cannot open the selected file."}));
    QCOMPARE(view->sheet().lastUsedRow(), 0);
    QCOMPARE(view->sheet().columnHeading(1), std::string());
    QCOMPARE(view->document().title(), std::string("missing.wnw"));
    QVERIFY(!view->loadSucceeded());
    QVERIFY(run.context().application().recentFiles.empty());
}

void FileCommandsTest::saveThatCannotWriteSaysSoAndKeepsTheMark() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    fillIssues(*view);
    // The parent directory does not exist, and saving does not create it.
    run.user().fileToSave = run.path(QStringLiteral("no such directory/list.wnw"));
    QVERIFY(!view->saveAs());
    QCOMPARE(run.user().messages,
             (std::vector<std::string>{"Error - Cannot open the selected file."}));
    QVERIFY(view->document().isModified());

    // An existing file that cannot be replaced keeps its old contents.
    run.user().messages.clear();
    const QString locked = run.path(QStringLiteral("locked"));
    QDir().mkpath(locked);
    ProgramRun::writeFile(QDir(locked).filePath(QStringLiteral("old.wnw")), "old");
    // Without write permission on the directory no entry in it can be created, renamed or removed,
    // although old.wnw can still be read.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    run.user().fileToSave = QDir(locked).filePath(QStringLiteral("old.wnw"));
    const bool written = view->saveAs();
    // The permissions are restored before any check, since QSKIP and a failed comparison both
    // return from the function at once, and files in a directory without write permission could
    // not be removed afterwards.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (written)
        QSKIP("running with rights that ignore directory permissions");
    QCOMPARE(ProgramRun::readFile(QDir(locked).filePath(QStringLiteral("old.wnw"))),
             QByteArray("old"));
    // The list was cleared before the second attempt, so this counts that attempt alone.
    QCOMPARE(run.user().messages.size(), size_t(1));
}

// The answer travels as an int and is cast back to UserInteraction::Answer in the test. The
// columns closed and saved are the outcome expected for it.
void FileCommandsTest::closingAModifiedWorksheetAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves, then closes") << int(UserInteraction::Answer::Yes) << true << true;
    QTest::newRow("No closes without saving") << int(UserInteraction::Answer::No) << true << false;
    QTest::newRow("Cancel keeps it open") << int(UserInteraction::Answer::Cancel) << false << false;
}

void FileCommandsTest::closingAModifiedWorksheetAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    fillIssues(*view);
    // Cut keeps the mark set, so the cut cells are not lost without the question.
    view->selection().select(3, 1, 3, 7);
    window.commandAction(CommandId::Cut)->trigger();
    const QString path = run.path(QStringLiteral("kept.wnw"));
    // Set for all three answers, so that with No and Cancel the missing file shows that no save
    // took place. With Yes the file appears under this path, which means that saving on close asks
    // for a name instead of writing to the title as File Save does.
    run.user().fileToSave = path;
    run.user().saveAnswer = static_cast<UserInteraction::Answer>(answer);

    windowOf(view)->close();
    // The question names the worksheet by its title, and it is put exactly once.
    QCOMPARE(run.user().saveQuestions, (std::vector<std::string>{"winnow1"}));
    QCOMPARE(window.worksheetViews().size(), closed ? 0 : 1);
    QCOMPARE(QFileInfo::exists(path), saved);
    if (saved)
        QVERIFY(ProgramRun::readFile(path).startsWith("LABEL\tType"));

    // An unmodified worksheet closes without a question.
    if (!closed) {
        // Reached for Cancel alone. The mark is cleared by hand, and the count stays at 1, the
        // question from the first close.
        view->document().setModified(false);
        windowOf(view)->close();
        QCOMPARE(run.user().saveQuestions.size(), size_t(1));
        QCOMPARE(window.worksheetViews().size(), 0);
    }
}

void FileCommandsTest::onlyTheLastWindowOfAWorksheetAsks() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *first = window.activeWorksheetView();
    WorksheetView *second = window.newWindow();
    // The worksheet is modified while both windows are open, so the silence when second closes is
    // due to first still being there and not to a missing mark.
    fillIssues(*first);
    QVERIFY(first->document().isModified());
    run.user().saveAnswer = UserInteraction::Answer::No;
    windowOf(second)->close();
    QVERIFY(run.user().saveQuestions.empty());
    windowOf(first)->close();
    QCOMPARE(run.user().saveQuestions.size(), size_t(1));
}

void FileCommandsTest::nothingClosesWhileAnOperationRuns() {
    ProgramRun run;
    MainWindow &window = run.window();
    WorksheetView *view = window.activeWorksheetView();
    // A signal run lets events through between rows; a close reached that way must wait.
    run.context().screening().SignalsBusy = true;
    // Taken as a base because only the difference matters: the refused close of the sub-window and
    // the refused close of the main window add one beep each.
    const int beeps = run.user().beeps;
    windowOf(view)->close();
    window.close();
    QCOMPARE(window.worksheetViews().size(), 1);
    QVERIFY(window.isVisible());
    QCOMPARE(run.user().beeps, beeps + 2);
    // An accepted close of the main window writes winnow.set. Its absence shows that the busy
    // check comes before the settings are written, which in turn happens before the save question.
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("winnow.set"))));

    // With the flag cleared the same close goes through, and the untouched worksheet raises no
    // question.
    run.context().screening().SignalsBusy = false;
    windowOf(view)->close();
    QCOMPARE(window.worksheetViews().size(), 0);
}

void FileCommandsTest::recentFilesListAndReopen() {
    ProgramRun run;
    MainWindow &window = run.window();
    QList<QString> paths;
    for (int i = 1; i <= 5; ++i) {
        paths << run.path(QStringLiteral("list%1.wnw").arg(i));
        ProgramRun::writeFile(paths.last(), IssuesFile);
        window.openWorksheetFile(paths.last());
    }
    // The list holds four entries, newest first. After opening list1 to list5 it reads list5,
    // list4, list3, list2, and list1 has dropped out; hence the front is paths[4] and the back
    // paths[1].
    const auto &recent = run.context().application().recentFiles;
    QCOMPARE(recent.size(), size_t(4));
    QCOMPARE(QString::fromStdString(recent.front()), QFileInfo(paths[4]).absoluteFilePath());
    QCOMPARE(QString::fromStdString(recent.back()), QFileInfo(paths[1]).absoluteFilePath());

    // Entries are numbered from 1 in list order, so recentFile2 is list4, and the number serves as
    // its menu mnemonic.
    auto *entry = window.findChild<QAction *>(QStringLiteral("recentFile2"));
    QVERIFY(entry && entry->isVisible());
    QVERIFY(entry->text().startsWith(QStringLiteral("&2 ")));
    QVERIFY(!window.commandAction(CommandId::RecentFile)->isVisible());
    // Triggering an entry opens a further worksheet even though list4 is open already.
    const int before = window.worksheetViews().size();
    entry->trigger();
    QCOMPARE(window.worksheetViews().size(), before + 1);
    QCOMPARE(window.activeWorksheetView()->document().title(), std::string("list4.wnw"));

    // The list outlives the run in the program directory.
    window.close();
    // Reopening list4 moved it to the front, so the file starts with paths[3] and not with list5.
    // Paths are stored one to a line, as UTF-8.
    const QByteArray written = ProgramRun::readFile(run.path(QStringLiteral("winnow.mru")));
    QVERIFY(written.startsWith(QFileInfo(paths[3]).absoluteFilePath().toUtf8() + "\n"));
}

void FileCommandsTest::droppedFilesOpenAsFileOpenOpensThem() {
    ProgramRun run;
    MainWindow &window = run.window();
    const QString path = run.path(QStringLiteral("DROPPED.WNW"));
    ProgramRun::writeFile(path, IssuesFile);
    // The drag event keeps a pointer to this object and does not own it, so the data must outlive
    // the event.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    // A directory or a web address dropped with it opens nothing.
    window.openDroppedUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(run.directory()),
                            QUrl(QStringLiteral("https://example.com/list.wnw"))});
    // One worksheet from start-up and one for the file: of the three URLs passed, two are skipped.
    QCOMPARE(window.worksheetViews().size(), 2);
    QCOMPARE(window.activeWorksheetView()->document().title(), std::string("dropped.wnw"));
    QCOMPARE(window.activeWorksheetView()->sheet().cellText(2, 6), std::string("IBM"));
}

void FileCommandsTest::startUpWithoutSettingsAndShutDownWritesThem() {
    // With false the test makes the start() call itself, which lets it look at the directory
    // beforehand and choose the options.
    ProgramRun run(false);
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("winnow.set"))));
    StartOptions options;
    options.showNotice = false;
    options.showMaximised = false;
    run.application().start(options);
    const Settings &settings = run.context().settings();
    // With no settings file to read, the data directories default to subdirectories of the program
    // directory.
    QCOMPARE(QString::fromStdString(settings.directories[Settings::MetaStock]),
             QDir(run.directory()).filePath(QStringLiteral("MS")));
    QCOMPARE(QString::fromStdString(settings.directories[Settings::Excel]),
             QDir(run.directory()).filePath(QStringLiteral("EXCEL")));
    QCOMPARE(run.window().activeWorksheetView()->document().title(), std::string("winnow1"));
    // A start without files gives an empty worksheet and opens Add Issues;
    // commandLineFilesOpenInsteadOfAnEmptyWorksheet checks the opposite case.
    QCOMPARE(run.user().addIssuesOpened, 1);
    QCOMPARE(run.context().application().currentDataTypeNumber(), 0);

    run.window().close();
    const QByteArray written = ProgramRun::readFile(run.path(QStringLiteral("winnow.set")));
    QVERIFY(written.startsWith("//Winnow initialization file.  Do not modify."));
}

void FileCommandsTest::settingsAreWrittenBeforeTheSaveQuestion() {
    ProgramRun run;
    MainWindow &window = run.window();
    // The worksheet has to be modified, or Exit would find nothing to ask about and the Cancel
    // answer would never be used.
    fillIssues(*window.activeWorksheetView());
    run.context().settings().periods[Settings::Alpha] = 17;
    run.user().saveAnswer = UserInteraction::Answer::Cancel;
    window.commandAction(CommandId::Exit)->trigger();
    // Cancelled: the program goes on, with the settings already written.
    QCOMPARE(window.worksheetViews().size(), 1);
    QVERIFY(window.isVisible());
    // A separate Settings object reads from disk, so the 17 can come only from the file written
    // during Exit and not from the value in memory.
    Settings read;
    QVERIFY(read.read(run.directory().toStdString()));
    QCOMPARE(read.periods[Settings::Alpha], 17);
}

void FileCommandsTest::commandLineFilesOpenInsteadOfAnEmptyWorksheet() {
    ProgramRun run(false);
    const QString path = run.path(QStringLiteral("START.WNW"));
    ProgramRun::writeFile(path, IssuesFile);
    // An empty exitStatus means that the program should go on and start; help, version and
    // mistakes set it.
    const StartOptions parsed = StartOptions::fromArguments({path});
    QCOMPARE(parsed.files, QStringList{path});
    QVERIFY(!parsed.exitStatus);
    StartOptions options = parsed;
    options.showNotice = false;
    options.showMaximised = false;
    QVERIFY(run.application().start(options));
    // The file's worksheet is the only one: no winnow1 is created beside it.
    QCOMPARE(run.window().worksheetViews().size(), 1);
    QCOMPARE(run.window().activeWorksheetView()->document().title(), std::string("start.wnw"));
    QCOMPARE(run.user().addIssuesOpened, 0);
}

// Help and version end with status 0, mistakes with 2. The message column holds a fragment to look
// for, not the whole text.
void FileCommandsTest::commandLineHelpVersionAndMistakes_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("message");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QStringLiteral("--version");
    QTest::newRow("short help") << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("FILE");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringLiteral("winnow2 " WINNOW_VERSION "\n");
    // The mistake decides the outcome even though a file name follows it.
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("a.wnw")} << 2
        << QStringLiteral("winnow2: Unknown option 'bogus'.");
    QTest::newRow("missing value") << QStringList{QStringLiteral("--screenshot")} << 2
                                   << QStringLiteral("winnow2: Missing value after");
}

void FileCommandsTest::commandLineHelpVersionAndMistakes() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, message);
    // Parsing neither needs a window nor ends the process: it returns the status and the text, so
    // this test does without a ProgramRun.
    const StartOptions options = StartOptions::fromArguments(arguments);
    // Comparing optionals makes an unset status fail as well as a wrong number.
    QCOMPARE(options.exitStatus, std::optional<int>(exitStatus));
    QVERIFY2(options.message.contains(message), qPrintable(options.message));
    // The screenshot options are for the project's own pictures, not for users.
    if (exitStatus == 0)
        QVERIFY(!options.message.contains(QStringLiteral("screenshot")));
}

// The macro supplies main() with the application object that widgets need. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
