#include "screening/FieldText.h"

#include <charconv>
#include <cmath>

namespace winnow {

namespace {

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
    if (digits.empty())
        return std::nullopt;
    // Only decimal numbers: from_chars would also take "inf" and "nan".
    char first = digits.front() == '-' && digits.size() > 1 ? digits[1] : digits.front();
    if (!negativeAllowed && digits.front() == '-')
        return std::nullopt;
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

} // namespace winnow
