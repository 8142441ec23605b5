// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace winnow {

// The number of characters of a UTF-8 text; each byte of a malformed sequence counts as one.
std::size_t utf8CharacterCount(std::string_view text);

// The text as well-formed UTF-8 without control characters: malformed bytes and controls
// (tabs included) become '?'. Names in worksheet files can hold anything.
std::string sanitizedUtf8(std::string_view text);

} // namespace winnow
