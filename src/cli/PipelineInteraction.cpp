// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineInteraction.h"

#include "screening/IndexLabel.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <ostream>

namespace winnow::cli {

// Plays the user's part in a batch run: one flag answers each question and all text goes to the
// error stream. Status texts pass through printStatus, which keeps the last one and whether it was
// shown; exitStatus reads both, so it has to be called after the operation it reports on.
// Worksheets made on request are owned here and handed out as plain pointers, which end with this
// object.
PipelineInteraction::PipelineInteraction(std::ostream &err, bool answerYes, bool quiet,
                                         const std::string &command)
    : m_err(err)
    , m_answerYes(answerYes)
    , m_quiet(quiet)
    , m_messagePrefix(command.empty() ? std::string() : "winnow2-cli " + command + ": ") {}

PipelineInteraction::~PipelineInteraction() = default;

void PipelineInteraction::showMessage(const std::string &text, Icon) {
    m_err << m_messagePrefix << text << '\n';
}

bool PipelineInteraction::askYesNo(const std::string &text, Icon) {
    m_err << text << (m_answerYes ? " Yes\n" : " No\n");
    return m_answerYes;
}

bool PipelineInteraction::askOkCancel(const std::string &text, Icon) {
    m_err << text << (m_answerYes ? " OK\n" : " Cancel\n");
    return m_answerYes;
}

void PipelineInteraction::showStatus(const std::string &text) {
    printStatus(text);
}

void PipelineInteraction::printStatus(const std::string &text) {
    if (text.empty() || text == m_lastStatus)
        return;
    m_lastStatus = text;
    // The text is kept even in a quiet run, so exitStatus can still give it as the reason for a
    // failure and does not repeat one already shown.
    m_lastStatusPrinted = !m_quiet;
    if (!m_quiet)
        m_err << text << '\n';
}

int PipelineInteraction::exitStatus(bool succeeded) {
    if (!succeeded && !m_lastStatusPrinted && !m_lastStatus.empty())
        m_err << m_messagePrefix << m_lastStatus << '\n';
    return succeeded ? 0 : 1;
}

void PipelineInteraction::followNavigation(Navigation navigation) {
    // What the Select Row dialog would ask; the batch tool has no dialog to open.
    if (navigation == Navigation::NeedsIndexRow)
        m_err << IndexRowPrompt << '\n';
}

NewWorksheet PipelineInteraction::createWorksheet() {
    // Both vectors hold pointers, so when they grow the sheets and selections stay where they are
    // and pointers returned earlier remain valid.
    m_sheets.push_back(std::make_unique<Sheet>());
    m_selections.push_back(std::make_unique<SheetSelection>());
    return {m_sheets.back().get(), m_selections.back().get()};
}

} // namespace winnow::cli
