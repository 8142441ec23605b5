// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screening/ActiveWorksheet.h"

#include <functional>
#include <string>

namespace winnow {

struct ScreeningState;
class UserInteraction;

// The "Select Row" dialog: asks for the number of the index row when an operation needed one
// and found no row labelled "index". A new one is opened each time, also while another is
// open; the first valid entry in any of them ends the request, and "OK" in the others then
// only closes them.
class SelectRowController {
public:
    SelectRowController(ScreeningState &state, UserInteraction &user);

    // Opening: the request is on and the status line explains what is asked.
    void open();

    // The row field, as typed.
    const std::string &rowText() const { return m_rowText; }
    void setRowText(const std::string &text) { m_rowText = text; }

    // The status line, and who is told when it changes (a view repaints, the command-line
    // tool prints it).
    const std::string &status() const { return m_status; }
    void setStatusListener(std::function<void(const std::string &)> listener) {
        m_statusListener = std::move(listener);
    }

    // "OK": labels the entered row "index" when the request is still on and the number is a
    // row of the worksheet; closes the dialog unless the request is still waiting.
    void ok(const ActiveWorksheet *active);

    // "Cancel" and the close box: closes without touching the worksheet.
    void cancel() { m_closed = true; }

    // Who goes on once this dialog's entry has labelled the index row: the command that asked
    // for the row, which then need not be given again. Told once, after the labelling.
    void setIndexRowChosenListener(std::function<void()> listener) {
        m_indexRowChosenListener = std::move(listener);
    }

    bool isClosed() const { return m_closed; }

private:
    void setStatus(const std::string &text);

    ScreeningState *m_state;
    UserInteraction *m_user;
    std::string m_rowText;
    std::string m_status;
    std::function<void(const std::string &)> m_statusListener;
    std::function<void()> m_indexRowChosenListener;
    bool m_closed = false;
};

} // namespace winnow
