// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UserInteraction.h"

namespace winnow {

// A user who sees nothing and gives one fixed answer to every question: for batch runs,
// benchmarks and fuzzing, where nobody is at the screen.
class SilentUserInteraction : public UserInteraction {
public:
    explicit SilentUserInteraction(bool answer = true)
        : m_answer(answer) {}

    void beep() override {}
    void showMessage(const std::string &, Icon) override {}
    bool askYesNo(const std::string &, Icon) override { return m_answer; }
    bool askOkCancel(const std::string &, Icon) override { return m_answer; }
    void processOneEvent() override {}
    void setWaitCursor(bool) override {}
    void showStatus(const std::string &) override {}
    NewWorksheet createWorksheet() override { return {}; }

private:
    bool m_answer;
};

} // namespace winnow
