// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/SelectRowController.h"

#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/ScreeningState.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

namespace winnow {

// Answers a pending request for an index row with the number typed by the user. open() sets the
// shared IndexRowRequested flag, and ok() clears it once a row has been labelled. As the flag
// lives in the shared state, a second dialog's ok() finds it off and only closes.
SelectRowController::SelectRowController(ScreeningState &state, UserInteraction &user)
    : m_state(&state)
    , m_user(&user) {}

void SelectRowController::open() {
    m_state->IndexRowRequested = true;
    m_closed = false;
    setStatus(IndexRowPrompt);
}

void SelectRowController::ok(const ActiveWorksheet *active) {
    m_user->beep();
    if (!active) {
        m_user->beep();
        return;
    }
    Sheet &sheet = active->sheet;
    std::optional<int> row = readFieldInteger(m_rowText);
    bool valid = row && *row >= 1 && *row <= sheet.lastUsedRow();
    bool chosen = false;
    if (valid && m_state->IndexRowRequested) {
        // Answering No leaves the sheet, the request and the dialog as they were, so another row
        // can be entered.
        if (std::optional<std::string> question =
                indexRowQuestion(sheet, *row, sheet.lastUsedRow());
            question && !m_user->askYesNo(*question, UserInteraction::Icon::Exclamation)) {
            setStatus(IndexRowKeptText);
            return;
        }
        makeIndexRow(sheet, *row, sheet.lastUsedRow());
        active->driver.setIndexRow(*row);
        m_state->IndexRowRequested = false;
        active->selection.select(1, -1, 1, -1);
        chosen = true;
    }
    // Still on here means that the entry was not a row of the sheet.
    if (m_state->IndexRowRequested) {
        m_user->beep();
        setStatus("Enter A valid index row number below, or double click on row label and enter "
                  "'index'.");
        return;
    }
    // Set before the listener is called, which therefore finds the dialog closed.
    m_closed = true;
    if (chosen && m_indexRowChosenListener) {
        // Told once: the listener may start the waiting command, which must not run twice.
        const std::function<void()> listener = std::move(m_indexRowChosenListener);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        m_indexRowChosenListener = nullptr;
        listener();
    }
}

void SelectRowController::setStatus(const std::string &text) {
    m_status = text;
    if (m_statusListener)
        m_statusListener(text);
}

} // namespace winnow
