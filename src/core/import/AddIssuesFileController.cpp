// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AddIssuesFileController.h"

#include "app/ApplicationState.h"
#include "app/DataType.h"
#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "import/AddIssuesService.h"
#include "import/ImportState.h"
#include "import/IssueListSheet.h"
#include "import/RememberedDirectory.h"

#include <array>

namespace winnow {

namespace {

// Runs the dialog that lists a directory's issues and adds them to a worksheet. open() needs the
// import's data type and current directory set beforehand; it fills the list sheet and m_issues
// together, so a selected row number leads straight to its issue. Listing and adding both go
// through request(), which gathers the options from the import state and settings at that moment.
// Results come back as counts in the fields and as calls to the listeners.
const char *const NoDocumentText = "Error - no active document.";
// Row selections span columns 1 to 12 for every data type, though the formatted lists have at most
// 9.
constexpr int ListSelectionColumns = 12;

} // namespace

AddIssuesFileController::AddIssuesFileController(ApplicationState &application, Settings &settings,
                                                 ImportState &import, UserInteraction &user)
    : m_application(&application)
    , m_settings(&settings)
    , m_import(&import)
    , m_user(&user) {}

void AddIssuesFileController::open() {
    // Resets what an earlier showing left behind, so the same controller can be opened again.
    m_closed = false;
    m_asIndex = false;
    listDirectory(m_import->currentDirectory);
    formatList();
    m_listSelection.select(1, 1, 1, ListSelectionColumns);
}

void AddIssuesFileController::listDirectory(const std::string &directory) {
    // The list is rewritten as one change: a view of it redraws and fits its columns once,
    // not once a cell (a directory of thousands of issues took minutes so).
    const Sheet::ChangeBatch batch(m_list);
    m_list.clearRange(-1, -1, -1, -1);
    // Emptied before the lister runs, because the status and progress listeners can be called
    // while it works and would otherwise meet the previous directory's issues.
    m_issues.clear();
    m_directoryText = directory;
    AddIssuesListing listing = listIssuesToAdd(request(directory), *m_user);
    m_issues = std::move(listing.issues);
    // Rows follow the order of m_issues, counted from 1: list row 3 is m_issues[2]. The adds rely
    // on this, so one must not be reordered without the other.
    writeIssueList(m_list, m_application->importDataType(), m_issues);
}

void AddIssuesFileController::formatList() {
    struct Column {
        const char *heading;
        int width;
    };
    const DataType dataType = m_application->importDataType();
    if (dataType == DataType::MetaStock || dataType == DataType::Computrac) {
        m_title = dataType == DataType::MetaStock ? "Add Issues - Metastock Type"
                                                  : "Add Issues - Computrac Type";
        const std::array<Column, 9> columns = {{{"FileName", 1800},
                                                {"Byte", 490},
                                                {"Field", 680},
                                                {"Type", 460},
                                                {"Symbol", 460},
                                                {"Issue", 2300},
                                                {"StartDate", 4300},
                                                {"EndDate", 1950},
                                                {"", 1950}}};
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            m_list.setColumnWidth(i + 1, i + 1, columns[i].width);
            // An empty heading means that only the width is set and the column's heading is left
            // as it is.
            if (*columns[i].heading)
                m_list.setColumnHeading(i + 1, columns[i].heading);
        }
    } else if (isTextDataType(dataType)) {
        m_title =
            dataType == DataType::Ascii ? "Add Issues - ASCII Type" : "Add Issues - Excel Type";
        const std::array<Column, 5> columns = {
            {{"Issue", 1800}, {"StartDate", 4300}, {"EndDate", 1950}, {"Rows", 1950}, {"", 1950}}};
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            m_list.setColumnWidth(i + 1, i + 1, columns[i].width);
            if (*columns[i].heading)
                m_list.setColumnHeading(i + 1, columns[i].heading);
        }
    } else if (dataType == DataType::Csv) {
        m_title = "Add Issues - CSV Type";
        const std::array<Column, 7> columns = {{{"Issue", 3000},
                                                {"StartDate", 1950},
                                                {"EndDate", 1950},
                                                {"Rows", 1300},
                                                {"Symbol", 1300},
                                                {"Type", 900},
                                                {"", 1950}}};
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            m_list.setColumnWidth(i + 1, i + 1, columns[i].width);
            if (*columns[i].heading)
                m_list.setColumnHeading(i + 1, columns[i].heading);
        }
    } else {
        // The remaining data types get one column width and leave m_title unchanged.
        m_list.setColumnWidth(1, 1, 1800);
    }
}

bool AddIssuesFileController::offersCsvOptions() const {
    return m_application->importDataType() == DataType::Csv;
}

bool AddIssuesFileController::includeSubfolders() const {
    return m_import->includeSubfolders;
}

void AddIssuesFileController::toggleIncludeSubfolders() {
    // Flipped before the listing, since request() reads the flag from the import state. Other data
    // types just keep the new value without listing again.
    m_import->includeSubfolders = !m_import->includeSubfolders;
    if (offersCsvOptions()) {
        listDirectory(m_import->currentDirectory);
        // The rows may now stand for other files, so the selection returns to the first one.
        m_listSelection.select(1, 1, 1, ListSelectionColumns);
    }
}

bool AddIssuesFileController::useAdjustedClose() const {
    return m_settings->useAdjustedClose;
}

