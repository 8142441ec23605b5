// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NearestName.h"

#include <algorithm>
#include <cctype>

namespace winnow {

namespace {

bool sameLetter(char left, char right) {
    return std::tolower(static_cast<unsigned char>(left)) ==
           std::tolower(static_cast<unsigned char>(right));
}

// The optimal string alignment distance: edits of one character, and swaps of two
// neighbouring characters, each counting one.
std::size_t editDistance(std::string_view from, std::string_view to) {
    const std::size_t columns = to.size() + 1;
    std::vector<std::size_t> before(columns), previous(columns), current(columns);
    for (std::size_t j = 0; j < columns; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j < columns; ++j) {
            const std::size_t change = sameLetter(from[i - 1], to[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && sameLetter(from[i - 1], to[j - 2]) &&
                sameLetter(from[i - 2], to[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        before.swap(previous);
        previous.swap(current);
    }
    return previous[to.size()];
}

// How many edits still read as a slip of the candidate: about one in three characters,
// leading dashes not counted.
std::size_t slipAllowance(std::string_view candidate) {
    const std::size_t letters =
        candidate.size() - std::min(candidate.find_first_not_of('-'), candidate.size());
    return std::max<std::size_t>(1, letters / 3);
}

} // namespace

std::optional<std::string> nearestName(std::string_view name,
                                       const std::vector<std::string> &candidates) {
    std::optional<std::string> nearest;
    std::size_t nearestDistance = 0;
    for (const std::string &candidate : candidates) {
        const std::size_t distance = editDistance(name, candidate);
        if (distance > slipAllowance(candidate))
            continue;
        if (!nearest || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    if (nearest)
        return nearest;

    // A beginning of exactly one name ("--keep" for "--keep-columns").
    const std::size_t letters = name.size() - std::min(name.find_first_not_of('-'), name.size());
    if (letters < 2)
        return std::nullopt;
    for (const std::string &candidate : candidates) {
        if (candidate.size() > name.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(), sameLetter)) {
            if (nearest)
                return std::nullopt;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace winnow
