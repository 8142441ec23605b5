// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/JournalRun.h"

namespace winnow {

class Sheet;

// Puts a recorded run into a sheet as the run's worksheet was: its headings, its rows' cells
// and row headings, in their order; the sheet is titled after the screen, the run and the
// as-of date.
void putJournalRun(const RecordedRun &recorded, Sheet &sheet);

// The title of a run's sheet: "SCREEN (run N)", with " as of DATE" for an as-of run.
std::string journalRunTitle(const RecordedRun &recorded);

} // namespace winnow
