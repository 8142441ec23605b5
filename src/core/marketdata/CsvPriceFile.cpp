// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/CsvPriceFile.h"

#include "marketdata/ErrorTexts.h"
#include "marketdata/ReadOnlyFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fast_float/fast_float.h>
#include <new>
#include <optional>

namespace winnow {

namespace {

// Changes A to Z only, whatever the locale; bytes above 127 pass unchanged.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A column name without case and decorations: "<Adj Close>" gives "adjclose".
std::string plainName(std::string_view name) {
    std::string plain;
    for (char c : name) {
        // Bytes outside ASCII are dropped as well, so a name written wholly in another script
        // gives an empty text and matches no column.
        if (isAlphanumeric(c))
            plain += lowerAscii(c);
    }
    return plain;
}

// Pairs a name with a pointer to the member it fills, so that one loop can set any of the columns.
struct ColumnName {
    std::string_view name;
    int CsvColumns::*column;
};

// The names must be in the form plainName returns, lower case letters and digits alone, or they
// cannot match. Two names may fill the same member. The size has to equal the number of entries: a
// spare one would hold an empty name and a null member pointer, which a header field without
// letters or digits would then match.
constexpr std::array<ColumnName, 15> ColumnNames = {{
    {"date", &CsvColumns::Date},
    {"dtyyyymmdd", &CsvColumns::Date},
    {"time", &CsvColumns::Time},
    {"open", &CsvColumns::Open},
    {"high", &CsvColumns::High},
    {"low", &CsvColumns::Low},
    {"close", &CsvColumns::Close},
    {"adjclose", &CsvColumns::adjClose},
    {"volume", &CsvColumns::Volume},
    {"vol", &CsvColumns::Volume},
    {"openinterest", &CsvColumns::openInterest},
    {"openint", &CsvColumns::openInterest},
    {"ticker", &CsvColumns::ticker},
    {"symbol", &CsvColumns::ticker},
    {"per", &CsvColumns::per},
}};

// Shortens the view from both ends without copying. Blanks alone give an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits of a fixed width as a number; -1 when they are not all digits.
int digitsValue(std::string_view text) {
    // Eight digits stay below 100,000,000, so the int cannot overflow. An empty part is refused,
    // which makes "2024--015" no date.
    if (text.empty() || text.size() > 8)
        return -1;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Packs a date as (year - 1900), month and day: 15 March 2024 gives 124 * 10000 + 3 * 100 + 15 =
// 1240315. The year limit keeps the largest result at 9991231, below 2^24, so a single holds each
// date exactly. Years before 1900 give negative numbers that still sort in date order. dateNumber
// is left alone when the date does not exist.
bool makeDateNumber(int year, int month, int day, float &dateNumber) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it is used as an index into Days.
    if (year < 1800 || year > 2899 || month < 1 || month > 12 || day < 1)
        return false;
    const int days = month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
    if (day > days)
        return false;
    dateNumber = static_cast<float>((year - 1900) * 10000 + month * 100 + day);
    return true;
}

// "A<separator>B<separator>C" with the parts' values; false unless there are three parts
// of digits.
bool splitDate(std::string_view text, char separator, int &first, int &second, int &third) {
    const std::size_t a = text.find(separator);
    if (a == std::string_view::npos)
        return false;
    const std::size_t b = text.find(separator, a + 1);
    if (b == std::string_view::npos)
        return false;
    first = digitsValue(text.substr(0, a));
    second = digitsValue(text.substr(a + 1, b - a - 1));
    // The third part is all that follows the second separator, so a further separator in it makes
    // digitsValue refuse the text.
    third = digitsValue(text.substr(b + 1));
    return first >= 0 && second >= 0 && third >= 0;
}

constexpr std::size_t MaximumGroupedNumber = 64;

enum class Grouping { None, Removed, Wrong };

// A number whose digits are grouped by thousands, as a quoted field may hold it, without its
// group marks: "1,000.5" (or "1.000,5" where the separator is no comma) gives "1000.5". The
// group mark is the comma when the separator is a comma (an unquoted comma would have ended
// the field), otherwise whichever of a point and a comma comes first when both occur. A
// grouped number is a sign, one to three digits, groups of three and a decimal part;
// anything else with a group mark in it is no number.
Grouping ungroupNumber(std::string_view field, char separator, char (&out)[MaximumGroupedNumber],
                       std::size_t &size) {
    const std::size_t comma = field.find(',');
    const std::size_t point = field.find('.');
    char group = '\0';
    char decimal = '.';
    if (separator == ',' && comma != std::string_view::npos) {
        group = ',';
    } else if (comma != std::string_view::npos && point != std::string_view::npos) {
        group = comma < point ? ',' : '.';
        decimal = comma < point ? '.' : ',';
    }
    if (group == '\0')
        return Grouping::None;
    if (field.size() >= MaximumGroupedNumber)
        return Grouping::Wrong;
    std::size_t i = 0;
    size = 0;
    if (field[i] == '-' || field[i] == '+')
        out[size++] = field[i++];
    std::size_t run = 0; // digits since the last group mark
    bool grouped = false;
    for (; i < field.size() && field[i] != decimal; ++i) {
        const char c = field[i];
        if (isDigit(c)) {
            out[size++] = c;
            ++run;
            continue;
        }
        if (c != group || run == 0 || run > 3 || (grouped && run != 3))
            return Grouping::Wrong;
        grouped = true;
        run = 0;
    }
    if (grouped && run != 3)
        return Grouping::Wrong;
    if (i < field.size()) {
        out[size++] = '.';
        for (++i; i < field.size(); ++i) {
            if (!isDigit(field[i]))
                return Grouping::Wrong;
            out[size++] = field[i];
        }
    }
    return Grouping::Removed;
}

// A number field: a finite decimal within the single range. A decimal comma is taken when
// the separator is not a comma.
bool readNumber(std::string_view field, char separator, float &value) {
    if (field.empty())
        return false;
    // Plain decimals of at most 2^24 in their digits and ten decimals, the form of price
    // files, are read directly: the quotient of two exact singles is correctly rounded, as
    // the general reader's result is.
    {
        static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        constexpr std::uint32_t ExactLimit = 1u << 24;
        const char *c = field.data();
        const char *const end = c + field.size();
        const bool negative = *c == '-';
        if (negative)
            ++c;
        const char *const digitsBegin = c;
        std::uint32_t digits = 0;
        int decimals = -1;
        for (; c != end; ++c) {
            const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*c)) - '0';
            if (digit <= 9) {
                digits = digits * 10 + digit;
                if (decimals >= 0)
                    ++decimals;
                if (digits > ExactLimit || decimals > 10)
                    break;
            } else if (*c == '.' && decimals < 0) {
                decimals = 0;
            } else {
                break;
            }
        }
        if (c == end && digitsBegin != end && decimals != 0) {
            const float magnitude =
                static_cast<float>(digits) / PowersOfTen[decimals < 0 ? 0 : decimals];
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    char ungrouped[MaximumGroupedNumber];
    std::size_t ungroupedSize = 0;
    switch (ungroupNumber(field, separator, ungrouped, ungroupedSize)) {
    case Grouping::None:
        break;
    case Grouping::Wrong:
        return false;
    case Grouping::Removed:
        field = std::string_view(ungrouped, ungroupedSize);
        break;
    }
    const char *begin = field.data();
    const char *end = begin + field.size();
    // One sign at most: the reader below takes a minus, so a plus is passed over only when
    // no sign follows it ("+-5" is no number).
    if (*begin == '+') {
        ++begin;
        if (begin != end && (*begin == '-' || *begin == '+'))
            return false;
    }
    fast_float::parse_options options(fast_float::chars_format::general);
    if (separator != ',' && field.find(',') != std::string_view::npos)
        options.decimal_point = ',';
    const fast_float::from_chars_result result =
        fast_float::from_chars_advanced(begin, end, value, options);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// "null", "NaN", "NA" in any case, or nothing: a value the source does not have.
bool isMissing(std::string_view field) {
    if (field.empty())
        return true;
    // Numbers, the common case, start with a digit, a sign or a point.
    const char first = field.front();
    if (isDigit(first) || first == '-' || first == '+' || first == '.')
        return false;
    // The longest of the words has four letters; this limit also keeps the copy inside lower.
    if (field.size() > 4)
        return false;
    char lower[4] = {};
    for (std::size_t i = 0; i < field.size(); ++i)
        lower[i] = lowerAscii(field[i]);
    const std::string_view plain(lower, field.size());
    return plain == "null" || plain == "nan" || plain == "na";
}

} // namespace

bool readCsvHeader(std::string_view line, CsvHeader &header) {
    // A byte order mark before the first name is no part of it.
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    // The separators are counted over the whole line, those inside quotes included.
    const std::size_t commas = std::count(line.begin(), line.end(), ',');
    const std::size_t semicolons = std::count(line.begin(), line.end(), ';');
    const std::size_t tabs = std::count(line.begin(), line.end(), '\t');
    // Filled apart from the caller's header, which stays as it was when the line is refused.
    CsvHeader read;
    read.separator = ',';
    // Semicolons win a tie with tabs, and commas win a tie with either.
    if (semicolons > commas && semicolons >= tabs)
        read.separator = ';';
    else if (tabs > commas && tabs > semicolons)
        read.separator = '\t';
    std::vector<std::string_view> fields;
    splitCsvLine(line, read.separator, fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string plain = plainName(fields[i]);
        for (const ColumnName &name : ColumnNames) {
            // The leftmost of several matching columns is kept: with "Vol" before "Volume", the
            // Vol column gives the volume.
            if (plain == name.name && read.columns.*name.column < 0)
                read.columns.*name.column = static_cast<int>(i);
        }
    }
    if (read.columns.Date < 0 || (read.columns.Close < 0 && read.columns.adjClose < 0))
        return false;
    header = read;
    return true;
}

bool readCsvDate(std::string_view field, float &dateNumber) {
    field = trimmed(field);
    if (field.size() == 10 && field[4] == '-' && field[7] == '-') {
        // The common form YYYY-MM-DD, read directly.
        const auto digit = [&field](std::size_t i) {
            return static_cast<int>(static_cast<unsigned char>(field[i])) - '0';
        };
        static constexpr std::size_t DigitPositions[] = {0, 1, 2, 3, 5, 6, 8, 9};
        bool digits = true;
        for (std::size_t i : DigitPositions)
            digits = digits && digit(i) >= 0 && digit(i) <= 9;
        if (digits)
            return makeDateNumber(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3),
                                  digit(5) * 10 + digit(6), digit(8) * 10 + digit(9), dateNumber);
    }
    int first = 0;
    int second = 0;
    int third = 0;
    if (field.size() > 10 && field[4] == '-' && (field[10] == ' ' || field[10] == 'T'))
        field = field.substr(0, 10); // a time of day after the date
    if (const int value = field.size() == 8 ? digitsValue(field) : -1; value >= 0)
        return makeDateNumber(value / 10000, (value / 100) % 100, value % 100, dateNumber);
    if (field.size() == 10 && field[4] == '-' && splitDate(field, '-', first, second, third))
        return makeDateNumber(first, second, third, dateNumber);
    if (splitDate(field, '/', first, second, third) && field.size() - field.rfind('/') == 5)
        return makeDateNumber(third, first, second, dateNumber);
    if (splitDate(field, '.', first, second, third) && field.size() - field.rfind('.') == 5)
        return makeDateNumber(third, second, first, dateNumber);
    return false;
}

bool readCsvTime(std::string_view field, float &time) {
    field = trimmed(field);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (field.find(':') != std::string_view::npos) {
        const std::size_t a = field.find(':');
        const std::size_t b = field.find(':', a + 1);
        hours = digitsValue(field.substr(0, a));
        // Without a second colon, b is npos and the minutes take the rest of the field.
        minutes = digitsValue(field.substr(a + 1, b == std::string_view::npos ? b : b - a - 1));
        seconds = b == std::string_view::npos ? 0 : digitsValue(field.substr(b + 1));
    } else {
        const int value = digitsValue(field);
        if (value < 0 || field.size() > 6)
            return false;
        // The digits are split from the right, so a dropped leading zero does no harm: "93000"
        // gives 9, 30 and 0.
        hours = value / 10000;
        minutes = (value / 100) % 100;
        seconds = value % 100;
    }
    // A part that is no number arrives as -1 and fails here. Hour 24 and second 60 are accepted.
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 60)
        return false;
    time = static_cast<float>(hours * 10000 + minutes * 100 + seconds);
    return true;
}

