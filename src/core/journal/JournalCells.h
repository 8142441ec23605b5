// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

// A row's cells (or a run's headings) as the journal stores them in one blob: each text as
// its length in bytes (base 128, low bits first, at most five bytes) followed by its bytes.
// Any text, tabs, line breaks and zero bytes included, comes back as it went in.
std::string encodeJournalCells(const std::vector<std::string> &cells);

// The texts of a blob; nothing when it is malformed (a length running past the end, or one
// of more than five bytes), as only a damaged journal holds.
std::optional<std::vector<std::string>> decodeJournalCells(std::string_view blob);

} // namespace winnow
