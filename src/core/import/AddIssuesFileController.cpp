#include "import/AddIssuesFileController.h"

#include "app/ApplicationState.h"
#include "app/DataType.h"
#include "app/Paths.h"
#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "import/ImportState.h"
#include "import/IssueListSheet.h"
#include "import/RememberedDirectory.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/IssueRows.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

namespace winnow {

namespace {

const char *const ReadyText = "Click to add the selected issue or add all issues.";
const char *const EmptyText = "Empty directory.  Change to another directory.";
const char *const NoDocumentText = "Error - no active document.";
constexpr int ListSelectionColumns = 12;

// A worksheet file keeps a cell on one line between tabs, so a path holding a tab or a line
// break would come back from the file as another path.
bool worksheetCannotKeep(const std::string &path) {
    return path.find_first_of("\t\r\n") != std::string::npos;
}

std::string refusedNamesText(int count) {
    return std::to_string(count) + (count == 1 ? " issue was" : " issues were") +
           " not added: its file name holds a tab or a line break, which a worksheet cannot "
           "keep. Rename the file to add it.";
}

// Passes everything on to the real user, except that status texts go to the dialog's own
// status line: the lister reports its faults that way.
class StatusCapture : public UserInteraction {
public:
    StatusCapture(UserInteraction &user, std::function<void(const std::string &)> status)
        : m_user(&user)
        , m_status(std::move(status)) {}
    void beep() override { m_user->beep(); }
    void showMessage(const std::string &text, Icon icon) override {
        m_user->showMessage(text, icon);
    }
    bool askYesNo(const std::string &text, Icon icon) override {
        return m_user->askYesNo(text, icon);
    }
    bool askOkCancel(const std::string &text, Icon icon) override {
        return m_user->askOkCancel(text, icon);
    }
    void processOneEvent() override { m_user->processOneEvent(); }
    void setWaitCursor(bool on) override { m_user->setWaitCursor(on); }
    void showStatus(const std::string &text) override { m_status(text); }
    NewWorksheet createWorksheet() override { return m_user->createWorksheet(); }

private:
    UserInteraction *m_user;
    std::function<void(const std::string &)> m_status;
};

// The last component of a path from the listed directory.
std::string ownFileName(const std::string &relative) {
    const std::size_t slash = relative.rfind('/');
    return relative.substr(slash == std::string::npos ? 0 : slash + 1);
}

// What the list shows in its first-date column: the reason a file cannot be used, in place
// of its date; the date columns of an added row take the list's texts.
const std::string &shownFirstDate(const ListedIssue &issue) {
    return issue.error.empty() ? issue.firstDate : issue.error;
}

// The heading of the first of columns from down to 8 whose heading begins with prefix; 0
// when none does.
int findHeading(const Sheet &sheet, int from, std::string_view prefix) {
    for (int column = from; column >= IssueColumn::FirstDate; --column) {
        if (sheet.columnHeading(column).substr(0, prefix.size()) == prefix)
            return column;
    }
    return 0;
}

} // namespace

AddIssuesFileController::AddIssuesFileController(ApplicationState &application, Settings &settings,
                                                 ImportState &import, UserInteraction &user)
    : m_application(&application)
    , m_settings(&settings)
    , m_import(&import)
    , m_user(&user) {}

void AddIssuesFileController::open() {
    m_closed = false;
    m_asIndex = false;
    listDirectory(m_import->currentDirectory);
    formatList();
    m_listSelection.select(1, 1, 1, ListSelectionColumns);
}

void AddIssuesFileController::listDirectory(const std::string &directory) {
    m_list.clearRange(-1, -1, -1, -1, 1);
    m_issues.clear();
    m_directoryText = directory;
    StatusCapture capture(*m_user, [this](const std::string &text) { setStatus(text); });
    const DataType dataType = m_application->importDataType();
    IssueListing listing =
        dataType == DataType::Csv
            ? listCsvIssues(directory,
                            CsvListingWalk{m_import->includeSubfolders, m_import->followLinks},
                            capture)
            : ListDirectoryIssues(dataType, directory, capture);
    m_issues = std::move(listing.issues);
    writeIssueList(m_list, dataType, m_issues);
    if (!listing.completed)
        return; // the lister's message stays
    if (!m_issues.empty()) {
        // What the lister skipped stays in view beside the invitation to add.
        setStatus(listing.notice.empty() ? ReadyText : listing.notice + " " + ReadyText);
    } else {
        setStatus(EmptyText);
        m_user->beep();
    }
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
    m_import->includeSubfolders = !m_import->includeSubfolders;
    if (offersCsvOptions()) {
        listDirectory(m_import->currentDirectory);
        m_listSelection.select(1, 1, 1, ListSelectionColumns);
    }
}

bool AddIssuesFileController::useAdjustedClose() const {
    return m_settings->useAdjustedClose;
}

void AddIssuesFileController::toggleUseAdjustedClose() {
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

// The date columns of the added rows: existing "StartDate" and "EndDate" columns are used
// again, otherwise new ones follow the last used column, never before column 8.
AddIssuesFileController::DateColumns
AddIssuesFileController::prepareDateColumns(Sheet &worksheet, bool start, bool end) {
    DateColumns dates;
    int column = std::max(worksheet.lastUsedColumn() + 1, int{IssueColumn::FirstDate});
    if (start) {
        dates.start = findHeading(worksheet, column, "StartDate");
        if (dates.start == 0)
            dates.start = column++;
        worksheet.setColumnHeading(dates.start, "StartDate");
    }
    if (end) {
        dates.end = findHeading(worksheet, column, "EndDate");
        if (dates.end == 0)
            dates.end = column;
        worksheet.setColumnHeading(dates.end, "EndDate");
    }
    return dates;
}

// Writes the issue of list row listRow as the issue row `row` of the worksheet; false,
// writing nothing, when the list has no such row or its path holds a tab or a line break
// (refused is then set). The cells are written one by one, so a tab or a line break in a
// name from a hostile file cannot spill into other cells.
bool AddIssuesFileController::copyIssue(int listRow, Sheet &worksheet, int row,
                                        const DateColumns &dates, bool &refused) const {
    refused = false;
    if (listRow < 1 || listRow > issueCount())
        return false;
    const ListedIssue &issue = m_issues[static_cast<std::size_t>(listRow - 1)];
    if (issue.fileName.empty())
        return false;
    const DataType dataType = m_application->importDataType();
    IssueRow issueRow;
    issueRow.dataType = dataTypeName(dataType);
    issueRow.path = joinPath(m_import->currentDirectory, issue.fileName);
    std::string_view startDate = shownFirstDate(issue);
    std::string_view endDate = issue.lastDate;
    if (dataType == DataType::Csv) {
        // The list holds the file's path from the listed directory; the row takes the whole
        // path, the symbol, the periodicity and the file's own name.
        issueRow.periodicity = issue.periodicity;
        issueRow.symbol = issue.symbol;
        issueRow.name = ownFileName(issue.fileName);
    } else if (isTextDataType(dataType)) {
        issueRow.name = issue.fileName;
    } else if (dataType == DataType::Csi) {
        // A CSI row takes the list's columns 2 to 6 in the list's order, as a MASTER row
        // does, and no dates: the worksheets made so far hold their CSI rows that way.
        issueRow.recordLength = issue.periodicity;
        issueRow.fieldCount = issue.symbol;
        issueRow.periodicity = issue.firstDate;
        issueRow.symbol = issue.lastDate;
        issueRow.name = issue.name;
        startDate = endDate = {};
    } else {
        issueRow.recordLength = std::to_string(issue.recordLength);
        issueRow.fieldCount = std::to_string(issue.fieldCount);
        issueRow.periodicity = issue.periodicity;
        issueRow.symbol = issue.symbol;
        issueRow.name = issue.name;
        startDate = issue.firstDate;
    }
    if (worksheetCannotKeep(issueRow.path)) {
        refused = true;
        return false;
    }
    writeIssueRow(worksheet, row, issueRow);
    if (dates.start)
        worksheet.setCellText(row, dates.start, startDate);
    if (dates.end)
        worksheet.setCellText(row, dates.end, endDate);
    return true;
}

std::string AddIssuesFileController::skippedIssuesText(int count) {
    return count == 1 ? "1 issue was already in the worksheet and was not added again."
                      : std::to_string(count) +
                            " issues were already in the worksheet and were not added again.";
}

void AddIssuesFileController::addAll(Sheet *worksheet, SheetSelection *selection) {
    if (!worksheet) {
        m_user->beep();
        m_user->showMessage(NoDocumentText, UserInteraction::Icon::Exclamation);
        return;
    }
    int firstRow = nextIssueRow(*worksheet);
    DateColumns dates =
        prepareDateColumns(*worksheet, m_import->includeStartDate, m_import->includeEndDate);
    m_user->setWaitCursor(true);
    // An issue the worksheet has already (the same data file, added as the index a moment
    // ago, say) is not added a second time.
    std::unordered_set<std::string> present;
    for (int row = 1; row <= worksheet->lastUsedRow(); ++row) {
        if (!worksheet->cellTextView(row, IssueColumn::DataType).empty())
            present.insert(worksheet->cellText(row, IssueColumn::Path));
    }
    // Refused and skipped rows leave no gap. Past the sheet's last row the cells are not
    // kept, so the issues from there on are counted instead.
    m_refusedNames = 0;
    m_issuesWithoutRoom = 0;
    int skipped = 0;
    int next = firstRow;
    for (int listRow = 1; listRow <= issueCount(); ++listRow) {
        const std::string &name = m_issues[static_cast<std::size_t>(listRow - 1)].fileName;
        if (!name.empty() && present.count(joinPath(m_import->currentDirectory, name)) > 0) {
            ++skipped;
            continue;
        }
        bool refused = false;
        if (copyIssue(listRow, *worksheet, next, dates, refused) && !refused) {
            if (next <= Sheet::MaxRows)
                ++next;
            else
                ++m_issuesWithoutRoom;
        }
        m_refusedNames += refused ? 1 : 0;
    }
    m_listSelection.select(1, -1, 1, -1);
    if (selection)
        selection->select(1, -1, 1, -1);
    m_user->setWaitCursor(false);
    if (m_refusedNames > 0)
        m_user->showMessage(refusedNamesText(m_refusedNames), UserInteraction::Icon::Exclamation);
    if (skipped > 0)
        m_user->showMessage(skippedIssuesText(skipped), UserInteraction::Icon::Information);
    m_closed = true;
}

void AddIssuesFileController::addSelectedIssueAsIndex(Sheet *worksheet, SheetSelection *selection) {
    m_asIndex = true;
    addSelectedIssueOnly(worksheet, selection);
}

void AddIssuesFileController::addSelectedIssueOnly(Sheet *worksheet, SheetSelection *selection) {
    // The as-index request holds for this one command.
    bool asIndex = m_asIndex;
    m_asIndex = false;
    if (!worksheet) {
        m_user->beep();
        m_user->showMessage(NoDocumentText, UserInteraction::Icon::Exclamation);
        return;
    }
    int lastRowBefore = worksheet->lastUsedRow();
    int row = nextIssueRow(*worksheet);
    DateColumns dates =
        prepareDateColumns(*worksheet, m_import->includeStartDate, m_import->includeEndDate);
    int listRow = m_listSelection.range().firstRow;
    bool refused = false;
    m_refusedNames = 0;
    m_issuesWithoutRoom = 0;
    if (!copyIssue(listRow, *worksheet, row, dates, refused)) {
        m_user->beep();
        if (refused) {
            m_refusedNames = 1;
            m_user->showMessage(refusedNamesText(1), UserInteraction::Icon::Exclamation);
        }
        return;
    }
    // A full worksheet kept none of the cells: the issue is not there, and an earlier
    // index row keeps its label.
    if (row > Sheet::MaxRows) {
        m_issuesWithoutRoom = 1;
        m_user->beep();
        return;
    }
    m_user->beep();
    if (asIndex) {
        m_user->setWaitCursor(true);
        // The first labelled row is the index row of every operation, so an earlier index
        // row gives up its label to the new one.
        for (int earlier = 1; earlier <= lastRowBefore; ++earlier) {
            if (earlier != row && isIndexLabel(worksheet->rowHeading(earlier)))
                worksheet->setRowHeading(earlier, std::to_string(earlier));
        }
        worksheet->setRowHeading(row, "index");
        m_user->setWaitCursor(false);
        setStatus("Selected issue added as index file.");
    } else {
        setStatus("Selected issue added.");
    }
    m_listSelection.select(listRow, -1, listRow, -1);
    if (selection)
        selection->select(1, -1, 1, -1);
}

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
    listDirectory(path);
    m_import->currentDirectory = path;
    rememberDirectory(*m_settings, m_application->importDataType(), path);
}

void AddIssuesFileController::setStatus(const std::string &text) {
    m_status = text;
    if (m_statusListener)
        m_statusListener(text);
}

} // namespace winnow
