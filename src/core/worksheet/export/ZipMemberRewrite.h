// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// A ZIP archive with one member's contents changed: the member is inflated, given to
// `transform` and stored again deflated; every other member is copied as it stands. Nothing
// when the archive cannot be read (no end record, a member outside the archive, one stored
// in a form other than deflated or stored, a ZIP64 archive), when it holds no such member, or
// when the transform gives nothing.
//
// The export uses it for what its workbook writer cannot say itself: the types of formulas'
// cached results that are logical values or errors.
std::optional<std::string>
rewriteZipMember(std::string_view archive, std::string_view member,
                 const std::function<std::optional<std::string>(std::string)> &transform);

} // namespace winnow
