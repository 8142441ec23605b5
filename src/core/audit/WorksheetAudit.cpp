// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/WorksheetAudit.h"

#include "app/UserInteraction.h"
#include "audit/AuditColumn.h"
#include "worksheet/Sheet.h"

namespace winnow {

// Audits a sheet's issue rows in one pass: the rows become audit sources, the audit runs over
// their files, the findings go into the sheet, and one message reports them. The sheet is written
// only after the audit has returned, and the caller gets the same result the message was built
// from.
std::string soundDataText(int issuesAudited) {
    return "The data audit found nothing to report in " + std::to_string(issuesAudited) +
           (issuesAudited == 1 ? " issue." : " issues.");
}

AuditResult auditWorksheet(Sheet &sheet, const WorksheetAuditRequest &request,
                           UserInteraction &user, FileOperations &files) {
    AuditRequest audit;
    audit.sources = auditSourcesOfSheet(sheet, 1, sheet.lastUsedRow(), request.base);
    audit.adjustedClose = request.adjustedClose;
    audit.threads = request.threads;
    user.setWaitCursor(true);
    AuditResult result = runDataAudit(audit, files);
    {
        // The inner block ends the batch before the message is shown.
        const Sheet::ChangeBatch batch(sheet);
        writeAuditColumn(sheet, audit, result);
    }
    user.setWaitCursor(false);
    const int audited = static_cast<int>(audit.sources.size());
    if (result.findings.empty())
        user.showMessage(soundDataText(audited), UserInteraction::Icon::Information);
    else
        user.showMessage(auditMessageText(result.findings, audited, result.issuesWithFindings()),
                         UserInteraction::Icon::Information);
    return result;
}

} // namespace winnow
