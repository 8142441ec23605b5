// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace winnow {

// A text as HTML and XML carry it in content and in quoted attributes: valid UTF-8, the
// markup characters & < > " ' written as references, and malformed bytes and control
// characters as '?', so no cell or name can end an element or open a script.
std::string escapedMarkup(std::string_view text);

} // namespace winnow
