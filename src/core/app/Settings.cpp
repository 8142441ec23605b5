// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "app/AtomicFileWriter.h"
#include "app/RegularFile.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace winnow {

namespace {

// Turns the settings into the text of the settings file and back, filling in defaults where the
// file gives no usable value. Loading starts from the defaults, reads the file in one piece,
// parses it word by word into a separate object and then replaces numbers that are out of range.
// Values are known by their position alone, so parse and toText must keep the same order, and an
// optional value can be written only after those that stand before it. Directories go through the
// "%" encoding in both directions, which keeps each one a single word for WordReader.
bool isWhiteSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
           character == '\v' || character == '\f';
}

// The white-space separated words of a text, read one after the other.
class WordReader {
public:
    // Keeps a view and copies nothing, so the text must outlive the reader and the words taken
    // from it.
    explicit WordReader(std::string_view text)
        : m_text(text) {}

    std::optional<std::string_view> next() {
        while (m_position < m_text.size() && isWhiteSpace(m_text[m_position]))
            ++m_position;
        if (m_position >= m_text.size())
            return std::nullopt;
        const std::size_t start = m_position;
        while (m_position < m_text.size() && !isWhiteSpace(m_text[m_position]))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    // Uses up the next word even when it is not a number, so the following read starts after it.
    // The whole word has to fit: "12" and "+12" give 12, while "12x", "1.5" and a value too large
    // for int give nothing.
    std::optional<int> nextInteger() {
        const std::optional<std::string_view> word = next();
        if (!word)
            return std::nullopt;
        std::string_view digits = *word;
        // from_chars accepts a minus sign but not a plus sign.
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars reports success for "12x" and stops at the "x", so the end of the word is
        // compared as well.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
            return std::nullopt;
        return value;
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

struct Escape {
    char character;
    std::string_view code;
};

// Holds each character isWhiteSpace knows, plus "%" itself. A character added there needs an entry
// here too, or a directory containing it would be read back as two words. The codes are two
// characters long, which decodeDirectory relies on.
constexpr std::array<Escape, 7> Escapes{{{' ', "20"},
                                         {'\t', "09"},
                                         {'\n', "0A"},
                                         {'\r', "0D"},
                                         {'\v', "0B"},
                                         {'\f', "0C"},
                                         {'%', "25"}}};

// Folds only A to Z, whatever the locale, so "%0a" decodes just as "%0A" does.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t index = 0; index < a.size(); ++index) {
        const auto lower = [](char character) {
            return character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32)
                                                        : character;
        };
        if (lower(a[index]) != lower(b[index]))
            return false;
    }
    return true;
}

template <std::size_t Count> std::string joinNumbers(const std::array<int, Count> &numbers) {
    std::string line;
    for (std::size_t index = 0; index < Count; ++index) {
        if (index > 0)
            line += ' ';
        line += std::to_string(numbers[index]);
    }
    return line;
}

} // namespace

Settings Settings::defaults(const std::filesystem::path &programDirectory) {
    Settings settings;
    for (std::size_t index = 0; index < DirectoryCount; ++index)
        settings.directories[index] =
            defaultDirectory(programDirectory, static_cast<Directory>(index));
    settings.csvDirectory = (programDirectory / CsvDirectoryName).string();
    return settings;
}

std::string Settings::defaultDirectory(const std::filesystem::path &programDirectory,
                                       Directory directory) {
    return (programDirectory / DirectoryNames[directory]).string();
}

// Data and Dedavida are remembered directories that no data type leads to. The unqualified names
// returned are those of the Directory enumeration, not of DataType.
std::optional<Settings::Directory> Settings::directoryOfDataType(DataType type) {
    switch (type) {
    case DataType::Csi:
        return Csi;
    case DataType::MetaStock:
        return MetaStock;
    case DataType::Computrac:
        return Computrac;
    case DataType::Ascii:
        return Ascii;
    case DataType::FutureSource:
        return FutureSource;
    case DataType::Excel:
        return Excel;
    default:
        return std::nullopt;
    }
}

// Escaping "%" as well is what makes the encoding reversible: a directory named "a%20b" is written
// as "a%2520b" and comes back unchanged, where "a%20b" would come back as "a b".
std::string Settings::encodeDirectory(std::string_view directory) {
    std::string word;
    for (const char character : directory) {
        bool escaped = false;
        for (const Escape &escape : Escapes) {
            if (escape.character == character) {
                word += '%';
                word += escape.code;
                escaped = true;
                break;
            }
        }
        if (!escaped)
            word += character;
    }
    return word;
}

