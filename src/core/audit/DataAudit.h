// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "audit/AuditFinding.h"
#include "audit/AuditSource.h"

#include <string>
#include <vector>

namespace winnow {

// One audit: the issues, read once each on `threads` worker threads (0 for every core), CSV
// files on their Adj Close when adjustedClose is set.
struct AuditRequest {
    std::vector<AuditSource> sources;
    int threads = 0;
    bool adjustedClose = false;
};

// What an audit found, as plain values a caller can show, write or report: every finding in
// the order of the sources (each source's in the order of the checks, then as found), the
// summary of each source, and the sources whose file could not be read, with why.
struct AuditResult {
    std::vector<AuditFinding> findings;
    // summaries[k] is the summary of sources[k]; its count is 0 without findings.
    std::vector<AuditSummary> summaries;
    struct Unreadable {
        std::size_t source = 0;
        std::string errorText;
    };
    std::vector<Unreadable> unreadable;

    int issuesWithFindings() const;
    // The findings of one worksheet row, in order.
    std::vector<AuditFinding> findingsOfRow(int row) const;
};

AuditResult runDataAudit(const AuditRequest &request,
                         FileOperations &files = systemFileOperations());

} // namespace winnow
