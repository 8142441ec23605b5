#include "marketdata/TextPriceFile.h"

#include "marketdata/ErrorTexts.h"
#include "marketdata/TextModeInput.h"
#include "marketdata/VendorFileLocator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace winnow {

namespace {

constexpr std::size_t ReadLength = TextPriceFile::LineReadLength;

// Numbers are read as in the "C" locale whatever locale the program runs in (a desktop
// program takes the user's, which may want a decimal comma).
locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Lines one physical line of `length` characters (its line feed included) counts as.
std::int64_t piecesOf(std::size_t length) {
    return static_cast<std::int64_t>((length + ReadLength - 1) / ReadLength);
}

} // namespace

bool TextPriceFile::open(const std::string &path, std::string &errorText) {
    if (!load(path)) {
        errorText = ErrorText::TextCannotFindDataFile;
        return false;
    }
    if (m_lineCount < 3) {
        errorText = ErrorText::TextTooFewLines;
        return false;
    }
    // The set-up check reads the first line again into a buffer of 197 characters and looks
    // for a tab or a line feed in it, as a C string.
    const std::size_t checked = std::min<std::size_t>(m_content.size(), SetupCheckLength);
    bool delimited = false;
    for (std::size_t i = 0; i < checked && m_content[i] != '\0'; ++i) {
        if (m_content[i] == '\t' || m_content[i] == '\n') {
            delimited = true;
            break;
        }
    }
    if (!delimited) {
        errorText = ErrorText::TextWrongSetup;
        return false;
    }
    return true;
}

bool TextPriceFile::load(const std::string &path) {
    m_content.clear();
    prepare();
    const std::string found = LocateVendorFile(path);
    if (found.empty())
        return false;
    std::FILE *file = std::fopen(found.c_str(), "rb");
    if (!file)
        return false;
    std::string bytes;
    const bool read = ReadWholeFile(file, bytes);
    std::fclose(file);
    if (!read)
        return false;
    ConvertToTextMode(bytes);
    m_content = std::move(bytes);
    prepare();
    return true;
}

void TextPriceFile::setContent(std::string content) {
    m_content = std::move(content);
    prepare();
}

void TextPriceFile::prepare() {
    m_lineCount = CountTextLines(m_content);
    m_cursor = {};
}

std::size_t TextPriceFile::lineLengthAt(std::size_t offset) const {
    const std::size_t available = std::min(ReadLength, m_content.size() - offset);
    const void *feed = std::memchr(m_content.data() + offset, '\n', available);
    if (!feed)
        return available;
    return static_cast<std::size_t>(static_cast<const char *>(feed) - (m_content.data() + offset)) +
           1;
}

std::size_t TextPriceFile::offsetOfLine(std::int64_t k) const {
    // Walk from whichever known point is nearest: the start, the last line reached, or the
    // end of the file (line lineCount() starts at the end).
    Cursor from = m_cursor;
    const std::int64_t fromCursor = k >= from.line ? k - from.line : from.line - k;
    if (k < fromCursor) {
        from = {};
    }
    if (m_lineCount - k < std::min(fromCursor, k)) {
        from = {m_lineCount, m_content.size()};
    }

    const char *text = m_content.data();
    while (from.line < k) {
        from.offset += lineLengthAt(from.offset);
        ++from.line;
    }
    while (from.line > k) {
        const std::size_t end = from.offset;
        if (end < m_content.size() && text[end - 1] != '\n') {
            // Inside a physical line every piece but the last is a full read.
            from.offset = end - ReadLength;
        } else {
            // The previous piece is the last piece of the physical line ending at end.
            std::size_t start = end - 1;
            while (start > 0 && text[start - 1] != '\n')
                --start;
            from.offset = start + (end - 1 - start) / ReadLength * ReadLength;
        }
        --from.line;
    }
    m_cursor = from;
    return from.offset;
}

std::string_view TextPriceFile::line(std::int64_t k) const {
    if (k < 0 || k >= m_lineCount)
        return {};
    const std::size_t offset = offsetOfLine(k);
    return std::string_view(m_content).substr(offset, lineLengthAt(offset));
}

bool TextPriceFile::readLine(std::int64_t k, PriceRecord &record) const {
    if (k < 0 || k >= m_lineCount)
        return false;
    return ParseDataLine(line(k), record) == 5;
}

void TextPriceFile::forEachLine(
    std::int64_t first, std::int64_t count,
    const std::function<void(std::int64_t, std::string_view)> &onLine) const {
    first = std::max<std::int64_t>(first, 0);
    if (count <= 0 || first >= m_lineCount)
        return;
    const std::int64_t end = count >= m_lineCount - first ? m_lineCount : first + count;
    std::size_t offset = offsetOfLine(first);
    for (std::int64_t k = first; k < end; ++k) {
        const std::size_t length = lineLengthAt(offset);
        onLine(k, std::string_view(m_content).substr(offset, length));
        offset += length;
    }
    m_cursor = {end, offset};
}

std::int64_t
TextPriceFile::readWindow(std::int64_t first, std::int64_t count,
                          const std::function<void(const PriceRecord &)> &onDataLine) const {
    std::int64_t dataLines = 0;
    forEachLine(first, count, [&](std::int64_t, std::string_view text) {
        PriceRecord record;
        if (ParseDataLine(text, record) == 5) {
            onDataLine(record);
            ++dataLines;
        }
    });
    return dataLines;
}

bool OpenTextPriceFile(const std::string &path, TextPriceFile &file, std::string &errorText) {
    return file.open(path, errorText);
}

std::int64_t CountTextLines(std::string_view text) {
    std::int64_t count = 0;
    const char *position = text.data();
    const char *const end = text.data() + text.size();
    while (position < end) {
        const void *feed = std::memchr(position, '\n', static_cast<std::size_t>(end - position));
        const char *lineEnd = feed ? static_cast<const char *>(feed) + 1 : end;
        const auto length = static_cast<std::size_t>(lineEnd - position);
        // Most lines are shorter than one read.
        count += length <= ReadLength ? 1 : piecesOf(length);
        position = lineEnd;
    }
    return count;
}

int ParseDataLine(std::string_view line, PriceRecord &record) {
    // strtof wants a terminated string; a zero byte inside the line ends it as it would in
    // the line buffer.
    char buffer[2 * ReadLength + 2];
    std::string longLine;
    const char *text = buffer;
    if (line.size() < sizeof buffer) {
        std::memcpy(buffer, line.data(), line.size());
        buffer[line.size()] = '\0';
    } else {
        longLine.assign(line);
        text = longLine.c_str();
    }
    float *const targets[5] = {&record.Date, &record.High, &record.Low, &record.Close, &record.Vol};
    int parsed = 0;
    for (float *target : targets) {
        char *end = nullptr;
        const float value = strtof_l(text, &end, classicLocale());
        if (end == text)
            break;
        *target = value;
        text = end;
        ++parsed;
    }
    return parsed;
}

} // namespace winnow
