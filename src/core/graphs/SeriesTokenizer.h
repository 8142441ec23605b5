// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace winnow {

// Reads the tokens of a graph series one at a time. A token ends at the next tab or carriage
// return; two delimiters in a row give an empty token; text after the last delimiter is no
// token. The series must outlive the tokenizer.
class SeriesTokenizer {
public:
    explicit SeriesTokenizer(std::string_view series)
        : m_rest(series) {}

    // The next token, or nothing when the series has no more.
    std::optional<std::string_view> next();

private:
    std::string_view m_rest;
};

// The number a token holds, read as atof reads it (0 when it does not start with a number).
float tokenValue(std::string_view token);

} // namespace winnow
