// SPDX-License-Identifier: GPL-3.0-or-later
// The import dialogs on screen: the Add Issues dialog and its data-type buttons, the Add
// Issues file dialog with its list, add buttons and date options, and the Directory
// Selection dialog walked with the mouse.

#include "DialogTestSupport.h"
#include "dialogs/AddIssuesDialog.h"
#include "dialogs/DirectorySelectionDialog.h"
#include "marketdata/CsvDirectoryLister.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>

using namespace winnow;
using namespace winnow::gui;
using namespace winnow::gui::testing;

namespace {

// Drives the import dialogs with real clicks and key presses over demo data written once to a
// temporary directory, then checks captions, worksheet rows and the remembered directory. Opening
// a modal dialog blocks the caller, so a test registers a handler with onModal first, then makes
// the opening click, and afterwards checks the flag onModal returned to prove that the handler
// ran. Handlers copy much of what they see into locals of the test, which are compared once the
// dialog has gone. Each test builds its own TestProgram, so only the demo directory is shared
// between them.
const QString ReadyText = QStringLiteral("Click to add the selected issue or add all issues.");

// Reads the first count headings from the model, so it does not matter which columns are scrolled
// into view. The caller passes the size of its expected list, so columns beyond that are not
// compared.
QStringList headingsOf(const SheetGridView *grid, int count) {
    QStringList headings;
    for (int column = 0; column < count; ++column)
        headings.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    return headings;
}

// Clicks the first item whose text is exactly the given one. It looks the item up once and does
// not wait, so a caller whose list is still changing must wait for the item itself. A failed check
// here returns from this helper only, not from the calling test.
void clickItem(QListView *list, const QString &text) {
    // MatchExactly replaces the default prefix match, under which "MS" would also accept a longer
    // name that starts with those letters.
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                       text, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // The click below is aimed in viewport coordinates, so the item must be scrolled into view
    // before its rectangle is taken.
    list->scrollTo(found.constFirst());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(found.constFirst()).center());
}

// Returns the texts in model order, items scrolled out of view included, so that a comparison
// checks the order of the list as well as its content.
QStringList itemsOf(const QListView *list) {
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts.append(list->model()->index(i, 0).data().toString());
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase before the rest. A
// slot ending in _data is no test of its own: it supplies the rows for the test of the same name.
class DialogImportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dataTypeButtonsOpenTheFileDialog_data();
    void dataTypeButtonsOpenTheFileDialog();
    void closeOpensNothing();
    void addsSelectedIssuesWithTheirDates();
    void reportsDirectoriesWithoutIssues_data();
    void reportsDirectoriesWithoutIssues();
    void walksToAnotherDirectory();
    void typesAPathAndReturnGoesThere();
    void cancelledWalkChangesNothing();
    void aLongCsvListingShowsProgressAndCanBeCancelled();

private:
    // The demo data lie one level down, so the walk starts among known siblings.
    QString root() const { return QDir(m_data.path()).filePath(QStringLiteral("data")); }
    // Joins names only and does not check that the path exists: "MS" gives the MS folder under
    // root().
    QString dataPath(const QString &name) const { return QDir(root()).filePath(name); }
    // The directory is deleted with this object, so it outlives every test of the class.
    QTemporaryDir m_data;
};

void DialogImportTest::initTestCase() {
    QVERIFY(writeDemoData(root()));
    // The demo data are joined by a folder with nothing in it, which serves as a directory without
    // issues and also shows up in the expected listing of root().
    QVERIFY(QDir(root()).mkpath(QStringLiteral("EMPTY")));
}

// The column types must be the very types QFETCH asks for, which is why the data type travels as
// an int and is cast back in the test.
void DialogImportTest::dataTypeButtonsOpenTheFileDialog_data() {
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("firstName"); // column 7 of the first added row
    QTest::newRow("MetaStock") << dataTypeNumber(DataType::MetaStock) << "MS"
                               << "Add Issues - Metastock Type"
                               << QStringList{"FileName", "Byte",  "Field",     "Type",
                                              "Symbol",   "Issue", "StartDate", "EndDate"}
                               << "MARKET INDEX";
    // The ASCII list has four columns where the MetaStock one has eight, yet both kinds of issue
    // put their name in column 7 of the worksheet.
    QTest::newRow("ASCII") << dataTypeNumber(DataType::Ascii) << "ASCII"
                           << "Add Issues - ASCII Type"
                           << QStringList{"Issue", "StartDate", "EndDate", "Rows"} << "ACME.TXT";
}

