// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogEnvironment.h"

#include <QApplication>
#include <QTimer>

namespace winnow::gui {

// Queues the stepped refresh on a zero-delay timer bound to owner, so it is dropped if owner dies
// first.
void DialogEnvironment::refreshAfterRun(QObject *owner) const {
    QTimer::singleShot(0, owner ? owner : qApp,
                       [environment = *this] { environment.notifyWorksheetsChangedInSteps(); });
}

} // namespace winnow::gui
