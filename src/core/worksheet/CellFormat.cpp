// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/CellFormat.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace winnow {

namespace {

// Renders a worksheet cell's text under a number format, and reads cell text as a number.
// formatCellText hands the text back unchanged for the general format and when parseCellNumber
// finds no number; otherwise it picks one formatter. The fixed, percent, currency and custom
// formats take their digits from roundDigits and so round alike, while the scientific format
// leaves rounding to snprintf. A custom pattern goes through splitSections, parseSection and
// applySection in that order. No state is kept between calls.
bool isBlank(char character) {
    return character == ' ' || character == '\t';
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// The digits of a non-negative value rounded half away from zero to `decimals` places. The
// rounding works on the value's 15 significant decimal digits, as spreadsheet programs see it,
// so 1.005 rounds to 1.01 although its binary value lies a little below.
struct RoundedDigits {
    std::string integer;  // no leading zeros; "0" for values below one
    std::string fraction; // exactly `decimals` digits
};

// Prints the value with 15 digits, finds the decimal point's place in that digit string and rounds
// the string by hand. The value must be finite and not negative, because digits and exponent are
// taken from fixed places in the text. For 1.005 and two places the digits are 1005 and zeros, the
// point follows the first, three are kept and the next is a 5, so 100 becomes 101 and reads 1.01.
RoundedDigits roundDigits(double magnitude, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude); // d.dddddddddddddde+XX
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, 14);
    const char *exponentText = std::strchr(buffer, 'e');
    int pointPosition = (exponentText ? std::atoi(exponentText + 1) : 0) + 1;
    // Zeros go in front until the point falls at the start of the string: 0.00123 has exponent -3,
    // so the position is -2 and 123 becomes 00123.
    if (pointPosition < 0) {
        digits.insert(0, static_cast<std::size_t>(-pointPosition), '0');
        pointPosition = 0;
    }
    const std::size_t keep =
        static_cast<std::size_t>(pointPosition) + static_cast<std::size_t>(decimals);
    // One digit beyond the kept ones decides the rounding. A large value such as 1e20 has more
    // places than the 15 digits and is filled up with zeros.
    const std::size_t needed = keep + 1;
    if (digits.size() < needed)
        digits.append(needed - digits.size(), '0');

    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t index = keep;
        while (index > 0 && digits[index - 1] == '9') {
            digits[index - 1] = '0';
            --index;
        }
        // The carry ran through all kept digits, or none were kept, so a new leading 1 moves the
        // point. 9.996 with two places goes from 999 to 000 to 1000 and reads 10.00; 0.6 with no
        // places becomes 1.
        if (index == 0) {
            digits.insert(digits.begin(), '1');
            ++pointPosition;
        } else {
            ++digits[index - 1];
        }
    }

    RoundedDigits result;
    result.integer = digits.substr(0, static_cast<std::size_t>(pointPosition));
    result.fraction = digits.substr(static_cast<std::size_t>(pointPosition));
    const std::size_t firstNonZero = result.integer.find_first_not_of('0');
    result.integer =
        firstNonZero == std::string::npos ? std::string("0") : result.integer.substr(firstNonZero);
    return result;
}

// Relies on roundDigits writing an empty integer part as "0". The formatters ask this before they
// mark a negative value, so -0.001 with two places shows 0.00 and not -0.00.
bool isAllZero(const RoundedDigits &digits) {
    return digits.integer == "0" && digits.fraction.find_first_not_of('0') == std::string::npos;
}

// Expects bare digits without sign or point. A comma goes before a digit when the count of digits
// from there to the end is a multiple of three: in 1234567 before the 2 (six) and the 5 (three).
std::string groupThousands(const std::string &integer) {
    std::string grouped;
    const std::size_t length = integer.size();
    for (std::size_t index = 0; index < length; ++index) {
        if (index > 0 && (length - index) % 3 == 0)
            grouped += ',';
        grouped += integer[index];
    }
    return grouped;
}

// Rounds the absolute value and adds the sign afterwards, so halves move away from zero on both
// sides: -1.005 with two places gives -1.01.
std::string formatFixed(double value, int decimals, bool grouping) {
    const RoundedDigits digits = roundDigits(std::fabs(value), decimals);
    std::string text = value < 0 && !isAllZero(digits) ? "-" : "";
    text += grouping ? groupThousands(digits.integer) : digits.integer;
    if (decimals > 0)
        text += '.' + digits.fraction;
    return text;
}

// $#,##0 and $#,##0.00, negative amounts in parentheses.
std::string formatCurrency(double value, int decimals) {
    const RoundedDigits digits = roundDigits(std::fabs(value), decimals);
    std::string amount = "$" + groupThousands(digits.integer);
    if (decimals > 0)
        amount += '.' + digits.fraction;
    if (value < 0 && !isAllZero(digits))
        return "(" + amount + ")";
    return amount;
}

