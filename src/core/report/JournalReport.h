// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/Journal.h"
#include "report/Report.h"
#include "report/WorksheetReport.h"

namespace winnow {

// The report's request for a recorded run: named after its screen, as of its date, made
// when it ran, its picks the rows that passed in rank order (of the sheet putJournalRun
// fills, one row a journal row).
WorksheetReportRequest journalReportRequest(const RecordedRun &recorded);

// Completes a report of a recorded run with what the journal knows: the data the run read
// (its data files' fingerprints: their count, the last record date and one hash of them all),
// the hash of the screen's steps, and the picks new, kept (with their streaks) and dropped
// since the screen's previous run, from the journal's diff of the two runs.
void addJournalRun(Report &report, const RecordedRun &recorded, const JournalDiff &diff);

// Adds the changes section alone: the picks new, kept and dropped in the diff.
void addJournalChanges(Report &report, const JournalDiff &diff);

} // namespace winnow
