// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UserInteraction.h"
#include "worksheet/SheetSelection.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace winnow::testing {

// A user who answers from a script and remembers everything the core showed.
class ScriptedUserInteraction : public UserInteraction {
public:
    void beep() override { ++beeps; }
    void showMessage(const std::string &text, Icon) override { messages.push_back(text); }
    bool askYesNo(const std::string &text, Icon) override {
        questions.push_back(text);
        return nextAnswer(answerYes);
    }
    bool askOkCancel(const std::string &text, Icon) override {
        questions.push_back(text);
        return nextAnswer(answerYes);
    }
    void processOneEvent() override {
        ++eventsProcessed;
        if (onEvent)
            onEvent();
    }
    void setWaitCursor(bool on) override { waitCursor = on; }
    void showStatus(const std::string &text) override { statuses.push_back(text); }
    NewWorksheet createWorksheet() override {
        Sheet *sheet = createSheet ? createSheet() : nullptr;
        if (!sheet)
            return {};
        return {sheet, &createdSelections[sheet]};
    }

    // Answers to questions in order; when none are queued, answerYes decides.
    std::deque<bool> answers;
    bool answerYes = true;

    int beeps = 0;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> statuses;
    int eventsProcessed = 0;
    bool waitCursor = false;
    std::function<void()> onEvent;        // runs as the "one waiting event"
    std::function<Sheet *()> createSheet; // makes the new worksheet for ranking and filtering
    // What each new worksheet's view has selected.
    std::map<const Sheet *, SheetSelection> createdSelections;

private:
    bool nextAnswer(bool fallback) {
        if (answers.empty())
            return fallback;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace winnow::testing