void splitCsvLine(std::string_view line, char separator, std::vector<std::string_view> &fields) {
    fields.clear();
    const char *const data = line.data();
    const std::size_t size = line.size();
    std::size_t start = 0;
    for (;;) {
        // Fields are short: looked through a byte at a time, not with a library call each.
        std::size_t end = start;
        while (end < size && data[end] != separator)
            ++end;
        std::string_view field = trimmed(std::string_view(data + start, end - start));
        if (end == size)
            end = std::string_view::npos;
        if (!field.empty() && field.front() == '"') {
            // A quoted field runs to its closing quote, separators and all; a doubled quote
            // inside is no closing quote.
            const std::size_t opening = line.find('"', start);
            std::size_t closing = line.find('"', opening + 1);
            while (closing != std::string_view::npos && closing + 1 < line.size() &&
                   line[closing + 1] == '"')
                closing = line.find('"', closing + 2);
            if (closing != std::string_view::npos) {
                field = line.substr(opening + 1, closing - opening - 1);
                end = line.find(separator, closing + 1);
            } else {
                field.remove_prefix(1);
            }
        }
        fields.push_back(field);
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

namespace {

// What readCsvLine does after the values are read: Open, High and Low follow the adjusted
// close by the ratio of the two closes (unadjustedClose, when the close is the adjusted one),
// and take the close where their columns are missing.
bool finishCsvRecord(const CsvColumns &columns, bool adjusted, float unadjustedClose,
                     PriceRecord &record) {
    if (adjusted && columns.Close >= 0 && unadjustedClose != 0) {
        const float ratio = record.Close / unadjustedClose;
        record.Open *= ratio;
        record.High *= ratio;
        record.Low *= ratio;
        // A ratio of extreme closes can leave the single range.
        if (!std::isfinite(record.Open) || !std::isfinite(record.High) ||
            !std::isfinite(record.Low))
            return false;
    }
    if (columns.Open < 0)
        record.Open = record.Close;
    if (columns.High < 0)
        record.High = record.Close;
    if (columns.Low < 0)
        record.Low = record.Close;
    return true;
}

// What a field of a line is read as.
enum class FieldRole : std::uint8_t {
    Ignored,
    Date,
    Time,
    Open,
    High,
    Low,
    Close,
    Volume,
    OpenInterest,
    UnadjustedClose
};

// The fields a plain line may have up to the last one read.
constexpr int PlainFields = 32;

// Reads the plain decimal at c: an optional minus, digits with at most one point and some
// digit after it when it is there, nine digits at most in all and at most 2^24 in them.
// Stops at the first byte that is neither a digit nor the point (or at end), leaving c there.
// Returns false when there is no such decimal. Its value is the quotient of two exact singles,
// correctly rounded as readNumber's is, so that both read every such decimal alike.
bool readPlainDecimal(const char *&c, const char *end, float &value) {
    static constexpr float PowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f,
                                            1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    constexpr std::uint32_t ExactLimit = 1u << 24;
    constexpr std::ptrdiff_t MostDigits = 9; // no overflow of 32 bits on the way
    const auto digitAt = [](const char *p) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(*p)) - '0';
    };
    const char *p = c;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const char *const digitsBegin = p;
    std::uint32_t digits = 0;
    for (; p != end && digitAt(p) <= 9; ++p)
        digits = digits * 10 + digitAt(p);
    std::ptrdiff_t count = p - digitsBegin;
    std::ptrdiff_t decimals = 0;
    if (p != end && *p == '.') {
        const char *const fraction = ++p;
        for (; p != end && digitAt(p) <= 9; ++p)
            digits = digits * 10 + digitAt(p);
        decimals = p - fraction;
        if (decimals == 0)
            return false;
        count += decimals;
    }
    if (count == 0 || count > MostDigits || digits > ExactLimit)
        return false;
    const float magnitude = static_cast<float>(digits) / PowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    c = p;
    return true;
}

// Reads the date at c, of the form YYYY-MM-DD followed by the separator or the end, as
// readCsvDate reads it. Leaves c after it. Returns false for any other field start.
bool readPlainDate(const char *&c, const char *end, char separator, float &dateNumber) {
    if (end - c < 10 || (end - c > 10 && c[10] != separator) || c[4] != '-' || c[7] != '-')
        return false;
    const auto digitAt = [c](int i) {
        return static_cast<int>(static_cast<unsigned char>(c[i])) - '0';
    };
    int values[3] = {};
    static constexpr int Starts[3] = {0, 5, 8};
    static constexpr int Lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = Starts[part]; i < Starts[part] + Lengths[part]; ++i) {
            const int digit = digitAt(i);
            if (digit < 0 || digit > 9)
                return false;
            values[part] = values[part] * 10 + digit;
        }
    }
    if (!makeDateNumber(values[0], values[1], values[2], dateNumber))
        return false;
    c += 10;
    return true;
}

