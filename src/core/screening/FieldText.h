#pragma once

#include <optional>
#include <string_view>

namespace winnow {

// Reading the numbers that a user typed into a dialog's edit field. Only the first nine
// characters of the text are looked at; leading blanks are skipped and the number ends at
// the first character that cannot continue it. A text that starts with no number gives
// nothing, so the caller can keep the value it had.
std::optional<int> readFieldInteger(std::string_view text);
std::optional<float> readFieldFloat(std::string_view text);

} // namespace winnow
