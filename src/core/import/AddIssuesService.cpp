// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AddIssuesService.h"

#include "app/DataType.h"
#include "app/Paths.h"
#include "app/UserInteraction.h"
#include "audit/AuditColumn.h"
#include "marketdata/CsvDirectoryLister.h"
#include "marketdata/DirectoryIssueLister.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace winnow {

namespace {

const char *const ReadyText = "Click to add the selected issue or add all issues.";
const char *const EmptyText = "Empty directory.  Change to another directory.";
const char *const AddedText = "Selected issue added.";
const char *const AddedAsIndexText = "Selected issue added as index file.";

// The status texts of one call: kept for its result and told to the request's listener.
class StatusTexts {
public:
    StatusTexts(const AddIssuesRequest &request, std::vector<std::string> &texts)
        : m_listener(&request.status)
        , m_texts(&texts) {}

    void give(const std::string &text) const {
        m_texts->push_back(text);
        if (*m_listener)
            (*m_listener)(text);
    }

private:
    const std::function<void(const std::string &)> *m_listener;
    std::vector<std::string> *m_texts;
};

// Passes everything on to the real user, except that status texts go to the call's own
// status texts: the lister reports its faults that way.
class StatusCapture : public UserInteraction {
public:
    StatusCapture(UserInteraction &user, const StatusTexts &status)
        : m_user(&user)
        , m_status(status) {}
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
    void showStatus(const std::string &text) override { m_status.give(text); }
    NewWorksheet createWorksheet() override { return m_user->createWorksheet(); }

private:
    UserInteraction *m_user;
    StatusTexts m_status;
};

// A worksheet file keeps a cell on one line between tabs, so a path holding a tab or a line
// break would come back from the file as another path.
bool worksheetCannotKeep(const std::string &path) {
    return path.find_first_of("\t\r\n") != std::string::npos;
}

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

struct DateColumns {
    int start = 0; // 0 when the start date is not included
    int end = 0;
};

// The date columns of the added rows: existing "StartDate" and "EndDate" columns are used
// again, otherwise new ones follow the last used column, never before column 8.
DateColumns prepareDateColumns(Sheet &worksheet, bool start, bool end) {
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

// The issue row of a listed issue, with the start and end date texts its date columns take.
struct CopiedIssue {
    IssueRow row;
    std::string_view startDate;
    std::string_view endDate;
};

CopiedIssue copiedIssue(const AddIssuesRequest &request, const ListedIssue &issue) {
    CopiedIssue copy;
    IssueRow &issueRow = copy.row;
    issueRow.dataType = dataTypeName(request.dataType);
    issueRow.path = joinPath(request.directory, issue.fileName);
    copy.startDate = shownFirstDate(issue);
    copy.endDate = issue.lastDate;
    if (request.dataType == DataType::Csv) {
        // The list holds the file's path from the listed directory; the row takes the whole
        // path, the symbol, the periodicity and the file's own name.
        issueRow.periodicity = issue.periodicity;
        issueRow.symbol = issue.symbol;
        issueRow.name = ownFileName(issue.fileName);
    } else if (isTextDataType(request.dataType)) {
        issueRow.name = issue.fileName;
    } else if (request.dataType == DataType::Csi) {
        // A CSI row takes the list's columns 2 to 6 in the list's order, as a MASTER row
        // does, and no dates: the worksheets made so far hold their CSI rows that way.
        issueRow.recordLength = issue.periodicity;
        issueRow.fieldCount = issue.symbol;
        issueRow.periodicity = issue.firstDate;
        issueRow.symbol = issue.lastDate;
        issueRow.name = issue.name;
        copy.startDate = copy.endDate = {};
    } else {
        issueRow.recordLength = std::to_string(issue.recordLength);
        issueRow.fieldCount = std::to_string(issue.fieldCount);
        issueRow.periodicity = issue.periodicity;
        issueRow.symbol = issue.symbol;
        issueRow.name = issue.name;
        copy.startDate = issue.firstDate;
    }
    return copy;
}

enum class Copy { Written, NoIssue, Refused };

// Writes the issue of list row listRow as the issue row `row` of the worksheet; writes
// nothing when the list has no such row or its path holds a tab or a line break. The cells
// are written one by one, so a tab or a line break in a name from a hostile file cannot
// spill into other cells.
Copy copyIssue(const AddIssuesRequest &request, const std::vector<ListedIssue> &issues, int listRow,
               Sheet &worksheet, int row, const DateColumns &dates) {
    if (listRow < 1 || listRow > static_cast<int>(issues.size()))
        return Copy::NoIssue;
    const ListedIssue &issue = issues[static_cast<std::size_t>(listRow - 1)];
    if (issue.fileName.empty())
        return Copy::NoIssue;
    const CopiedIssue copy = copiedIssue(request, issue);
    if (worksheetCannotKeep(copy.row.path))
        return Copy::Refused;
    writeIssueRow(worksheet, row, copy.row);
    if (dates.start)
        worksheet.setCellText(row, dates.start, copy.startDate);
    if (dates.end)
        worksheet.setCellText(row, dates.end, copy.endDate);
    return Copy::Written;
}

void addEveryIssue(const AddIssuesRequest &request, const std::vector<ListedIssue> &issues,
                   Sheet &worksheet, SheetSelection *selection, UserInteraction &user,
                   AddIssuesResult &result) {
    const int firstRow = nextIssueRow(worksheet);
    const DateColumns dates =
        prepareDateColumns(worksheet, request.includeStartDate, request.includeEndDate);
    user.setWaitCursor(true);
    // An issue the worksheet has already (the same data file, added as the index a moment
    // ago, say) is not added a second time.
    std::unordered_set<std::string> present;
    for (int row = 1; row <= worksheet.lastUsedRow(); ++row) {
        if (!worksheet.cellTextView(row, IssueColumn::DataType).empty())
            present.insert(worksheet.cellText(row, IssueColumn::Path));
    }
    // Refused and skipped rows leave no gap. Past the sheet's last row the cells are not
    // kept, so the issues from there on are counted instead.
    int next = firstRow;
    for (int listRow = 1; listRow <= static_cast<int>(issues.size()); ++listRow) {
        const std::string &name = issues[static_cast<std::size_t>(listRow - 1)].fileName;
        if (!name.empty() && present.count(joinPath(request.directory, name)) > 0) {
            ++result.skipped;
            continue;
        }
        const Copy copy = copyIssue(request, issues, listRow, worksheet, next, dates);
        if (copy == Copy::Refused)
            ++result.refusedNames;
        if (copy != Copy::Written)
            continue;
        if (next <= Sheet::MaxRows)
            ++next;
        else
            ++result.withoutRoom;
    }
    result.added = next - firstRow;
    if (selection)
        selection->select(1, -1, 1, -1);
    user.setWaitCursor(false);
    if (result.refusedNames > 0)
        user.showMessage(refusedNamesText(result.refusedNames), UserInteraction::Icon::Exclamation);
    if (result.skipped > 0)
        user.showMessage(skippedIssuesText(result.skipped), UserInteraction::Icon::Information);
}

void addOneIssue(const AddIssuesRequest &request, const std::vector<ListedIssue> &issues,
                 Sheet &worksheet, SheetSelection *selection, UserInteraction &user,
                 AddIssuesResult &result) {
    const StatusTexts status(request, result.statusTexts);
    const int lastRowBefore = worksheet.lastUsedRow();
    const int row = nextIssueRow(worksheet);
    const DateColumns dates =
        prepareDateColumns(worksheet, request.includeStartDate, request.includeEndDate);
    const Copy copy = copyIssue(request, issues, *request.listRow, worksheet, row, dates);
    if (copy != Copy::Written) {
        user.beep();
        if (copy == Copy::Refused) {
            result.refusedNames = 1;
            user.showMessage(refusedNamesText(1), UserInteraction::Icon::Exclamation);
        }
        return;
    }
    // A full worksheet kept none of the cells: the issue is not there, and an earlier
    // index row keeps its label.
    if (row > Sheet::MaxRows) {
        result.withoutRoom = 1;
        user.beep();
        return;
    }
    result.added = 1;
    user.beep();
    if (request.asIndex) {
        user.setWaitCursor(true);
        // The first labelled row is the index row of every operation, so an earlier index
        // row gives up its label to the new one.
        for (int earlier = 1; earlier <= lastRowBefore; ++earlier) {
            if (earlier != row && isIndexLabel(worksheet.rowHeading(earlier)))
                worksheet.setRowHeading(earlier, std::to_string(earlier));
        }
        worksheet.setRowHeading(row, "index");
        user.setWaitCursor(false);
        status.give(AddedAsIndexText);
    } else {
        status.give(AddedText);
    }
    if (selection)
        selection->select(1, -1, 1, -1);
}

// Audits the rows an add wrote, from firstRow on, and tells the user what was found.
void auditAddedRows(const AddIssuesRequest &request, Sheet &worksheet, int firstRow,
                    UserInteraction &user, AddIssuesResult &result) {
    if (!request.audit || result.added < 1)
        return;
    const int lastRow = std::min(firstRow + result.added - 1, Sheet::MaxRows);
    result.audit.sources = auditSourcesOfSheet(worksheet, firstRow, lastRow);
    result.audit.adjustedClose = result.adjustedClose;
    result.auditResult = runDataAudit(result.audit);
    if (result.auditResult.findings.empty())
        return;
    writeAuditColumn(worksheet, result.audit, result.auditResult);
    user.showMessage(auditMessageText(result.auditResult.findings,
                                      static_cast<int>(result.audit.sources.size()),
                                      result.auditResult.issuesWithFindings()),
                     UserInteraction::Icon::Information);
}

} // namespace

IssueRow listedIssueRow(const AddIssuesRequest &request, const ListedIssue &issue) {
    return copiedIssue(request, issue).row;
}

std::string skippedIssuesText(int count) {
    return count == 1 ? "1 issue was already in the worksheet and was not added again."
                      : std::to_string(count) +
                            " issues were already in the worksheet and were not added again.";
}

std::string refusedNamesText(int count) {
    return std::to_string(count) + (count == 1 ? " issue was" : " issues were") +
           " not added: its file name holds a tab or a line break, which a worksheet cannot "
           "keep. Rename the file to add it.";
}

AddIssuesListing listIssuesToAdd(const AddIssuesRequest &request, UserInteraction &user) {
    AddIssuesListing listing;
    const StatusTexts status(request, listing.statusTexts);
    StatusCapture capture(user, status);
    IssueListing listed =
        request.dataType == DataType::Csv
            ? listCsvIssues(request.directory,
                            CsvListingWalk{request.includeSubfolders, request.followLinks}, capture,
                            systemFileOperations(), request.progress)
            : ListDirectoryIssues(request.dataType, request.directory, capture);
    listing.completed = listed.completed;
    listing.issues = std::move(listed.issues);
    listing.notice = std::move(listed.notice);
    if (!listing.completed)
        return listing; // the lister's status text says why
    if (!listing.issues.empty()) {
        // What the lister skipped stays in view beside the invitation to add.
        status.give(listing.notice.empty() ? ReadyText : listing.notice + " " + ReadyText);
    } else {
        status.give(EmptyText);
        user.beep();
    }
    return listing;
}

AddIssuesResult addListedIssues(const AddIssuesRequest &request,
                                const std::vector<ListedIssue> &issues, Sheet &worksheet,
                                SheetSelection *selection, UserInteraction &user) {
    AddIssuesResult result;
    result.adjustedClose = request.useAdjustedClose && request.dataType == DataType::Csv;
    const int firstRow = nextIssueRow(worksheet);
    if (request.listRow)
        addOneIssue(request, issues, worksheet, selection, user, result);
    else
        addEveryIssue(request, issues, worksheet, selection, user, result);
    auditAddedRows(request, worksheet, firstRow, user, result);
    return result;
}

AddIssuesResult addIssues(const AddIssuesRequest &request, Sheet &worksheet,
                          SheetSelection *selection, UserInteraction &user) {
    AddIssuesListing listing = listIssuesToAdd(request, user);
    AddIssuesResult result = addListedIssues(request, listing.issues, worksheet, selection, user);
    result.listingCompleted = listing.completed;
    result.listedIssues = static_cast<int>(listing.issues.size());
    result.notice = std::move(listing.notice);
    result.statusTexts.insert(result.statusTexts.begin(), listing.statusTexts.begin(),
                              listing.statusTexts.end());
    return result;
}

} // namespace winnow
