// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddIssuesFileDialog.h"

#include "DialogButton.h"
#include "DialogWidgets.h"
#include "DirectorySelectionDialog.h"
#include "ProgramContext.h"
#include "SheetGridView.h"
#include "SheetTableModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace winnow::gui {

// Shows the issue files of a data directory in a read-only grid and passes the user's choices to
// the controller, which holds the list, the selected issue and the options. Clicks, check boxes
// and buttons call the controller first; showList, showSelection and updateFromController then
// copy its state back into the widgets. Construction has a fixed order: widgets, layout and
// listeners must exist before the controller opens, because status and progress calls write to
// them. The three add buttons share one method, which hands the active worksheet to the chosen
// controller action.
AddIssuesFileDialog::AddIssuesFileDialog(DialogEnvironment environment, QWidget *parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_controller(m_environment.context->application(), m_environment.context->settings(),
                   m_environment.context->import(), m_environment.context->user()) {
    setObjectName(QStringLiteral("AddIssuesFileDialog"));
    setWindowTitle(toQString(m_controller.title()));

    createWidgets();
    createLayout();
    createConnections();

    // The dialog works on the caller's object through the reference, so the result of exec() is
    // not needed: what the user chose stays in directory for finishChangeDirectory.
    runDirectoryDialog = [this](DirectorySelectionController &directory) {
        DirectorySelectionDialog dialog(directory, this);
        dialog.exec();
    };

    m_controller.open();
    setWindowTitle(toQString(m_controller.title()));
    showList();
    updateFromController();
    resize(openingSize());
}

QSize AddIssuesFileDialog::openingSize() const {
    // Room for the issue list's usual columns, within the screen it opens on, and never less
    // than the layout needs.
    // The grid's columns as fitted to the listing, its headings and scroll bar, and the frame.
    int columns = m_grid->verticalHeader()->sizeHint().width() +
                  m_grid->verticalScrollBar()->sizeHint().width() + 48;
    // Reads nine columns, 0 to 8, at their present widths, so showList has to run before this for
    // the size to suit the listing.
    for (int column = 0; column < 9; ++column)
        columns += m_grid->columnWidth(column);
    QSize size(std::max(800, columns), 520);
    // On a screen with 1024 by 560 available the room is 1008 by 512, so a wish of 1100 by 520
    // becomes 1008 by 512. Without a screen the wish stands.
    if (const QScreen *shown = screen()) {
        const QSize room = shown->availableSize() - QSize(16, 48);
        size = size.boundedTo(room);
    }
    // Applied last, so the layout's minimum wins even where it exceeds the room on the screen.
    return size.expandedTo(minimumSizeHint());
}

AddIssuesFileDialog::~AddIssuesFileDialog() {
    // The model watches the controller's issue list, which is gone before QWidget deletes the
    // children: the grid and its model go first.
    delete m_grid;
    // Cleared so that nothing that runs during the rest of the destruction can reach the deleted
    // grid.
    m_grid = nullptr;
    delete m_model;
    m_model = nullptr;
}

void AddIssuesFileDialog::createWidgets() {
    m_directory = makePanel(QString(), this);
    m_directory->setObjectName(QStringLiteral("directory"));
    m_directory->setMinimumWidth(200);
    m_count = makePanel(QString(), this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setMinimumWidth(60);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_changeDirectory = DialogButton::create(QStringLiteral("Change Directory"),
                                             QStringLiteral("changeDirectory"), this);

    // The grid shows the controller's own list, which the lister rewrites; it is read only
    // for the user because the grid starts no edits.
    m_model = new SheetTableModel(m_controller.issueList(), this);
    m_model->setStoredDatesShown(m_environment.context->storedDatesShown);
    // The grid keeps its selection in m_gridSelection, apart from the controller's selected issue;
    // showSelection and the sheetSelectionChanged handler keep the two in step.
    m_grid = new SheetGridView(*m_model, m_gridSelection, this);
    m_grid->setObjectName(QStringLiteral("issueList"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since the controller works with a single selected issue.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setMinimumSize(360, 160);
    // Each column as wide as its heading and the issues' texts need.
    connect(m_model, &SheetTableModel::changed, m_grid, [this](unsigned parts) {
        // parts is a set of flags; a change that fails this test leaves the column widths alone.
        if (SheetChange{parts}.has(SheetChange::Cells | SheetChange::Rows |
                                   SheetChange::ColumnHeadings))
            m_grid->fitColumns(true, false);
    });

    m_status = makeStatusLine(2, this);
    m_includeStartDate = new QCheckBox(QStringLiteral("Include Start Date"), this);
    m_includeStartDate->setObjectName(QStringLiteral("includeStartDate"));
    m_includeEndDate = new QCheckBox(QStringLiteral("Include End Date"), this);
    m_includeEndDate->setObjectName(QStringLiteral("includeEndDate"));
    m_checks = new QFrame(this);
    m_checks->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // CSV trees unpack into folders; the adjusted close keeps splits from looking like falls.
    m_includeSubfolders = new QCheckBox(QStringLiteral("Include subfolders"), this);
    m_includeSubfolders->setObjectName(QStringLiteral("includeSubfolders"));
    m_useAdjustedClose = new QCheckBox(QStringLiteral("Use Adj Close"), this);
    m_useAdjustedClose->setObjectName(QStringLiteral("useAdjustedClose"));
    m_useAdjustedClose->setToolTip(
        QStringLiteral("Compute CSV issues on their Adj Close column, Open, High and Low scaled "
                       "alike"));
    m_csvChecks = new QFrame(this);
    m_csvChecks->setObjectName(QStringLiteral("csvOptions"));
    m_csvChecks->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    m_asIndex = DialogButton::create(QStringLiteral("Add Selected Issue As Index"),
                                     QStringLiteral("addSelectedAsIndex"), this);
    m_selectedOnly = DialogButton::create(QStringLiteral("Add Selected Issue Only"),
                                          QStringLiteral("addSelectedOnly"), this);
    m_addAll = DialogButton::create(QStringLiteral("Add All"), QStringLiteral("addAll"), this);
    m_close = DialogButton::create(QStringLiteral("Close"), QStringLiteral("close"), this);
}

void AddIssuesFileDialog::createLayout() {
    auto *checkLayout = new QVBoxLayout(m_checks);
    checkLayout->setContentsMargins(6, 2, 6, 2);
    checkLayout->addWidget(m_includeStartDate);
    checkLayout->addWidget(m_includeEndDate);

    auto *csvLayout = new QVBoxLayout(m_csvChecks);
    csvLayout->setContentsMargins(6, 2, 6, 2);
    csvLayout->addWidget(m_includeSubfolders);
    csvLayout->addWidget(m_useAdjustedClose);
    // Decided once, while the dialog is built; the two check boxes inside are still created and
    // updated when their frame is hidden.
    m_csvChecks->setVisible(m_controller.offersCsvOptions());

    auto *top = new QGridLayout;
    top->addWidget(makeCaption(QStringLiteral("Directory:"), this), 0, 0);
    top->addWidget(m_directory, 0, 1, 1, 2);
    top->addWidget(m_changeDirectory, 0, 3);
    top->addWidget(
        makeCaption(QStringLiteral("Total Number of Issues In Current Directory:"), this), 1, 0, 1,
        2);
    top->addWidget(m_count, 1, 2, Qt::AlignLeft);
    // Spare width goes to column 2, so the directory panel, which spans columns 1 and 2, grows
    // with the dialog, while the count is left aligned there and keeps its own width.
    top->setColumnStretch(2, 1);

    // The options sit beside the status line, so that the row of buttons alone sets the
    // dialog's least width and it fits a small or highly scaled screen.
    auto *options = new QHBoxLayout;
    options->addWidget(m_status, 1);
    options->addWidget(m_checks);
    options->addWidget(m_csvChecks);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_asIndex);
    bottom->addWidget(m_selectedOnly);
    bottom->addWidget(m_addAll);
    bottom->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The only row with a stretch factor, so extra height goes to the list.
    layout->addWidget(m_grid, 1);
    layout->addLayout(options);
    layout->addLayout(bottom);
}

void AddIssuesFileDialog::createConnections() {
    // The listeners capture this, which is sound because the controller that holds them is a
    // member of the dialog.
    m_controller.setStatusListener(
        [this](const std::string &text) { m_status->setText(toQString(text)); });
    m_controller.setProgressListener(
        [this](std::size_t done, std::size_t total) { return showListingProgress(done, total); });
    // Selection changes that showSelection makes itself are ignored here, or they would be sent
    // back to the controller as if the user had clicked. A first row below 1 is taken as row 1.
    connect(m_grid, &SheetGridView::sheetSelectionChanged, this, [this] {
        if (!m_syncingSelection)
            m_controller.selectIssue(std::max(m_gridSelection.range().firstRow, 1));
    });
    // The check boxes use clicked, which setChecked does not emit. updateFromController can
    // therefore set them without toggling the option again.
    connect(m_includeStartDate, &QCheckBox::clicked, this, [this] {
        m_controller.toggleIncludeStartDate();
        updateFromController();
    });
    connect(m_includeEndDate, &QCheckBox::clicked, this, [this] {
        m_controller.toggleIncludeEndDate();
        updateFromController();
    });
    // Unlike the other options this one changes which files are listed, so the grid is shown anew
    // as well.
    connect(m_includeSubfolders, &QCheckBox::clicked, this, [this] {
        m_controller.toggleIncludeSubfolders();
        showList();
        updateFromController();
    });
    connect(m_useAdjustedClose, &QCheckBox::clicked, this, [this] {
        m_controller.toggleUseAdjustedClose();
        updateFromController();
    });
    connect(m_changeDirectory, &QPushButton::clicked, this, [this] { changeDirectory(); });
    connect(m_asIndex, &QPushButton::clicked, this,
            [this] { add(&AddIssuesFileController::addSelectedIssueAsIndex); });
    connect(m_selectedOnly, &QPushButton::clicked, this,
            [this] { add(&AddIssuesFileController::addSelectedIssueOnly); });
    connect(m_addAll, &QPushButton::clicked, this,
            [this] { add(&AddIssuesFileController::addAll); });
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_controller.close();
        accept();
    });
}

// Called by the controller during a listing; returning false reports that the user cancelled. A
// call with done at 0 marks the start and only starts the clock. With the default delay, a call
// after 120 ms returns true and shows nothing, while one after 310 ms creates the progress dialog.
bool AddIssuesFileDialog::showListingProgress(std::size_t done, std::size_t total) {
    if (done == 0) {
        m_listingClock.start();
        return true;
    }
    if (!m_listingProgress) {
        if (m_listingClock.elapsed() < m_listingProgressDelay)
            return true;
        m_listingProgress =
            new QProgressDialog(QStringLiteral("Listing the files of the directory..."),
                                QStringLiteral("Cancel"), 0, static_cast<int>(total), this);
        m_listingProgress->setObjectName(QStringLiteral("listingProgress"));
        m_listingProgress->setWindowModality(Qt::WindowModal);
        // The delay has already been waited out by m_listingClock, so Qt's own waiting time is
        // switched off.
        m_listingProgress->setMinimumDuration(0);
        // Reaching the total must neither hide nor reset the dialog; it stays until showList
        // deletes it.
        m_listingProgress->setAutoClose(false);
        m_listingProgress->setAutoReset(false);
    }
    m_listingProgress->setValue(static_cast<int>(done));
    // The listing runs in the GUI thread, so without this the Cancel button might get no chance to
    // react.
    QCoreApplication::processEvents();
    return !m_listingProgress->wasCanceled();
}

void AddIssuesFileDialog::showList() {
    // Ends the progress display of the listing just done. The QPointer becomes null by itself, so
    // the next listing starts without a dialog, and deleting null after a quick listing does
    // nothing.
    delete m_listingProgress;
    // The model takes up the new rows first, because the layout and the selection that follow
    // apply to them.
    m_model->refresh();
    m_grid->applySheetLayout();
    showSelection();
}

void AddIssuesFileDialog::showSelection() {
    m_syncingSelection = true;
    // A selected issue of 0 is shown as row 1, the same lower limit that the click handler uses.
    const int row = std::max(m_controller.selectedIssue(), 1);
    m_gridSelection.select(row, -1, row, -1);
    m_grid->showSheetSelection();
    m_syncingSelection = false;
}

void AddIssuesFileDialog::selectIssue(int row) {
    // The row is then read back from the controller, so the grid shows what the controller holds
    // rather than the number passed in.
    m_controller.selectIssue(row);
    showSelection();
}

// Copies one way, from controller to widgets. Call it after any controller action that may change
// the directory, count, status or options.
void AddIssuesFileDialog::updateFromController() {
    m_directory->setText(toQString(m_controller.directoryText()));
    m_count->setText(QString::number(m_controller.issueCount()));
    m_status->setText(toQString(m_controller.status()));
    m_includeStartDate->setChecked(m_controller.includeStartDate());
    m_includeEndDate->setChecked(m_controller.includeEndDate());
    m_includeSubfolders->setChecked(m_controller.includeSubfolders());
    m_useAdjustedClose->setChecked(m_controller.useAdjustedClose());
}

void AddIssuesFileDialog::changeDirectory() {
    // The choice is made on a separate local object; the dialog's own controller takes it over in
    // finishChangeDirectory.
    DirectorySelectionController directory = m_controller.beginChangeDirectory();
    if (runDirectoryDialog)
        runDirectoryDialog(directory);
    // Runs in every case, even when runDirectoryDialog is empty and no dialog was shown.
    m_controller.finishChangeDirectory(directory);
    showList();
    updateFromController();
    // Wider columns of the new listing widen the dialog, within the screen.
    resize(size().expandedTo(openingSize()));
}

void AddIssuesFileDialog::add(void (AddIssuesFileController::*action)(Sheet *, SheetSelection *)) {
    // Looked up at each click. With no active worksheet the action receives two null pointers, and
    // it is still called.
    const std::optional<ActiveWorksheet> active = m_environment.findActiveWorksheet();
    m_environment.nameUndoStep("Add Issues");
    (m_controller.*action)(active ? &active->sheet : nullptr,
                           active ? &active->selection : nullptr);
    m_environment.notifyWorksheetsChanged();
    // The action may have moved the selected issue, so the grid's selection is set again from the
    // controller.
    showSelection();
    updateFromController();
    // The controller decides whether the dialog ends: if the action left it open, the user can go
    // on adding issues.
    if (m_controller.isClosed())
        accept();
}

} // namespace winnow::gui