// Runs the whole chain from the menu command through both dialogs to the worksheet. The handler of
// the first dialog registers the handler of the second and then presses the type button, so the
// two dialogs are nested.
void DialogImportTest::dataTypeButtonsOpenTheFileDialog() {
    QFETCH(int, dataType);
    QFETCH(QString, directory);
    QFETCH(QString, title);
    QFETCH(QStringList, headings);
    QFETCH(QString, firstName);
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    // The file dialog is expected to open in the directory remembered for its type, so this has to
    // be stored before the command is triggered.
    rememberDirectory(program.context->settings(), static_cast<DataType>(dataType),
                      dataPath(directory).toStdString());

    QString shownTitle;
    QString shownDirectory;
    QString count;
    QString status;
    QStringList shownHeadings;
    // Starts as a valid flag holding false, so that the check after the run can read it even if
    // the outer handler never got as far as replacing it.
    auto fileDialogRan = std::make_shared<bool>(false);
    auto addIssuesRan = onModal(QStringLiteral("AddIssuesDialog"), [&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Issues"));
        // Must come before the click on the type button, since that click does not return until
        // the file dialog has closed.
        fileDialogRan = onModal(QStringLiteral("AddIssuesFileDialog"), [&](QDialog *files) {
            shownTitle = files->windowTitle();
            shownDirectory = text(files, "directory");
            count = text(files, "count");
            status = text(files, "status");
            shownHeadings = headingsOf(child<SheetGridView>(files, "issueList"), headings.size());
            click(files, "addAll");
        });
        // The buttons are named by the number of their data type, so type 2 would be "dataType2".
        click(dialog, qPrintable(QStringLiteral("dataType%1").arg(dataType)));
    });
    // Returns only when both dialogs have closed, so the locals filled by the handlers can be
    // compared from here on.
    program.window->commandAction(CommandId::AddIssues)->trigger();

    QVERIFY(*addIssuesRan);
    QVERIFY(*fileDialogRan);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownDirectory, dataPath(directory));
    QCOMPARE(count, QStringLiteral("13"));
    QCOMPARE(status, ReadyText);
    QCOMPARE(shownHeadings, headings);
    QCOMPARE(program.context->application().importDataType(), static_cast<DataType>(dataType));
    // Every listed issue became a row, with its end date in column 8.
    const Sheet &sheet = view->sheet();
    QCOMPARE(sheet.lastUsedRow(), 13);
    QCOMPARE(QString::fromStdString(sheet.cellText(1, 7)).trimmed(), firstName);
    QCOMPARE(sheet.columnHeading(8), std::string("EndDate"));
    QVERIFY(!sheet.cellText(13, 8).empty());
    // The sheet counts rows and columns from 1 and the view's model from 0, so model cell (0, 6)
    // is sheet cell (1, 7).
    QCOMPARE(view->model()->data(view->model()->index(0, 6)).toString().trimmed(), firstName);
}

// The current data type is read before the dialog runs and compared afterwards, which shows that
// closing the dialog starts no import of another type.
void DialogImportTest::closeOpensNothing() {
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    const int dataType = program.context->application().currentDataTypeNumber();
    auto ran =
        onModal(QStringLiteral("AddIssuesDialog"), [](QDialog *dialog) { click(dialog, "close"); });
    program.dialogs().runAddIssues();
    QVERIFY(*ran);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(program.context->application().currentDataTypeNumber(), dataType);
    QCOMPARE(view->sheet().lastUsedRow(), 0);
}