std::string formatScientific(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2E", value);
    return buffer;
}

// "# ?/?": the whole part and the nearest fraction with a one-digit denominator.
std::string formatFraction(double value) {
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    const double part = magnitude - whole;
    int bestNumerator = 0;
    int bestDenominator = 1;
    double bestError = part;
    // Each denominator is tried with its nearest numerator. For 0.3 the best moves from 1/2 (off
    // by 0.2) to 1/3 (0.033) and ends at 2/7 (0.014).
    for (int denominator = 1; denominator <= 9; ++denominator) {
        const int numerator = static_cast<int>(std::lround(part * denominator));
        const double error = std::fabs(part - static_cast<double>(numerator) / denominator);
        // The margin keeps rounding noise from replacing a fraction with an equal one of larger
        // denominator, so 1/3 is not shown as 2/6 or 3/9.
        if (error < bestError - 1e-12) {
            bestError = error;
            bestNumerator = numerator;
            bestDenominator = denominator;
        }
    }
    // This is 1/1, when the part is nearer to one than to any smaller fraction tried: 2.97 shows
    // as 3.
    if (bestNumerator == bestDenominator) {
        whole += 1;
        bestNumerator = 0;
    }
    // A negative value that comes out as zero gets no sign: -0.01 shows 0.
    std::string text = value < 0 && (whole > 0 || bestNumerator > 0) ? "-" : "";
    const std::string wholeText = roundDigits(whole, 0).integer;
    if (bestNumerator == 0)
        return text + wholeText;
    if (whole > 0)
        text += wholeText + " ";
    return text + std::to_string(bestNumerator) + "/" + std::to_string(bestDenominator);
}

// M/D/YY of a day serial number: 1 is 1900-01-01, and 60 is the 29 February 1900 that
// spreadsheet programs count although the year had none.
std::string formatDate(double value, const std::string &text) {
    constexpr double LastSerial = 2958465; // 9999-12-31
    // The whole last day is let in, with its time of day. The limits also keep the conversion to
    // an integer below in range.
    if (value < 0 || value >= LastSerial + 1)
        return text;
    long long serial = static_cast<long long>(std::floor(value));
    // Serial 0 is shown as a day 0 of January; the calendar arithmetic below would turn it into 31
    // December 1899.
    if (serial == 0)
        return "1/0/00";
    if (serial == 60)
        return "2/29/00";
    // From 61 on, the serials run one ahead of the real calendar. 61 becomes 60, and 60 days after
    // 1899-12-31 is 1900-03-01.
    if (serial > 60)
        --serial;
    using namespace std::chrono;
    constexpr sys_days DayZero{year{1899} / December / 31};
    const year_month_day date{DayZero + days{serial}};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u/%u/%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100);
    return buffer;
}

// H:MM AM/PM of the fraction of a day.
std::string formatTime(double value, const std::string &text) {
    if (value < 0)
        return text;
    // Rounding to whole seconds first keeps a fraction a hair below a full minute from showing the
    // minute before. The minutes themselves are cut, not rounded: 0.75 is 64800 seconds, hour 18,
    // and shows 6:00 PM.
    long long seconds = std::llround((value - std::floor(value)) * 86400.0);
    // Less than half a second before midnight rounds up to a full day, which would give hour 24;
    // it shows as 12:00 AM instead.
    if (seconds >= 86400)
        seconds = 0;
    const long long hour = seconds / 3600;
    const long long minute = seconds % 3600 / 60;
    const long long shownHour = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld %s", shownHour, minute,
                  hour < 12 ? "AM" : "PM");
    return buffer;
}

// One section of a custom number pattern, taken apart into literal text and digit places.
struct PatternItem {
    enum class Kind { Literal, IntegerDigit, FractionDigit, Point };
    Kind kind;
    char placeholder = 0; // '0', '#' or '?' for the digit kinds
    std::string text;     // for literals
};

// Gathered in one pass over the section, because applySection has to know the number of decimals,
// the scaling and the grouping before it can write the first digit. fractionDigits equals the
// number of FractionDigit items, so each such place has its digit in the rounded fraction.
struct PatternSection {
    std::vector<PatternItem> items;
    bool grouping = false;
    int percents = 0;
    int fractionDigits = 0;
    bool hasDigits = false;
};

