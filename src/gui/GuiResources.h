// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace winnow::gui {

// Registers the icons and the user guide compiled into the program. The program's library
// is static, so the resources are registered from code that is surely linked. Safe to call
// more than once.
void initialiseGuiResources();

} // namespace winnow::gui
