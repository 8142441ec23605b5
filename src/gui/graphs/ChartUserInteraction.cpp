// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartUserInteraction.h"

#include <QTimer>

namespace winnow::gui {

// Posts each message through a zero-delay timer with its own copy of the text; a message still
// waiting when this object is destroyed is dropped.
ChartUserInteraction::ChartUserInteraction(UserInteraction &user, QObject *parent)
    : QObject(parent)
    , m_user(user) {}

void ChartUserInteraction::showMessage(const std::string &text, Icon icon) {
    QTimer::singleShot(0, this, [this, text, icon] { m_user.showMessage(text, icon); });
}

} // namespace winnow::gui
