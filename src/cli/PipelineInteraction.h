// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UserInteraction.h"
#include "engine/OperationRequest.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace winnow {
class Sheet;
}

namespace winnow::cli {

// The user of a batch run: parameter questions are answered as the command line says (Yes
// unless --no), every message, question and status text (unless quiet) goes to the error
// stream, and new worksheets (for output to a new spreadsheet) are kept here. Messages are
// printed after "winnow2-cli COMMAND: " when a command is named, quiet or not.
class PipelineInteraction : public UserInteraction {
public:
    PipelineInteraction(std::ostream &err, bool answerYes, bool quiet = false,
                        const std::string &command = {});
    ~PipelineInteraction() override;

    void beep() override {}
    void showMessage(const std::string &text, Icon icon) override;
    bool askYesNo(const std::string &text, Icon icon) override;
    bool askOkCancel(const std::string &text, Icon icon) override;
    void processOneEvent() override {}
    void setWaitCursor(bool) override {}
    void showStatus(const std::string &text) override;
    NewWorksheet createWorksheet() override;

    // Acts on where an operation's result sends the user: for an operation that needed an
    // index row and found none, says what the Select Row dialog would ask. The batch tool has
    // no Add Issues dialog; a worksheet without issues has said so already.
    void followNavigation(Navigation navigation);

    // Prints one status text unless quiet or it repeats the one printed last.
    void printStatus(const std::string &text);

    // The exit status of a run that succeeded or failed (0 or 1). A quiet run that failed
    // prints its last status text, which says why, after "winnow2-cli COMMAND: ".
    int exitStatus(bool succeeded);

    const std::vector<std::unique_ptr<Sheet>> &createdSheets() const { return m_sheets; }

private:
    std::ostream &m_err;
    bool m_answerYes;
    bool m_quiet;
    std::string m_messagePrefix;
    bool m_lastStatusPrinted = false;
    std::string m_lastStatus;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<std::unique_ptr<SheetSelection>> m_selections;
};

} // namespace winnow::cli
