// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/SweepController.h"

#include "screen/CommandValues.h"

#include <string_view>

namespace winnow {

namespace {

// Keeps the sweep dialog's four entries as typed text and turns them into a sweep request. The
// setters store a text unchecked; problems() parses the fields afresh on each call, and request()
// parses them again once problems() has come back empty. Blanks and tabs at either end are
// stripped before parsing, so a padded entry counts the same as a bare one.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<int> countOf(std::string_view text) {
    const std::optional<int> count = wholeNumber(trimmed(text));
    if (!count || *count < 1 || *count > SweepController::LargestCount)
        return std::nullopt;
    return count;
}

std::optional<std::string> dateProblem(SweepField field, std::string_view text) {
    const std::string name = SweepController::fieldName(field);
    if (trimmed(text).empty())
        return "Enter a date for " + name + " as YYYY-MM-DD.";
    if (!parseIsoDate(trimmed(text)))
        return "Wrong entry for " + name + ": give a date as YYYY-MM-DD.";
    return std::nullopt;
}

} // namespace

const char *SweepController::fieldName(SweepField field) {
    switch (field) {
    case SweepField::From:
        return "From";
    case SweepField::To:
        return "To";
    case SweepField::Every:
        return "Every";
    case SweepField::Hold:
        return "Hold";
    }
    return "";
}

void SweepController::proposeRange(const CalendarDate &last) {
    // One filled field is enough to leave both alone, so a proposal cannot overwrite a typed date.
    // A field of blanks counts as unfilled.
    if (!trimmed(m_from).empty() || !trimmed(m_to).empty())
        return;
    m_to = isoDateText(last);
    // The year before a leap year has no 29 February, so 2024-02-29 proposes 2023-02-28.
    m_from = isoDateText(
        CalendarDate{last.year - 1, last.month, last.month == 2 && last.day == 29 ? 28 : last.day});
}

std::vector<SweepFieldProblem> SweepController::problems() const {
    std::vector<SweepFieldProblem> problems;
    for (SweepField field : {SweepField::From, SweepField::To}) {
        if (auto problem = dateProblem(field, field == SweepField::From ? m_from : m_to))
            problems.push_back({field, *problem});
    }
    // An empty list at this point means that both dates parsed, which is what allows the optionals
    // to be read untested. The check stands before the count checks so that a wrong count does not
    // suppress it.
    if (problems.empty() && *parseIsoDate(trimmed(m_from)) > *parseIsoDate(trimmed(m_to)))
        problems.push_back({SweepField::From, "From is after To: give the earlier date in From."});
    const std::string countRange = " from 1 to " + std::to_string(LargestCount) + ".";
    if (!countOf(m_every))
        problems.push_back({SweepField::Every,
                            "Wrong entry for Every: give a number of index records" + countRange});
    if (!countOf(m_hold))
        problems.push_back(
            {SweepField::Hold, "Wrong entry for Hold: give a number of records" + countRange});
    return problems;
}

std::optional<SweepRequest> SweepController::request(const Screen &screen) const {
    if (!problems().empty())
        return std::nullopt;
    SweepRequest request;
    request.screen = screen;
    // With no problems reported, these four parses cannot fail, so their results are read without
    // a test.
    request.from = *parseIsoDate(trimmed(m_from));
    request.to = *parseIsoDate(trimmed(m_to));
    request.every = *countOf(m_every);
    request.hold = *countOf(m_hold);
    return request;
}

} // namespace winnow