// Cuts at semicolons outside quotes. Quotes and backslashes stay in the sections, as parseSection
// interprets them. There is at least one section, even for an empty pattern.
std::vector<std::string> splitSections(const std::string &pattern) {
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char character = pattern[index];
        if (character == '"')
            quoted = !quoted;
        // The escaped character is copied along unseen, so an escaped semicolon does not split and
        // an escaped quote does not open a quotation.
        if (!quoted && character == '\\' && index + 1 < pattern.size()) {
            sections.back() += character;
            sections.back() += pattern[++index];
            continue;
        }
        if (!quoted && character == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += character;
    }
    return sections;
}

PatternSection parseSection(const std::string &section) {
    PatternSection parsed;
    bool afterPoint = false;
    auto addLiteral = [&parsed](std::string text) {
        if (!parsed.items.empty() && parsed.items.back().kind == PatternItem::Kind::Literal)
            parsed.items.back().text += text;
        else
            parsed.items.push_back({PatternItem::Kind::Literal, 0, std::move(text)});
    };
    for (std::size_t index = 0; index < section.size(); ++index) {
        const char character = section[index];
        if (character == '"') {
            const std::size_t end = section.find('"', index + 1);
            // An unclosed quote runs to the end of the section.
            const std::size_t stop = end == std::string::npos ? section.size() : end;
            addLiteral(section.substr(index + 1, stop - index - 1));
            index = stop;
        } else if (character == '\\' || character == '_') {
            // After a backslash the next character is shown as it is; after an underscore one
            // blank stands in for it. Either way it is used up, so an escaped 0 is no digit place.
            if (index + 1 < section.size())
                addLiteral(character == '\\' ? std::string(1, section[index + 1]) : " ");
            ++index;
        } else if (character == '0' || character == '#' || character == '?') {
            parsed.hasDigits = true;
            if (afterPoint) {
                ++parsed.fractionDigits;
                parsed.items.push_back({PatternItem::Kind::FractionDigit, character, {}});
            } else {
                parsed.items.push_back({PatternItem::Kind::IntegerDigit, character, {}});
            }
        } else if (character == '.' && !afterPoint) {
            afterPoint = true;
            parsed.items.push_back({PatternItem::Kind::Point, 0, {}});
        } else if (character == ',' && !afterPoint && parsed.hasDigits) {
            // The comma itself is not shown. One before the first digit place or after the point
            // ends up as a literal in the last branch.
            parsed.grouping = true;
        } else if (character == '%') {
            ++parsed.percents;
            addLiteral("%");
        } else {
            addLiteral(std::string(1, character));
        }
    }
    return parsed;
}

// Scales and rounds the magnitude, works out the text of each digit place, then joins the items in
// pattern order. The sign is formatCustom's business. For 1234.5 under #,##0.0# the digits are
// 1234 and 50; the last zero vanishes under "#" and the result is 1,234.5.
std::string applySection(const PatternSection &section, double magnitude) {
    if (!section.hasDigits) {
        std::string text;
        for (const PatternItem &item : section.items)
            text += item.text;
        return text;
    }
    for (int index = 0; index < section.percents; ++index)
        magnitude *= 100;
    // Scaling for percent signs can overflow to infinity, which roundDigits cannot take apart.
    if (!std::isfinite(magnitude))
        return {};
    const RoundedDigits digits = roundDigits(magnitude, section.fractionDigits);

    // Integer places: the digits fill them from the right; the leftmost place takes whatever
    // digits are left over, and places beyond the digits show a zero only for "0".
    std::vector<std::size_t> integerPlaces;
    for (std::size_t index = 0; index < section.items.size(); ++index) {
        if (section.items[index].kind == PatternItem::Kind::IntegerDigit)
            integerPlaces.push_back(index);
    }
    // A zero integer part starts out empty so that only a "0" place brings it back: 0.5 shows .5
    // under #.0 and 0.5 under 0.0.
    std::string integer = digits.integer == "0" ? std::string() : digits.integer;
    std::size_t minimumDigits = 0;
    // The leftmost "0" sets the minimum, and the places to its right count whatever their
    // placeholder: 7 under 0## shows 007.
    for (std::size_t place = 0; place < integerPlaces.size(); ++place) {
        if (section.items[integerPlaces[place]].placeholder == '0') {
            minimumDigits = integerPlaces.size() - place;
            break;
        }
    }
    if (integer.size() < minimumDigits)
        integer.insert(0, minimumDigits - integer.size(), '0');
    // Grouping follows the padding so that commas also fall among the added zeros: 12 under 0,000
    // shows 0,012.
    if (section.grouping)
        integer = groupThousands(integer);

    std::vector<std::string> placeText(section.items.size());
    std::size_t remaining = integer.size();
    // The commas are part of the text being shared out. 1234567 under #,##0 gives 7, 6 and 5 to
    // the three right places and "1,234," to the leftmost.
    for (std::size_t place = integerPlaces.size(); place-- > 0;) {
        const std::size_t item = integerPlaces[place];
        if (place == 0) {
            placeText[item] = integer.substr(0, remaining);
            remaining = 0;
        } else if (remaining > 0) {
            placeText[item] = integer.substr(remaining - 1, 1);
            --remaining;
        } else if (section.items[item].placeholder == '?') {
            placeText[item] = " ";
        }
        if (placeText[item].empty() && section.items[item].placeholder == '?')
            placeText[item] = " ";
    }

    // Fraction places: trailing zeros vanish under "#" and turn to blanks under "?".
    std::vector<std::size_t> fractionPlaces;
    for (std::size_t index = 0; index < section.items.size(); ++index) {
        if (section.items[index].kind == PatternItem::Kind::FractionDigit)
            fractionPlaces.push_back(index);
    }
    // Going from the right, zeros count as trailing until a digit is written, either a nonzero one
    // or a zero under "0". 0.5 under 0.0## shows 0.5, while the inner zero of 0.05 stays.
    bool trailing = true;
    for (std::size_t place = fractionPlaces.size(); place-- > 0;) {
        const std::size_t item = fractionPlaces[place];
        const char digit = digits.fraction[place];
        const char placeholder = section.items[item].placeholder;
        if (trailing && digit == '0' && placeholder != '0') {
            placeText[item] = placeholder == '?' ? " " : "";
            continue;
        }
        trailing = false;
        placeText[item] = std::string(1, digit);
    }

    std::string text;
    for (std::size_t index = 0; index < section.items.size(); ++index) {
        const PatternItem &item = section.items[index];
        switch (item.kind) {
        case PatternItem::Kind::Literal:
            text += item.text;
            break;
        case PatternItem::Kind::Point:
            text += '.';
            break;
        default:
            text += placeText[index];
            break;
        }
    }
    return text;
}