// The role of each of the first PlainFields fields of a line, and the last field with one;
// false when two roles fall on one field, a role lies beyond them, or the date or the close
// has no column.
bool plainFieldRoles(const CsvColumns &columns, bool adjusted, int closeColumn,
                     FieldRole (&roles)[PlainFields], int &lastField) {
    bool clash = false;
    const auto assign = [&](int column, FieldRole role) {
        if (column < 0)
            return;
        if (column >= PlainFields || roles[column] != FieldRole::Ignored) {
            clash = true;
            return;
        }
        roles[column] = role;
        lastField = std::max(lastField, column);
    };
    assign(columns.Date, FieldRole::Date);
    assign(columns.Time, FieldRole::Time);
    assign(columns.Open, FieldRole::Open);
    assign(columns.High, FieldRole::High);
    assign(columns.Low, FieldRole::Low);
    assign(closeColumn, FieldRole::Close);
    assign(columns.Volume, FieldRole::Volume);
    assign(columns.openInterest, FieldRole::OpenInterest);
    if (adjusted)
        assign(columns.Close, FieldRole::UnadjustedClose);
    return !clash && columns.Date >= 0 && closeColumn >= 0;
}

// Where a number field of the role goes; null for the date, the time and ignored fields.
float *numberOfRole(FieldRole role, PriceRecord &record, float &unadjustedClose) {
    switch (role) {
    case FieldRole::Open:
        return &record.Open;
    case FieldRole::High:
        return &record.High;
    case FieldRole::Low:
        return &record.Low;
    case FieldRole::Close:
        return &record.Close;
    case FieldRole::Volume:
        return &record.Vol;
    case FieldRole::OpenInterest:
        return &record.Oi;
    case FieldRole::UnadjustedClose:
        return &unadjustedClose;
    case FieldRole::Ignored:
    case FieldRole::Date:
    case FieldRole::Time:
        break;
    }
    return nullptr;
}

