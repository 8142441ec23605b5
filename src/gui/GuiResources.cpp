// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerCompiledResources() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(guide);
}

namespace winnow::gui {

void initialiseGuiResources() {
    registerCompiledResources();
}

} // namespace winnow::gui
