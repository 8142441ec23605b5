// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// The candidate a mistyped name most likely meant: the one fewest edits away (inserting,
// deleting, changing or swapping two neighbouring characters, ignoring case), when it is
// close enough to be a slip rather than another word, or else the only candidate the name
// begins. Nothing when no candidate is near.
std::optional<std::string> nearestName(std::string_view name,
                                       const std::vector<std::string> &candidates);

} // namespace winnow
