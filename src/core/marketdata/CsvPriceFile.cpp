#include "marketdata/CsvPriceFile.h"

#include "marketdata/ErrorTexts.h"
#include "marketdata/ReadOnlyFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fast_float/fast_float.h>

namespace winnow {

namespace {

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
        if (isAlphanumeric(c))
            plain += lowerAscii(c);
    }
    return plain;
}

struct ColumnName {
    std::string_view name;
    int CsvColumns::*column;
};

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

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits of a fixed width as a number; -1 when they are not all digits.
int digitsValue(std::string_view text) {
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

bool makeDateNumber(int year, int month, int day, float &dateNumber) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
    third = digitsValue(text.substr(b + 1));
    return first >= 0 && second >= 0 && third >= 0;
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
        const char decimalPoint = separator == ',' ? '.' : '\0';
        std::size_t i = field.front() == '-' ? 1 : 0;
        const bool negative = i == 1;
        std::uint32_t digits = 0;
        int decimals = -1;
        bool exact = i < field.size();
        for (; exact && i < field.size(); ++i) {
            const char c = field[i];
            if (isDigit(c)) {
                digits = digits * 10 + static_cast<std::uint32_t>(c - '0');
                if (decimals >= 0)
                    ++decimals;
                exact = digits <= ExactLimit && decimals <= 10;
            } else if ((c == '.' || c == decimalPoint) && decimals < 0) {
                decimals = 0;
            } else {
                exact = false;
            }
        }
        if (exact && (decimals != 0)) {
            const float magnitude =
                static_cast<float>(digits) / PowersOfTen[decimals < 0 ? 0 : decimals];
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    const char *begin = field.data();
    const char *end = begin + field.size();
    if (*begin == '+')
        ++begin;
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
    const std::size_t commas = std::count(line.begin(), line.end(), ',');
    const std::size_t semicolons = std::count(line.begin(), line.end(), ';');
    const std::size_t tabs = std::count(line.begin(), line.end(), '\t');
    CsvHeader read;
    read.separator = ',';
    if (semicolons > commas && semicolons >= tabs)
        read.separator = ';';
    else if (tabs > commas && tabs > semicolons)
        read.separator = '\t';
    std::vector<std::string_view> fields;
    splitCsvLine(line, read.separator, fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string plain = plainName(fields[i]);
        for (const ColumnName &name : ColumnNames) {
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
        minutes = digitsValue(field.substr(a + 1, b == std::string_view::npos ? b : b - a - 1));
        seconds = b == std::string_view::npos ? 0 : digitsValue(field.substr(b + 1));
    } else {
        const int value = digitsValue(field);
        if (value < 0 || field.size() > 6)
            return false;
        hours = value / 10000;
        minutes = (value / 100) % 100;
        seconds = value % 100;
    }
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 60)
        return false;
    time = static_cast<float>(hours * 10000 + minutes * 100 + seconds);
    return true;
}

void splitCsvLine(std::string_view line, char separator, std::vector<std::string_view> &fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(separator, start);
        std::string_view field = trimmed(line.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!field.empty() && field.front() == '"') {
            // A quoted field runs to its closing quote, separators and all.
            const std::size_t opening = line.find('"', start);
            const std::size_t closing = line.find('"', opening + 1);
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

bool readCsvLine(std::string_view line, const CsvHeader &header, bool adjustedClose,
                 PriceRecord &record, std::vector<std::string_view> &fields) {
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
    if (adjusted && columns.Close >= 0) {
        // Open, High and Low follow the adjusted close by the ratio of the two closes.
        float close = 0;
        if (!number(columns.Close, close))
            return false;
        if (close != 0) {
            const float ratio = record.Close / close;
            record.Open *= ratio;
            record.High *= ratio;
            record.Low *= ratio;
            // A ratio of extreme closes can leave the single range.
            if (!std::isfinite(record.Open) || !std::isfinite(record.High) ||
                !std::isfinite(record.Low))
                return false;
        }
    }
    if (columns.Open < 0)
        record.Open = record.Close;
    if (columns.High < 0)
        record.High = record.Close;
    if (columns.Low < 0)
        record.Low = record.Close;
    return true;
}

bool readCsvText(const std::string &path, FileOperations &files, std::string &text) {
    ReadOnlyFile file(files);
    return file.open(path) && file.readAll(text);
}

bool CsvPriceFile::open(const std::string &path, bool adjustedClose, std::string &errorText,
                        FileOperations &files) {
    std::string bytes;
    if (!readCsvText(path, files, bytes)) {
        errorText = ErrorText::TextCannotFindDataFile;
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
        errorText = ErrorText::TextTooFewLines;
        return false;
    }
    return true;
}

bool CsvPriceFile::parse(std::string_view text, bool adjustedClose) {
    m_records.clear();
    m_ticker.clear();
    m_period.clear();
    m_skippedLines = 0;
    m_newestFirst = false;
    bool haveHeader = false;
    bool headerRecognised = false;
    std::vector<std::string_view> fields;
    m_records.reserve(text.size() / 32); // lines of price files are longer
    forEachCsvLine(text, [&](std::string_view line) {
        if (!haveHeader) {
            haveHeader = true;
            headerRecognised = readCsvHeader(line, m_header);
            return headerRecognised;
        }
        if (trimmed(line).empty())
            return true; // blank lines, such as one at the end, are no data lines
        PriceRecord record;
        if (!readCsvLine(line, m_header, adjustedClose, record, fields)) {
            ++m_skippedLines;
            return true;
        }
        const CsvColumns &columns = m_header.columns;
        const auto field = [&fields](int column) {
            return static_cast<std::size_t>(column) < fields.size()
                       ? fields[static_cast<std::size_t>(column)]
                       : std::string_view();
        };
        if (m_records.empty()) {
            if (columns.ticker >= 0)
                m_ticker = std::string(field(columns.ticker));
            if (columns.per >= 0)
                m_period = std::string(field(columns.per));
        }
        m_records.push_back(record);
        return true;
    });
    if (!headerRecognised) {
        m_records.clear();
        return false;
    }
    const auto moment = [](const PriceRecord &record) {
        return static_cast<double>(record.Date) * 1e6 + static_cast<double>(record.Time);
    };
    if (m_records.size() > 1 && moment(m_records.front()) > moment(m_records.back())) {
        m_newestFirst = true;
        std::reverse(m_records.begin(), m_records.end());
    }
    return true;
}

} // namespace winnow
