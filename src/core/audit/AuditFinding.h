// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The checks of the data audit, in the order they are listed:
// - Order: dates that do not increase (a date repeated, or one before the date above it);
// - Gap: no record for more than 10 weekdays inside a daily series;
// - Stale: the last record more than 10 calendar days before the latest of the issues audited;
// - Bar: a high below its low, an open or close outside the day's range, a price of zero or
//   below, a volume below zero, or a run of records without volume;
// - Split: a close-to-close ratio within 3% of 1/2, 1/3, 2/3, 1/4, 1/5, 1/10 or their inverses
//   while the volume of the following records moves by a like factor the other way;
// - Duplicate: two files holding the same series, or one symbol (of one periodicity) in two.
enum class AuditCheck { Order, Gap, Stale, Bar, Split, Duplicate };
inline constexpr int AuditCheckCount = 6;

// The name each check is printed with: "order", "gap", ...
std::string_view auditCheckName(AuditCheck check);

// How much a finding spoils the signals computed on the series: an unadjusted split makes a
// false return of a third or more, dates out of order pair the wrong records, a duplicate
// ranks one series twice, a stale file ranks old prices, a broken bar or a gap spoils a day.
// 0 is the worst.
int auditSeverity(AuditCheck check);

// One finding: the issue's symbol and name as its listing gives them, the check, the date of
// the record it concerns (a date number; see isoDateText) and what was found.
struct AuditFinding {
    std::string symbol;
    std::string issue;
    AuditCheck check = AuditCheck::Order;
    float date = 0.0f;
    std::string detail;
    // The worksheet row of the issue (its AuditSource's row; 0 when it came from elsewhere),
    // so that a report can take the findings of the rows it shows.
    int row = 0;

    bool operator==(const AuditFinding &) const = default;
};

// The finding as one tab-separated line without its line end: symbol, issue, check, ISO
// date, detail.
std::string auditFindingLine(const AuditFinding &finding);

// What the findings of one issue come to: how many, and the worst of them.
struct AuditSummary {
    int count = 0;
    AuditCheck worst = AuditCheck::Order;

    void add(AuditCheck check);
    // "3: split"; empty without findings.
    std::string text() const;
};

// The message that lists findings to the user: a line saying how many issues of how many
// have findings, then one line per finding (the first `shown` of them, and how many more).
std::string auditMessageText(const std::vector<AuditFinding> &findings, int issuesAudited,
                             int issuesWithFindings, std::size_t shown = 40);

} // namespace winnow