// Reads the field at c as its role asks, leaving c at its end.
bool readPlainField(FieldRole role, const char *&c, const char *end, char separator,
                    PriceRecord &record, float &unadjustedClose) {
    if (float *number = numberOfRole(role, record, unadjustedClose))
        return readPlainDecimal(c, end, *number) && (c == end || *c == separator);
    if (role == FieldRole::Date && readPlainDate(c, end, separator, record.Date))
        return true;
    // A field read as text, or not read: up to the separator, with no quote, which could
    // make a separator part of it.
    const char *const begin = c;
    for (; c != end && *c != separator; ++c) {
        if (*c == '"')
            return false;
    }
    const std::string_view text(begin, static_cast<std::size_t>(c - begin));
    return (role != FieldRole::Date || readCsvDate(text, record.Date)) &&
           (role != FieldRole::Time || readCsvTime(text, record.Time));
}

// Reads a line the common way, in one pass over its fields up to the last one read: without
// quotes and with plain decimals in its number fields (and no blanks around them). Returns
// false for any other line, and for a line that is not usable: readCsvLine then reads it the
// general way, which gives the same record for every line this reads.
bool readPlainCsvLine(std::string_view line, const CsvHeader &header, bool adjustedClose,
                      PriceRecord &record) {
    const CsvColumns &columns = header.columns;
    const bool adjusted = adjustedClose && columns.adjClose >= 0;
    const int closeColumn = adjusted || columns.Close < 0 ? columns.adjClose : columns.Close;
    FieldRole roles[PlainFields] = {};
    int lastField = -1;
    if (!plainFieldRoles(columns, adjusted, closeColumn, roles, lastField))
        return false;

    record = PriceRecord();
    float unadjustedClose = 0;
    const char separator = header.separator;
    const char *c = line.data();
    const char *const end = c + line.size();
    for (int field = 0;; ++field) {
        if (!readPlainField(roles[field], c, end, separator, record, unadjustedClose))
            return false;
        if (field == lastField)
            break;
        // A line that ends before the last field read is left to the general way.
        if (c == end)
            return false;
        ++c;
    }
    return finishCsvRecord(columns, adjusted, unadjustedClose, record);
}

} // namespace

