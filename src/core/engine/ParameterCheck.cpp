// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ParameterCheck.h"

#include "app/UserInteraction.h"
#include "engine/OperationState.h"

namespace winnow {

namespace {

// Settles period and data point counts before a run by asking one yes/no question per value out of
// range and replacing it in place, until the first No ends the check. These constants are what a
// negative value becomes. The question texts repeat the numbers, so a change here needs the same
// change there.
constexpr int DefaultPeriod = 5;
constexpr int DefaultDataPoints = 40;

} // namespace

bool checkParameters(EngineParameters &parameters, UserInteraction &user) {
    // Writes only after a Yes, so a refused value stays as it was; corrections accepted before
    // that No remain in parameters.
    const auto correct = [&user](int &value, const char *question, int replacement) {
        if (!user.askYesNo(question, UserInteraction::Icon::Exclamation))
            return false;
        value = replacement;
        return true;
    };
    // Zero is not questioned, here or for DataPoints, so computations have to cope with it.
    if (parameters.Period < 0 &&
        !correct(parameters.Period,
                 "Error - You have used an inappropriate/negative period; OK to continue with "
                 "the default period of 5?",
                 DefaultPeriod))
        return false;
    if (parameters.Period > MaximumPeriod &&
        !correct(parameters.Period,
                 "Error - You have used a period larger then 280; OK to continue with the "
                 "maximum period of 280?",
                 MaximumPeriod))
        return false;
    if (parameters.DataPoints < 0 &&
        !correct(parameters.DataPoints,
                 "Error - You have used an inappropriate/negative number of data points; OK to "
                 "continue with the default number 40?",
                 DefaultDataPoints))
        return false;
    if (parameters.DataPoints > MaximumDataPoints &&
        !correct(parameters.DataPoints,
                 "Error - You have defined number of data points larger then the maximum "
                 "number 400; OK to continue with this maximum number?",
                 MaximumDataPoints))
        return false;
    return true;
}

} // namespace winnow
