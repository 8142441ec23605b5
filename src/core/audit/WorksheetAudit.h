// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audit/DataAudit.h"

#include <filesystem>
#include <string>

namespace winnow {

class Sheet;
class UserInteraction;

// The audit of a worksheet's issue rows that Tools > Audit... runs: every row with a known
// data type, its relative data file taken in base, CSV issues on their Adj Close when the
// settings say so. What it finds goes into the "Audit" column (an earlier one is brought up
// to date, also when nothing is found now) and a message that lists the findings; a worksheet
// whose data are sound is told so.
struct WorksheetAuditRequest {
    std::filesystem::path base;
    bool adjustedClose = false;
    int threads = 0;
};

// The message for an audit that found nothing.
std::string soundDataText(int issuesAudited);

AuditResult auditWorksheet(Sheet &sheet, const WorksheetAuditRequest &request,
                           UserInteraction &user, FileOperations &files = systemFileOperations());

} // namespace winnow