// Builds the file dialog directly and shows it without a modal loop, so the clicks can be made in
// line and its state checked between them.
void DialogImportTest::addsSelectedIssuesWithTheirDates() {
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    // The import's type and directory must be set before the dialog is built, because it opens
    // with the listing they describe.
    program.context->application().startImport(DataType::Ascii);
    program.context->import().currentDirectory = dataPath(QStringLiteral("ASCII")).toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    QCOMPARE(dialog.findChild<QCheckBox *>("includeStartDate")->isChecked(), false);
    QCOMPARE(dialog.findChild<QCheckBox *>("includeEndDate")->isChecked(), true);
    // With both dates switched on, StartDate takes column 8 and EndDate moves to column 9. With
    // the end date alone, EndDate is in column 8.
    QTest::mouseClick(dialog.findChild<QCheckBox *>("includeStartDate"), Qt::LeftButton);
    QVERIFY(program.context->import().includeStartDate);

    // The first listed file becomes the index row.
    click(&dialog, "addSelectedAsIndex");
    QCOMPARE(text(&dialog, "status"), QStringLiteral("Selected issue added as index file."));
    // A click on the fourth row of the list, then the plain add.
    SheetGridView *list = dialog.issueGrid();
    // Model row 3 is the fourth issue, and the controller counts from 1, hence the 4 expected
    // below.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(3, 0)).center());
    QCOMPARE(dialog.controller().selectedIssue(), 4);
    click(&dialog, "addSelectedOnly");
    QCOMPARE(text(&dialog, "status"), QStringLiteral("Selected issue added."));
    QVERIFY(dialog.isVisible());

    const Sheet &sheet = view->sheet();
    QCOMPARE(sheet.lastUsedRow(), 2);
    QCOMPARE(sheet.rowHeading(1), std::string("index"));
    QVERIFY(sheet.rowHeading(2) != "index");
    QCOMPARE(sheet.cellText(1, 1), std::string("ASCII"));
    // Column 2 holds the full path of the file: the directory joined with the name in column 7.
    QCOMPARE(QString::fromStdString(sheet.cellText(1, 2)),
             QDir(dataPath(QStringLiteral("ASCII")))
                 .filePath(QString::fromStdString(sheet.cellText(1, 7))));
    // Row 4 of the list is the clicked issue. Its columns 1, 2 and 3 are name, start date and end
    // date, and they land in columns 7, 8 and 9 of the sheet.
    QCOMPARE(sheet.cellText(2, 7), dialog.shownList().cellText(4, 1));
    QCOMPARE(sheet.columnHeading(8), std::string("StartDate"));
    QCOMPARE(sheet.columnHeading(9), std::string("EndDate"));
    QCOMPARE(sheet.cellText(2, 8), dialog.shownList().cellText(4, 2));
    QCOMPARE(sheet.cellText(2, 9), dialog.shownList().cellText(4, 3));
    // The list shows the added row selected.
    QCOMPARE(list->selectionModel()->selectedRows().constFirst().row(), 3);
}

void DialogImportTest::reportsDirectoriesWithoutIssues_data() {
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("status");
    // The ASCII folder does hold files, but a MetaStock import needs a master file, so the count
    // is still 0.
    QTest::newRow("no master file")
        << dataTypeNumber(DataType::MetaStock) << "ASCII"
        << "Cannot find the 'master' file. Change to the correct directory.";
    // The two spaces after the period belong to the message, as the comparison is exact.
    QTest::newRow("empty text directory") << dataTypeNumber(DataType::Ascii) << "EMPTY"
                                          << "Empty directory.  Change to another directory.";
}

void DialogImportTest::reportsDirectoriesWithoutIssues() {
    QFETCH(int, dataType);
    QFETCH(QString, directory);
    QFETCH(QString, status);
    TestProgram program;
    WorksheetView *view = program.newWorksheet();
    program.context->application().startImport(static_cast<DataType>(dataType));
    program.context->import().currentDirectory = dataPath(directory).toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    QCOMPARE(text(&dialog, "status"), status);
    QCOMPARE(text(&dialog, "count"), QStringLiteral("0"));
    // Adding from an empty list only beeps.
    program.user->beeps = 0;
    // The counter was set to zero just before, so the single beep counted below belongs to this
    // click and not to opening the dialog.
    click(&dialog, "addSelectedOnly");
    QCOMPARE(program.user->beeps, 1);
    QCOMPARE(view->sheet().lastUsedRow(), 0);
}

