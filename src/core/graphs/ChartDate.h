// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart's dates are the worksheet's stored dates: CalendarDate, calendarDateOf and
// isoDateText live with them.
#include "worksheet/StoredDate.h"
