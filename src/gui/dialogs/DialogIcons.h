// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace winnow::gui {

// The pictures on the run buttons of the screening dialogs, drawn in code so that they need
// no resource files.
enum class DialogIcon { Rank, Filter, Current, PeriodsAgo, Difference };

QIcon dialogIcon(DialogIcon icon);

} // namespace winnow::gui