// Goes through the word once and does not look at decoded characters again, so "%2520" becomes
// "%20" and stays that. A "%" with fewer than two characters after it, or with a code not in
// Escapes, is copied as it stands.
std::string Settings::decodeDirectory(std::string_view word) {
    std::string directory;
    for (std::size_t index = 0; index < word.size(); ++index) {
        bool decoded = false;
        if (word[index] == '%' && index + 3 <= word.size()) {
            const std::string_view code = word.substr(index + 1, 2);
            for (const Escape &escape : Escapes) {
                if (sameIgnoringCase(code, escape.code)) {
                    directory += escape.character;
                    // Skips the code; the loop's own step passes the "%".
                    index += 2;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            directory += word[index];
    }
    return directory;
}

bool Settings::parse(std::string_view text, const std::filesystem::path &programDirectory) {
    if (text.empty())
        return false;
    const std::size_t headerEnd = text.find('\n');
    // The header's wording is not compared with Header. Without a line end the reader gets an
    // empty text, and the missing integers below make the parse fail.
    WordReader reader(headerEnd == std::string_view::npos ? std::string_view()
                                                          : text.substr(headerEnd + 1));
    const std::optional<int> dataType = reader.nextInteger();
    const std::optional<int> reserved = reader.nextInteger();
    if (!dataType || !reserved)
        return false;

    // Values are gathered in a separate object and assigned at the very end, so the early returns
    // leave the current settings untouched.
    Settings read;
    read.currentDataType = *dataType + DataTypeOffset;
    for (std::size_t index = 0; index < DirectoryCount; ++index) {
        const std::optional<std::string_view> word = reader.next();
        read.directories[index] =
            word ? decodeDirectory(*word)
                 : defaultDirectory(programDirectory, static_cast<Directory>(index));
    }
    // Zero marks a period or data points value as not given, since bringIntoRange replaces
    // anything below 1. If the numbers end after three periods of 7, the periods are 7 7 7 0 0 0 0
    // here and 7 7 7 5 30 40 5 once brought into range.
    read.periods.fill(0);
    read.filterPeriods.fill(1);
    read.dataPoints.fill(0);
    // The numbers end at the first one that is missing or not a number.
    std::vector<int *> numbers;
    // The pointers are collected in the order toText writes the numbers: periods, filter periods,
    // data points.
    for (int &period : read.periods)
        numbers.push_back(&period);
    for (int &period : read.filterPeriods)
        numbers.push_back(&period);
    for (int &points : read.dataPoints)
        numbers.push_back(&points);
    bool allNumbers = true;
    for (int *number : numbers) {
        const std::optional<int> value = reader.nextInteger();
        if (!value) {
            allNumbers = false;
            break;
        }
        *number = *value;
    }
    read.csvDirectory = (programDirectory / CsvDirectoryName).string();
    // After a number that is missing or malformed, the position of the words that follow is no
    // longer certain, so the optional values are left at their defaults.
    if (allNumbers) {
        if (const std::optional<std::string_view> word = reader.next())
            read.csvDirectory = decodeDirectory(*word);
        if (const std::optional<int> adjusted = reader.nextInteger())
            read.useAdjustedClose = *adjusted != 0;
        if (const std::optional<int> threads = reader.nextInteger()) {
            // A count of 1000 becomes 256, and a negative one becomes 0, which stands for every
            // core.
            read.workerThreads = std::clamp(*threads, 0, MaximumWorkerThreads);
            if (const std::optional<std::string_view> journal = reader.next())
                read.journalPath = decodeDirectory(*journal);
        }
    }
    *this = read;
    return true;
}

std::string Settings::toText(const std::filesystem::path &programDirectory) const {
    std::string text(Header);
    text += '\n' + std::to_string(currentDataType - DataTypeOffset) + ' ' +
            std::to_string(ReservedValue);
    for (std::size_t index = 0; index < DirectoryCount; ++index) {
        const std::string &directory = directories[index];
        text += '\n';
        // An empty directory would leave a blank line, which the reader skips as white space, and
        // each later directory would then move up one place.
        text += encodeDirectory(
            directory.empty() ? defaultDirectory(programDirectory, static_cast<Directory>(index))
                              : directory);
    }
    text += '\n' + joinNumbers(periods);
    text += '\n' + joinNumbers(filterPeriods);
    text += '\n' + joinNumbers(dataPoints);
    const std::string defaultCsv = (programDirectory / CsvDirectoryName).string();
    // The values after the data points are written only when one of them is not its
    // default, so that files that never set them stay as they were.
    if ((!csvDirectory.empty() && csvDirectory != defaultCsv) || useAdjustedClose ||
        workerThreads != 0 || !journalPath.empty()) {
        text += '\n' + encodeDirectory(csvDirectory.empty() ? defaultCsv : csvDirectory);
        text += '\n';
        text += useAdjustedClose ? '1' : '0';
    }
    // The conditions widen backwards because parse goes by position. With only a journal set, the
    // default CSV directory, a 0 for the close and a 0 for the threads are written before it.
    if (workerThreads != 0 || !journalPath.empty())
        text += '\n' + std::to_string(workerThreads);
    if (!journalPath.empty())
        text += '\n' + encodeDirectory(journalPath);
    return text;
}

bool Settings::read(const std::filesystem::path &programDirectory, FileOperations &files) {
    std::string text;
    // The reasons for not reading the file are not told apart; each of them gives false and leaves
    // the settings as they were.
    if (readRegularFile(files, programDirectory / FileName, MaximumFileBytes, text) !=
        FileReadResult::Read)
        return false;
    return parse(text, programDirectory);
}

bool Settings::write(const std::filesystem::path &programDirectory, std::string *errorText,
                     FileOperations &files) const {
    return AtomicFileWriter::write(programDirectory / FileName, toText(programDirectory), errorText,
                                   files);
}

// Values are judged one by one, so a single bad period does not reset its neighbours. There is no
// upper limit for periods and data points.
void Settings::bringIntoRange() {
    if (currentDataType > 200 || currentDataType < 0)
        currentDataType = DefaultDataType;
    for (std::size_t index = 0; index < StatisticalSignalCount; ++index) {
        if (periods[index] < 1)
            periods[index] = DefaultPeriods[index];
        if (dataPoints[index] < 1)
            dataPoints[index] = DefaultDataPoints[index];
    }
    for (std::size_t index = 0; index < FilterPeriodCount; ++index) {
        if (filterPeriods[index] < 1)
            filterPeriods[index] = DefaultFilterPeriods[index];
    }
}

Settings Settings::load(const std::filesystem::path &programDirectory, bool *wasRead,
                        FileOperations &files) {
    // The defaults must be in place before the read, because a failed read changes nothing and
    // they are then what is returned.
    Settings settings = defaults(programDirectory);
    const bool read = settings.read(programDirectory, files);
    if (wasRead)
        *wasRead = read;
    settings.bringIntoRange();
    return settings;
}

} // namespace winnow
