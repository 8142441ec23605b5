// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/AuditFinding.h"

#include "audit/AuditDate.h"

namespace winnow {

// Puts audit findings into words: a tab-separated line for one finding, a short summary for an
// issue and a message for a whole audit. All three take the check's name from one table, and the
// summary uses the severity ranking to choose which check it names.
std::string_view auditCheckName(AuditCheck check) {
    // Indexed by the check's value, so the names must follow the order of the enumeration.
    constexpr std::array<std::string_view, AuditCheckCount> Names = {"order", "gap",   "stale",
                                                                     "bar",   "split", "duplicate"};
    return Names[static_cast<std::size_t>(check)];
}

// A lower number is worse, with Split the worst and Gap the mildest. A value outside the
// enumeration ranks behind them all.
int auditSeverity(AuditCheck check) {
    switch (check) {
    case AuditCheck::Split:
        return 0;
    case AuditCheck::Order:
        return 1;
    case AuditCheck::Duplicate:
        return 2;
    case AuditCheck::Stale:
        return 3;
    case AuditCheck::Bar:
        return 4;
    case AuditCheck::Gap:
        return 5;
    }
    return AuditCheckCount;
}

std::string auditFindingLine(const AuditFinding &finding) {
    std::string line = finding.symbol;
    line += '\t';
    line += finding.issue;
    line += '\t';
    line += auditCheckName(finding.check);
    line += '\t';
    line += isoDateText(finding.date);
    line += '\t';
    line += finding.detail;
    return line;
}

void AuditSummary::add(AuditCheck check) {
    // The first check is taken whatever worst holds. Adding Gap, Split and Gap gives the text "3:
    // split".
    if (count == 0 || auditSeverity(check) < auditSeverity(worst))
        worst = check;
    ++count;
}

std::string AuditSummary::text() const {
    if (count == 0)
        return {};
    return std::to_string(count) + ": " + std::string(auditCheckName(worst));
}

std::string auditMessageText(const std::vector<AuditFinding> &findings, int issuesAudited,
                             int issuesWithFindings, std::size_t shown) {
    std::string text = "The data audit found " + std::to_string(findings.size()) +
                       (findings.size() == 1 ? " problem" : " problems") + " in " +
                       std::to_string(issuesWithFindings) + " of " + std::to_string(issuesAudited) +
                       (issuesAudited == 1 ? " issue:" : " issues:");
    // Findings are listed in the order given, so the caller's order decides which ones are left
    // out. With 23 findings and shown at 20, the last line reads "... and 3 more."
    for (std::size_t i = 0; i < findings.size() && i < shown; ++i) {
        const AuditFinding &finding = findings[i];
        text += "\n";
        text += finding.symbol.empty() ? finding.issue : finding.symbol;
        text += "  ";
        text += auditCheckName(finding.check);
        text += "  ";
        text += isoDateText(finding.date);
        text += "  ";
        text += finding.detail;
    }
    if (findings.size() > shown)
        text += "\n... and " + std::to_string(findings.size() - shown) + " more.";
    return text;
}

} // namespace winnow