bool readCsvLine(std::string_view line, const CsvHeader &header, bool adjustedClose,
                 PriceRecord &record, std::vector<std::string_view> &fields) {
    if (readPlainCsvLine(line, header, adjustedClose, record))
        return true;
    record = PriceRecord();
    splitCsvLine(line, header.separator, fields);
    const CsvColumns &columns = header.columns;
    const auto field = [&fields](int column) {
        return static_cast<std::size_t>(column) < fields.size()
                   ? fields[static_cast<std::size_t>(column)]
                   : std::string_view();
    };
    const auto number = [&](int column, float &value) {
        if (column < 0)
            return true;
        const std::string_view content = field(column);
        return !isMissing(content) && readNumber(content, header.separator, value);
    };
    const bool adjusted = adjustedClose && columns.adjClose >= 0;
    const int closeColumn = adjusted || columns.Close < 0 ? columns.adjClose : columns.Close;
    if (!readCsvDate(field(columns.Date), record.Date) ||
        (columns.Time >= 0 && !readCsvTime(field(columns.Time), record.Time)) ||
        !number(columns.Open, record.Open) || !number(columns.High, record.High) ||
        !number(columns.Low, record.Low) || !number(closeColumn, record.Close) ||
        !number(columns.Volume, record.Vol) || !number(columns.openInterest, record.Oi))
        return false;
    float unadjustedClose = 0;
    if (adjusted && columns.Close >= 0 && !number(columns.Close, unadjustedClose))
        return false;
    return finishCsvRecord(columns, adjusted, unadjustedClose, record);
}

