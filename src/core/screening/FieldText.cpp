// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/FieldText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace winnow {

namespace {

// The cut to nine characters comes before blanks are skipped, so leading blanks use up part of it:
// five blanks followed by "12345" read as 1234.
constexpr std::size_t FieldCharacters = 9;

// The first nine characters without their leading blanks and without a leading plus sign
// (from_chars takes a minus sign but no plus sign).
std::string_view numberPart(std::string_view text, bool &negativeAllowed) {
    text = text.substr(0, FieldCharacters);
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    text.remove_prefix(start);
    negativeAllowed = true;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        negativeAllowed = false; // "+-5" is not a number
    }
    return text;
}

} // namespace

// Reads a number at the start of the text and ignores what follows it: "12abc" gives 12 and "abc"
// gives nothing. The stricter whole-field test is checkIntegerField's.
std::optional<int> readFieldInteger(std::string_view text) {
    bool negativeAllowed = true;
    std::string_view digits = numberPart(text, negativeAllowed);
    if (!negativeAllowed && !digits.empty() && digits.front() == '-')
        return std::nullopt;
    int value = 0;
    // Nine characters hold at most nine digits, which always fit an int.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end == digits.data())
        return std::nullopt;
    return value;
}

std::optional<float> readFieldFloat(std::string_view text) {
    bool negativeAllowed = true;
    std::string_view digits = numberPart(text, negativeAllowed);
    // A blank field or a lone "+" ends here. The test has to come before the front() calls below,
    // which are undefined on an empty view.
    if (digits.empty())
        return std::nullopt;
    // Only decimal numbers: from_chars would also take "inf" and "nan".
    char first = digits.front() == '-' && digits.size() > 1 ? digits[1] : digits.front();
    if (!negativeAllowed && digits.front() == '-')
        return std::nullopt;
    // A lone "-" is refused here, because first is then the minus sign itself. A lone "." passes
    // this test, but from_chars finds no digits in it and the error test below refuses it.
    if (!(first == '.' || (first >= '0' && first <= '9')))
        return std::nullopt;
    float value = 0.0f;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                        std::chars_format::general);
    // A number too large for a float counts as no number.
    if (error != std::errc() || end == digits.data() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

// Strips blanks and tabs at both ends but keeps those inside, so "1 2" still fails the checks
// below. The result is a view into the caller's text and copies nothing.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The number has to fill the whole trimmed field, since the end pointer is compared with the end
// of the value: "12abc" is refused here although readFieldInteger would read 12 from it.
std::optional<std::string> checkIntegerField(std::string_view text, std::string_view name,
                                             int minimum, int maximum) {
    const std::string range =
        "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) + ".";
    const std::string_view value = trimmed(text);
    if (value.empty())
        return std::string(name) + " is empty: enter " + range;
    // The wider type lets a number beyond int, such as 3000000000, still be parsed and then fail
    // the comparison with maximum. One too large even for this type fails through error, with the
    // same message.
    long long number = 0;
    const char *begin = value.data() + (value.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || begin == end ||
        number < minimum || number > maximum)
        return std::string(name) + " \"" + std::string(value) + "\" is not " + range;
    return std::nullopt;
}

std::optional<std::string> checkIntegerField(std::string_view text, std::string_view name) {
    const std::string_view value = trimmed(text);
    if (value.empty())
        return std::string(name) + " is empty: enter a whole number.";
    int number = 0;
    // from_chars accepts no plus sign, so parsing starts after one. The message still quotes the
    // value with its sign, as typed.
    const char *begin = value.data() + (value.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || begin == end)
        return std::string(name) + " \"" + std::string(value) + "\" is not a whole number.";
    return std::nullopt;
}

// Gives a message only for text that is neither blank nor a date; a blank field is a valid choice
// and passes.
std::optional<std::string> checkAsOfField(std::string_view text) {
    const std::string_view value = trimmed(text);
    if (value.empty() || parseIsoDate(value))
        return std::nullopt;
    return "As of \"" + std::string(value) +
           "\" is not a date YYYY-MM-DD: enter one, or leave it empty for the latest data.";
}

// Trims as checkAsOfField does, so both parse the same characters. Text that is no date gives
// nothing, just as a blank field does, so callers have to run the check first to tell the two
// apart.
std::optional<CalendarDate> asOfFieldDate(std::string_view text) {
    return parseIsoDate(trimmed(text));
}

std::optional<std::string> checkNumberField(std::string_view text, std::string_view name) {
    const std::string_view value = trimmed(text);
    if (value.empty())
        return std::string(name) + " is empty: enter a number.";
    // Only decimal numbers, as readFieldFloat takes them: no "inf" or "nan".
    const std::size_t sign = value.front() == '+' || value.front() == '-' ? 1 : 0;
    // The comparison with size() keeps a lone sign from indexing past the end. For "+-5" the
    // character after the sign is "-", so it counts as not decimal.
    const bool decimal =
        sign < value.size() && (value[sign] == '.' || (value[sign] >= '0' && value[sign] <= '9'));
    float parsed = 0.0f;
    const char *begin = value.data() + (value.front() == '+' ? 1 : 0);
    // The general format also takes an exponent: "1e3" passes as 1000, while "1e99" is out of a
    // float's range and is reported as not a number.
    const auto [end, error] =
        std::from_chars(begin, value.data() + value.size(), parsed, std::chars_format::general);
    if (!decimal || error != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(parsed))
        return std::string(name) + " \"" + std::string(value) + "\" is not a number.";
    return std::nullopt;
}

std::string lettersOf(std::string_view text) {
    std::string letters;
    for (char c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char outside ASCII can have.
        if (c != ' ' && c != '_' && c != '-')
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters;
}

} // namespace winnow
