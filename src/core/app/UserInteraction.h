// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace winnow {

class Sheet;
class SheetSelection;

// A worksheet made for a command's output: its sheet and what its new view has selected.
struct NewWorksheet {
    Sheet *sheet = nullptr;
    SheetSelection *selection = nullptr;

    explicit operator bool() const { return sheet && selection; }
};

// Everything the core asks of the person at the screen. The desktop program shows real
// message boxes and dialogs; tests and the command-line tool answer from a script.
class UserInteraction {
public:
    enum class Icon { None, Information, Exclamation, Stop };
    enum class Answer { Yes, No, Ok, Cancel };

    virtual ~UserInteraction() = default;

    // The default beep.
    virtual void beep() = 0;

    // A message box with one OK button.
    virtual void showMessage(const std::string &text, Icon icon = Icon::Exclamation) = 0;

    // A Yes/No message box; returns true for Yes.
    virtual bool askYesNo(const std::string &text, Icon icon = Icon::Exclamation) = 0;

    // A message box with OK and Cancel; returns true for OK.
    virtual bool askOkCancel(const std::string &text, Icon icon = Icon::Exclamation) = 0;

    // Takes at most one waiting user event and handles it (a click on Pause, say), so a long
    // run stays responsive. Handlers reached from here must not start another operation.
    virtual void processOneEvent() = 0;

    // Shows or removes the wait cursor.
    virtual void setWaitCursor(bool on) = 0;

    // A status line of the dialog that started the current action (the Add Issues file
    // dialog's, say). Views that have none ignore it.
    virtual void showStatus(const std::string &text) = 0;

    // Creates a new empty worksheet and returns its sheet and selection, or nothing when none
    // could be made. Ranking and filtering put their output there.
    virtual NewWorksheet createWorksheet() = 0;
};

} // namespace winnow
