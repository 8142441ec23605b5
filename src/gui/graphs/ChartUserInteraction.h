// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UserInteraction.h"

#include <QObject>

namespace winnow::gui {

// The user as the chart windows reach it: everything goes to the program's user at once,
// except messages, which wait until the event loop is idle again. A chart learns that a
// histogram has nothing to show while it paints, and a message box must not open there.
class ChartUserInteraction : public QObject, public UserInteraction {
    Q_OBJECT

public:
    explicit ChartUserInteraction(UserInteraction &user, QObject *parent = nullptr);

    void beep() override { m_user.beep(); }
    void showMessage(const std::string &text, Icon icon = Icon::Exclamation) override;
    bool askYesNo(const std::string &text, Icon icon = Icon::Exclamation) override {
        return m_user.askYesNo(text, icon);
    }
    bool askOkCancel(const std::string &text, Icon icon = Icon::Exclamation) override {
        return m_user.askOkCancel(text, icon);
    }
    void processOneEvent() override { m_user.processOneEvent(); }
    void setWaitCursor(bool on) override { m_user.setWaitCursor(on); }
    void showStatus(const std::string &text) override { m_user.showStatus(text); }
    NewWorksheet createWorksheet() override { return m_user.createWorksheet(); }

private:
    UserInteraction &m_user;
};

} // namespace winnow::gui