std::string csvFieldText(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        text += field[i];
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
    }
    return text;
}

namespace {

void appendUtf8(std::string &text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

bool decodeUtf16Csv(std::string_view bytes, std::string &utf8) {
    if (bytes.size() < 2)
        return false;
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const bool little = byte(0) == 0xFF && byte(1) == 0xFE;
    if (!little && !(byte(0) == 0xFE && byte(1) == 0xFF))
        return false;
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
    };
    constexpr std::uint32_t Replacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size() / 2);
    // A last odd byte is half a code unit: dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t code = unit(i);
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(text, code >= 0xD800 && code < 0xE000 ? Replacement : code);
    }
    utf8 = std::move(text);
    return true;
}

CsvDateOrder putCsvRecordsInDateOrder(std::vector<PriceRecord> &records) {
    CsvDateOrder order;
    if (records.size() < 2)
        return order;
    if (csvMoment(records.front()) > csvMoment(records.back())) {
        order.newestFirst = true;
        std::reverse(records.begin(), records.end());
    }
    // Counted in the order the file runs: the records, newest first, are read backwards.
    bool strictlyOrdered = true;
    double latest = 0;
    const std::size_t count = records.size();
    for (std::size_t k = 0; k < count; ++k) {
        const double moment = csvMoment(records[order.newestFirst ? count - 1 - k : k]);
        const bool later = order.newestFirst ? moment < latest : moment > latest;
        if (k > 0 && !later) {
            strictlyOrdered = false;
            if (moment != latest)
                ++order.reordered;
            continue;
        }
        latest = moment;
    }
    if (strictlyOrdered)
        return order;
    // Of one moment the last line of the file is kept: the last of its run when the file is
    // oldest first, the first when it is newest first (the records were reversed).
    std::stable_sort(
        records.begin(), records.end(),
        [](const PriceRecord &a, const PriceRecord &b) { return csvMoment(a) < csvMoment(b); });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count;) {
        std::size_t runEnd = k + 1;
        while (runEnd < count && csvMoment(records[runEnd]) == csvMoment(records[k]))
            ++runEnd;
        records[kept++] = records[order.newestFirst ? k : runEnd - 1];
        k = runEnd;
    }
    order.merged = static_cast<std::int64_t>(count - kept);
    records.resize(kept);
    return order;
}

