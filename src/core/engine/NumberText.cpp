// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/NumberText.h"

#include "engine/EngineTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace winnow {

namespace {

// The digits of a finite value with `decimals` decimals, in buffer; empty when they do not
// fit. A value that shows as zero shows without a sign: -0 and -0.00001 at four decimals
// both give "0.0000".
std::string_view fixedDigits(std::array<char, 400> &buffer, double value, int decimals) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    std::string_view digits(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string_view::npos)
        digits.remove_prefix(1);
    return digits;
}

} // namespace

std::string formatFixed(double value, int decimals, int width, bool leftAligned) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        // 309 digits before the point at most, plus sign, point and decimals.
        std::array<char, 400> buffer;
        text = fixedDigits(buffer, value, decimals);
    }
    if (static_cast<int>(text.size()) < width) {
        const std::string padding(static_cast<std::size_t>(width) - text.size(), ' ');
        text = leftAligned ? text + padding : padding + text;
    }
    return text;
}

bool isSingleRangeValue(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

std::string resultText(double value, int decimals, int width, bool leftAligned) {
    if (!isSingleRangeValue(value))
        return EngineText::ValueOutOfRange;
    return formatFixed(value, decimals, width, leftAligned);
}

float fixedTextValue(double value, int decimals) {
    if (!std::isfinite(value))
        return static_cast<float>(value);
    std::array<char, 400> buffer;
    return leadingFloat(fixedDigits(buffer, value, decimals)).value_or(0.0f);
}

namespace {

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
           character == '\v' || character == '\f';
}

// The position after the digits at position, counted into digits.
std::size_t pastDigits(std::string_view text, std::size_t position, std::size_t &digits) {
    while (position < text.size() && isDigit(text[position])) {
        ++position;
        ++digits;
    }
    return position;
}

// The position after an exponent at position ("e5", "E-3"), or position when there is none.
std::size_t pastExponent(std::string_view text, std::size_t position) {
    if (position >= text.size() || (text[position] != 'e' && text[position] != 'E'))
        return position;
    std::size_t exponent = position + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
        ++exponent;
    if (exponent >= text.size() || !isDigit(text[exponent]))
        return position;
    while (exponent < text.size() && isDigit(text[exponent]))
        ++exponent;
    return exponent;
}

// The extent of the decimal number at the start of text (after white space), without a
// leading '+', which from_chars does not take; empty when there is none. One sign at most:
// "+-5" is no number.
std::string_view numberPart(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isSpace(text[position]))
        ++position;
    std::size_t start = position;
    if (position < text.size() && text[position] == '+')
        start = ++position;
    else if (position < text.size() && text[position] == '-')
        ++position;
    std::size_t digits = 0;
    position = pastDigits(text, position, digits);
    if (position < text.size() && text[position] == '.')
        position = pastDigits(text, position + 1, digits);
    if (digits == 0)
        return {};
    position = pastExponent(text, position);
    return text.substr(start, position - start);
}

// Parses straight into Number, so a float is rounded from the decimal text once and not by way of
// a double.
template <typename Number> std::optional<Number> parseLeading(std::string_view text) {
    const std::string_view part = numberPart(text);
    if (part.empty())
        return std::nullopt;
    Number value = 0;
    const auto result =
        std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // atof gives infinity or zero here; keep the sign and the direction.
        const bool negative = part.front() == '-';
        const std::size_t exponent = part.find_first_of("eE");
        // The character after the letter can be read without a bounds check, because numberPart
        // keeps an exponent only with its digits. "1e-999" becomes 0 and "-1e999" becomes minus
        // infinity.
        const bool tiny = exponent != std::string_view::npos && part[exponent + 1] == '-';
        const Number magnitude = tiny ? Number(0) : std::numeric_limits<Number>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> leadingNumber(std::string_view text) {
    return parseLeading<double>(text);
}

std::optional<float> leadingFloat(std::string_view text) {
    return parseLeading<float>(text);
}

int leadingInteger(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && isSpace(text[position]))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    long long value = 0;
    // One more than the largest int, so that -2147483648 can still be reached after the sign is
    // applied. Clamping at each digit keeps value small enough that a long run of digits cannot
    // overflow it.
    constexpr long long Limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    while (position < text.size() && isDigit(text[position])) {
        value = std::min(value * 10 + (text[position] - '0'), Limit);
        ++position;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace winnow