// A custom pattern: up to three sections for positive, negative and zero values. A negative
// value without its own section is shown with a minus sign before the first section.
std::string formatCustom(double value, const std::string &pattern, const std::string &text) {
    if (pattern.empty())
        return text;
    const std::vector<std::string> sections = splitSections(pattern);
    // With fewer than three sections, zero is shown by the first.
    if (value == 0 && sections.size() >= 3)
        return applySection(parseSection(sections[2]), 0);
    // The second section gets the value without its sign, so any mark of it must come from the
    // pattern: -5 under 0;(0) shows (5).
    if (value < 0 && sections.size() >= 2)
        return applySection(parseSection(sections[1]), -value);
    const PatternSection section = parseSection(sections[0]);
    std::string shown = applySection(section, std::fabs(value));
    // The minus is added only when a nonzero digit shows, so -0.001 under 0.00 stays 0.00.
    if (value < 0 && section.hasDigits && shown.find_first_of("123456789") != std::string::npos)
        shown.insert(0, "-");
    return shown;
}

} // namespace

std::optional<double> parseCellNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;
    std::size_t body = begin;
    // from_chars does not take a leading plus, so it is stepped over; a minus stays in the text
    // that is read.
    if (text[begin] == '+')
        body = ++begin;
    else if (text[begin] == '-')
        body = begin + 1;
    // Keeps out words that from_chars would read, such as inf and nan, and a second sign as in
    // +-5.
    if (body >= end || !(isDigit(text[body]) || text[body] == '.'))
        return std::nullopt;
    double value = 0;
    const char *first = text.data() + begin;
    const char *last = text.data() + end;
    const auto [position, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The number must use up the whole text: 12abc and 1,234 stop early and stay plain text.
    if (error != std::errc() || position != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatCellText(const std::string &text, NumberFormat format,
                           const std::string &customPattern) {
    if (format == NumberFormat::General)
        return text;
    const std::optional<double> number = parseCellNumber(text);
    if (!number)
        return text;
    const double value = *number;
    switch (format) {
    case NumberFormat::General:
        return text;
    case NumberFormat::Currency0:
        return formatCurrency(value, 0);
    case NumberFormat::Currency2:
        return formatCurrency(value, 2);
    case NumberFormat::Fixed:
        return formatFixed(value, 2, false);
    case NumberFormat::Percent:
        // A value near the largest double overflows when scaled; its text is then shown as typed.
        // Otherwise 0.256 becomes 25.6 and shows 26%.
        if (!std::isfinite(value * 100))
            return text;
        return formatFixed(value * 100, 0, false) + "%";
    case NumberFormat::Fraction:
        return formatFraction(value);
    case NumberFormat::Scientific:
        return formatScientific(value);
    case NumberFormat::Date:
        return formatDate(value, text);
    case NumberFormat::Time:
        return formatTime(value, text);
    case NumberFormat::Custom:
        return formatCustom(value, customPattern, text);
    }
    return text;
}

} // namespace winnow