namespace {

// The date number of the common forms "YYYY-MM-DD" and "YYYYMMDD", on the scale readCsvDate
// gives, without the check that the date exists: enough to order lines, which a date that
// does not exist cannot put out of order unnoticed (its line is no record).
bool quickDate(std::string_view field, float &dateNumber) {
    const auto digit = [&field](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(field[i])) - '0';
    };
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (field.size() == 10 && field[4] == '-' && field[7] == '-') {
        year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
        month = digit(5) * 10 + digit(6);
        day = digit(8) * 10 + digit(9);
        if (digit(0) > 9 || digit(1) > 9 || digit(2) > 9 || digit(3) > 9 || digit(5) > 9 ||
            digit(6) > 9 || digit(8) > 9 || digit(9) > 9)
            return false;
    } else if (field.size() == 8) {
        year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
        month = digit(4) * 10 + digit(5);
        day = digit(6) * 10 + digit(7);
        if (digit(0) > 9 || digit(1) > 9 || digit(2) > 9 || digit(3) > 9 || digit(4) > 9 ||
            digit(5) > 9 || digit(6) > 9 || digit(7) > 9)
            return false;
    } else {
        return false;
    }
    if (year < 1800)
        return false;
    dateNumber = static_cast<float>((static_cast<int>(year) - 1900) * 10000 +
                                    static_cast<int>(month * 100 + day));
    return true;
}

// The common case of a line without a time: a date of a common form and no quote before
// it, found in one look at the characters up to its end. False for any other line.
bool readQuickMoment(std::string_view line, const CsvHeader &header, double &moment) {
    const CsvColumns &columns = header.columns;
    const char separator = header.separator;
    int column = 0;
    std::size_t start = 0;
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            return false;
        if (c == separator) {
            if (column == columns.Date)
                break;
            ++column;
            start = i + 1;
        }
    }
    float date = 0;
    if (column != columns.Date || !quickDate(line.substr(start, i - start), date))
        return false;
    moment = static_cast<double>(date) * 1e6;
    return true;
}

// The date and time fields of a line. Up to a quoted field they are found from the
// separators alone, the rest of the line unlooked at; a quoted field splits the whole line.
void findDateAndTime(std::string_view line, const CsvHeader &header,
                     std::vector<std::string_view> &fields, std::string_view &date,
                     std::string_view &time) {
    const CsvColumns &columns = header.columns;
    const int last = std::max(columns.Date, columns.Time);
    std::size_t start = 0;
    for (int column = 0; column <= last && start != std::string_view::npos; ++column) {
        const std::size_t end = line.find(header.separator, start);
        const std::string_view field =
            trimmed(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (!field.empty() && field.front() == '"') {
            splitCsvLine(line, header.separator, fields);
            const auto at = [&fields](int index) {
                return static_cast<std::size_t>(index) < fields.size()
                           ? fields[static_cast<std::size_t>(index)]
                           : std::string_view();
            };
            date = at(columns.Date);
            time = columns.Time >= 0 ? at(columns.Time) : std::string_view();
            return;
        }
        if (column == columns.Date)
            date = field;
        else if (column == columns.Time)
            time = field;
        start = end == std::string_view::npos ? end : end + 1;
    }
}

} // namespace

bool readCsvMoment(std::string_view line, const CsvHeader &header, double &moment,
                   std::vector<std::string_view> &fields) {
    const CsvColumns &columns = header.columns;
    if (columns.Time < 0 && readQuickMoment(line, header, moment))
        return true;
    std::string_view date;
    std::string_view time;
    findDateAndTime(line, header, fields, date, time);
    PriceRecord record;
    if (!quickDate(date, record.Date) && !readCsvDate(date, record.Date))
        return false;
    if (columns.Time >= 0 && !readCsvTime(time, record.Time))
        return false;
    moment = csvMoment(record);
    return true;
}

CsvListedOrder readCsvListedOrder(std::string_view text) {
    CsvListedOrder listed;
    CsvHeader header;
    bool haveHeader = false;
    std::optional<CsvOrderCheck> check;
    std::vector<std::string_view> fields;
    forEachCsvLine(text, [&](std::string_view line) {
        if (!haveHeader) {
            haveHeader = true;
            if (!readCsvHeader(line, header))
                return false;
            check.emplace(header);
            return true;
        }
        if (line.size() <= MaximumCsvLineBytes)
            check->addLine(line, fields);
        return check->oneWay();
    });
    if (!check || check->oneWay())
        return listed;
    CsvPriceFile file;
    file.parse(text, false);
    listed.order.reordered = file.reorderedLines();
    listed.order.merged = file.mergedLines();
    listed.order.newestFirst = file.newestFirst();
    if (!file.records().empty()) {
        listed.firstDate = file.records().front().Date;
        listed.lastDate = file.records().back().Date;
    }
    return listed;
}