// Walks from root() into MS with the mouse and accepts, then checks that the file dialog lists the
// new directory and that the choice reached the settings.
void DialogImportTest::walksToAnotherDirectory() {
    TestProgram program;
    program.newWorksheet();
    // The remembered directory is the data directory's parent, which has no master file.
    program.context->application().startImport(DataType::MetaStock);
    program.context->import().currentDirectory = root().toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    QCOMPARE(text(&dialog, "count"), QStringLiteral("0"));

    QStringList opening;
    QStringList files;
    QString typeLabel;
    auto ran = onModal(QStringLiteral("DirectorySelectionDialog"), [&](QDialog *walk) {
        auto *directories = child<QListView>(walk, "directories");
        typeLabel = text(walk, "typeLabel");
        // The folder's own subfolders; a click steps into one.
        opening = itemsOf(directories);
        QCOMPARE(text(walk, "path"), root());
        clickItem(directories, QStringLiteral("MS"));
        // The path may change only after further events, so this retries until it matches or times
        // out. The files are read after it, or they could still be those of the folder left
        // behind.
        QTRY_COMPARE(text(walk, "path"), dataPath(QStringLiteral("MS")));
        files = itemsOf(child<QListView>(walk, "files"));
        click(walk, "change");
    });
    click(&dialog, "changeDirectory");

    QVERIFY(*ran);
    QCOMPARE(typeLabel, QStringLiteral("(MetaStock)"));
    // Parent entry first, then the folders by name. Another folder in the demo data has to be
    // added here too.
    QCOMPARE(opening, (QStringList{"..", "ASCII", "CSV", "EMPTY", "MS", "XMASTER"}));
    QVERIFY(files.contains(QStringLiteral("MASTER")));
    QVERIFY(files.contains(QStringLiteral("F1.DAT")));
    QCOMPARE(text(&dialog, "directory"), dataPath(QStringLiteral("MS")));
    QCOMPARE(text(&dialog, "count"), QStringLiteral("13"));
    QCOMPARE(text(&dialog, "status"), ReadyText);
    // Issue is the sixth heading of the MetaStock list, hence column 6.
    QCOMPARE(QString::fromStdString(dialog.shownList().cellText(1, 6)).trimmed(),
             QStringLiteral("MARKET INDEX"));
    // The list keeps the title it was opened with; the directory is remembered.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Issues - Metastock Type"));
    QCOMPARE(QString::fromStdString(
                 rememberedDirectory(program.context->settings(), DataType::MetaStock)),
             dataPath(QStringLiteral("MS")));
}