void AddIssuesFileController::toggleUseAdjustedClose() {
    // Needs no new listing: request() passes the setting on at the next add, where it counts for
    // CSV only.
    m_settings->useAdjustedClose = !m_settings->useAdjustedClose;
}

void AddIssuesFileController::selectIssue(int row) {
    m_listSelection.select(row, 1, row, ListSelectionColumns);
}

bool AddIssuesFileController::includeStartDate() const {
    return m_import->includeStartDate;
}

bool AddIssuesFileController::includeEndDate() const {
    return m_import->includeEndDate;
}

void AddIssuesFileController::toggleIncludeStartDate() {
    m_import->includeStartDate = !m_import->includeStartDate;
}

void AddIssuesFileController::toggleIncludeEndDate() {
    m_import->includeEndDate = !m_import->includeEndDate;
}

// Leaves listRow and asIndex at their defaults; without a listRow, addListedIssues() adds every
// issue. The status callback holds this controller, and so does the copy given to the done
// listener, so it must not be called once the controller is gone.
AddIssuesRequest AddIssuesFileController::request(const std::string &directory) {
    AddIssuesRequest request;
    request.dataType = m_application->importDataType();
    request.directory = directory;
    request.includeSubfolders = m_import->includeSubfolders;
    request.followLinks = m_import->followLinks;
    request.includeStartDate = m_import->includeStartDate;
    request.includeEndDate = m_import->includeEndDate;
    request.useAdjustedClose = m_settings->useAdjustedClose;
    request.audit = true;
    request.status = [this](const std::string &text) { setStatus(text); };
    request.progress = m_progressListener;
    return request;
}

// Returns true when the add must stop. Callers check this before dereferencing the worksheet.
bool AddIssuesFileController::refuseWithoutWorksheet(const Sheet *worksheet) {
    if (worksheet)
        return false;
    m_user->beep();
    m_user->showMessage(NoDocumentText, UserInteraction::Icon::Exclamation);
    return true;
}

void AddIssuesFileController::addAll(Sheet *worksheet, SheetSelection *selection) {
    if (refuseWithoutWorksheet(worksheet))
        return;
    // Row paths are joined from this directory and the listed file names, so it must be the
    // directory m_issues was listed from.
    const AddIssuesRequest add = request(m_import->currentDirectory);
    const AddIssuesResult result = addListedIssues(add, m_issues, *worksheet, selection, *m_user);
    // Nothing is reported when every issue was skipped, refused or without room, as no row was
    // written then.
    if (result.added > 0 && m_doneListener)
        m_doneListener(*worksheet, add);
    m_refusedNames = result.refusedNames;
    m_issuesWithoutRoom = result.withoutRoom;
    m_listSelection.select(1, -1, 1, -1);
    // Closes even when nothing was added; only a missing worksheet, which returns earlier, keeps
    // the dialog open.
    m_closed = true;
}

void AddIssuesFileController::addSelectedIssueAsIndex(Sheet *worksheet, SheetSelection *selection) {
    m_asIndex = true;
    addSelectedIssueOnly(worksheet, selection);
}

void AddIssuesFileController::addSelectedIssueOnly(Sheet *worksheet, SheetSelection *selection) {
    // The as-index request holds for this one command.
    const bool asIndex = m_asIndex;
    // Cleared before the worksheet check, so a refused as-index add cannot turn the next plain add
    // into one.
    m_asIndex = false;
    if (refuseWithoutWorksheet(worksheet))
        return;
    // With 3 issues listed, row 2 adds m_issues[1], while row 4 matches no issue: the service then
    // beeps and adds nothing.
    const int listRow = m_listSelection.range().firstRow;
    AddIssuesRequest add = request(m_import->currentDirectory);
    add.listRow = listRow;
    add.asIndex = asIndex;
    const AddIssuesResult result = addListedIssues(add, m_issues, *worksheet, selection, *m_user);
    if (result.added > 0 && m_doneListener)
        m_doneListener(*worksheet, add);
    m_refusedNames = result.refusedNames;
    m_issuesWithoutRoom = result.withoutRoom;
    // The dialog stays open after a single add, with the same issue selected, so further ones can
    // follow.
    if (result.added > 0)
        m_listSelection.select(listRow, -1, listRow, -1);
}

// The caller shows the returned dialog and hands it to finishChangeDirectory() once it has closed.
DirectorySelectionController AddIssuesFileController::beginChangeDirectory() {
    m_asIndex = false;
    DirectorySelectionController dialog(*m_import);
    dialog.open(m_import->currentDirectory, m_application->importDataType());
    return dialog;
}

void AddIssuesFileController::finishChangeDirectory(const DirectorySelectionController &dialog) {
    if (dialog.result() != DirectorySelectionController::Result::Accepted)
        return;
    const std::string &path = dialog.chosenPath();
    // The path is passed in directly, so the listing does not depend on currentDirectory, which is
    // updated just after it.
    listDirectory(path);
    m_import->currentDirectory = path;
    // Stored under the current data type, so each type keeps a directory of its own.
    rememberDirectory(*m_settings, m_application->importDataType(), path);
}

void AddIssuesFileController::setStatus(const std::string &text) {
    // Stored before the listener is told, so a listener that reads status() gets the new text.
    m_status = text;
    if (m_statusListener)
        m_statusListener(text);
}

} // namespace winnow
