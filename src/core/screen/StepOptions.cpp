// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/StepOptions.h"

#include "app/Settings.h"
#include "screen/CommandValues.h"
#include "screening/FieldText.h"

#include <algorithm>

namespace winnow {

namespace {

using Condition = FilterCondition;

// Holds for whole numbers from 1 up: "0" is refused, and so is text that wholeNumber cannot read,
// since the optional is tested before its value is used.
bool isCount(const std::string &text) {
    std::optional<int> number = wholeNumber(text);
    return number && *number >= 1;
}

// Only tests that the text reads as a float. The readers keep the text itself, so the parsed
// number is dropped here.
bool isValue(const std::string &text) {
    return readFieldFloat(text).has_value();
}

// NAME, or NAME:PERIOD:DATAPOINTS for the seven statistical signals and the four measures of
// the regression's fit; either number may be
// left out (NAME:PERIOD, NAME::DATAPOINTS) to keep its default.
std::optional<std::string> readSignal(const std::string &text, SignalChoice &choice) {
    // Without a colon find gives npos, and substr(0, npos) is then the whole text, so a bare NAME
    // takes the same path as NAME:PERIOD.
    const std::size_t colon = text.find(':');
    const std::optional<RankingSignal> signal = findRankingSignal(text.substr(0, colon));
    // The measures of fit are looked up only when no ranking signal has the name, so a ranking
    // signal wins if both groups know it.
    const std::optional<QualitySignal> quality =
        signal ? std::nullopt : findQualitySignal(text.substr(0, colon));
    if (!signal && !quality)
        return "unknown signal '" + text.substr(0, colon) + "'";
    // Sets every field afresh, with Alpha standing in as the signal when a quality measure was
    // named. A problem found further down leaves choice partly filled, so callers must drop it
    // when a text comes back.
    choice = SignalChoice{signal.value_or(RankingSignal::Alpha), {}, {}, quality};
    if (colon == std::string::npos)
        return std::nullopt;
    // The quality test has to come first: for a measure of fit signal is empty, and reading
    // *signal would be undefined.
    if (!quality && !isStatisticalSignal(*signal))
        return std::string(rankingSignalInfo(*signal).operation) + " has no period";
    const std::string rest = text.substr(colon + 1);
    const std::size_t second = rest.find(':');
    // For "NAME:10:5" rest is "10:5", giving period "10" and data points "5". For "NAME::5" rest
    // is ":5", the second colon is at 0 and the period stays empty. For "NAME:10" there is no
    // second colon, so substr takes all of rest and the data points stay empty.
    choice.period = rest.substr(0, second);
    choice.dataPoints = second == std::string::npos ? "" : rest.substr(second + 1);
    // An empty part passes because it means that the default is kept; a part that is given must be
    // a number from 1.
    const auto valid = [](const std::string &number) { return number.empty() || isCount(number); };
    if (!valid(choice.period) || !valid(choice.dataPoints))
        return "'" + text + "' is not NAME:PERIOD:DATAPOINTS with numbers from 1";
    return std::nullopt;
}

// Tries the options that do not depend on the command. known tells the caller whether the key was
// one of them; it is also true when a problem is returned, so the caller looks at the problem
// first.
std::optional<std::string> readRunOption(StepOptions &options, const std::string &key,
                                         const std::string *value, bool &known) {
    known = true;
    if (key == "no") {
        options.answerYes = false;
    } else if (key == "adjusted") {
        options.adjusted = true;
    } else if (key == "threads") {
        // A missing value becomes an empty number, so it gets the same message as one out of
        // range. 0 is refused too, although the field uses it for every core: leaving the option
        // out is how to get that.
        const std::optional<int> number = value ? wholeNumber(*value) : std::nullopt;
        if (!number || *number < 1 || *number > Settings::MaximumWorkerThreads)
            return "--threads needs a number from 1 to " +
                   std::to_string(Settings::MaximumWorkerThreads);
        options.threads = *number;
    } else if (key == "as-of") {
        // The parsed date is stored and tested in one go, so a text that is no date leaves asOf
        // empty as well as returning the problem.
        if (!value || !(options.asOf = parseIsoDate(*value)))
            return "--as-of needs a date YYYY-MM-DD";
    } else {
        known = false;
    }
    return std::nullopt;
}

// Checks each option by itself. Rules between options, such as --all against --issue, wait for
// conflictingStepOptions, because the options can come in any order. A key that matches no branch
// changes nothing and gives no problem.
std::optional<std::string> readAddOption(AddStepOptions &add, const std::string &key,
                                         const std::string *value) {
    if (key == "type") {
        if (!value || !(add.dataType = dataTypeNamed(*value)))
            return "--type needs one of the data types";
    } else if (key == "all") {
        add.all = true;
    } else if (key == "issue") {
        // The order of the tests matters: a null value is never dereferenced, and *add.issue is
        // compared only once a number was read. "0" reads as a number but fails the last test.
        if (!value || !(add.issue = wholeNumber(*value)) || *add.issue < 1)
            return "--issue needs a list row number from 1";
    } else if (key == "as-index") {
        add.asIndex = true;
    } else if (key == "start-date") {
        add.startDate = true;
    } else if (key == "no-end-date") {
        // The end date is on by default, so this flag is the one here that switches something off.
        add.endDate = false;
    } else if (key == "recursive") {
        add.recursive = true;
    } else if (key == "follow-links") {
        add.followLinks = true;
    }
    return std::nullopt;
}

std::optional<std::string> readSignalsOption(SignalsStepOptions &run, const std::string &key,
                                             const std::string *value) {
    if (key == "signal") {
        if (!value)
            return "--signal needs a NAME";
        SignalChoice choice;
        // The choice is added only after it has read without a problem, so choices holds complete
        // entries, in the order they were given.
        if (std::optional<std::string> problem = readSignal(*value, choice))
            return problem;
        run.choices.push_back(choice);
    } else if (key == "current") {
        run.mode = SignalsMode::Current;
        // Counts each mode option as it comes, while mode keeps just the last one. With --current
        // and then --difference 3, mode is Difference and modeCount is 2, which
        // conflictingStepOptions turns into a problem.
        ++run.modeCount;
    } else if (key == "periods-ago" || key == "difference") {
        if (!value || !wholeNumber(*value))
            return "--" + key + " needs a number N";
        run.periodsAgo = *value;
        // Both options share the periodsAgo text, and mode alone tells how it is meant: "3" is
        // stored the same way for --periods-ago 3 and --difference 3.
        run.mode = key == "periods-ago" ? SignalsMode::PeriodsAgo : SignalsMode::Difference;
        ++run.modeCount;
    } else if (key == "index-row") {
        if (!value || !wholeNumber(*value))
            return "--index-row needs a row number";
        run.indexRow = *value;
    }
    return std::nullopt;
}

std::optional<std::string> readRankOption(RankStepOptions &rank, const std::string &key,
                                          const std::string *value) {
    if (key == "column") {
        if (!value)
            return "--column needs a column";
        rank.column = *value;
    } else if (key == "ascending") {
        rank.ascending = true;
    } else if (key == "top") {
        // The number is checked here but kept as text, so that an empty string can mean "not
        // given" when conflictingStepOptions compares top with topPercent.
        if (!value || !wholeNumber(*value))
            return "--top needs a number of rows";
        rank.top = *value;
    } else if (key == "top-percent") {
        if (!value || !wholeNumber(*value))
            return "--top-percent needs a percentage";
        rank.topPercent = *value;
    } else if (key == "rank-order") {
        rank.rankOrder = true;
    }
    return std::nullopt;
}

std::optional<std::string> readFilterOption(FilterStepOptions &filter, const std::string &key,
                                            const std::string *value) {
    if (key == "volatility") {
        // A null value is treated like a text without a colon, which makes the substr calls below
        // reachable only with a real value and position.
        const std::size_t colon = value ? value->find(':') : std::string::npos;
        if (colon == std::string::npos || !isCount(value->substr(0, colon)) ||
            !isCount(value->substr(colon + 1)))
            return "--volatility needs PERIOD:PERIODSAGO";
        filter.conditions.push_back(Condition::Volatility);
        // "20:5" gives period "20" and periodsAgo "5". The values are kept per condition, not per
        // entry in conditions, so a repeated condition overwrites the earlier numbers.
        filter.valuesOf(Condition::Volatility).period = value->substr(0, colon);
        filter.valuesOf(Condition::Volatility).periodsAgo = value->substr(colon + 1);
    } else if (key == "close-price") {
        if (!value || !isCount(*value))
            return "--close-price needs PERIODSAGO";
        filter.conditions.push_back(Condition::ClosePrice);
        filter.valuesOf(Condition::ClosePrice).periodsAgo = *value;
    } else if (key == "buy-volume" || key == "sell-volume") {
        if (!value || !isCount(*value))
            return "--" + key + " needs PERIOD";
        const Condition condition =
            key == "buy-volume" ? Condition::BuyVolume : Condition::SellVolume;
        filter.conditions.push_back(condition);
        filter.valuesOf(condition).period = *value;
    } else if (key == "greater" || key == "less" || key == "equal") {
        if (!value || !isValue(*value))
            return "--" + key + " needs a number";
        // The key was already limited to three words by the branch, so whatever is neither
        // "greater" nor "less" is "equal".
        const Condition condition = key == "greater" ? Condition::GreaterThan
                                    : key == "less"  ? Condition::LessThan
                                                     : Condition::EqualTo;
        filter.conditions.push_back(condition);
        filter.valuesOf(condition).value = *value;
    } else if (key == "column") {
        if (!value)
            return "--column needs a column";
        filter.column = *value;
    } else if (key == "keep-columns") {
        filter.keepColumns = true;
    }
    return std::nullopt;
}

} // namespace

bool FilterStepOptions::has(FilterCondition condition) const {
    return std::find(conditions.begin(), conditions.end(), condition) != conditions.end();
}

// These three conditions are the ones for which conflictingStepOptions demands a column.
bool FilterStepOptions::comparesCells() const {
    return has(Condition::GreaterThan) || has(Condition::LessThan) || has(Condition::EqualTo);
}

// options.command must be set before the first call, since it picks the reader: "column" goes to
// rank or to filter depending on it. The run options are tried first, for whatever command. A
// command with no reader of its own, such as open, accepts other keys without effect.
std::optional<std::string> readStepOption(StepOptions &options, const CommandOption &option,
                                          const std::string *value) {
    bool known = false;
    if (std::optional<std::string> problem = readRunOption(options, option.key, value, known))
        return problem;
    if (known)
        return std::nullopt;
    if (options.command == "add")
        return readAddOption(options.add, option.key, value);
    if (options.command == "signals")
        return readSignalsOption(options.signalRun, option.key, value);
    if (options.command == "rank")
        return readRankOption(options.rank, option.key, value);
    if (options.command == "filter")
        return readFilterOption(options.filter, option.key, value);
    return std::nullopt;
}

// The command decides where the text goes; for commands other than add and open it is ignored. A
// second operand replaces the first.
void readStepOperand(StepOptions &options, const std::string &text) {
    if (options.command == "add")
        options.add.directory = text;
    else if (options.command == "open")
        options.sheet = text;
}

// Looks only at the part that belongs to the command, and relies on the unset states: an empty
// optional, an empty string or a count of 0 means the option was not given.
std::optional<std::string> conflictingStepOptions(const StepOptions &options) {
    if (options.command == "add") {
        const AddStepOptions &add = options.add;
        if (add.all && add.issue)
            return "--all and --issue exclude each other";
        if (add.asIndex && !add.issue)
            return "--as-index needs --issue";
        if (add.followLinks && !add.recursive)
            return "--follow-links needs --recursive";
    } else if (options.command == "signals") {
        if (options.signalRun.modeCount > 1)
            return "--current, --periods-ago and --difference exclude each other";
    } else if (options.command == "rank") {
        if (!options.rank.top.empty() && !options.rank.topPercent.empty())
            return "--top and --top-percent exclude each other";
    } else if (options.command == "filter") {
        if (options.filter.comparesCells() && options.filter.column.empty())
            return "--greater, --less and --equal need --column";
    }
    return std::nullopt;
}

// Kept apart from the conflict check because the two answer different questions: --top with
// --top-percent is a conflict, while a rank without a column is incomplete. Returns the first gap,
// or nothing for a command not named here.
std::optional<std::string> missingStepOptions(const StepOptions &options) {
    if (options.command == "add" && (!options.add.dataType || options.add.directory.empty()))
        return "add needs a type and a directory";
    if (options.command == "signals" && options.signalRun.choices.empty())
        return "signals needs at least one signal";
    if (options.command == "rank" && options.rank.column.empty())
        return "rank needs a column";
    if (options.command == "filter" && options.filter.conditions.empty())
        return "filter needs at least one condition";
    if (options.command == "open" && options.sheet.empty())
        return "open needs a sheet";
    return std::nullopt;
}

} // namespace winnow