// One walk done with the keyboard, where each step starts from the folder the last one left: a
// missing folder, "..", completions, Return in the completion list, a bookmark, and at last Return
// to accept.
void DialogImportTest::typesAPathAndReturnGoesThere() {
    TestProgram program;
    program.newWorksheet();
    program.context->application().startImport(DataType::MetaStock);
    program.context->import().currentDirectory = dataPath(QStringLiteral("ASCII")).toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    QString missingNote;
    QString afterMissing;
    QStringList offered;
    QString afterUp;
    bool stayedOpen = false;
    QStringList bookmarked;
    QStringList unbookmarked;
    auto ran = onModal(QStringLiteral("DirectorySelectionDialog"), [&](QDialog *walk) {
        auto *walkDialog = qobject_cast<DirectorySelectionDialog *>(walk);
        QLineEdit *path = walkDialog->pathBox();
        path->setFocus();
        // A folder that does not exist is said so, and the dialog stays where it was.
        path->selectAll();
        // The whole text is selected, so the first key typed replaces it.
        QTest::keyClicks(path, root() + QStringLiteral("/NOWHERE"));
        QTest::keyClick(path, Qt::Key_Return);
        missingNote = text(walk, "missingNote");
        afterMissing = path->text();
        // ".." goes up one level.
        path->selectAll();
        QTest::keyClicks(path, QStringLiteral(".."));
        QTest::keyClick(path, Qt::Key_Return);
        // One level above ASCII is root(), which also shows that the failed attempt before had
        // left ASCII as the current folder.
        afterUp = path->text();
        // Typing offers the folders whose names start with what is typed.
        path->selectAll();
        QTest::keyClicks(path, root() + QStringLiteral("/X"));
        // currentCompletion() gives only the row last set, so the rows are stepped through one by
        // one to collect all the offers.
        for (int row = 0; row < walkDialog->completer()->completionCount(); ++row) {
            walkDialog->completer()->setCurrentRow(row);
            offered.append(walkDialog->completer()->currentCompletion());
        }
        // An open completion list would take part in the next keys, so it is closed before new
        // text is typed.
        walkDialog->completer()->popup()->hide();
        path->selectAll();
        QTest::keyClicks(path, dataPath(QStringLiteral("M")));
        QVERIFY(walkDialog->completer()->popup()->isVisible());
        // While the list is open it receives the user's keys and passes them on to the field, so
        // the "S" is sent there and completes "M" to "MS".
        QTest::keyClicks(walkDialog->completer()->popup(), QStringLiteral("S"));
        // Return while the completions are offered goes there too.
        QTest::keyClick(walkDialog->completer()->popup(), Qt::Key_Return);
        // This Return should only go to the folder. If it accepted the dialog as well, the
        // bookmark steps below would have no dialog to work on.
        stayedOpen = walk->isVisible();
        // A bookmark of the folder shown goes into the list at the bottom, and back out.
        click(walk, "bookmark");
        bookmarked = itemsOf(walkDialog->placeList());
        // The same button works as a toggle: the second press for the same folder removes the
        // bookmark.
        click(walk, "bookmark");
        unbookmarked = itemsOf(walkDialog->placeList());
        path->setFocus();
        QTest::keyClick(path, Qt::Key_Return); // and now presses "Change!"
    });
    click(&dialog, "changeDirectory");
    QVERIFY(*ran);
    QCOMPARE(missingNote, QStringLiteral("The folder %1/NOWHERE does not exist.").arg(root()));
    QCOMPARE(afterMissing, dataPath(QStringLiteral("ASCII")));
    QCOMPARE(afterUp, root());
    QCOMPARE(offered, QStringList{dataPath(QStringLiteral("XMASTER"))});
    QVERIFY(stayedOpen);
    // A bookmark is listed with a star and a space before its path.
    QCOMPARE(bookmarked, QStringList{QStringLiteral("\u2605 ") + dataPath(QStringLiteral("MS"))});
    QVERIFY(unbookmarked.isEmpty());
    QCOMPARE(text(&dialog, "directory"), dataPath(QStringLiteral("MS")));
    QCOMPARE(text(&dialog, "count"), QStringLiteral("13"));
    // The walk also passed through root(), but only the folder accepted at the end counts as
    // recent.
    QCOMPARE(program.context->import().folders.recent(),
             std::vector<std::string>{dataPath(QStringLiteral("MS")).toStdString()});
}

void DialogImportTest::cancelledWalkChangesNothing() {
    TestProgram program;
    program.newWorksheet();
    // Taken before the walk, so the check at the end holds whatever value the settings start with.
    const std::string remembered =
        rememberedDirectory(program.context->settings(), DataType::MetaStock);
    program.context->application().startImport(DataType::MetaStock);
    program.context->import().currentDirectory = dataPath(QStringLiteral("MS")).toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    auto ran = onModal(QStringLiteral("DirectorySelectionDialog"), [&](QDialog *walk) {
        auto *directories = child<QListView>(walk, "directories");
        clickItem(directories, QStringLiteral(".."));
        // The item is looked up at once when clicked, so the list of the parent folder must have
        // arrived first.
        QTRY_VERIFY(itemsOf(directories).contains(QStringLiteral("ASCII")));
        clickItem(directories, QStringLiteral("ASCII"));
        QTRY_COMPARE(text(walk, "path"), dataPath(QStringLiteral("ASCII")));
        click(walk, "cancel");
    });
    click(&dialog, "changeDirectory");
    QVERIFY(*ran);
    QCOMPARE(text(&dialog, "directory"), dataPath(QStringLiteral("MS")));
    QCOMPARE(text(&dialog, "count"), QStringLiteral("13"));
    // The directory is kept in three places, the dialog, the import state and the settings, and
    // cancelling must leave each of them as it was.
    QCOMPARE(program.context->import().currentDirectory,
             dataPath(QStringLiteral("MS")).toStdString());
    QCOMPARE(rememberedDirectory(program.context->settings(), DataType::MetaStock), remembered);
}

