// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"
#include "audit/DataAudit.h"
#include "marketdata/ListedIssue.h"
#include "worksheet/IssueRows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

class Sheet;
class SheetSelection;
class UserInteraction;

// One add of the issues a data directory lists, as the Add Issues file dialog or the batch
// tool gives it: the directory and how it is listed, which of its issues are added, and the
// date columns they get. status hears each status text as it is given: the listing's faults
// and notices, the invitation to add, and what an add of one issue did.
struct AddIssuesRequest {
    DataType dataType = DataType::MetaStock;
    // The directory listed, without a trailing separator; the added rows' paths are made
    // from it, so an absolute one gives rows that work from any directory.
    std::string directory;
    // CSV listings: the folders below the directory too, and there the links to folders
    // inside it.
    bool includeSubfolders = false;
    bool followLinks = false;
    // Empty: every listed issue the worksheet does not have yet. Otherwise the issue of this
    // list row alone (rows from 1), which becomes the worksheet's index row with asIndex.
    std::optional<int> listRow;
    bool asIndex = false;
    bool includeStartDate = false;
    bool includeEndDate = true;
    // CSV only: the engine takes the Adj Close column of the issues as their close. This is
    // the program's setting, not the rows': the result says whether it applies.
    bool useAdjustedClose = false;
    // The added issues' price data are audited (see DataAudit): what is found goes into an
    // "Audit" column and a message. The desktop program's adds audit; the batch tool has a
    // command of its own for it.
    bool audit = false;
    std::function<void(const std::string &)> status;
    // CSV listings: told before each file is read; false cancels the listing.
    std::function<bool(std::size_t done, std::size_t total)> progress;
};

// What a listing of a request's directory gave: the issues in list order, whether the
// listing completed (else a status text said why), what it left out or took from elsewhere
// (notice), and the status texts it gave, in order.
struct AddIssuesListing {
    bool completed = false;
    std::vector<ListedIssue> issues;
    std::string notice;
    std::vector<std::string> statusTexts;
};

// What an add did. added counts the rows written; the issues left out are counted by why:
// skipped (the worksheet has a row of the same data file already; an add of every issue
// only), refusedNames (a path holding a tab or a line break, which a worksheet file cannot
// keep) and withoutRoom (no row left in the worksheet). The listing's part (completed,
// listed, notice) is filled in by addIssues, which lists the directory itself; statusTexts
// holds every status text the call gave, in order.
struct AddIssuesResult {
    bool listingCompleted = false;
    int listedIssues = 0;
    std::string notice;
    std::vector<std::string> statusTexts;
    int added = 0;
    int skipped = 0;
    int refusedNames = 0;
    int withoutRoom = 0;
    // Whether the added issues are read through their Adj Close column: a CSV add that asked
    // for it.
    bool adjustedClose = false;
    // The audit of the rows added: its sources (with their rows) and what it found.
    AuditRequest audit;
    AuditResult auditResult;
};

// The issue row an add writes for a listed issue.
IssueRow listedIssueRow(const AddIssuesRequest &request, const ListedIssue &issue);

// Lists the request's directory for its data type, as the Add Issues file dialog shows it.
// A completed listing ends with the invitation to add (after the notice, when there is one)
// or, when it found nothing, says the directory is empty and beeps. The lister's own faults
// beep through user.
AddIssuesListing listIssuesToAdd(const AddIssuesRequest &request, UserInteraction &user);

// Adds issues of a listing made for the request to the worksheet, one issue row each below
// its last issue row. Existing "StartDate" and "EndDate" columns take the dates the request
// asks for, otherwise new ones follow the last used column, never before column 8; they
// are made even when nothing is added.
//
// Every issue: the issues the worksheet has already (the same data file) are skipped, and
// said so in a message; the others follow each other without gaps. One list row: a row
// that holds no issue, or one refused, beeps and adds nothing; as the index, the new row
// takes the "index" label from any earlier row. A refused name is said in a message.
// Past the sheet's last row nothing is kept: those issues are counted. selection, the
// worksheet's view's (null when there is none), goes to the first row after an add.
// With request.audit the rows added are audited once they are written, each file read once
// on the worker threads: when anything is found, the rows get an "Audit" column (the number
// of findings and the worst) and the user a message that lists the findings.
AddIssuesResult addListedIssues(const AddIssuesRequest &request,
                                const std::vector<ListedIssue> &issues, Sheet &worksheet,
                                SheetSelection *selection, UserInteraction &user);

// Lists the request's directory and adds from that listing, whether it completed or not.
AddIssuesResult addIssues(const AddIssuesRequest &request, Sheet &worksheet,
                          SheetSelection *selection, UserInteraction &user);

// The messages of an add: issues skipped as already present, and names refused.
std::string skippedIssuesText(int count);
std::string refusedNamesText(int count);

} // namespace winnow