std::string csvFewRecordsError(std::int64_t records, std::int64_t dataLines,
                               std::int64_t firstDataLine) {
    if (records > 0 || dataLines < 3)
        return ErrorText::TextTooFewLines;
    char text[128];
    std::snprintf(text, sizeof text, ErrorText::CsvNoUsableLineFormat,
                  static_cast<long long>(dataLines), static_cast<long long>(firstDataLine));
    return text;
}

bool readCsvText(const std::string &path, FileOperations &files, std::string &text,
                 std::string &errorText) {
    ReadOnlyFile file(files);
    text.clear();
    if (!file.open(path)) {
        errorText = ErrorText::TextCannotFindDataFile;
        return false;
    }
    if (file.size() > MaximumCsvFileBytes) {
        errorText = ErrorText::TextFileTooLarge;
        return false;
    }
    try {
        if (!file.readAll(text, static_cast<std::size_t>(MaximumCsvFileBytes))) {
            // Grown past the most since it was opened, or not readable.
            errorText =
                file.failed() ? ErrorText::TextCannotFindDataFile : ErrorText::TextFileTooLarge;
            return false;
        }
        std::string decoded;
        if (decodeUtf16Csv(text, decoded))
            text = std::move(decoded);
    } catch (const std::bad_alloc &) {
        text = std::string();
        errorText = ErrorText::TextFileTooLarge;
        return false;
    }
    return true;
}

bool CsvPriceFile::open(const std::string &path, bool adjustedClose, std::string &errorText,
                        FileOperations &files) {
    std::string bytes;
    if (!readCsvText(path, files, bytes, errorText)) {
        parse({}, adjustedClose);
        return false;
    }
    return openText(bytes, adjustedClose, errorText);
}

bool CsvPriceFile::openText(std::string_view text, bool adjustedClose, std::string &errorText) {
    if (!parse(text, adjustedClose)) {
        errorText = ErrorText::TextWrongSetup;
        return false;
    }
    if (m_records.size() < 3) {
        errorText = csvFewRecordsError(static_cast<std::int64_t>(m_records.size()), m_dataLines,
                                       m_firstDataLine);
        return false;
    }
    return true;
}

bool CsvPriceFile::parse(std::string_view text, bool adjustedClose) {
    std::string decoded;
    if (decodeUtf16Csv(text, decoded))
        text = decoded;
    m_records.clear();
    m_ticker.clear();
    m_period.clear();
    m_skippedLines = 0;
    m_order = CsvDateOrder{};
    m_dataLines = 0;
    m_firstDataLine = 0;
    m_order = CsvDateOrder();
    bool haveHeader = false;
    bool headerRecognised = false;
    std::int64_t lineNumber = 0;
    std::vector<std::string_view> fields;
    m_records.reserve(text.size() / 32); // lines of price files are longer
    forEachCsvLine(text, [&](std::string_view line) {
        ++lineNumber;
        if (!haveHeader) {
            haveHeader = true;
            headerRecognised = readCsvHeader(line, m_header);
            return headerRecognised;
        }
        // Blank lines, such as one at the end, are no data lines; one too long to read is.
        if (line.size() <= MaximumCsvLineBytes && trimmed(line).empty())
            return true;
        if (m_dataLines++ == 0)
            m_firstDataLine = lineNumber;
        PriceRecord record;
        if (line.size() > MaximumCsvLineBytes ||
            !readCsvLine(line, m_header, adjustedClose, record, fields)) {
            ++m_skippedLines;
            return true;
        }
        const CsvColumns &columns = m_header.columns;
        const auto field = [&fields](int column) {
            return static_cast<std::size_t>(column) < fields.size()
                       ? fields[static_cast<std::size_t>(column)]
                       : std::string_view();
        };
        if (m_records.empty() && (columns.ticker >= 0 || columns.per >= 0)) {
            // The fields as the general reading splits them (a plain line is read unsplit).
            splitCsvLine(line, m_header.separator, fields);
            if (columns.ticker >= 0)
                m_ticker = csvFieldText(field(columns.ticker));
            if (columns.per >= 0)
                m_period = csvFieldText(field(columns.per));
        }
        m_records.push_back(record);
        return true;
    });
    if (!headerRecognised) {
        m_records.clear();
        return false;
    }
    m_order = putCsvRecordsInDateOrder(m_records);
    return true;
}

} // namespace winnow
