// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sweep/ScreenSweep.h"

#include <optional>
#include <string>
#include <vector>

namespace winnow {

// The fields of the sweep dialog, as its problems name them.
enum class SweepField { From, To, Every, Hold };

struct SweepFieldProblem {
    SweepField field = SweepField::From;
    std::string message;

    bool operator==(const SweepFieldProblem &) const = default;
};

// The "Sweep" dialog: the first and last as-of dates, every how many index records a date is
// taken and how many records a pick is held, as typed. The fields are checked as the batch
// tool checks its options (dates YYYY-MM-DD, the counts from 1 to 10000, From not after To),
// each problem in the words of the field it names; a sweep is a SweepRequest built from them.
class SweepController {
public:
    static constexpr int LargestCount = 10000;

    const std::string &fromText() const { return m_from; }
    const std::string &toText() const { return m_to; }
    const std::string &everyText() const { return m_every; }
    const std::string &holdText() const { return m_hold; }
    void setFrom(std::string text) { m_from = std::move(text); }
    void setTo(std::string text) { m_to = std::move(text); }
    void setEvery(std::string text) { m_every = std::move(text); }
    void setHold(std::string text) { m_hold = std::move(text); }

    // Proposes the year of as-of dates up to a last date (the latest data, say) when the dates
    // are not filled in yet.
    void proposeRange(const CalendarDate &last);

    // The fields' problems in the dialog's order; none when a sweep can run.
    std::vector<SweepFieldProblem> problems() const;
    // The request for the screen, with every core and neither stop nor progress (the caller
    // adds its own); nothing while a field has a problem.
    std::optional<SweepRequest> request(const Screen &screen) const;

    // The field's name in the dialog and in its problems.
    static const char *fieldName(SweepField field);

private:
    std::string m_from;
    std::string m_to;
    std::string m_every = "1";
    std::string m_hold = "5";
};

} // namespace winnow