// Lists the CSV folder twice through the same button, first with no delay and a cancel, then with
// a delay too long to reach. The file count seen in the first run is the expected result of the
// second.
void DialogImportTest::aLongCsvListingShowsProgressAndCanBeCancelled() {
    TestProgram program;
    program.newWorksheet();
    program.context->application().startImport(DataType::Csv);
    // Starting in the empty folder leaves the listing of the CSV files to the clicks on
    // changeDirectory below.
    program.context->import().currentDirectory = dataPath(QStringLiteral("EMPTY")).toStdString();
    AddIssuesFileDialog dialog(program.dialogs().environment(), program.window.get());
    dialog.show();
    const std::string csv = dataPath(QStringLiteral("CSV")).toStdString();
    // Stands in for the directory dialog, so a click on changeDirectory goes straight to the CSV
    // folder. It stays set for both listings.
    dialog.runDirectoryDialog = [&csv](DirectorySelectionController &directory) {
        QVERIFY(directory.change(csv));
    };

    // Every listing counts as long here, so that a dozen files show the progress; the user
    // presses Cancel as soon as it shows.
    dialog.setListingProgressDelay(0);
    // A value no progress dialog would report, so the check below fails if none was ever found.
    int shownMaximum = -1;
    bool shownVisible = false;
    QString shownLabel;
    QTimer watch;
    // With an interval of 0 the timer fires on each pass of the event loop, so it gets its turn
    // while the click below is still busy listing.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        auto *progress = dialog.findChild<QProgressDialog *>(QStringLiteral("listingProgress"));
        if (!progress)
            return;
        // Stopped before cancelling, so the values are recorded once and Cancel is pressed once.
        watch.stop();
        shownMaximum = progress->maximum();
        shownVisible = progress->isVisible();
        shownLabel = progress->labelText();
        progress->cancel();
    });
    watch.start();
    click(&dialog, "changeDirectory");
    // Needed when no progress ever appeared, since then the timer has not stopped itself.
    watch.stop();
    QVERIFY(shownVisible);
    // The maximum is the number of files to list, so it must be above 1 for the progress to mean
    // anything.
    QVERIFY2(shownMaximum > 1, qPrintable(QString::number(shownMaximum)));
    QCOMPARE(shownLabel, QStringLiteral("Listing the files of the directory..."));
    // A cancelled listing lists nothing, says so, and takes its progress away.
    QCOMPARE(text(&dialog, "count"), QStringLiteral("0"));
    QCOMPARE(text(&dialog, "status"), QString::fromLatin1(CsvListingStopped));
    QVERIFY(!dialog.findChild<QProgressDialog *>(QStringLiteral("listingProgress")));

    // A listing quicker than the delay (an hour here, so that no machine is that slow) shows no
    // progress and lists every issue.
    dialog.setListingProgressDelay(3600 * 1000);
    bool progressShown = false;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, &dialog, [&] {
        // Once true it stays true, so a progress dialog that came and went during the listing is
        // still noticed.
        progressShown =
            progressShown || dialog.findChild<QProgressDialog *>(QStringLiteral("listingProgress"));
    });
    look.start();
    click(&dialog, "changeDirectory");
    look.stop();
    QVERIFY(!progressShown);
    // The full listing must show as many issues as the cancelled one had announced as its maximum.
    QCOMPARE(text(&dialog, "count"), QString::number(shownMaximum));
    QCOMPARE(text(&dialog, "status"), ReadyText);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DialogImportTest)
#include "DialogImportTest.moc"
